// One run of an exercise without a screen: the start button, key presses and
// clock ticks in, answers out, with scripted draws.

#include "engine/exerciserun.h"
#include "common/cp1250.h"
#include "engine/keyboardgeometry.h"
#include "engine/textdrill.h"
#include "support/scriptedrandom.h"

#include <QtTest>

using Answer = ExerciseRun::Answer;
using End = ExerciseRun::End;
using Sound = ExerciseRun::Sound;
namespace G = KeyboardGeometry;

// Drives ExerciseRun directly: a test starts a run over a scripted random source, feeds it key
// bytes or clock ticks, and checks the returned Answer together with the state left in the run.
// Because the draws are scripted, a target is known beforehand or can be read from TargetKey just
// before the key is typed. Single-key exercises have a target right after the start, while text
// exercises need startStop and then beginText with their lines. The metatype declared here lets a
// data table hold End values in a column.
Q_DECLARE_METATYPE(ExerciseRun::End)

namespace {

// One exercise, selected but idle, over a known list of draws. The tests start it themselves, so
// the time before the start can be checked too.
struct Fixture {
    // Does not own the source, which the run takes over in the constructor. It is kept to read
    // back the ranges the run asked for.
    ScriptedRandom* random = nullptr;
    ExerciseRun run;

    explicit Fixture(int exercise, std::vector<int> draws = {0})
    {
        auto source = std::make_unique<ScriptedRandom>(std::move(draws));
        // The address has to be taken before the move below, which leaves source empty.
        random = source.get();
        run.setRandomSource(std::move(source));
        run.select(exercise);
    }

    // Types `count` keys: the target when `right`, otherwise a byte no drill uses.
    Answer typeKeys(int count, bool right)
    {
        // Returned as it is when count is 0, so a caller that types no keys sees a default Answer.
        Answer last;
        // TargetKey is read anew for each key, because a press replaces it with the next target.
        for (int i = 0; i < count; ++i)
            last = run.keyPress(right ? run.state().TargetKey : std::uint8_t('~'));
        return last;
    }
};

std::vector<int> shapes(const SingleKeyDrills::OutlineList& list)
{
    return {list.begin(), list.end()};
}

// Outlines expected for a character, looked up in the drill's own targets. The character must be
// one of them, since the lookup result is dereferenced.
std::vector<int> outlinesOf(char16_t key)
{
    std::vector<int> result;
    // Zeros are no shape numbers and are left out, so the list compares equal to one holding only
    // the outlines to show.
    for (int shape : SingleKeyDrills::targetOfKey(key)->outlines)
        if (shape != 0)
            result.push_back(shape);
    return result;
}

// Fills the lines from the front; those not given stay as LessonFile::Lines creates them. The list
// must not be longer than that container, because the entries are stored by index.
LessonFile::Lines lines(const QStringList& six)
{
    LessonFile::Lines result;
    for (int i = 0; i < six.size(); ++i)
        result[static_cast<std::size_t>(i)] = six[i];
    return result;
}

} // namespace

// A slot ending in _data fills a table, and Qt Test runs the slot of the same name once for each
// row.
class ExerciseRunTest : public QObject {
    Q_OBJECT
private slots:
    void idleRunIgnoresKeys();
    void startDrawsTheFirstTargetFromTheFirstDrawTable_data();
    void startDrawsTheFirstTargetFromTheFirstDrawTable();
    void onlyTheFirstKeyStartsTheClock();
    void keysAreJudged_data();
    void keysAreJudged();
    void finishesAtThePlannedLengthWithItsVerdict_data();
    void finishesAtThePlannedLengthWithItsVerdict();
    void runEndsEarly_data();
    void runEndsEarly();
    void textRunPointsAtTheExpectedCharacter();
    void textRunFinishesAfterItsLastEnter();
    void textSetIsDrawnOnlyWhileIdle();
    void missesAreKeptUntilTheNextStart_data();
    void missesAreKeptUntilTheNextStart();
    void pressRightAfterTheStartingPressIsIgnored_data();
    void pressRightAfterTheStartingPressIsIgnored();
};

void ExerciseRunTest::idleRunIgnoresKeys()
{
    Fixture f(1);
    const Answer a = f.run.keyPress('f');
    QVERIFY(!a.taken);
    QCOMPARE(a.end, End::None);
    QVERIFY(!a.judged);
    QCOMPARE(a.sound, Sound::None);
    QCOMPARE(f.run.state().TypedCount, 0);
    // Neither selecting an exercise nor a key while idle may use up a draw, or the first target
    // after the start would come from the wrong place in the script.
    QVERIFY(f.random->ranges.empty());
}

