// The rules of the burner game: states, ticks, keys, wins and levels.

#include "game/burnergame.h"
#include "support/scriptedrandom.h"

#include <QtTest>
#include <set>

using Outcome = BurnerGame::Outcome;
using State = BurnerGame::State;

namespace {

// A game with scripted draws; `random` stays readable after the game owns it.
struct Fixture {
    // Not owned. It is valid only as long as the game keeps the source handed over in the
    // constructor.
    ScriptedRandom* random = nullptr;
    BurnerGame game;

    // Draws beyond the given list come out as 0, so a Fixture without arguments starts with "N"
    // and then shows "T" after each key.
    explicit Fixture(std::initializer_list<int> draws = {})
    {
        auto source = std::make_unique<ScriptedRandom>(draws);
        // The pointer has to be taken before the move, which leaves source null.
        random = source.get();
        game.setRandomSource(std::move(source));
    }

    // Works from Ready only: during a game the level choice is refused, and after an explosion
    // startStop() answers Reset instead of Started. A failed check here leaves this helper but not
    // the calling test, which runs on.
    void start(int level)
    {
        QVERIFY(game.chooseLevel(level));
        QCOMPARE(game.startStop(), Outcome::Started);
    }

    // Ten ticks are enough from any thermometer step. After one earlier tick the ninth of these
    // explodes and the tenth is ignored.
    void explode()
    {
        for (int i = 0; i < 10; ++i)
            game.tick();
    }
};

// The state that a win, an interruption and a reset must all lead back to. It includes level 1, so
// it does not hold once level 2 has been chosen, even before the start.
void verifyReady(const BurnerGame& game)
{
    QCOMPARE(game.state(), State::Ready);
    QCOMPARE(game.level(), 1);
    QCOMPARE(game.codeChar(), '\0');
    QCOMPARE(game.correctCount(), 0);
    QCOMPARE(game.thermoStep(), 0);
    QVERIFY(!game.timerOn());
    QVERIFY(game.levelChoiceEnabled());
}

} // namespace

// The class keeps no members: the tests build their own game or random source, so none depends on
// what another left behind.
class BurnerGameTest : public QObject {
    Q_OBJECT
private slots:
    void startsReady();
    void startDrawsTheFirstCharacter_data();
    void startDrawsTheFirstCharacter();
    void startStopByState();
    void escapeInterruptsOnlyARunningGame();
    void tenthTickExplodes_data();
    void tenthTickExplodes();
    void winAtExactlyTheLevelsCount_data();
    void winAtExactlyTheLevelsCount();
    void lastCharacterBeforeTheTenthTickWins();
    void keysAreJudgedExactly_data();
    void keysAreJudgedExactly();
    void wrongKeyCostsNothingButChangesTheCode();
    void codeComesFromTheLevelsPartOfTheTable_data();
    void codeComesFromTheLevelsPartOfTheTable();
    void levelChoice();
    void everyEndReturnsToAmator_data();
    void everyEndReturnsToAmator();
    void startSeededRandomReadsTheClockOnlyAtTheStart();
};

void BurnerGameTest::startsReady()
{
    Fixture f;
    verifyReady(f.game);
    // A tick or key before the start must be refused without a trace; the second verifyReady()
    // would show a count or a thermometer step that had slipped through.
    QCOMPARE(f.game.tick(), Outcome::Ignored);
    QCOMPARE(f.game.keyPress('N'), Outcome::Ignored);
    verifyReady(f.game);
}

void BurnerGameTest::startDrawsTheFirstCharacter_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("draw");
    QTest::addColumn<char>("code");
    QTest::addColumn<int>("interval");
    // The first character comes from a set of four, indexed by the draw: 0 is N, 1 is u, 2 is S, 3
    // is +. The rows spread these over both levels.
    QTest::newRow("amator, draw 0 is N, 2300 ms") << 1 << 0 << 'N' << 2300;
    QTest::newRow("amator, draw 1 is u") << 1 << 1 << 'u' << 2300;
    QTest::newRow("ekspert, draw 2 is S, 1800 ms") << 2 << 2 << 'S' << 1800;
    QTest::newRow("ekspert, draw 3 is +") << 2 << 3 << '+' << 1800;
}

