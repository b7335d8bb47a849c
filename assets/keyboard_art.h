#pragma once
// The keyboard pictures of the exercise screen, for other pictures that show
// a part of them.

#include <QImage>
#include <QRect>

namespace KeyboardArt {

// The keyboard's case in screen coordinates: the keys (63..593 across, from
// the outline table) with a rim of 6 px on either side, inside the picture at
// 55..605. The exercise screen leaves as much paper left of it as right of it.
constexpr int kCaseLeft = 57;
constexpr int kCaseRight = 599; // the last column inside the case

// The light keyboard of layout 1..4 with its legends, no hands, as the
// exercise screen shows it (550 x 195, its top left at ExerciseLayout::kKeyboard.rect).
QImage lightKeyboard(int layout);

} // namespace KeyboardArt
