#pragma once
// The single-key drills of exercises 1..20: every target the drills show, the
// draw table used after each key press and the first-draw table used by the
// start button, and the judging of one typed byte.

#include "engine/keyboardgeometry.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

class RandomSource;

namespace SingleKeyDrills {

constexpr int kExerciseCount = 20;

// Outline controls listed by shape number. KeyboardGeometry::kEnter stands for
// the Enter key, which the window outlines with Shape47 or the L-shaped Image9
// depending on the keyboard layout.
struct OutlineList {
    std::array<std::uint8_t, 16> shapes{};
    int count = 0;

    constexpr bool contains(int shape) const
    {
        for (int i = 0; i < count; ++i)
            if (shapes[static_cast<std::size_t>(i)] == shape)
                return true;
        return false;
    }
    // The tables are checked while compiling to fit (see keySetOutlines).
    constexpr void add(int shape)
    {
        if (shape == 0 || contains(shape))
            return;
        if (count == static_cast<int>(shapes.size()))
            throw "outline list full";
        shapes[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(shape);
    }
    constexpr const std::uint8_t* begin() const { return shapes.data(); }
    constexpr const std::uint8_t* end() const { return shapes.data() + count; }
};

struct Target {
    char16_t key;       // the character the key press produces: Space ' ', Enter '\r', Backspace '\b'
    std::uint8_t code;  // its Windows-1250 code, compared with the typed byte
    const char* name;   // shown instead of the character ("Space", "&&"), or nullptr
    std::array<std::uint8_t, 3> outlines; // the key, then Shift or right Alt; 0 = unused
};

// The text of the target character label. A doubled ampersand is how the label
// shows a single "&".
QString shownText(const Target& target);

namespace detail {

constexpr std::uint8_t shapeOf(char16_t key)
{
    for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines)
        if (o.key[0] == key && o.key[1] == '\0')
            return static_cast<std::uint8_t>(o.shape);
    throw "no outline for this key"; // a compile-time error in the tables below
}

constexpr std::uint8_t asciiCode(char16_t ch)
{
    if (ch >= 0x80)
        throw "not an ASCII character";
    return static_cast<std::uint8_t>(ch);
}

// A small letter, digit or punctuation key: the character outlines its own key.
constexpr Target plain(char16_t ch)
{
    return {ch, asciiCode(ch), nullptr, {shapeOf(ch), 0, 0}};
}

constexpr Target named(char16_t ch, const char* name, int shape)
{
    return {ch, asciiCode(ch), name, {static_cast<std::uint8_t>(shape), 0, 0}};
}

// A character typed with Shift held: the base key and one Shift.
constexpr Target shifted(char16_t ch, char16_t base, int shift, const char* name = nullptr)
{
    return {ch, asciiCode(ch), name, {shapeOf(base), static_cast<std::uint8_t>(shift), 0}};
}

// A Polish letter: the base key with right Alt, and for capitals a Shift too.
constexpr Target polish(char16_t ch, std::uint8_t code, char16_t base, int shift = 0)
{
    return {ch, code, nullptr,
            {shapeOf(base), static_cast<std::uint8_t>(KeyboardGeometry::kRightAlt), static_cast<std::uint8_t>(shift)}};
}

constexpr int kLeft = KeyboardGeometry::kLeftShift;
constexpr int kRight = KeyboardGeometry::kRightShift;
constexpr std::u16string_view kPlainKeys = u"abcdefghijklmnopqrstuvwxyz0123456789;,./'[]-=";

} // namespace detail

// Every target of the drills.
inline constexpr auto kTargets = [] {
    using namespace detail;
    std::array<Target, kPlainKeys.size() + 39> t{};
    std::size_t i = 0;
    for (char16_t ch : kPlainKeys)
        t[i++] = plain(ch);
    t[i++] = named(u' ', "Space", KeyboardGeometry::kSpace);
    t[i++] = named(u'\r', "Enter", KeyboardGeometry::kEnter);
    t[i++] = named(u'\b', "Backspace", KeyboardGeometry::kBackspace);
    for (char16_t ch : std::u16string_view(u"OMKNP"))
        t[i++] = shifted(ch, static_cast<char16_t>(ch - u'A' + u'a'), kLeft);
    for (char16_t ch : std::u16string_view(u"WBZAE"))
        t[i++] = shifted(ch, static_cast<char16_t>(ch - u'A' + u'a'), kRight);
    const std::u16string_view rightShifted = u"!@#$%^";
    const std::u16string_view leftShifted = u"&*()";
    for (std::size_t k = 0; k < rightShifted.size(); ++k)
        t[i++] = shifted(rightShifted[k], u"123456"[k], kRight);
    for (std::size_t k = 0; k < leftShifted.size(); ++k)
        t[i++] = shifted(leftShifted[k], u"7890"[k], kLeft, leftShifted[k] == u'&' ? "&&" : nullptr);
    t[i++] = polish(u'ą', 185, u'a');
    t[i++] = polish(u'ę', 234, u'e');
    t[i++] = polish(u'ż', 191, u'z');
    t[i++] = polish(u'ś', 156, u's');
    t[i++] = polish(u'ó', 243, u'o');
    t[i++] = polish(u'ć', 230, u'c');
    t[i++] = polish(u'ź', 159, u'x');
    t[i++] = polish(u'ń', 241, u'n');
    t[i++] = polish(u'Ą', 165, u'a', kRight);
    t[i++] = polish(u'Ę', 202, u'e', kRight);
    t[i++] = polish(u'Ż', 175, u'z', kRight);
    t[i++] = polish(u'Ś', 140, u's', kRight);
    t[i++] = polish(u'Ć', 198, u'c', kRight);
    t[i++] = polish(u'Ź', 143, u'x', kRight);
    t[i++] = polish(u'Ó', 211, u'o', kLeft);
    t[i++] = polish(u'Ł', 163, u'l', kLeft);
    if (i != t.size())
        throw "target count";
    return t;
}();

// One exercise: the draw table maps r = 0..N-1 to the key of a target; a key
// listed twice comes twice as often. The first-draw table is used once, by the
// start button, and may leave keys of the set out.
struct Drill {
    std::u16string_view draws;
    std::u16string_view firstDraws;
};

inline constexpr std::array<Drill, kExerciseCount> kDrills{{
    {u"fasdf ", u"fasd"},             // 1  Odczyt_Lek1
    {u"kjkl; ", u"kjkl"},             // 2  Odczyt_Lek2
    {u"reiru", u"uei"},               // 3  Odczyt_Lek3
    {u"pwoqp", u"pwoq"},              // 4  Odczyt_Lek4
    {u"gtygh", u"htyg"},              // 5  Odczyt_Lek5
    {u"vc,vm", u"vc,v"},              // 6  Odczyt_Lek6
    {u"zx.z/", u"zx.z"},              // 7  Odczyt_Lek7
    {u"nbn'\r", u"nbn'"},             // 8  Odczyt_Lek8
    {u"7[]3847", u"4[]3"},            // 9  Odczyt_Lek9
    {u"01290", u"9129"},              // 10 Odczyt_Lek10
    {u"=5-6=\b", u"=5-6"},            // 11 Odczyt_Lek11
    {u"fasdf jkl;", u"fasd"},         // 12 Odczyt_Lek12
    {u"reiruwoqp", u"ueir"},          // 13 Odczyt_Lek13
    {u"gtyghc,vm", u"htyg"},          // 14 Odczyt_Lek14
    {u"zx.z/bn'", u"zx.z"},           // 15 Odczyt_Lek15
    {u"rasdfeiru", u"fasd"},          // 16 Cwi2_8
    {u"EOMKWNBZAEP", u"BOMK"},        // 17 Cwi3_1
    {u"%!@#$%^&*()", u"%!@&"},        // 18 Cwi3_2
    {u"ąężśóćźąń", u"ćężś"},          // 19 Cwi3_3
    {u"ĄĘŻŚÓŁĆŹĄ", u"ĆĘŻŚ"},          // 20 Cwi3_4
}};

constexpr bool hasDrill(int exercise) { return exercise >= 1 && exercise <= kExerciseCount; }
constexpr const Drill& drill(int exercise) { return kDrills[static_cast<std::size_t>(exercise - 1)]; }

// The target of a key, or nullptr.
constexpr const Target* targetOfKey(char16_t key)
{
    for (const Target& t : kTargets)
        if (t.key == key)
            return &t;
    return nullptr;
}

// The target whose key produces `code`, or nullptr.
constexpr const Target* targetOfCode(std::uint8_t code)
{
    for (const Target& t : kTargets)
        if (t.code == code)
            return &t;
    return nullptr;
}

// Every outline the key set of an exercise uses, Shift and right Alt included.
constexpr OutlineList keySetOutlines(int exercise)
{
    OutlineList set;
    for (char16_t key : drill(exercise).draws)
        for (std::uint8_t shape : targetOfKey(key)->outlines)
            set.add(shape);
    return set;
}
static_assert([] {
    for (int n = 1; n <= kExerciseCount; ++n)
        keySetOutlines(n);
    return true;
}());

// Keys are compared by their exact code: "A" does not match "a".
constexpr bool matches(std::uint8_t targetCode, std::uint8_t typed) { return typed == targetCode; }

struct Drawn {
    int draw;              // r, 0..N-1
    const Target* target;
};

// The first target of a run (start button): one clock-seeded draw from the first-draw table.
Drawn drawFirst(int exercise, RandomSource& random);
// The next target after a key press: one clock-seeded draw from the draw table.
Drawn drawNext(int exercise, RandomSource& random);

// One key press of a running drill.
struct Judgement {
    bool correct;
    OutlineList hide; // the current target's outlines on a hit, the whole key set's on a miss
    Drawn next;       // drawn after a hit and after a miss alike
};
Judgement judge(int exercise, std::uint8_t targetCode, std::uint8_t typed, RandomSource& random);

} // namespace SingleKeyDrills
