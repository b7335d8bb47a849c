// The single-key drills: targets, draw tables, first-draw tables and judging.

#include "common/cp1250.h"
#include "engine/singlekeydrills.h"
#include "support/scriptedrandom.h"

#include <QtTest>
#include <map>

using namespace SingleKeyDrills;

namespace {

// Gives the text a learner sees, so Space and Enter come out as names and the ampersand as "&&".
// The expected values in the draw tables are written the same way.
QString shown(const Drawn& d)
{
    return shownText(*d.target);
}

// "f:2 a:1" -> {f: 2, a: 1}; "Space" and the other names stand for their keys.
std::map<QString, int> weights(const QString& text)
{
    // Items are split at spaces, which is why the space key has to be written by name. The last
    // colon separates the count, so ";:1" gives ";" with 1 and "&&:1" gives "&&" with 1. A target
    // listed twice would keep only its last count.
    std::map<QString, int> result;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int colon = item.lastIndexOf(QLatin1Char(':'));
        result[item.left(colon)] = item.mid(colon + 1).toInt();
    }
    return result;
}

QStringList outlineNames(const OutlineList& list)
{
    QStringList names;
    for (std::uint8_t shape : list)
        names << QStringLiteral("Shape%1").arg(shape);
    // Sorting makes the comparison independent of the order in which outlines were added. It sorts
    // as text, which matches numeric order while all shape numbers have two digits.
    names.sort();
    return names;
}

} // namespace

// The tests go from the target table to the draws and then to judging. ScriptedRandom replaces
// chance throughout: it hands out the values of its script and notes in `ranges` the range asked
// for at each draw, so a test can visit every entry of a table and also see that the draw covered
// the whole table.
class SingleKeyDrillsTest : public QObject {
    Q_OBJECT
private slots:
    void targets_data();
    void targets();
    void everyCodeIsTheWindows1250CodeOfItsKey();
    void drawTables_data();
    void drawTables();
    void firstTargetNeverLeftOutKey_data();
    void firstTargetNeverLeftOutKey();
    void exercise15NeverDrawsEnter();
    void judging_data();
    void judging();
    void wrongKeyHidesTheWholeKeySet();
};

void SingleKeyDrillsTest::targets_data()
{
    // `key` is the character itself, even for Space, Enter and Backspace, while `shown` is its
    // display text. `code` is the Windows-1250 byte, so ą is 185 and not its Unicode value.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("outlines");

    QTest::newRow("small letter") << "a" << "a" << 97 << QStringList{"Shape36"};
    QTest::newRow("digit 0 after 9") << "0" << "0" << 48 << QStringList{"Shape20"};
    QTest::newRow("semicolon") << ";" << ";" << 59 << QStringList{"Shape45"};
    QTest::newRow("apostrophe") << "'" << "'" << 39 << QStringList{"Shape46"};
    QTest::newRow("slash") << "/" << "/" << 47 << QStringList{"Shape58"};
    QTest::newRow("Space by name") << " " << "Space" << 32 << QStringList{"Shape61"};
    QTest::newRow("Enter by name, outline by layout") << "\r" << "Enter" << 13 << QStringList{"Shape47"};
    QTest::newRow("Backspace by name") << "\b" << "Backspace" << 8 << QStringList{"Shape23"};
    // The Shift outline is the one opposite the typing hand: O, on the right, goes with Shape48
    // and W, on the left, with Shape59. The order in these lists must be the sorted one of
    // outlineNames().
    QTest::newRow("capital with left Shift") << "O" << "O" << 79 << QStringList{"Shape32", "Shape48"};
    QTest::newRow("capital with right Shift") << "W" << "W" << 87 << QStringList{"Shape25", "Shape59"};
    QTest::newRow("shifted 1") << "!" << "!" << 33 << QStringList{"Shape11", "Shape59"};
    QTest::newRow("shifted 6") << "^" << "^" << 94 << QStringList{"Shape16", "Shape59"};
    QTest::newRow("ampersand shown doubled") << "&" << "&&" << 38 << QStringList{"Shape17", "Shape48"};
    QTest::newRow("shifted 0") << ")" << ")" << 41 << QStringList{"Shape20", "Shape48"};
    QTest::newRow("ą: A with right Alt") << "ą" << "ą" << 185 << QStringList{"Shape36", "Shape66"};
    QTest::newRow("ź: X with right Alt") << "ź" << "ź" << 159 << QStringList{"Shape50", "Shape66"};
    // Three outlines are the most a target in these rows needs: the letter key, right Alt and one
    // Shift.
    QTest::newRow("Ź: X, right Alt, right Shift") << "Ź" << "Ź" << 143 << QStringList{"Shape50", "Shape59", "Shape66"};
    QTest::newRow("Ó: O, right Alt, left Shift") << "Ó" << "Ó" << 211 << QStringList{"Shape32", "Shape48", "Shape66"};
    QTest::newRow("Ł: L, right Alt, left Shift") << "Ł" << "Ł" << 163 << QStringList{"Shape44", "Shape48", "Shape66"};
}

