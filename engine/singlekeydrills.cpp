#include "engine/singlekeydrills.h"

#include "common/randomdraw.h"

#include <algorithm>

namespace SingleKeyDrills {

// Every key of every draw table has a target: checked while compiling.
static_assert([] {
    for (const Drill& d : kDrills) {
        for (std::u16string_view table : {d.draws, d.firstDraws}) {
            if (table.empty())
                return false;
            // Compared by key, not by pointer: GCC's sanitizer builds refuse a
            // pointer test in a constant expression.
            for (char16_t key : table)
                if (std::none_of(kTargets.begin(), kTargets.end(), [key](const Target& t) { return t.key == key; }))
                    return false;
        }
    }
    return true;
}());

QString shownText(const Target& target)
{
    if (target.name)
        return QString::fromUtf8(target.name);
    return QString(QChar(target.key));
}

namespace {
Drawn drawFrom(std::u16string_view table, RandomSource& random)
{
    const int r = random.draw(static_cast<int>(table.size()));
    return {r, targetOfKey(table[static_cast<std::size_t>(r)])};
}
} // namespace

Drawn drawFirst(int exercise, RandomSource& random)
{
    return drawFrom(drill(exercise).firstDraws, random);
}

Drawn drawNext(int exercise, RandomSource& random)
{
    return drawFrom(drill(exercise).draws, random);
}

Judgement judge(int exercise, std::uint8_t targetCode, std::uint8_t typed, RandomSource& random)
{
    Judgement j{matches(targetCode, typed), {}, {}};
    if (j.correct) {
        if (const Target* current = targetOfCode(targetCode))
            for (std::uint8_t shape : current->outlines)
                j.hide.add(shape);
    } else {
        j.hide = keySetOutlines(exercise);
    }
    j.next = drawNext(exercise, random);
    return j;
}

} // namespace SingleKeyDrills
