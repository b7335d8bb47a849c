// Which key a miss is marked on and how strongly: a character is counted on
// the key that types it (capitals and Polish letters on their letter key),
// misses on one key add up, and the tint steps at 1, 2-3 and 4 or more.

#include "engine/keyboardgeometry.h"
#include "engine/keymisses.h"

#include <QtTest>

namespace G = KeyboardGeometry;
using KeyMisses::Tint;

// Runs two lookups on tables of sample rows and then checks them working together. Qt Test calls a
// _data() function first and runs the test of the same name once per row, so a new case needs only
// a new row. missesOnOneKeyAddUp() takes the whole path: misses collected in KeyErrors, key names
// turned into shape numbers, counts summed per shape, and the sum turned into a tint.
class KeyMissesTest : public QObject {
    Q_OBJECT
private slots:
    void keyOfAMiss_data();
    void keyOfAMiss();
    void tintByCount_data();
    void tintByCount();
    void missesOnOneKeyAddUp();
};

void KeyMissesTest::keyOfAMiss_data()
{
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<int>("shape");
    QTest::newRow("small letter: its own key") << "f" << 39;
    QTest::newRow("capital with Shift: the letter key, not Shift") << "F" << 39;
    QTest::newRow("capital of the drills' own targets") << "O" << 32;
    QTest::newRow("Polish letter with right Alt: its letter key") << "ą" << 36;
    QTest::newRow("ź lies on x") << "ź" << 50;
    QTest::newRow("Polish capital") << "Ł" << 44;
    QTest::newRow("symbol on a digit key") << "&" << 17;
    QTest::newRow("punctuation") << "," << 56;
    QTest::newRow("Enter") << "Enter" << G::kEnter;
    QTest::newRow("space") << "spacja" << G::kSpace;
    // The drills report Backspace as the control character itself, not as a word like "Enter" or
    // "spacja".
    QTest::newRow("Backspace of the drills") << "\b" << G::kBackspace;
    // Shape 0 is the answer for "no key", so it can't stand for a real key.
    QTest::newRow("a character with no key on the picture") << "?" << 0;
    // Two letters must not fall back to the key of the first one.
    QTest::newRow("a name that is no key") << "ab" << 0;
    QTest::newRow("empty") << "" << 0;
}

void KeyMissesTest::keyOfAMiss()
{
    QFETCH(QString, keyName);
    QFETCH(int, shape);
    QCOMPARE(KeyMisses::shapeOfKey(keyName), shape);
}

void KeyMissesTest::tintByCount_data()
{
    QTest::addColumn<int>("misses");
    QTest::addColumn<Tint>("tint");
    QTest::newRow("none") << 0 << Tint::None;
    QTest::newRow("once") << 1 << Tint::Once;
    QTest::newRow("twice: the middle tint") << 2 << Tint::Few;
    // 2 and 3 are both ends of the middle step; 1 and 4 check its neighbours.
    QTest::newRow("three times: still the middle tint") << 3 << Tint::Few;
    QTest::newRow("four times: the strongest") << 4 << Tint::Many;
    QTest::newRow("a whole run") << 150 << Tint::Many;
}

void KeyMissesTest::tintByCount()
{
    QFETCH(int, misses);
    QFETCH(Tint, tint);
    QCOMPARE(KeyMisses::tintOf(misses), tint);
}

void KeyMissesTest::missesOnOneKeyAddUp()
{
    KeyErrors errors;
    errors.add(QStringLiteral("a"));
    errors.add(QStringLiteral("A"));
    // 1 + 1 + 2 = 4 reaches Tint::Many, which none of the three entries would reach alone.
    errors.add(QStringLiteral("ą"), 2); // four on the a key
    errors.add(QStringLiteral("spacja"));
    errors.add(QStringLiteral("Enter"), 3);
    errors.add(QStringLiteral("?"), 7); // no key: left out
    // Vectors compare in order, so the order of the marks is checked too. It isn't the order of
    // adding: the space was added before Enter.
    const std::vector<KeyMisses::MarkedKey> expected{
        {36, 4, Tint::Many},
        {G::kEnter, 3, Tint::Few},
        {G::kSpace, 1, Tint::Once},
    };
    QCOMPARE(KeyMisses::marks(errors), expected);
    // No misses give no marks at all, rather than marks with Tint::None.
    QVERIFY(KeyMisses::marks(KeyErrors()).empty());
}

QTEST_APPLESS_MAIN(KeyMissesTest)
#include "tst_keymisses.moc"