void SingleKeyDrillsTest::targets()
{
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QFETCH(int, code);
    QFETCH(QStringList, outlines);

    const Target* t = targetOfKey(key.at(0).unicode());
    // QVERIFY leaves the function on failure, so the lines below never follow a null pointer.
    QVERIFY(t);
    QCOMPARE(shownText(*t), shown);
    QCOMPARE(int(t->code), code);
    OutlineList list;
    // Every slot of the target goes through add(), unused zero ones included. No expected list has
    // a "Shape0", so the row passes only if zeros are left out.
    for (std::uint8_t shape : t->outlines)
        list.add(shape);
    QCOMPARE(outlineNames(list), outlines);
    // Pointers are compared, not contents: looking up by key and by code must lead to the same
    // table entry.
    QCOMPARE(targetOfCode(static_cast<std::uint8_t>(code)), t);
}

void SingleKeyDrillsTest::everyCodeIsTheWindows1250CodeOfItsKey()
{
    // The rows above sample the table; this loop covers all of it, so a new entry with a mistyped
    // code fails even without a row of its own.
    for (const Target& t : kTargets) {
        const auto code = Cp1250::encodeChar(QChar(t.key));
        QVERIFY(code);
        QCOMPARE(int(*code), int(t.code));
    }
}

void SingleKeyDrillsTest::drawTables_data()
{
    // The counts in `chances` add up to N, the range of the draw: 2 + 1 + 1 + 1 + 1 = 6 for
    // exercise 1. `firstDraws` is ordered by drawn value instead, so repeats count: in exercise 2
    // both 0 and 2 give k.
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QString>("chances"); // target:how many of the N values give it
    QTest::addColumn<QStringList>("firstDraws");

    QTest::newRow("1: f twice as often as a") << 1 << "f:2 a:1 s:1 d:1 Space:1" << QStringList{"f", "a", "s", "d"};
    QTest::newRow("2: k twice") << 2 << "k:2 j:1 l:1 ;:1 Space:1" << QStringList{"k", "j", "k", "l"};
    // Exercise 3 has only three first draws where the others have four, so the range of a first
    // draw cannot be a fixed number.
    QTest::newRow("3: r twice") << 3 << "r:2 e:1 i:1 u:1" << QStringList{"u", "e", "i"};
    QTest::newRow("4: p twice") << 4 << "p:2 w:1 o:1 q:1" << QStringList{"p", "w", "o", "q"};
    QTest::newRow("5: g twice") << 5 << "g:2 t:1 y:1 h:1" << QStringList{"h", "t", "y", "g"};
    QTest::newRow("6: v twice") << 6 << "v:2 c:1 ,:1 m:1" << QStringList{"v", "c", ",", "v"};
    QTest::newRow("7: z twice") << 7 << "z:2 x:1 .:1 /:1" << QStringList{"z", "x", ".", "z"};
    QTest::newRow("8: n twice") << 8 << "n:2 b:1 ':1 Enter:1" << QStringList{"n", "b", "n", "'"};
    QTest::newRow("9: 7 twice") << 9 << "7:2 [:1 ]:1 3:1 8:1 4:1" << QStringList{"4", "[", "]", "3"};
    QTest::newRow("10: 0 twice") << 10 << "0:2 1:1 2:1 9:1" << QStringList{"9", "1", "2", "9"};
    QTest::newRow("11: = twice") << 11 << "=:2 5:1 -:1 6:1 Backspace:1" << QStringList{"=", "5", "-", "6"};
    QTest::newRow("12: review of 1 and 2") << 12 << "f:2 a:1 s:1 d:1 Space:1 j:1 k:1 l:1 ;:1"
                                           << QStringList{"f", "a", "s", "d"};
    QTest::newRow("13: review of 3 and 4") << 13 << "r:2 e:1 i:1 u:1 w:1 o:1 q:1 p:1"
                                           << QStringList{"u", "e", "i", "r"};
    QTest::newRow("14: review of 5 and 6") << 14 << "g:2 t:1 y:1 h:1 c:1 ,:1 v:1 m:1"
                                           << QStringList{"h", "t", "y", "g"};
    QTest::newRow("15: review of 7 and 8 without Enter") << 15 << "z:2 x:1 .:1 /:1 b:1 n:1 ':1"
                                                         << QStringList{"z", "x", ".", "z"};
    QTest::newRow("16: review of 1 and 3") << 16 << "r:2 a:1 s:1 d:1 f:1 e:1 i:1 u:1"
                                           << QStringList{"f", "a", "s", "d"};
    QTest::newRow("17: capitals, E twice") << 17 << "E:2 O:1 M:1 K:1 W:1 N:1 B:1 Z:1 A:1 P:1"
                                           << QStringList{"B", "O", "M", "K"};
    QTest::newRow("18: symbols, % twice") << 18 << "%:2 !:1 @:1 #:1 $:1 ^:1 &&:1 *:1 (:1 ):1"
                                          << QStringList{"%", "!", "@", "&&"};
    // ł is absent here, and Ń from the capitals below. PolishLetters::neededByExercise() is tested
    // against the same gaps, so a change to these tables affects that test too.
    QTest::newRow("19: Polish small, ą twice") << 19 << "ą:2 ę:1 ż:1 ś:1 ó:1 ć:1 ź:1 ń:1"
                                               << QStringList{"ć", "ę", "ż", "ś"};
    QTest::newRow("20: Polish capitals, Ą twice") << 20 << "Ą:2 Ę:1 Ż:1 Ś:1 Ó:1 Ł:1 Ć:1 Ź:1"
                                                  << QStringList{"Ć", "Ę", "Ż", "Ś"};
}

