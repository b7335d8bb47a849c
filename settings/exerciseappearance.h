#pragma once
// What the exercise screen makes of its settings: the keyboard picture of the
// layout, shade and hands choice, the colour of the exercise text and the fill
// of the board. Values a reader does not recognise give nothing, and the
// screen then keeps what it shows.

#include <QString>
#include <cstdint>
#include <optional>

namespace ExerciseAppearance {

struct Rgb {
    int red;
    int green;
    int blue;
};

// The keyboard picture for layout 1..4 ("fx_key/klaw_t" + layout + "b" light or
// "c" dark + "r" with hands + ".bmp"), or nothing for another layout value.
std::optional<QString> keyboardPicture(std::int32_t layout, bool light, bool hands);

// The empty keyboard shown when the preview is switched off.
inline const QString kKeyboardPlaceholder = QStringLiteral("fx_key/klaw_brak.bmp");

// Letter colour 1..5: black, maroon, navy, green, yellow.
std::optional<Rgb> letterColour(std::int32_t value);

// Board colour 1..4: white, light blue, grey solid; silver cross-hatch.
struct BoardFill {
    Rgb colour;
    bool crossHatch;
};
std::optional<BoardFill> boardFill(std::int32_t value);

} // namespace ExerciseAppearance