void ExerciseRunTest::startDrawsTheFirstTargetFromTheFirstDrawTable_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("target");
    // A draw is an index counted from 0, so 1 in "fasd" is "a".
    QTest::newRow("exercise 1, draw 1 of fasd") << 1 << 1 << "a";
    QTest::newRow("exercise 17, draw 0 of BOMK: Shift outlined") << 17 << 0 << "B";
    QTest::newRow("exercise 20, draw 3 of ĆĘŻŚ: right Alt and Shift") << 20 << 3 << "Ś";
}

void ExerciseRunTest::startDrawsTheFirstTargetFromTheFirstDrawTable()
{
    QFETCH(int, exercise);
    QFETCH(int, draw);
    QFETCH(QString, target);
    Fixture f(exercise, {draw});
    const Answer a = f.run.startStop();

    QCOMPARE(a.end, End::None);
    QVERIFY(f.run.running());
    // The single draw must range over exactly the first-draw table, so that no entry is left out
    // and no index falls behind its end.
    QCOMPARE(f.random->ranges, std::vector<int>{int(SingleKeyDrills::drill(exercise).firstDraws.size())});
    QVERIFY(a.target);
    QCOMPARE(QString(QChar(a.target->key)), target);
    // The target has a character, key, and a byte, code; the byte is what the run keeps and
    // compares with a key press.
    QCOMPARE(f.run.state().TargetKey, a.target->code);
    QCOMPARE(shapes(a.show), outlinesOf(target.front().unicode()));
    QVERIFY(!a.hideAllOutlines);
    QCOMPARE(f.run.state().PlannedLength, 150);
    QVERIFY(f.run.state().WaitingForFirstKey);
}

// The start leaves the clock waiting. The first key asks the caller to start it, and neither a
// miss nor a hit after that may ask again.
void ExerciseRunTest::onlyTheFirstKeyStartsTheClock()
{
    Fixture f(2);
    f.run.startStop();
    QVERIFY(f.typeKeys(1, true).startClock);
    QVERIFY(!f.run.state().WaitingForFirstKey);
    QVERIFY(!f.typeKeys(1, false).startClock);
    QVERIFY(!f.typeKeys(1, true).startClock);
}

void ExerciseRunTest::keysAreJudged_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<std::vector<int>>("draws"); // the first target, then the next
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<std::vector<int>>("hidden");
    QTest::addColumn<QString>("next");

    // After a miss the whole exercise's outlines are hidden, so the expected list is that of its
    // key set, copied into a vector to fit the column.
    const auto keySet = [](int exercise) {
        const SingleKeyDrills::OutlineList set = SingleKeyDrills::keySetOutlines(exercise);
        return std::vector<int>(set.begin(), set.end());
    };
    // Exercise 1 draws "fasdf " after a key, exercise 18 "%!@#$%^&*()".
    QTest::newRow("hit hides the target's own outline") << 1 << std::vector<int>{2, 5} << int('s') << true
                                                        << outlinesOf(u's') << " ";
    // Draw 2 of "fasd" makes "s" the target, so "f" is a miss; draw 0 of "fasdf " then makes "f"
    // the next target.
    QTest::newRow("miss hides the whole key set") << 1 << std::vector<int>{2, 0} << int('f') << false << keySet(1)
                                                  << "f";
    QTest::newRow("capital for small letter is a miss") << 1 << std::vector<int>{0, 1} << int('F') << false
                                                        << keySet(1) << "a";
    // The two draws index different tables: 3 gives "&" among the first targets, and 7 gives "&"
    // again in "%!@#$%^&*()", counted from 0.
    QTest::newRow("shifted hit hides key and Shift") << 18 << std::vector<int>{3, 7} << int('&') << true
                                                     << outlinesOf(u'&') << "&";
    // "ć" is 230 in Windows-1250. The value lies above 127, so it has to reach the run as an
    // unsigned byte.
    QTest::newRow("Polish letter by its Windows-1250 code") << 19 << std::vector<int>{0, 3} << 230 << true
                                                            << outlinesOf(u'ć') << "ś";
}

