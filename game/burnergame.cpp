/*
 * Advances the burner game one event at a time: a button press, a timer tick or a typed byte is
 * judged by state_, changes the counters and comes back as an Outcome. A game ends through
 * reset(), so the level falls back to 1 together with the counters. Code characters come from
 * random_, which startStop() reseeds before the first draw.
 */
#include "game/burnergame.h"

StartSeededRandom::StartSeededRandom(ClockSeededRandom::Clock clock) : clock_(std::move(clock))
{
    reseed();
}

void StartSeededRandom::reseed()
{
    state_ = static_cast<std::uint64_t>(clock_());
}

int StartSeededRandom::draw(int n)
{
    // A large odd step keeps the sequences of games started a few
    // milliseconds apart from sharing any seed.
    state_ += 0x9E3779B97F4A7C15ULL;
    return ClockSeededRandom::drawFromSeed(state_, n);
}

BurnerGame::BurnerGame(std::unique_ptr<RandomSource> random) : random_(std::move(random))
{
}

void BurnerGame::setRandomSource(std::unique_ptr<RandomSource> random)
{
    random_ = std::move(random);
}

void BurnerGame::reset()
{
    state_ = State::Ready;
    level_ = 1;
    codeChar_ = 0;
    correctCount_ = 0;
    thermoStep_ = 0;
}

BurnerGame::Outcome BurnerGame::startStop()
{
    switch (state_) {
    case State::Ready:
        // Reseeding comes first, so the opening character already belongs to the new sequence. N,
        // S and + can turn up only here, as kCode lacks them.
        random_->reseed();
        codeChar_ = Burner::kFirstCode[static_cast<std::size_t>(random_->draw(int(Burner::kFirstCode.size())))];
        state_ = State::Running;
        return Outcome::Started;
    case State::Running:
        reset();
        return Outcome::Interrupted;
    case State::Exploded:
        reset();
        return Outcome::Reset;
    }
    return Outcome::Ignored;
}

BurnerGame::Outcome BurnerGame::tick()
{
    if (state_ != State::Running)
        return Outcome::Ignored;
    if (thermoStep_ == Burner::kSegments) {
        // reset() leaves Ready behind, so Exploded has to be set after it.
        reset();
        state_ = State::Exploded;
        return Outcome::Exploded;
    }
    ++thermoStep_;
    return Outcome::Heated;
}

BurnerGame::Outcome BurnerGame::keyPress(unsigned char c)
{
    if (state_ != State::Running)
        return Outcome::Ignored;
    if (c == Burner::kEscape) {
        reset();
        return Outcome::Interrupted;
    }
    // Code characters are ASCII, so the Windows-1250 byte compares exactly.
    const bool correct = c == static_cast<unsigned char>(codeChar_);
    if (correct)
        ++correctCount_;
    // A wrong key also moves on to a new character, but leaves the count as it was.
    drawNextCode();
    // The limit depends on level_, so it is read before reset().
    if (correctCount_ >= levelRules().charsToWin) {
        reset();
        return Outcome::Won;
    }
    return correct ? Outcome::Correct : Outcome::Wrong;
}

void BurnerGame::drawNextCode()
{
    codeChar_ = Burner::kCode[static_cast<std::size_t>(random_->draw(levelRules().codeChars))];
}

bool BurnerGame::chooseLevel(int level)
{
    if (!levelChoiceEnabled() || (level != 1 && level != 2))
        return false;
    level_ = level;
    return true;
}
