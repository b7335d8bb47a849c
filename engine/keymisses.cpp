/*
 * Turns a run's error counts into marks for the keyboard picture: marks() sends the counted key
 * names through shapeOfKey() and adds up the counts that land on one outline.
 */
#include "engine/keymisses.h"

#include "engine/keyboardgeometry.h"
#include "engine/singlekeydrills.h"
#include "engine/textdrill.h"

#include <map>

int KeyMisses::shapeOfKey(const QString& keyName)
{
    if (keyName == KeyErrors::keyName(QStringLiteral("\r")))
        return KeyboardGeometry::kEnter;
    if (keyName == KeyErrors::keyName(QStringLiteral(" ")))
        return KeyboardGeometry::kSpace;
    // Names longer than one character are understood only for Enter and Space, matched above. The
    // 0 returned here makes marks() leave the entry out.
    if (keyName.size() != 1)
        return 0;
    const QChar ch = keyName.front();
    // The drills' own targets first: they know Backspace and the symbols the
    // lesson texts never use; the text rules cover the rest.
    if (const SingleKeyDrills::Target* target = SingleKeyDrills::targetOfKey(ch.unicode()))
        return target->outlines[0];
    return TextDrill::outlinesFor(ch).key;
}

std::vector<KeyMisses::MarkedKey> KeyMisses::marks(const KeyErrors& errors)
{
    std::map<int, int> byShape;
    for (auto it = errors.counts().cbegin(); it != errors.counts().cend(); ++it)
        if (const int shape = shapeOfKey(it.key()); shape != 0 && it.value() > 0)
            byShape[shape] += it.value();
    std::vector<MarkedKey> result;
    result.reserve(byShape.size());
    // The tint comes from the sum: counts of 2 and 1 on one outline give 3 misses, so Few.
    for (const auto& [shape, misses] : byShape)
        result.push_back({shape, misses, tintOf(misses)});
    return result;
}