void ExerciseRunTest::keysAreJudged()
{
    QFETCH(int, exercise);
    QFETCH(std::vector<int>, draws);
    QFETCH(int, typed);
    QFETCH(bool, correct);
    QFETCH(std::vector<int>, hidden);
    QFETCH(QString, next);
    Fixture f(exercise, draws);
    f.run.startStop();

    const Answer a = f.run.keyPress(static_cast<std::uint8_t>(typed));
    QVERIFY(a.taken);
    QVERIFY(a.judged);
    QCOMPARE(a.correct, correct);
    QCOMPARE(a.sound, correct ? Sound::Correct : Sound::Wrong);
    // One answer covers two targets: the hide list belongs to the one just judged, the show list
    // and target below to the one drawn next.
    QCOMPARE(shapes(a.hide), hidden);
    QVERIFY(!a.hideAllOutlines);
    QCOMPARE(QString(QChar(a.target->key)), next);
    QCOMPARE(shapes(a.show), outlinesOf(next.front().unicode()));
    QCOMPARE(f.run.state().TargetKey, a.target->code);
    QCOMPARE(a.typedCount, 1);
    QCOMPARE(a.errorCount, correct ? 0 : 1);
    QCOMPARE(f.run.state().ErrorCount, a.errorCount);
    QCOMPARE(a.end, End::None);
}

void ExerciseRunTest::finishesAtThePlannedLengthWithItsVerdict_data()
{
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("seconds");
    QTest::newRow("all right in a minute") << 0 << 60;
    QTest::newRow("20 wrong in two minutes") << 20 << 120;
    // 149 misses and one hit make up the 150 keys. Without a tick the verdict is worked out for 0
    // seconds.
    QTest::newRow("all but the last wrong, no clock tick") << 149 << 0;
}

void ExerciseRunTest::finishesAtThePlannedLengthWithItsVerdict()
{
    QFETCH(int, wrong);
    QFETCH(int, seconds);
    Fixture f(5);
    f.run.startStop();
    f.typeKeys(wrong, false);
    // In the row without misses these ticks arrive before any key, and the verdict is still
    // expected to count them.
    for (int i = 0; i < seconds; ++i)
        QCOMPARE(f.run.tick(), End::None);
    // Brings the total to 149 in each row: 0 + 149, 20 + 129 or 149 + 0. In the last case no key
    // is typed, and the default Answer has to read End::None.
    QCOMPARE(f.typeKeys(149 - wrong, true).end, End::None);
    QCOMPARE(f.run.state().TypedCount, 149);

    const Answer last = f.run.keyPress(f.run.state().TargetKey);
    QCOMPARE(last.end, End::Finished);
    QCOMPARE(last.typedCount, 150);
    QCOMPARE(last.errorCount, wrong);
    // Scored from the numbers the test set up, because the run's own counters are back at 0 once
    // it has finished.
    const Scoring::Verdict expected = Scoring::score({150, seconds, 150, wrong});
    QCOMPARE(last.verdict.SpeedText, expected.SpeedText);
    QCOMPARE(last.verdict.PrecisionText, expected.PrecisionText);
    QCOMPARE(last.verdict.GradeText, expected.GradeText);
    QCOMPARE(last.verdict.Comment, expected.Comment);

    QVERIFY(!f.run.running());
    QCOMPARE(f.run.state().TypedCount, 0);
    QCOMPARE(f.run.state().ErrorCount, 0);
    QCOMPARE(f.run.state().ElapsedSeconds, 0);
    QVERIFY(!f.run.keyPress('g').judged);
}

void ExerciseRunTest::runEndsEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ExerciseRun::End>("end");
    QTest::newRow("Escape") << "escape" << End::Abandoned;
    QTest::newRow("second start press") << "stop" << End::Abandoned;
    QTest::newRow("310th tick of the clock") << "time" << End::OverTimeLimit;
}

void ExerciseRunTest::runEndsEarly()
{
    QFETCH(QString, how);
    QFETCH(ExerciseRun::End, end);
    Fixture f(12);
    f.run.startStop();
    f.typeKeys(3, false);
    End got = End::None;
    if (how == QLatin1String("escape")) {
        // Escape ends the run without being judged as a key.
        const Answer a = f.run.keyPress(KeyCode::Escape);
        QVERIFY(!a.judged);
        got = a.end;
    } else if (how == QLatin1String("stop")) {
        got = f.run.startStop().end;
    } else {
        // With a limit of 310 the loop sends 309 ticks, none of which may end the run; the tick
        // after it must.
        for (int i = 1; i < ExerciseRun::kTimeLimitSeconds; ++i)
            QCOMPARE(f.run.tick(), End::None);
        got = f.run.tick();
    }
    QCOMPARE(got, end);
    QVERIFY(!f.run.running());
    QCOMPARE(f.run.state().TypedCount, 0);
    QCOMPARE(f.run.state().ErrorCount, 0);
    QCOMPARE(f.run.state().ElapsedSeconds, 0);
    QVERIFY(!f.run.state().WaitingForFirstKey);

    // The next start begins a fresh run.
    f.run.startStop();
    QVERIFY(f.run.running());
    QVERIFY(f.run.state().WaitingForFirstKey);
    // A count of 1 shows that the three misses of the ended run were not carried over.
    QCOMPARE(f.run.keyPress(f.run.state().TargetKey).typedCount, 1);
}