void SingleKeyDrillsTest::drawTables()
{
    QFETCH(int, exercise);
    QFETCH(QString, chances);
    QFETCH(QStringList, firstDraws);

    const std::map<QString, int> expected = weights(chances);
    int n = 0;
    // N comes from the expected counts and not from the drill, so a table that is too long or too
    // short shows up in the check of `ranges`.
    for (const auto& [target, count] : expected)
        n += count;

    // Every value 0..N-1 once: each target comes as often as its share.
    std::vector<int> everyValue(static_cast<std::size_t>(n));
    std::iota(everyValue.begin(), everyValue.end(), 0);
    ScriptedRandom random(everyValue);
    std::map<QString, int> drawn;
    for (int r = 0; r < n; ++r) {
        const Drawn d = drawNext(exercise, random);
        QCOMPARE(d.draw, r);
        ++drawn[shown(d)];
    }
    // Comparing whole maps also catches a target that is drawn but not expected, or expected but
    // never drawn.
    QCOMPARE(drawn, expected);
    QCOMPARE(random.ranges, std::vector<int>(static_cast<std::size_t>(n), n));

    // The script starts again from 0 for the first draws. The recorded ranges are cleared as well,
    // or the n entries from the loop above would spoil the last comparison.
    random.setScript(everyValue);
    random.ranges.clear();
    QStringList first;
    for (int r = 0; r < firstDraws.size(); ++r)
        first << shown(drawFirst(exercise, random));
    QCOMPARE(first, firstDraws);
    QCOMPARE(random.ranges, std::vector<int>(static_cast<std::size_t>(firstDraws.size()), int(firstDraws.size())));
}

void SingleKeyDrillsTest::firstTargetNeverLeftOutKey_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QString>("leftOut");
    QTest::newRow("Space in 1") << 1 << "Space";
    QTest::newRow("r in 3") << 3 << "r";
    QTest::newRow("m in 6") << 6 << "m";
    QTest::newRow("Enter in 8") << 8 << "Enter";
    QTest::newRow("Backspace in 11") << 11 << "Backspace";
}

void SingleKeyDrillsTest::firstTargetNeverLeftOutKey()
{
    QFETCH(int, exercise);
    QFETCH(QString, leftOut);
    ScriptedRandom random;
    bool inKeySet = false;
    // First shows that the key really belongs to the exercise. Without this, a misspelt name in
    // the data would pass, since the second loop only checks that the key is absent.
    for (int r = 0; r < static_cast<int>(drill(exercise).draws.size()); ++r) {
        random.setScript({r});
        inKeySet = inKeySet || shown(drawNext(exercise, random)) == leftOut;
    }
    QVERIFY(inKeySet);
    for (int r = 0; r < static_cast<int>(drill(exercise).firstDraws.size()); ++r) {
        random.setScript({r});
        QVERIFY(shown(drawFirst(exercise, random)) != leftOut);
    }
}

