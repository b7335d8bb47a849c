#pragma once
// Pixel layout of the exercise screen (client coordinates of the 771 x 540
// window): read by the window, by the generator that paints its background and
// by the tests.

#include "common/place.h"

#include <QRect>

namespace ExerciseLayout {

constexpr int kWidth = 771;
constexpr int kHeight = 540;

constexpr Place kBackground{"Image1", {0, 0, kWidth, kHeight}};
constexpr Place kTitle{"Label2", {24, 12, 617, 29}};
constexpr Place kHelp{"Label4", {664, 8, 25, 25}};        // "Pomoc"
constexpr Place kAbout{"Label3", {696, 8, 29, 25}};       // "O programie"
constexpr Place kBackToMenu{"Label19", {732, 8, 29, 25}}; // "Menu główne"
constexpr Place kHelpHighlight{"Image10", {663, 8, 27, 25}};
constexpr Place kAboutHighlight{"Image2", {698, 8, 27, 25}};
constexpr Place kBackToMenuHighlight{"Image4", {734, 8, 27, 25}};
constexpr Place kKeyboard{"Image3", {55, 70, 550, 195}};    // keyboard picture
constexpr Place kEnterOutline{"Image9", {515, 108, 78, 69}}; // the L-shaped Enter outline
constexpr Place kBoard{"Shape68", {112, 267, 449, 121}};
constexpr Place kBoardShadowBelow{"Image13", {112, 388, 449, 7}};
constexpr Place kBoardShadowRight{"Image14", {561, 267, 6, 128}};
constexpr Place kTarget{"Label17", {156, 286, 369, 81}}; // the big target character
constexpr Place kLayoutNotice{"LayoutNotice", {122, 272, 429, 111}}; // on the board: the layout lacks letters
constexpr QRect kMissLegend{413, 49, 182, 19}; // above the keyboard: the tints of missed keys
constexpr Place kCapsLockNotice{"CapsLockNotice", {58, 46, 340, 22}}; // above the keyboard, left of the legend
constexpr Place kClassNotice{"ClassNotice", {58, 48, 340, 19}}; // the same place: runs wait for the class server
constexpr int kTextLineLeft = 124;
constexpr int kTextLineWidth = 425;
constexpr int kTextLineHeight = 20;
constexpr int kTextLineTops[6] = {272, 290, 308, 327, 346, 364};
constexpr int kFirstTextLineLabel = 10; // the text lines are Label10..Label15
constexpr Place kLessonBoard{"Image5", {98, 407, 480, 130}}; // sized to its picture
constexpr Place kProgress{"Gauge1", {622, 66, 17, 108}};
constexpr Place kErrors{"Gauge2", {731, 66, 17, 108}};
constexpr Place kErrorCount{"Label5", {700, 208, 53, 16}};
constexpr Place kStartStop{"Label21", {608, 237, 149, 33}}; // START / STOP
constexpr Place kStartStopArrow{"Image8", {611, 239, 15, 27}};
constexpr Place kResultsHeader{"Image6", {613, 286, 144, 33}}; // highlighted when a run has finished
constexpr Place kSpeed{"Label7", {620, 340, 137, 20}};
constexpr Place kPrecision{"Label8", {620, 379, 137, 20}};
constexpr Place kGrade{"Label9", {620, 416, 137, 20}};
constexpr Place kComment{"Label18", {618, 443, 138, 81}};
constexpr Place kDrawPanel{"Image11", {603, 57, 168, 165}}; // the text-set draw
constexpr Place kTextSetNumber{"Label1", {649, 99, 77, 33}};
constexpr Place kDrawAnimation{"Image7", {645, 98, 82, 34}};
constexpr QRect kDrawNumberBox{645, 96, 84, 38}; // the white box painted under the number and the animation
constexpr Place kDraw{"Label22", {674, 153, 30, 30}}; // the draw button
constexpr Place kDrawHighlight{"Image12", {673, 151, 31, 31}};

constexpr QRect textLine(int index) // index 0..5
{
    return {kTextLineLeft, kTextLineTops[index], kTextLineWidth, kTextLineHeight};
}

} // namespace ExerciseLayout