void BurnerGameTest::startDrawsTheFirstCharacter()
{
    QFETCH(int, level);
    QFETCH(int, draw);
    QFETCH(char, code);
    QFETCH(int, interval);
    Fixture f({draw});
    f.start(level);
    QCOMPARE(f.game.state(), State::Running);
    QCOMPARE(f.game.codeChar(), code);
    QCOMPARE(f.game.levelRules().timerMs, interval);
    QVERIFY(f.game.timerOn());
    QVERIFY(!f.game.levelChoiceEnabled());
    // Seeded once at the start, then one draw over the four first characters.
    QCOMPARE(f.random->reseeds, 1);
    // With braces this is a vector holding the single value 4. In parentheses it would be four
    // zeros.
    QCOMPARE(f.random->ranges, std::vector<int>{4});
}

void BurnerGameTest::startStopByState()
{
    Fixture f;
    f.start(2);
    // A tick and a correct key first, so that the interruption has a thermometer step and a count
    // to clear.
    f.game.tick();
    f.game.keyPress('N');
    QCOMPARE(f.game.startStop(), Outcome::Interrupted);
    verifyReady(f.game);

    f.start(1);
    f.explode();
    QCOMPARE(f.game.state(), State::Exploded);
    // Leaving the explosion only resets; the next click starts.
    QCOMPARE(f.game.startStop(), Outcome::Reset);
    verifyReady(f.game);
    QCOMPARE(f.game.startStop(), Outcome::Started);
    QCOMPARE(f.game.state(), State::Running);
    // The three are start(2), start(1) and the click after the reset. Interrupting and resetting
    // must not reseed.
    QCOMPARE(f.random->reseeds, 3); // once at every start
}

void BurnerGameTest::escapeInterruptsOnlyARunningGame()
{
    Fixture f;
    QCOMPARE(f.game.keyPress(Burner::kEscape), Outcome::Ignored);
    verifyReady(f.game);

    f.start(2);
    f.game.tick();
    f.game.tick();
    f.game.keyPress('N');
    QCOMPARE(f.game.keyPress(Burner::kEscape), Outcome::Interrupted);
    verifyReady(f.game);

    f.start(1);
    f.explode();
    // Escape does not leave the explosion, unlike startStop(), which answers Reset in the test
    // above.
    QCOMPARE(f.game.keyPress(Burner::kEscape), Outcome::Ignored);
    QCOMPARE(f.game.state(), State::Exploded);
}

void BurnerGameTest::tenthTickExplodes_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("amator: 10 x 2300 ms = 23 s") << 1;
    QTest::newRow("ekspert: 10 x 1800 ms = 18 s") << 2;
}

void BurnerGameTest::tenthTickExplodes()
{
    QFETCH(int, level);
    Fixture f;
    f.start(level);
    // Tick 1 gives step 1 and tick 9 gives step 9 with the game still running. Only the tenth call
    // ends it, so an explosion one tick early or late fails here.
    for (int tick = 1; tick <= 9; ++tick) {
        QCOMPARE(f.game.tick(), Outcome::Heated);
        QCOMPARE(f.game.thermoStep(), tick);
        QCOMPARE(f.game.state(), State::Running);
    }
    QCOMPARE(f.game.tick(), Outcome::Exploded);
    QCOMPARE(f.game.state(), State::Exploded);
    // The level falls back to 1 at the explosion itself, not when it is left; the ekspert row is
    // the one that shows it.
    QCOMPARE(f.game.level(), 1);
    QCOMPARE(f.game.thermoStep(), 0);
    QCOMPARE(f.game.codeChar(), '\0');
    QVERIFY(!f.game.timerOn());
    QVERIFY(f.game.levelChoiceEnabled());
    // Nothing runs any more.
    QCOMPARE(f.game.tick(), Outcome::Ignored);
    QCOMPARE(f.game.keyPress('T'), Outcome::Ignored);
}

void BurnerGameTest::winAtExactlyTheLevelsCount_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("needed");
    QTest::newRow("amator wins at 20") << 1 << 20;
    QTest::newRow("ekspert wins at 25") << 2 << 25;
}

