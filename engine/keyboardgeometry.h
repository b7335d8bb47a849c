#pragma once
// The key outlines over the keyboard picture of the exercise screen, in form
// coordinates. The same table places the outline controls, draws the keyboard
// pictures (every key lies under its outline) and checks both in tests.

#include <QRect>
#include <array>
#include <optional>

namespace KeyboardGeometry {

// Outline controls are named by number: Shape10..Shape61 and Shape66.
struct Outline {
    int shape;        // ShapeN
    const char* key;  // what the key is: its character, or a name
    QRect rect;       // keyboard layout 1
};

constexpr int kOutlineHeight = 35;
constexpr int kDigitTop = 73;
constexpr int kUpperTop = 108;
constexpr int kHomeTop = 142;
constexpr int kLowerTop = 176;
constexpr int kSpaceTop = 210;

constexpr int kBackspace = 23;
constexpr int kEnter = 47;
constexpr int kLeftShift = 48;
constexpr int kRightShift = 59;
constexpr int kBackslash = 60;
constexpr int kSpace = 61;
constexpr int kRightAlt = 66;

constexpr QRect key(int left, int top, int width = 35) { return {left, top, width, kOutlineHeight}; }

constexpr std::array<Outline, 53> kOutlines{{
    {10, "`", key(63, kDigitTop)},
    {11, "1", key(98, kDigitTop)},
    {12, "2", key(133, kDigitTop)},
    {13, "3", key(169, kDigitTop)},
    {14, "4", key(204, kDigitTop)},
    {15, "5", key(240, kDigitTop)},
    {16, "6", key(275, kDigitTop)},
    {17, "7", key(310, kDigitTop)},
    {18, "8", key(346, kDigitTop)},
    {19, "9", key(381, kDigitTop)},
    {20, "0", key(417, kDigitTop)},
    {21, "-", key(452, kDigitTop)},
    {22, "=", key(488, kDigitTop)},
    {23, "Backspace", key(525, kDigitTop, 68)},
    {24, "q", key(117, kUpperTop)},
    {25, "w", key(152, kUpperTop)},
    {26, "e", key(187, kUpperTop)},
    {27, "r", key(223, kUpperTop)},
    {28, "t", key(258, kUpperTop)},
    {29, "y", key(294, kUpperTop)},
    {30, "u", key(329, kUpperTop)},
    {31, "i", key(364, kUpperTop)},
    {32, "o", key(400, kUpperTop)},
    {33, "p", key(435, kUpperTop)},
    {34, "[", key(471, kUpperTop)},
    {35, "]", key(506, kUpperTop)},
    {36, "a", key(125, kHomeTop)},
    {37, "s", key(160, kHomeTop)},
    {38, "d", key(196, kHomeTop)},
    {39, "f", key(231, kHomeTop)},
    {40, "g", key(267, kHomeTop)},
    {41, "h", key(302, kHomeTop)},
    {42, "j", key(337, kHomeTop)},
    {43, "k", key(373, kHomeTop)},
    {44, "l", key(408, kHomeTop)},
    {45, ";", key(444, kHomeTop)},
    {46, "'", key(479, kHomeTop)},
    {47, "Enter", {516, 143, 76, 34}},
    {48, "Shift", key(63, kLowerTop, 78)},
    {49, "z", key(142, kLowerTop)},
    {50, "x", key(177, kLowerTop)},
    {51, "c", key(213, kLowerTop)},
    {52, "v", key(248, kLowerTop)},
    {53, "b", key(284, kLowerTop)},
    {54, "n", key(319, kLowerTop)},
    {55, "m", key(354, kLowerTop)},
    {56, ",", key(390, kLowerTop)},
    {57, ".", key(425, kLowerTop)},
    {58, "/", key(460, kLowerTop)},
    {60, "\\", key(496, kLowerTop)}, // placed by the layout
    {59, "Shift", key(533, kLowerTop, 59)},
    {61, "Space", key(198, kSpaceTop, 218)},
    {66, "Alt", key(415, kSpaceTop, 45)},
}};

// The L-shaped Enter outline picture `Image9` (layouts 1 to 3).
constexpr QRect kEnterPicture{515, 108, 78, 69};
// The two parts of that L-shaped key: the upper part right of "]", the lower
// part where the one-row Enter outline lies.
constexpr QRect kEnterUpperPart{541, 108, 52, kOutlineHeight};
constexpr QRect kEnterLowerPart{515, 142, 78, kOutlineHeight};

// Where the layout moves the backslash, right Shift and Backspace outlines.
// The backslash key sits in its row, level with the keys beside it.
struct LayoutPlacement {
    QRect backslash;  // Shape60
    QRect rightShift; // Shape59
    QRect backspace;  // Shape23
};

constexpr std::array<LayoutPlacement, 4> kPlacements{{
    {key(496, kLowerTop), key(533, kLowerTop, 59), key(525, kDigitTop, 68)},
    {key(557, kLowerTop), key(496, kLowerTop, 60), key(525, kDigitTop, 68)},
    {key(525, kDigitTop), key(495, kLowerTop, 98), key(558, kDigitTop, 35)},
    {key(542, kUpperTop, 50), key(495, kLowerTop, 98), key(525, kDigitTop, 68)},
}};

// In keyboard layout 4 the backslash key sits above a one-row Enter key: its
// outline is this wide, and the Enter outline is the one-row Shape47.
constexpr int kWideBackslashWidth = 50;

// The placement of keyboard layout 1..4, or nothing for any other value.
constexpr std::optional<LayoutPlacement> placement(int layout)
{
    if (layout < 1 || layout > 4)
        return std::nullopt;
    return kPlacements[static_cast<std::size_t>(layout - 1)];
}

// The outline of `shape` for a layout 1..4.
constexpr QRect outlineRect(int shape, int layout)
{
    if (const auto p = placement(layout)) {
        if (shape == kBackslash)
            return p->backslash;
        if (shape == kRightShift)
            return p->rightShift;
        if (shape == kBackspace)
            return p->backspace;
    }
    for (const Outline& o : kOutlines)
        if (o.shape == shape)
            return o.rect;
    return {};
}

} // namespace KeyboardGeometry
