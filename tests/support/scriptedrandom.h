#pragma once
// A random source for tests: hands out the scripted values in order, so every
// draw of a run or a game is known in advance, and records every range it was
// asked for. Once the script is used up its last value repeats (0 when nothing
// was scripted). A value outside the range asked for wraps into it, as a real
// source never answers outside it (a script written for one table may outlast it).

#include "common/randomdraw.h"

#include <algorithm>
#include <vector>

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> script = {}) : script_(std::move(script)) {}

    int draw(int n) override
    {
        ranges.push_back(n);
        int value = 0;
        if (!script_.empty())
            value = script_[std::min(next_, script_.size() - 1)];
        ++next_;
        return n > 0 ? value % n : 0;
    }
    void reseed() override { ++reseeds; }

    // Replaces the script; the next draw takes its first value.
    void setScript(std::vector<int> script)
    {
        script_ = std::move(script);
        next_ = 0;
    }
    // Adds values after those not drawn yet.
    void script(std::initializer_list<int> values)
    {
        if (next_ > script_.size())
            next_ = script_.size();
        script_.insert(script_.end(), values);
    }

    std::vector<int> ranges; // n of every draw, in order
    int reseeds = 0;         // calls of reseed()

private:
    std::vector<int> script_;
    std::size_t next_ = 0; // the index of the next value; past the end once used up
};
