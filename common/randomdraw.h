#pragma once
// Random draws of the course: uniform over 0..N-1, each one preceded by
// reseeding from the time of day in milliseconds since midnight. The clock is
// injected so tests can make draws exact.

#include <cstdint>
#include <functional>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A value in 0..n-1 (n >= 1).
    virtual int draw(int n) = 0;
    virtual void reseed() = 0;
};

// Milliseconds since midnight: ((h * 60 + m) * 60 + s) * 1000 + ms.
std::int64_t millisecondsSinceMidnight(int hours, int minutes, int seconds, int milliseconds);
std::int64_t systemMillisecondsSinceMidnight();

class ClockSeededRandom final : public RandomSource {
public:
    using Clock = std::function<std::int64_t()>;
    explicit ClockSeededRandom(Clock clock = systemMillisecondsSinceMidnight);

    int draw(int n) override;
    void reseed() override;

    // The value a draw of `n` gives right after seeding with `seed`.
    static int drawFromSeed(std::uint64_t seed, int n);

private:
    Clock clock_;
    std::uint64_t state_ = 0;
};
