#pragma once
// Pixel layout of the exercise screen (client coordinates of the 771 x 540
// window): read by the window, by the generator that paints its background and
// by the tests.

#include <QRect>

namespace ExerciseLayout {

constexpr int kWidth = 771;
constexpr int kHeight = 540;

constexpr QRect Image1{0, 0, 771, 540};     // background
constexpr QRect Label2{24, 12, 617, 29};    // title line
constexpr QRect Label4{664, 8, 25, 25};     // "Pomoc"
constexpr QRect Label3{696, 8, 29, 25};     // "O programie"
constexpr QRect Label19{732, 8, 29, 25};    // "Menu główne"
constexpr QRect Image10{663, 8, 27, 25};    // highlight of Label4
constexpr QRect Image2{698, 8, 27, 25};     // highlight of Label3
constexpr QRect Image4{734, 8, 27, 25};     // highlight of Label19
constexpr QRect Image3{55, 70, 550, 195};   // keyboard picture
constexpr QRect Image9{515, 108, 78, 69};   // L-shaped Enter outline picture
constexpr QRect Shape68{112, 267, 449, 121}; // the board
constexpr QRect Image13{112, 388, 449, 7};  // board shadow below
constexpr QRect Image14{561, 267, 6, 128};  // board shadow right
constexpr QRect Label17{156, 286, 369, 81}; // big target character
constexpr QRect LayoutNotice{122, 272, 429, 111}; // on the board: the keyboard layout lacks letters
constexpr QRect MissLegend{413, 49, 182, 19};     // above the keyboard: the tints of missed keys
constexpr int kTextLineLeft = 124;
constexpr int kTextLineWidth = 425;
constexpr int kTextLineHeight = 20;
constexpr int kTextLineTops[6] = {272, 290, 308, 327, 346, 364}; // Label10..Label15
constexpr QRect Image5{98, 407, 480, 130};  // lesson board picture (sized to its picture)
constexpr QRect Gauge1{622, 66, 17, 108};   // progress
constexpr QRect Gauge2{731, 66, 17, 108};   // errors
constexpr QRect Label5{700, 208, 53, 16};   // error count
constexpr QRect Label21{608, 237, 149, 33}; // START / STOP
constexpr QRect Image8{611, 239, 15, 27};   // its highlight
constexpr QRect Image6{613, 286, 144, 33};  // result header, highlighted
constexpr QRect Label7{620, 340, 137, 20};  // speed
constexpr QRect Label8{620, 379, 137, 20};  // precision
constexpr QRect Label9{620, 416, 137, 20};  // grade
constexpr QRect Label18{618, 443, 138, 81}; // comment
constexpr QRect Image11{603, 57, 168, 165}; // text-set draw panel
constexpr QRect Label1{649, 99, 77, 33};    // drawn text-set number
constexpr QRect Image7{645, 98, 82, 34};    // draw animation
constexpr QRect DrawNumberBox{645, 96, 84, 38}; // the white box painted under Label1 and Image7
constexpr QRect Label22{674, 153, 30, 30};  // draw button
constexpr QRect Image12{673, 151, 31, 31};  // its highlight

constexpr QRect textLine(int index) // index 0..5 for Label10..Label15
{
    return {kTextLineLeft, kTextLineTops[index], kTextLineWidth, kTextLineHeight};
}

} // namespace ExerciseLayout
