#pragma once
// Pixel layout of the presentation window (client coordinates of the 771 x 540
// window), for the presentation pages and for the results table: read by the
// window, by the generator that paints its decoration and by the tests.

#include <QRect>
#include <array>

namespace PresentationLayout {

constexpr int kWidth = 771;
constexpr int kHeight = 540;

// Shared by both modes.
constexpr QRect Image1{0, 0, 771, 49};     // title bar with the three icons painted at its right end
constexpr QRect Label4{36, 12, 589, 29};   // title text
constexpr QRect Image15{0, 49, 117, 491};  // left strip
constexpr QRect Label6{664, 8, 28, 25};    // "Pomoc"
constexpr QRect Image6{663, 8, 27, 25};    // its highlight
constexpr QRect Label5{700, 8, 25, 25};    // "O programie"
constexpr QRect Image3{698, 8, 27, 25};    // its highlight
constexpr QRect Label1{736, 8, 25, 25};    // "Menu główne"
constexpr QRect Image2{734, 8, 27, 25};    // its highlight

// Presentation mode.
constexpr QRect Image8{120, 53, 639, 189};  // text picture of the page (natural size)
constexpr QRect Image7{200, 246, 370, 288}; // illustration of the page (stretched)
constexpr QRect kFilm{200, 246, 368, 288};  // where a page film plays, over the illustration
constexpr QRect Image16{695, 433, 76, 107}; // navigation panel: film button and arrows
constexpr QRect Label7{700, 436, 53, 37};   // film button
constexpr QRect Image9{700, 437, 50, 33};   // film button under the pointer
constexpr QRect Image10{698, 435, 54, 37};  // greyed film button (page without a film)
constexpr QRect Label2{698, 484, 25, 37};   // previous page
constexpr QRect Image4{701, 488, 18, 29};   // previous arrow under the pointer
constexpr QRect Image11{698, 484, 25, 37};  // greyed previous arrow (first page)
constexpr QRect Label3{728, 484, 25, 37};   // next page
constexpr QRect Image5{731, 488, 18, 29};   // next arrow under the pointer
constexpr QRect Image12{727, 484, 25, 37};  // greyed next arrow (last page)

// Results mode.
constexpr QRect StringGrid1{51, 67, 709, 312}; // one row per exercise
constexpr QRect StringGrid2{59, 400, 402, 115}; // the last recorded exercise
constexpr QRect Shape2{51, 392, 180, 131};      // navy backdrop behind StringGrid2
constexpr QRect Image13{504, 392, 251, 49};     // the clear button picture
constexpr QRect Label8{512, 400, 233, 27};      // the clear button's hot spot
constexpr QRect Image14{513, 402, 15, 23};      // arrow marking the clear button
constexpr QRect Shape1{680, 432, 89, 105};      // white cover over the navigation panel
// The progress view: the chart takes the place of the exercise grid; its
// buttons are drawn as the clear button is, in a row below it.
constexpr QRect ProgressChart1{51, 67, 709, 312}; // over StringGrid1
constexpr QRect Image17{504, 444, 124, 49};       // "Postępy" / "Tabela" button picture
constexpr QRect Label9{512, 452, 108, 27};        // its hot spot
constexpr QRect Image18{513, 454, 15, 23};        // arrow marking it
constexpr QRect Image19{631, 444, 124, 49};       // "Eksportuj" button picture
constexpr QRect Label10{639, 452, 108, 27};       // its hot spot
constexpr QRect Image20{640, 454, 15, 23};        // arrow marking it
constexpr QRect ComboBox1{512, 499, 235, 24};     // the chart's exercise: all or one

constexpr std::array<int, 9> kGrid1ColumnWidths{50, 60, 182, 89, 54, 74, 175, 109, 123};
constexpr int kGrid1RowHeight = 20;
constexpr int kGrid1Rows = 25; // header + 24 exercises
constexpr std::array<int, 2> kGrid2ColumnWidths{170, 229};
constexpr int kGrid2RowHeight = 18;
constexpr int kGrid2Rows = 6;

} // namespace PresentationLayout
