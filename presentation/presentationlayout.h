#pragma once
// Pixel layout of the presentation window (client coordinates of the 771 x 540
// window): read by the window, by the generator that paints its decoration and
// by the tests.

#include "common/place.h"

#include <QRect>

namespace PresentationLayout {

constexpr int kWidth = 771;
constexpr int kHeight = 540;

constexpr Place kTitleBar{"Image1", {0, 0, 771, 49}}; // with the three icons painted at its right end
constexpr Place kTitle{"Label4", {36, 12, 589, 29}};
constexpr Place kLeftStrip{"Image15", {0, 49, 117, 491}};
constexpr Place kHelp{"Label6", {664, 8, 28, 25}};      // "Pomoc"
constexpr Place kHelpHighlight{"Image6", {663, 8, 27, 25}};
constexpr Place kAbout{"Label5", {700, 8, 25, 25}};     // "O programie"
constexpr Place kAboutHighlight{"Image3", {698, 8, 27, 25}};
constexpr Place kBackToMenu{"Label1", {736, 8, 25, 25}}; // "Menu główne"
constexpr Place kBackToMenuHighlight{"Image2", {734, 8, 27, 25}};

// The pages and their navigation.
constexpr Place kTextPicture{"Image8", {120, 53, 639, 189}};  // the page's text, at its natural size
constexpr Place kIllustration{"Image7", {200, 246, 370, 288}}; // the page's picture, stretched
constexpr QRect kFilm{200, 246, 368, 288};                     // where a page film plays, over the illustration
constexpr Place kNavigationPanel{"Image16", {695, 433, 76, 107}}; // film button and arrows
constexpr Place kFilmButton{"Label7", {700, 436, 53, 37}};
constexpr Place kFilmButtonHighlight{"Image9", {700, 437, 50, 33}};
constexpr Place kFilmButtonOff{"Image10", {698, 435, 54, 37}}; // greyed: the page has no film
constexpr Place kPrevious{"Label2", {698, 484, 25, 37}};
constexpr Place kPreviousHighlight{"Image4", {701, 488, 18, 29}};
constexpr Place kPreviousOff{"Image11", {698, 484, 25, 37}}; // greyed on the first page
constexpr Place kNext{"Label3", {728, 484, 25, 37}};
constexpr Place kNextHighlight{"Image5", {731, 488, 18, 29}};
constexpr Place kNextOff{"Image12", {727, 484, 25, 37}}; // greyed on the last page

} // namespace PresentationLayout
