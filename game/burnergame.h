#pragma once
// The rules of the burner game "Wyłącz palnik": a thermometer climbs one
// segment per tick while the player types the switch-off code. Time comes in
// as tick() calls and randomness through an injected source, so the rules run
// exactly in tests; the window only turns events into calls and shows the state.

#include "common/randomdraw.h"

#include <array>
#include <memory>

namespace Burner {

constexpr int kSegments = 9;            // the tenth tick explodes
constexpr unsigned char kEscape = 27;

struct Level {
    int timerMs;      // thermometer tick
    int charsToWin;   // correct characters that switch the burner off
    int codeChars;    // code characters drawn after the first: indices 0..codeChars-1
};
constexpr Level kAmator{2300, 20, 12};
constexpr Level kEkspert{1800, 25, 23};

// The first character of every game, by a draw of 0..3.
constexpr std::array<char, 4> kFirstCode{'N', 'u', 'S', '+'};
// Every later character, by a draw over the level's part of the table.
constexpr std::array<char, 23> kCode{'T', 'a', 's', 'd', 'f', 'j', 'k', 'i', 'z', 'c', 'g', 't',
                                     'h', 'p', 'w', 'Y', '9', 'b', 'M', '%', 'u', 'P', 'H'};

} // namespace Burner

// Seeded from the clock once, at the start of a game; the draws of that game
// continue its sequence without reading the clock again.
class StartSeededRandom final : public RandomSource {
public:
    explicit StartSeededRandom(ClockSeededRandom::Clock clock = systemMillisecondsSinceMidnight);
    int draw(int n) override;
    void reseed() override;

private:
    ClockSeededRandom::Clock clock_;
    std::uint64_t state_ = 0;
};

class BurnerGame {
public:
    enum class State { Ready, Running, Exploded };

    // What an event did, for the window's sounds and messages.
    enum class Outcome {
        Ignored,     // nothing changed
        Started,     // a game began
        Interrupted, // the player stopped a running game (message "przerwana")
        Reset,       // back to Ready after an explosion, no game started
        Heated,      // one more thermometer segment
        Exploded,    // the tenth tick: cue "wybuch", no message
        Correct,     // cue "ok"
        Wrong,       // cue "zle"
        Won,         // the last needed character: the game is over (message "BRAWO")
    };

    explicit BurnerGame(std::unique_ptr<RandomSource> random = std::make_unique<StartSeededRandom>());
    void setRandomSource(std::unique_ptr<RandomSource> random);

    // Back to Ready with the level "amator"; used at every end of a game.
    void reset();
    // The START / STOP button, by state: start, interrupt, or leave the explosion.
    Outcome startStop();
    // One interval of the running timer.
    Outcome tick();
    // A typed character (Windows-1250); ignored unless a game runs.
    Outcome keyPress(unsigned char c);
    // 1 "amator" or 2 "ekspert"; refused while a game runs.
    bool chooseLevel(int level);

    State state() const { return state_; }
    int level() const { return level_; }
    const Burner::Level& levelRules() const { return level_ == 1 ? Burner::kAmator : Burner::kEkspert; }
    // The character the next key must produce; 0 while no game runs.
    char codeChar() const { return codeChar_; }
    int correctCount() const { return correctCount_; }
    int thermoStep() const { return thermoStep_; }
    bool timerOn() const { return state_ == State::Running; }
    bool levelChoiceEnabled() const { return state_ != State::Running; }

private:
    void drawNextCode();

    std::unique_ptr<RandomSource> random_;
    State state_ = State::Ready;
    int level_ = 1;
    char codeChar_ = 0;
    int correctCount_ = 0;
    int thermoStep_ = 0;
};