void BurnerGameTest::winAtExactlyTheLevelsCount()
{
    QFETCH(int, level);
    QFETCH(int, needed);
    // First character "N", every later draw 0: "T".
    Fixture f({0});
    f.start(level);
    QCOMPARE(f.game.keyPress('N'), Outcome::Correct);
    QCOMPARE(f.game.keyPress('x'), Outcome::Wrong); // wrong keys do not count towards the win
    // "N" was the first correct character, so the count starts from 1 and the loop from 2. For
    // amator it ends at 19, and the key after it is the 20th. The wrong "x" also drew a new
    // character, but by index 0, so the code is still "T".
    for (int typed = 2; typed < needed; ++typed) {
        QCOMPARE(f.game.keyPress('T'), Outcome::Correct);
        QCOMPARE(f.game.correctCount(), typed);
    }
    QCOMPARE(f.game.state(), State::Running);
    QCOMPARE(f.game.keyPress('T'), Outcome::Won);
    verifyReady(f.game);
}

void BurnerGameTest::lastCharacterBeforeTheTenthTickWins()
{
    Fixture f({0});
    f.start(1);
    f.game.keyPress('N');
    // "N" and eighteen times "T" make 19, one short of amator's 20.
    for (int i = 0; i < 18; ++i)
        f.game.keyPress('T');
    for (int i = 0; i < 9; ++i)
        f.game.tick();
    QCOMPARE(f.game.thermoStep(), 9);
    QCOMPARE(f.game.keyPress('T'), Outcome::Won);
    // A tick that arrives just after the win must not heat or explode the finished game.
    QCOMPARE(f.game.tick(), Outcome::Ignored);
    verifyReady(f.game);
}

void BurnerGameTest::keysAreJudgedExactly_data()
{
    QTest::addColumn<int>("draw");
    // Held as int so that 0xF1 stays 241 in the table; a plain char may be signed and turn it
    // negative.
    QTest::addColumn<int>("typed");
    QTest::addColumn<bool>("correct");
    QTest::newRow("s against S is wrong") << 2 << int('s') << false;
    QTest::newRow("S against S is right") << 2 << int('S') << true;
    QTest::newRow("U against u is wrong") << 1 << int('U') << false;
    QTest::newRow("u against u is right") << 1 << int('u') << true;
    QTest::newRow("+ against + is right") << 3 << int('+') << true;
    QTest::newRow("= against + is wrong") << 3 << int('=') << false;
    // 0xF1 is ń in Windows-1250. It must not pass for its base letter N.
    QTest::newRow("Polish \xc5\x84 (0xF1) against N is wrong") << 0 << 0xF1 << false;
}

void BurnerGameTest::keysAreJudgedExactly()
{
    QFETCH(int, draw);
    QFETCH(int, typed);
    QFETCH(bool, correct);
    Fixture f({draw});
    f.start(1);
    QCOMPARE(f.game.keyPress(static_cast<unsigned char>(typed)), correct ? Outcome::Correct : Outcome::Wrong);
    QCOMPARE(f.game.correctCount(), correct ? 1 : 0);
}

void BurnerGameTest::wrongKeyCostsNothingButChangesTheCode()
{
    // "S" first, then indices 7 ("i") and 7 again: the same character may repeat.
    Fixture f({2, 7, 7});
    f.start(1);
    f.game.tick();
    QCOMPARE(f.game.keyPress('s'), Outcome::Wrong);
    QCOMPARE(f.game.correctCount(), 0);
    // A wrong key uses up a draw as a correct one does: index 7 gives "i", and the old "S" is
    // gone.
    QCOMPARE(f.game.codeChar(), 'i');
    QCOMPARE(f.game.thermoStep(), 1); // no time penalty beyond the time spent
    QCOMPARE(f.game.keyPress('i'), Outcome::Correct);
    // The third draw is 7 again. The game must accept a repeat and not draw until the character
    // changes.
    QCOMPARE(f.game.codeChar(), 'i');
    QCOMPARE(f.game.correctCount(), 1);
}

void BurnerGameTest::codeComesFromTheLevelsPartOfTheTable_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("index");
    QTest::addColumn<char>("code");
    // The range column is the n that the game must ask for, 12 or 23, and the index is the draw it
    // gets back. The last valid index is thus 11 or 22.
    QTest::newRow("amator draws 0..11, index 0 is T") << 1 << 12 << 0 << 'T';
    QTest::newRow("amator's last is t") << 1 << 12 << 11 << 't';
    QTest::newRow("ekspert draws 0..22, index 15 is Y") << 2 << 23 << 15 << 'Y';
    QTest::newRow("ekspert's % at 19") << 2 << 23 << 19 << '%';
    QTest::newRow("ekspert's last is H") << 2 << 23 << 22 << 'H';
}

