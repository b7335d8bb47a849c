#pragma once
// A random source for tests: hands out scripted values in order (the last one
// repeats once the script is used up) and records every range it was asked for.
// A scripted value outside the range asked for wraps into it, as a real source
// never answers outside it (a script written for one table may outlast it).

#include "common/randomdraw.h"

#include <algorithm>
#include <vector>

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> script = {0}) : script_(std::move(script)) {}

    int draw(int n) override
    {
        ++reseeds;
        ranges.push_back(n);
        const int value = script_.empty() ? 0 : script_[std::min(next_, script_.size() - 1)];
        ++next_;
        return n > 0 ? value % n : 0;
    }
    void reseed() override { ++reseeds; }

    void setScript(std::vector<int> script)
    {
        script_ = std::move(script);
        next_ = 0;
    }

    std::vector<int> ranges; // n of every draw, in order
    int reseeds = 0;         // draws reseed too

private:
    std::vector<int> script_;
    std::size_t next_ = 0;
};
