#pragma once
// The keyboard pictures of the exercise screen, for other pictures that show
// a part of them.

#include <QImage>

namespace KeyboardArt {

// The light keyboard of layout 1..4 with its legends, no hands, as the
// exercise screen shows it (550 x 195, its top left at ExerciseLayout::kKeyboard.rect).
QImage lightKeyboard(int layout);

} // namespace KeyboardArt
