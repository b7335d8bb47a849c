#pragma once
// Pixel layout of the results window (client coordinates of the 771 x 540
// window): read by the window, by the generator that paints its buttons and by
// the tests. The window wears the presentation window's frame (title bar,
// left strip, navigation panel under its white cover) at the same places and
// with the same pictures; the generator checks that the two tables agree.

#include "common/place.h"

#include <QRect>
#include <array>

namespace ResultsWindowLayout {

constexpr int kWidth = 771;
constexpr int kHeight = 540;

// The frame.
constexpr Place kTitleBar{"Image1", {0, 0, 771, 49}}; // with the three icons painted at its right end
constexpr Place kTitle{"Label4", {36, 12, 589, 29}};
constexpr Place kLeftStrip{"Image15", {0, 49, 117, 491}};
constexpr Place kHelp{"Label6", {664, 8, 28, 25}};      // "Pomoc"
constexpr Place kHelpHighlight{"Image6", {663, 8, 27, 25}};
constexpr Place kAbout{"Label5", {700, 8, 25, 25}};     // "O programie"
constexpr Place kAboutHighlight{"Image3", {698, 8, 27, 25}};
constexpr Place kBackToMenu{"Label1", {736, 8, 25, 25}}; // "Menu główne"
constexpr Place kBackToMenuHighlight{"Image2", {734, 8, 27, 25}};
// The presentation's panel of film and page-turning buttons lies under the
// white cover; its rounded edge shows beside the cover along the window's
// right and bottom border.
constexpr Place kNavigationPanel{"Image16", {695, 433, 76, 107}};
constexpr Place kNavigationCover{"Shape1", {680, 432, 89, 105}};

// The table.
constexpr Place kExerciseGrid{"StringGrid1", {51, 67, 709, 312}}; // one row per exercise
constexpr Place kLastExerciseBox{"StringGrid2", {59, 400, 402, 115}}; // the last recorded exercise
constexpr Place kLastExerciseBackdrop{"Shape2", {51, 392, 180, 131}}; // navy backdrop behind the last exercise box
constexpr Place kClearButton{"Image13", {504, 392, 251, 49}}; // the clear button picture
constexpr Place kClear{"Label8", {512, 400, 233, 27}}; // the clear button's hot spot
constexpr Place kClearArrow{"Image14", {513, 402, 15, 23}}; // arrow marking the clear button
// The progress view: the chart takes the place of the exercise grid; its
// buttons are drawn as the clear button is, in a row below it.
constexpr Place kProgressChart{"ProgressChart1", {51, 67, 709, 312}}; // over the exercise grid
constexpr Place kProgressButton{"Image17", {504, 444, 124, 49}}; // "Postępy" / "Tabela" button picture
constexpr Place kProgressToggle{"Label9", {512, 452, 108, 27}}; // its hot spot
constexpr Place kProgressArrow{"Image18", {513, 454, 15, 23}}; // arrow marking it
constexpr Place kExportButton{"Image19", {631, 444, 124, 49}}; // "Eksportuj" button picture
constexpr Place kExport{"Label10", {639, 452, 108, 27}}; // its hot spot
constexpr Place kExportArrow{"Image20", {640, 454, 15, 23}}; // arrow marking it
constexpr Place kClassButton{"ClassButton", {512, 499, 235, 26}}; // "Klasa" (with the table; the chart's exercise takes its place)
constexpr Place kChartExercise{"ComboBox1", {512, 499, 235, 24}}; // the chart's exercise: all or one

constexpr std::array<int, 9> kGrid1ColumnWidths{50, 60, 182, 89, 54, 74, 175, 109, 123};
constexpr int kGrid1RowHeight = 20;
constexpr int kGrid1Rows = 25; // header + 24 exercises
constexpr std::array<int, 2> kGrid2ColumnWidths{170, 229};
constexpr int kGrid2RowHeight = 18;
constexpr int kGrid2Rows = 6;

} // namespace ResultsWindowLayout
