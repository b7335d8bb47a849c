#pragma once
// The keys a learner missed in one run, as the keyboard picture marks them
// after the run: every miss is counted on the key that should have been
// pressed (a capital or a Polish letter on its letter key, not on Shift or
// right Alt), and each key is tinted by how often it was missed.

#include "results/keyerrors.h"

#include <vector>

namespace KeyMisses {

// How strongly a missed key is tinted: once, two or three times, four or more.
enum class Tint { None, Once, Few, Many };

constexpr Tint tintOf(int misses)
{
    if (misses <= 0)
        return Tint::None;
    if (misses == 1)
        return Tint::Once;
    return misses <= 3 ? Tint::Few : Tint::Many;
}

// The key outline (ShapeN number; KeyboardGeometry::kEnter for Enter) of a
// key as KeyErrors names it, or 0 for a character with no key on the picture.
int shapeOfKey(const QString& keyName);

struct MarkedKey {
    int shape = 0;
    int misses = 0;
    Tint tint = Tint::None;
    friend bool operator==(const MarkedKey&, const MarkedKey&) = default;
};

// One entry per missed key, in shape number order; misses of characters
// typed on the same key are added up.
std::vector<MarkedKey> marks(const KeyErrors& errors);

} // namespace KeyMisses