void ExerciseRunTest::missesAreKeptUntilTheNextStart_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("run completed") << false;
    QTest::newRow("run abandoned by Escape") << true;
}

void ExerciseRunTest::missesAreKeptUntilTheNextStart()
{
    QFETCH(bool, escape);
    Fixture f(1, {0, 1, 2, 3});
    f.run.startStop();
    QMap<QString, int> expected;
    for (int i = 0; i < 3; ++i) {
        // Counted before the press, because the press replaces TargetKey. keyName gives the
        // decoded character the name under which MissedKeys counts it.
        ++expected[KeyErrors::keyName(QString(Cp1250::decodeByte(f.run.state().TargetKey)))];
        QVERIFY(!f.run.keyPress('~').correct);
    }
    // 3 misses and 147 hits make the planned 150, so the last of these keys finishes the run.
    const End end = escape ? f.run.keyPress(KeyCode::Escape).end : f.typeKeys(147, true).end;
    QCOMPARE(end, escape ? End::Abandoned : End::Finished);
    // The missed keys outlive the end of the run, unlike the typed and error counts, and only the
    // next start empties them.
    QCOMPARE(f.run.state().MissedKeys.counts(), expected);

    f.run.startStop();
    QVERIFY(f.run.state().MissedKeys.isEmpty());
}

void ExerciseRunTest::textRunPointsAtTheExpectedCharacter()
{
    Fixture f(21);
    QVERIFY(f.run.isTextDrill());
    // For a text exercise the start alone sets the run going: there is no target, and no text
    // until beginText brings the lines.
    const Answer started = f.run.startStop();
    QVERIFY(f.run.running());
    QVERIFY(!started.target);
    QVERIFY(!f.run.text());

    const Answer loaded = f.run.beginText(lines({QStringLiteral("Ab"), QStringLiteral("ó")}));
    QVERIFY(f.run.text());
    // Three characters in "Ab" and "ó", two Enters after them and four more for the lines left
    // empty: 9 keys.
    QCOMPARE(f.run.state().PlannedLength, 3 + 2 + 4);
    QVERIFY(f.run.state().WaitingForFirstKey);
    QVERIFY(loaded.hideAllOutlines);
    // The capital is shown as its letter key plus the Shift on the other side of the keyboard.
    QCOMPARE(shapes(loaded.show), (std::vector<int>{TextDrill::outlineOfKey('a'), G::kRightShift}));

    // One key press and what must hold after it: the judgement, the character awaited next and the
    // outlines shown for that character.
    struct Step {
        std::uint8_t typed;
        bool correct;
        QChar expectedAfter;
        std::vector<int> shown;
    };
    const Step steps[] = {
        {'A', true, u'b', {TextDrill::outlineOfKey('b')}},
        {'x', false, u'\r', {G::kEnter}},      // "b" used up by the miss: Enter awaited
        {13, true, u'ó', {TextDrill::outlineOfKey('o'), G::kRightAlt}},
        {243, true, u'\r', {G::kEnter}},       // "ó" as its Windows-1250 byte
    };
    int errors = 0;
    for (const Step& step : steps) {
        const Answer a = f.run.keyPress(step.typed);
        errors += step.correct ? 0 : 1;
        QVERIFY(a.judged);
        QCOMPARE(a.correct, step.correct);
        QCOMPARE(a.sound, step.correct ? Sound::Correct : Sound::Wrong);
        // A text run clears all outlines at each key, where a single-key run names the shapes to
        // hide.
        QVERIFY(a.hideAllOutlines);
        QCOMPARE(shapes(a.show), step.shown);
        QCOMPARE(f.run.state().ExpectedChar, QString(step.expectedAfter));
        QCOMPARE(a.errorCount, errors);
    }
}