void SingleKeyDrillsTest::exercise15NeverDrawsEnter()
{
    // Exercise 15 reviews exercises 7 and 8, and 8 does ask for Enter. Both draw tables are walked
    // value by value, then the outlines are checked, because a wrong key hides the whole key set
    // and must not touch Enter here. Exercise 8 serves as the counterexample.
    ScriptedRandom random;
    for (int r = 0; r < static_cast<int>(drill(15).draws.size()); ++r) {
        random.setScript({r});
        QVERIFY(drawNext(15, random).target->code != 13);
    }
    for (int r = 0; r < static_cast<int>(drill(15).firstDraws.size()); ++r) {
        random.setScript({r});
        QVERIFY(drawFirst(15, random).target->code != 13);
    }
    QVERIFY(!keySetOutlines(15).contains(KeyboardGeometry::kEnter));
    QVERIFY(keySetOutlines(8).contains(KeyboardGeometry::kEnter));
}

void SingleKeyDrillsTest::judging_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QString>("target");
    // `typed` is a Windows-1250 byte and is compared with the target's code, not with its display
    // text. That is why a single & (38) matches the target shown as "&&", while line feed 10 does
    // not match Enter 13.
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("correct");

    QTest::newRow("a matches a") << 1 << "a" << 97 << true;
    QTest::newRow("A does not match a") << 1 << "a" << 65 << false;
    QTest::newRow("Backspace does not match a") << 1 << "a" << 8 << false;
    QTest::newRow("Space 32 matches Space") << 1 << " " << 32 << true;
    QTest::newRow("Enter 13 matches Enter") << 8 << "\r" << 13 << true;
    QTest::newRow("line feed does not match Enter") << 8 << "\r" << 10 << false;
    QTest::newRow("Backspace 8 matches Backspace") << 11 << "\b" << 8 << true;
    QTest::newRow("& matches the ampersand shown as &&") << 18 << "&" << 38 << true;
    QTest::newRow("7 does not match &") << 18 << "&" << 55 << false;
    QTest::newRow("ą by its Windows-1250 code 185") << 19 << "ą" << 185 << true;
    QTest::newRow("plain a does not match ą") << 19 << "ą" << 97 << false;
    QTest::newRow("ą does not match Ą") << 20 << "Ą" << 185 << false;
    QTest::newRow("Ł by code 163") << 20 << "Ł" << 163 << true;
}

void SingleKeyDrillsTest::judging()
{
    QFETCH(int, exercise);
    QFETCH(QString, target);
    QFETCH(int, typed);
    QFETCH(bool, correct);

    const Target* current = targetOfKey(target.at(0).unicode());
    QVERIFY(current);
    // The script holds one value, 2, so the next target must be entry 2 of the exercise's draw
    // table whatever was typed.
    ScriptedRandom random({2});
    const Judgement j = judge(exercise, current->code, static_cast<std::uint8_t>(typed), random);
    QCOMPARE(j.correct, correct);
    // Zero marks an unused outline slot and is skipped. The check is one-sided on purpose, as a
    // wrong key hides more than these outlines; the exact sets are compared in the next test.
    for (std::uint8_t shape : current->outlines)
        if (shape)
            QVERIFY2(j.hide.contains(shape), "the current target's outlines are hidden");
    // Right or wrong, the next target is drawn from the draw table.
    QCOMPARE(random.ranges, std::vector<int>{int(drill(exercise).draws.size())});
    QCOMPARE(j.next.draw, 2);
    QCOMPARE(int(j.next.target->key), int(drill(exercise).draws[2]));
}

void SingleKeyDrillsTest::wrongKeyHidesTheWholeKeySet()
{
    ScriptedRandom random;
    // The capital and the small letter share a key but not a code (79 and 111), so this is a miss.
    // The twelve outlines are the ten letter keys of exercise 17 and both Shifts. Several capitals
    // share a Shift, yet each outline may appear only once in the list.
    const Judgement miss = judge(17, 'O', 'o', random);
    QCOMPARE(outlineNames(miss.hide), (QStringList{"Shape25", "Shape26", "Shape32", "Shape33", "Shape36",
                                                   "Shape43", "Shape48", "Shape49", "Shape53", "Shape54", "Shape55",
                                                   "Shape59"}));
    const Judgement hit = judge(17, 'O', 'O', random);
    // A hit hides just the target's own outlines: the O key and left Shift.
    QCOMPARE(outlineNames(hit.hide), (QStringList{"Shape32", "Shape48"}));
}

QTEST_APPLESS_MAIN(SingleKeyDrillsTest)
#include "tst_singlekeydrills.moc"