void BurnerGameTest::codeComesFromTheLevelsPartOfTheTable()
{
    QFETCH(int, level);
    QFETCH(int, range);
    QFETCH(int, index);
    QFETCH(char, code);
    // The first draw, 0, makes the opening character "N"; the second is the index under test, used
    // when "N" has been typed.
    Fixture f({0, index});
    f.start(level);
    f.game.keyPress('N');
    QCOMPARE(f.game.codeChar(), code);
    // The opening draw is over 4 at both levels; only the draws after it depend on the level.
    QCOMPARE(f.random->ranges, (std::vector<int>{4, range}));
    QCOMPARE(f.random->reseeds, 1); // the game's draws continue the start's sequence
}

void BurnerGameTest::levelChoice()
{
    Fixture f;
    QVERIFY(f.game.chooseLevel(2));
    QCOMPARE(f.game.level(), 2);
    // A refused choice must leave the earlier one in place: after 3 and 0 the level is still 2.
    QVERIFY(!f.game.chooseLevel(3));
    QVERIFY(!f.game.chooseLevel(0));
    QCOMPARE(f.game.level(), 2);
    QCOMPARE(f.game.startStop(), Outcome::Started);
    // A valid level is refused too while the game runs, otherwise the number of characters to win
    // could change in the middle of it.
    QVERIFY(!f.game.chooseLevel(1));
    QCOMPARE(f.game.level(), 2);
    QCOMPARE(f.game.levelRules().charsToWin, 25);
}

void BurnerGameTest::everyEndReturnsToAmator_data()
{
    // The strings must match the comparisons in the test: any value they do not name ends in the
    // reset() branch.
    QTest::addColumn<QString>("end");
    QTest::newRow("won") << "won";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("START / STOP") << "startstop";
    QTest::newRow("explosion, then a level chosen and START / STOP") << "explosion";
    QTest::newRow("back to the menu") << "reset";
}

void BurnerGameTest::everyEndReturnsToAmator()
{
    QFETCH(QString, end);
    Fixture f({0});
    f.start(2);
    f.game.tick();
    if (end == QLatin1String("won")) {
        f.game.keyPress('N');
        // One "N" and 24 times "T" make the 25 characters of level 2.
        for (int i = 1; i < 25; ++i)
            f.game.keyPress('T');
    } else if (end == QLatin1String("escape")) {
        f.game.keyPress(Burner::kEscape);
    } else if (end == QLatin1String("startstop")) {
        f.game.startStop();
    } else if (end == QLatin1String("explosion")) {
        f.explode();
        QCOMPARE(f.game.level(), 1);
        // The explosion leaves the level open to choice, but leaving it resets.
        QVERIFY(f.game.chooseLevel(2));
        QCOMPARE(f.game.startStop(), Outcome::Reset);
    } else {
        f.game.reset();
    }
    verifyReady(f.game);
}

void BurnerGameTest::startSeededRandomReadsTheClockOnlyAtTheStart()
{
    int clockReads = 0;
    std::int64_t now = 45'000'123;
    // The clock is captured by reference, so the test sets the time through now and counts the
    // reads in clockReads.
    StartSeededRandom random([&] {
        ++clockReads;
        return now;
    });
    random.reseed();
    // Noted after the reseed instead of expected to be 1: what matters is that the 40 draws below
    // add no read, not how many the construction and the seeding took.
    const int readsAtStart = clockReads;
    std::vector<int> first;
    for (int i = 0; i < 40; ++i) {
        first.push_back(random.draw(23));
        QVERIFY(first.back() >= 0 && first.back() < 23);
    }
    QCOMPARE(clockReads, readsAtStart);
    // Guards against a source stuck on a few values. The clock is fixed, so the result does not
    // change from run to run.
    QVERIFY(std::set<int>(first.begin(), first.end()).size() > 10);

    // The same start gives the same game; a start a millisecond later another.
    random.reseed();
    std::vector<int> again;
    for (int i = 0; i < 40; ++i)
        again.push_back(random.draw(23));
    QCOMPARE(again, first);
    now += 1;
    random.reseed();
    std::vector<int> later;
    for (int i = 0; i < 40; ++i)
        later.push_back(random.draw(23));
    QVERIFY(later != first);
}

// No application object is created: the rules need no event loop, since the tests call tick()
// themselves.
QTEST_APPLESS_MAIN(BurnerGameTest)
#include "tst_burnergame.moc"
