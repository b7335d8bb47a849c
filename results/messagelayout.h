#pragma once
// Pixel layout of the message and login window (client coordinates of the
// 500 x 191 window): read by the window, by the generator that paints its
// pictures and by the tests.

#include <QRect>

namespace MessageLayout {

constexpr int kWidth = 500;
constexpr int kHeight = 191;
constexpr int kTitleBandHeight = 32;

constexpr QRect Image1{0, 0, 500, 191};      // background
constexpr QRect Label2{10, 6, 399, 20};      // title
constexpr QRect Label3{112, 55, 345, 73};    // message
constexpr QRect Figure{24, 48, 72, 91};      // Image3, Image4, Image5, Image7
constexpr QRect OkButton{180, 144, 158, 31}; // painted on the background
constexpr QRect Label1{182, 145, 154, 29};   // OK hot spot
constexpr QRect Image2{184, 148, 15, 23};    // arrow over OK
constexpr QRect Image6{180, 144, 158, 31};   // greyed OK
constexpr QRect StringGrid1{128, 81, 257, 53};

constexpr int kNumberColumnWidth = 64;
constexpr int kNameColumnWidth = 219;
constexpr int kRowHeight = 16;
constexpr int kGridLineWidth = 1; // below every row: a row takes 17 pixels, so the header and two rows fill the list

} // namespace MessageLayout
