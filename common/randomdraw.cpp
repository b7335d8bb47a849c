#include "common/randomdraw.h"

#include <QTime>

std::int64_t millisecondsSinceMidnight(int hours, int minutes, int seconds, int milliseconds)
{
    return ((static_cast<std::int64_t>(hours) * 60 + minutes) * 60 + seconds) * 1000 + milliseconds;
}

std::int64_t systemMillisecondsSinceMidnight()
{
    const QTime now = QTime::currentTime();
    return millisecondsSinceMidnight(now.hour(), now.minute(), now.second(), now.msec());
}

ClockSeededRandom::ClockSeededRandom(Clock clock) : clock_(std::move(clock))
{
    reseed();
}

void ClockSeededRandom::reseed()
{
    state_ = static_cast<std::uint64_t>(clock_());
}

namespace {
// splitmix64: one well-mixed 64-bit value per seed, so neighbouring
// milliseconds give unrelated draws.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}
} // namespace

int ClockSeededRandom::drawFromSeed(std::uint64_t seed, int n)
{
    // Multiply-shift maps the top 32 bits onto 0..n-1 without modulo bias
    // worth measuring for the tables' n <= 11.
    const std::uint64_t high = mix(seed) >> 32;
    return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
}

int ClockSeededRandom::draw(int n)
{
    reseed();
    return drawFromSeed(state_, n);
}
