#pragma once
// Pixel layout of the message and login window (client coordinates of the
// 500 x 191 window): read by the window, by the generator that paints its
// pictures and by the tests.

#include "common/place.h"

#include <QRect>

namespace MessageLayout {

constexpr int kWidth = 500;
constexpr int kHeight = 191;
constexpr int kTitleBandHeight = 32;

constexpr Place kBackground{"Image1", {0, 0, kWidth, kHeight}};
constexpr Place kTitle{"Label2", {10, 6, 399, 20}};
constexpr Place kText{"Label3", {112, 55, 345, 73}};
// The figure beside the text, one picture per kind of message.
constexpr QRect kFigure{24, 48, 72, 91};
constexpr Place kWarningFigure{"Image3", kFigure};  // a run broken off
constexpr Place kFinishedFigure{"Image4", kFigure}; // an exercise finished
constexpr Place kWonFigure{"Image5", kFigure};      // the game won
constexpr Place kLoginFigure{"Image7", kFigure};    // the login
constexpr QRect kOkButton{180, 144, 158, 31};       // painted on the background
constexpr Place kOk{"Label1", {182, 145, 154, 29}}; // OK hot spot
constexpr Place kOkArrow{"Image2", {184, 148, 15, 23}};
constexpr Place kOkGreyed{"Image6", kOkButton};
constexpr Place kUsers{"StringGrid1", {128, 81, 257, 53}}; // the login list

constexpr int kNumberColumnWidth = 64;
constexpr int kNameColumnWidth = 219;
constexpr int kRowHeight = 16;
constexpr int kGridLineWidth = 1; // below every row: a row takes 17 pixels, so the header and two rows fill the list

} // namespace MessageLayout
