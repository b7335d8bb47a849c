#pragma once
// A random source that gives the draws a test scripts, and records what the
// game asked for, so every code character of a game is known in advance.

#include "common/randomdraw.h"

#include <deque>
#include <vector>

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> draws = {}) : draws_(std::move(draws)) {}

    int draw(int n) override
    {
        ranges.push_back(n);
        if (draws_.empty())
            return 0;
        const int value = draws_.front();
        draws_.pop_front();
        return value;
    }
    void reseed() override { ++reseeds; }

    void script(std::initializer_list<int> draws) { draws_.insert(draws_.end(), draws); }

    std::vector<int> ranges; // the n of every draw, in order
    int reseeds = 0;

private:
    std::deque<int> draws_;
};