void ExerciseRunTest::textRunFinishesAfterItsLastEnter()
{
    Fixture f(24);
    f.run.startStop();
    f.run.beginText(lines({QStringLiteral("ab")}));
    const int planned = f.run.state().PlannedLength;
    // Three keys for "ab" with its Enter and five Enters for the empty lines: 8 in all.
    QCOMPARE(planned, 3 + 5);
    for (int i = 1; i < planned; ++i) {
        const QChar expected = f.run.text()->expectedChar();
        // The cast to a byte is enough here, because "a", "b" and carriage return have the same
        // value in Unicode and in Windows-1250.
        QCOMPARE(f.run.keyPress(static_cast<std::uint8_t>(expected.unicode())).end, End::None);
    }
    // Key 8 is the Enter of the last empty line. The run must end there and not already after the
    // last letter.
    const Answer last = f.run.keyPress(13);
    QCOMPARE(last.end, End::Finished);
    QCOMPARE(last.errorCount, 0);
    QCOMPARE(last.verdict.PrecisionText, QStringLiteral("100.0%"));
    QVERIFY(!f.run.running());
}

void ExerciseRunTest::textSetIsDrawnOnlyWhileIdle()
{
    Fixture f(23, {7, 11});
    QCOMPARE(f.run.drawTextSet(), std::optional<int>(7));
    QCOMPARE(f.random->ranges, std::vector<int>{LessonFile::kSetCount});
    QCOMPARE(f.run.state().TextSetNumber, 7);

    f.run.startStop();
    // During a run the draw is refused with nullopt and the set number stays 7.
    QCOMPARE(f.run.drawTextSet(), std::nullopt);
    QCOMPARE(f.run.state().TextSetNumber, 7);

    // This second press stops the run, after which a set can be chosen and drawn again.
    f.run.startStop();
    f.run.chooseTextSet(1);
    QCOMPARE(f.run.state().TextSetNumber, 1);
    QCOMPARE(f.run.drawTextSet(), std::optional<int>(11));
}

void ExerciseRunTest::pressRightAfterTheStartingPressIsIgnored_data()
{
    QTest::addColumn<int>("startedAt"); // ms of the starting press; -1: started from code
    QTest::addColumn<bool>("escaped");  // Escape between the two presses
    QTest::addColumn<int>("pressedAt");
    QTest::addColumn<bool>("ignored");
    // The double-click interval is 400 ms throughout.
    QTest::newRow("a double click: both presses stamped alike") << 1000 << false << 1000 << true;
    QTest::newRow("80 ms after the starting press") << 1000 << false << 1080 << true;
    QTest::newRow("399 ms after: still inside the interval") << 1000 << false << 1399 << true;
    QTest::newRow("400 ms after: a STOP") << 1000 << false << 1400 << false;
    QTest::newRow("a second after: a STOP") << 1000 << false << 2000 << false;
    QTest::newRow("a stamp before the start (the clock wrapped): a STOP") << 1000 << false << 900 << false;
    QTest::newRow("started from code: every press is a STOP") << -1 << false << 80 << false;
    QTest::newRow("ended by Escape: the press starts the next run") << 1000 << true << 1080 << false;
}

// ignoresPress only answers whether a press comes too soon; stopping takes a separate startStop
// call. With an interval of 400, a press at 1399 after a start at 1000 is 399 ms late and ignored,
// while one at 1400 is not.
void ExerciseRunTest::pressRightAfterTheStartingPressIsIgnored()
{
    QFETCH(int, startedAt);
    QFETCH(bool, escaped);
    QFETCH(int, pressedAt);
    QFETCH(bool, ignored);
    constexpr int kInterval = 400;
    Fixture f(1);
    std::optional<ExerciseRun::Press> start;
    // Stays empty for -1, so the run has no starting press to measure from.
    if (startedAt >= 0)
        start = ExerciseRun::Press{static_cast<std::uint64_t>(startedAt), kInterval};
    f.run.startStop(start);
    f.typeKeys(3, true);
    if (escaped)
        QCOMPARE(f.run.keyPress(KeyCode::Escape).end, End::Abandoned);

    const ExerciseRun::Press press{static_cast<std::uint64_t>(pressedAt), kInterval};
    QCOMPARE(f.run.ignoresPress(press), ignored);
    if (ignored) {
        QVERIFY(f.run.running());
        // Asking must leave the run as it was, with its three keys still counted.
        QCOMPARE(f.run.state().TypedCount, 3);
        // A later press still stops, measured from the starting press.
        QVERIFY(!f.run.ignoresPress({static_cast<std::uint64_t>(startedAt + kInterval), kInterval}));
        QCOMPARE(f.run.startStop(ExerciseRun::Press{static_cast<std::uint64_t>(startedAt + kInterval), kInterval}).end,
                 End::Abandoned);
    }
}

QTEST_APPLESS_MAIN(ExerciseRunTest)
#include "tst_exerciserun.moc"
