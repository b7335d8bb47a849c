// Text drills: judging, using up positions, Enter at the end of every line,
// and the outlines that point at the expected character.

#include "engine/keyboardgeometry.h"
#include "engine/textdrill.h"

#include <QtTest>

namespace {

// judge() takes a string while TextDrill::kEnter is a single character, so this is the form of
// Enter that the tests type.
const QString kEnter(TextDrill::kEnter);

// Copies the given lines to the front of a full text. Lines not given stay empty, so lines({"ala
// ma", "kota"}) still makes a drill of six lines, the last four costing one position each. The
// list must not be longer than the text.
LessonFile::Lines lines(const QStringList& six)
{
    LessonFile::Lines result;
    for (int i = 0; i < six.size(); ++i)
        result[static_cast<std::size_t>(i)] = six[i];
    return result;
}

// Types whatever is expected until no position is left; returns what was typed.
QString typeCorrectly(TextDrill& drill)
{
    QString typed;
    // The guard ends the loop even if positionsLeft() never falls, so a drill that stops moving
    // gives a failed comparison instead of a hanging test. The largest table row needs 216
    // presses, far below 10000.
    for (int guard = 0; drill.positionsLeft() > 0 && guard < 10000; ++guard) {
        const QString c(drill.expectedChar());
        typed += c;
        // The marker makes the returned string differ from any expected key sequence, and the text
        // before it shows at which press judge() refused the character that expectedChar() had
        // just named.
        if (!drill.judge(c))
            return typed + QStringLiteral("<judged wrong>");
    }
    return typed;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for the slot of the same name, which then runs once per row.
class TextDrillTest : public QObject {
    Q_OBJECT
private slots:
    void workedExample();
    void keySequence_data();
    void keySequence();
    void enterInMidLineIsAnErrorThatUsesUpACharacter();
    void wrongKeyWhileEnterIsAwaitedStillMovesUp();
    void wrongKeysNeverLengthenTheText();
    void comparisonIsExact_data();
    void comparisonIsExact();
    void outlines_data();
    void outlines();
};

void TextDrillTest::workedExample()
{
    TextDrill drill(lines({QStringLiteral("ala ma"), QStringLiteral("kota")}));
    // Each line carries one appended space, which is the position that Enter uses up. An empty
    // line therefore reads " " and not "".
    QCOMPARE(drill.labels()[0], QStringLiteral("ala ma "));
    QCOMPARE(drill.labels()[1], QStringLiteral("kota "));
    QCOMPARE(drill.labels()[2], QStringLiteral(" "));
    // 7 for "ala ma" with its Enter, 5 for "kota" with its Enter and 1 for each of the four empty
    // lines: 16 positions.
    QCOMPARE(drill.plannedLength(), 7 + 5 + 4 * 1);
    QCOMPARE(drill.expectedChar(), QChar(u'a'));

    const QString keys = QStringLiteral("ala ma");
    const QStringList shown{"la ma ", "a ma ", " ma ", "ma ", "a ", ""};
    for (int i = 0; i < keys.size(); ++i) {
        QVERIFY(drill.judge(keys.mid(i, 1)));
        QCOMPARE(drill.labels()[0], shown[i]);
    }
    // The sixth key left only the appended space: the line shows blank and Enter is awaited.
    QCOMPARE(drill.expectedChar(), TextDrill::kEnter);
    // Using up the visible characters does not move the lines. "kota " stays in second place until
    // the press that answers the awaited Enter.
    QCOMPARE(drill.labels()[1], QStringLiteral("kota "));

    QVERIFY(drill.judge(kEnter));
    // That press shifts every line up by one: the blank sixth line arrives at index 4, and index 5
    // becomes truly empty because nothing follows it.
    QCOMPARE(drill.labels()[0], QStringLiteral("kota "));
    QCOMPARE(drill.labels()[4], QStringLiteral(" "));
    QCOMPARE(drill.labels()[5], QString());
    QCOMPARE(drill.expectedChar(), QChar(u'k'));
    QCOMPARE(drill.positionsLeft(), drill.plannedLength() - 7);
}

// The keys column holds one character per press, so its length is also the expected planned
// length. Where a line ends, the column has Enter and not the appended space.
void TextDrillTest::keySequence_data()
{
    QTest::addColumn<QStringList>("text");
    QTest::addColumn<QString>("keys"); // the expected characters, one per key press

    const QString e = kEnter;
    QTest::newRow("a line of n characters takes n + 1 presses")
        << QStringList{"ala ma", "", "", "", "", ""} << "ala ma" + e + e + e + e + e + e;
    QTest::newRow("a line of one character")
        << QStringList{"a", "b", "c", "d", "e", "f"} << "a" + e + "b" + e + "c" + e + "d" + e + "e" + e + "f" + e;
    // Only the appended space turns into Enter. The line's own trailing space is still typed as a
    // space, so "ab " takes a, b, space and Enter.
    QTest::newRow("a line ending in a space of its own")
        << QStringList{"ab ", "", "", "", "", ""} << "ab " + e + e + e + e + e + e;
    // A line that is empty at the very start expects its appended space as a plain space. Enter is
    // expected there only once a key press has led up to it, as the empty lines further down show.
    // Here that makes 1 + 4 + 4 = 9 presses.
    QTest::newRow("an empty first line expects the space")
        << QStringList{"", "kot", "", "", "", ""} << " kot" + e + e + e + e + e;
    QTest::newRow("an empty line among lines 2 to 6 takes Enter alone")
        << QStringList{"pies", "", "kot", "", "", "mysz"} << "pies" + e + e + "kot" + e + e + e + "mysz" + e;
    QTest::newRow("six empty lines") << QStringList{"", "", "", "", "", ""} << " " + e + e + e + e + e;
    QTest::newRow("Polish letters and punctuation")
        << QStringList{"Żółć, gęś!", "", "", "", "", "Źle?"} << "Żółć, gęś!" + e + e + e + e + e + "Źle?" + e;
    const QString longest(LessonFile::kMaxLineLength, u'x');
    QTest::newRow("a 210-character line takes 211 presses")
        << QStringList{longest, "", "", "", "", ""} << longest + e + e + e + e + e + e;
}

void TextDrillTest::keySequence()
{
    QFETCH(QStringList, text);
    QFETCH(QString, keys);
    TextDrill drill(lines(text));
    QCOMPARE(drill.plannedLength(), keys.size());
    QCOMPARE(drill.positionsLeft(), keys.size());
    // Compares the whole sequence the drill asked for, so one wrong expected character anywhere in
    // the six lines fails the row.
    QCOMPARE(typeCorrectly(drill), keys);
    for (const QString& label : drill.labels())
        QVERIFY(label.isEmpty());
}

// Enter is not a shortcut to the next line: pressed on the first "a" it counts as a wrong key,
// removes that one character and leaves "kota " where it was.
void TextDrillTest::enterInMidLineIsAnErrorThatUsesUpACharacter()
{
    TextDrill drill(lines({QStringLiteral("ala ma"), QStringLiteral("kota")}));
    QVERIFY(!drill.judge(kEnter));
    QCOMPARE(drill.labels()[0], QStringLiteral("la ma "));
    QCOMPARE(drill.labels()[1], QStringLiteral("kota "));
    QCOMPARE(drill.expectedChar(), QChar(u'l'));
    QCOMPARE(drill.positionsLeft(), drill.plannedLength() - 1);
}

void TextDrillTest::wrongKeyWhileEnterIsAwaitedStillMovesUp()
{
    TextDrill drill(lines({QStringLiteral("on"), QStringLiteral("ty")}));
    QVERIFY(drill.judge(QStringLiteral("o")));
    QVERIFY(drill.judge(QStringLiteral("n")));
    QCOMPARE(drill.expectedChar(), TextDrill::kEnter);
    // The wrong key uses up the appended position just as Enter would, so "ty " moves up and the
    // user is not held at the line end until Enter comes.
    QVERIFY(!drill.judge(QStringLiteral("x")));
    QCOMPARE(drill.labels()[0], QStringLiteral("ty "));
    QCOMPARE(drill.expectedChar(), QChar(u't'));
}

void TextDrillTest::wrongKeysNeverLengthenTheText()
{
    TextDrill drill(lines({QStringLiteral("Ala ma kota."), QString(), QStringLiteral("Żaba"), QStringLiteral("x"),
                           QString(), QStringLiteral("koniec")}));
    const int planned = drill.plannedLength();
    // 24 would be too few even for the characters alone plus one Enter: 23 characters and six line
    // ends make 29 positions.
    QCOMPARE(planned, 12 + 0 + 4 + 1 + 0 + 6 + 6);
    int errors = 0;
    for (int press = 1; press <= planned; ++press) {
        // "#" occurs nowhere in the text and is never the awaited Enter, so each press must be
        // judged wrong and still use up exactly one position.
        if (!drill.judge(QStringLiteral("#")))
            ++errors;
        QCOMPARE(drill.positionsLeft(), planned - press);
    }
    QCOMPARE(errors, planned);
    for (const QString& label : drill.labels())
        QVERIFY(label.isEmpty());
}

void TextDrillTest::comparisonIsExact_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("correct");
    QTest::newRow("same letter") << "a" << "a" << true;
    QTest::newRow("capital for small") << "a" << "A" << false;
    QTest::newRow("small for capital") << "Ala" << "a" << false;
    QTest::newRow("letter without its diacritic") << "ą" << "a" << false;
    QTest::newRow("Polish letter") << "ź" << "ź" << true;
    // The typed text must equal the expected character as a whole. An empty string is wrong, and
    // "aa" is wrong although it begins with the right letter.
    QTest::newRow("nothing typed") << "a" << "" << false;
    QTest::newRow("two characters") << "a" << "aa" << false;
}

void TextDrillTest::comparisonIsExact()
{
    QFETCH(QString, line);
    QFETCH(QString, typed);
    QFETCH(bool, correct);
    TextDrill drill(lines({line}));
    QCOMPARE(drill.judge(typed), correct);
}

// A 0 for key or modifier means that no such outline is shown. Enter has its own flag and leaves
// both numbers at 0.
void TextDrillTest::outlines_data()
{
    namespace G = KeyboardGeometry;
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<bool>("enter");

    QTest::newRow("small letter a") << "a" << 36 << 0 << false;
    QTest::newRow("small letter q") << "q" << 24 << 0 << false;
    QTest::newRow("small letter m") << "m" << 55 << 0 << false;
    QTest::newRow("space") << " " << G::kSpace << 0 << false;
    QTest::newRow("digit 0") << "0" << 20 << 0 << false;
    QTest::newRow("digit 7") << "7" << 17 << 0 << false;
    QTest::newRow("minus") << "-" << 21 << 0 << false;
    QTest::newRow("equals") << "=" << 22 << 0 << false;
    QTest::newRow("opening bracket") << "[" << 34 << 0 << false;
    QTest::newRow("semicolon") << ";" << 45 << 0 << false;
    QTest::newRow("comma") << "," << 56 << 0 << false;
    QTest::newRow("full stop") << "." << 57 << 0 << false;
    // The Shift is the one on the other side from the letter: A and Z on the left take the right
    // Shift, H and U on the right take the left one.
    QTest::newRow("capital A: right Shift") << "A" << 36 << G::kRightShift << false;
    QTest::newRow("capital Z: right Shift") << "Z" << 49 << G::kRightShift << false;
    QTest::newRow("capital H: left Shift") << "H" << 41 << G::kLeftShift << false;
    QTest::newRow("capital U: left Shift") << "U" << 30 << G::kLeftShift << false;
    QTest::newRow("exclamation mark: 1 and right Shift") << "!" << 11 << G::kRightShift << false;
    QTest::newRow("percent: 5 and right Shift") << "%" << 15 << G::kRightShift << false;
    QTest::newRow("asterisk: 8 and left Shift") << "*" << 18 << G::kLeftShift << false;
    QTest::newRow("closing parenthesis: 0 and left Shift") << ")" << 20 << G::kLeftShift << false;
    QTest::newRow("ł: L and right Alt") << "ł" << 44 << G::kRightAlt << false;
    QTest::newRow("ą: A and right Alt") << "ą" << 36 << G::kRightAlt << false;
    QTest::newRow("ź: X and right Alt") << "ź" << 50 << G::kRightAlt << false;
    QTest::newRow("ż: Z and right Alt") << "ż" << 49 << G::kRightAlt << false;
    QTest::newRow("Enter") << QString(TextDrill::kEnter) << 0 << 0 << true;
    QTest::newRow("slash: none") << "/" << 0 << 0 << false;
    QTest::newRow("apostrophe: none") << "'" << 0 << 0 << false;
    QTest::newRow("question mark: none") << "?" << 0 << 0 << false;
    // Not every capital has outlines. Q, V and Y give none at all, not even a Shift, although A,
    // Z, H and U do.
    QTest::newRow("capital Q: none") << "Q" << 0 << 0 << false;
    QTest::newRow("capital V: none") << "V" << 0 << 0 << false;
    QTest::newRow("capital Y: none") << "Y" << 0 << 0 << false;
    QTest::newRow("caret: none") << "^" << 0 << 0 << false;
    QTest::newRow("ampersand: none") << "&" << 0 << 0 << false;
    QTest::newRow("capital Ł: none") << "Ł" << 0 << 0 << false;
    QTest::newRow("capital Ż: none") << "Ż" << 0 << 0 << false;
    QTest::newRow("backslash: none") << "\\" << 0 << 0 << false;
}

void TextDrillTest::outlines()
{
    QFETCH(QString, expected);
    QFETCH(int, key);
    QFETCH(int, modifier);
    QFETCH(bool, enter);
    const KeyOutlines outlines = TextDrill::outlinesFor(expected.front());
    QCOMPARE(outlines.key, key);
    QCOMPARE(outlines.modifier, modifier);
    QCOMPARE(outlines.enter, enter);
    // any() is true for a key or for Enter. The modifier needs no term of its own, since no row
    // has a modifier without a key.
    QCOMPARE(outlines.any(), key != 0 || enter);
}

// The APPLESS main creates no application object, so the drill has to work without an event loop
// or widgets.
QTEST_APPLESS_MAIN(TextDrillTest)
#include "tst_textdrill.moc"
