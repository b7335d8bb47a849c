#pragma once
// Pixel layout of the game window (client coordinates of the 771 x 540
// window): read by the window, by the generator that paints its scene and by
// the tests, so a painted caption and its hot spot never drift apart.

#include "common/place.h"

#include <QRect>
#include <array>

namespace GameLayout {

constexpr int kWidth = 771;
constexpr int kHeight = 540;

constexpr Place kScene{"Image1", {0, 0, kWidth, kHeight}};
constexpr Place kTitle{"Label1", {36, 12, 357, 29}};
constexpr Place kInstructionsBox{"Shape1", {24, 80, 249, 105}};
constexpr Place kInstructions{"Label9", {48, 97, 209, 73}};
constexpr Place kSwitchLight{"Image3", {206, 267, 49, 46}}; // blinking light of the remote switch
constexpr Place kFlame{"Image9", {390, 322, 46, 48}};       // burner flame
constexpr Place kExplosion{"Image10", {36, 24, 679, 453}};
constexpr Place kCode{"Label6", {364, 476, 97, 41}};        // the code character to type
constexpr Place kAmateurMark{"Image20", {155, 477, 22, 20}};
constexpr Place kExpertMark{"Image21", {155, 500, 22, 20}};
constexpr Place kAmateur{"Label7", {157, 485, 74, 12}};     // "amator" hot spot
constexpr Place kExpert{"Label8", {157, 510, 79, 11}};      // "ekspert" hot spot
constexpr Place kStartStop{"Label5", {600, 480, 149, 29}};  // START / STOP
constexpr Place kStartStopArrow{"Image8", {600, 479, 15, 27}};
constexpr Place kHelp{"Label2", {664, 8, 28, 29}};          // "Pomoc"
constexpr Place kHelpHighlight{"Image5", {663, 8, 27, 25}};
constexpr Place kAbout{"Label3", {700, 8, 25, 29}};         // "O programie"
constexpr Place kAboutHighlight{"Image6", {698, 8, 27, 25}};
constexpr Place kBackToMenu{"Label4", {736, 8, 25, 29}};    // "Menu główne"
constexpr Place kBackToMenuHighlight{"Image7", {734, 8, 27, 25}};

// Thermometer segments 1 (bottom) to 9 (top), designer names Image11 to
// Image19: they stack without gaps, each one reaching down to the top of the
// one below.
constexpr int kFirstSegmentImage = 11;
constexpr int kSegmentLeft = 672;
constexpr int kSegmentWidth = 28;
constexpr std::array<int, 9> kSegmentTops{341, 311, 280, 250, 219, 188, 158, 128, 97};
constexpr int kSegmentBottom = 371; // bottom edge of segment 1

constexpr QRect segment(int number) // 1..9
{
    const int top = kSegmentTops[static_cast<std::size_t>(number - 1)];
    const int bottom = number == 1 ? kSegmentBottom : kSegmentTops[static_cast<std::size_t>(number - 2)];
    return {kSegmentLeft, top, kSegmentWidth, bottom - top};
}

// Painted only: the captions next to the level circles start right of the
// marks, inside their hot spots.
constexpr int kLevelCaptionLeft = 181;

} // namespace GameLayout
