#pragma once
// Pixel layout of the About window, read by the window, by the generator that
// paints its picture and by the tests.

#include "common/place.h"

#include <QSize>

namespace AboutLayout {

constexpr QSize kSize{500, 340};
constexpr Place kPicture{"Image1", {0, 0, kSize.width(), kSize.height()}};

} // namespace AboutLayout
