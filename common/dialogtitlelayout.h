#pragma once
// Pixel layout of the title row a small dialog draws itself (DialogTitleRow),
// across the top of the window above the place of its layout table: the
// window's title on the left, one close box at the right end. Read by the row
// and by the tests.

#include "common/place.h"

namespace DialogTitleLayout {

constexpr int kHeight = 30;
constexpr int kCloseBoxSide = 22;
constexpr int kMargin = 8; // the title from the left end, the close box from the right
// The close box of a row `width` pixels wide.
constexpr Place closeBox(int width)
{
    return {"TitleCloseBox", {width - kMargin - kCloseBoxSide, (kHeight - kCloseBoxSide) / 2, kCloseBoxSide, kCloseBoxSide}};
}
// Where the title is written, left-aligned and cut short before the close box.
constexpr QRect title(int width)
{
    return {kMargin, 0, closeBox(width).rect.left() - 2 * kMargin, kHeight};
}

} // namespace DialogTitleLayout
