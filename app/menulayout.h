#pragma once
// Pixel layout of the main menu (client coordinates of the 768 x 536 window):
// read by the window, by the generator that paints its pictures and by the
// tests.

#include "common/place.h"

#include <QRect>
#include <QSize>
#include <array>
#include <cstddef>

namespace MenuLayout {

constexpr int kWidth = 768;
constexpr int kHeight = 536;
constexpr Place kBackground{"Image1", {0, 0, kWidth, kHeight}}; // with the painted captions

// The eleven hot spots, in the order of this table.
enum Item : int {
    KlawiaturaPc,
    StanowiskoPracy,
    Lekcja1,
    Lekcja2,
    Lekcja3,
    Gra,
    ZestawienieWynikow,
    Konfiguracja,
    Pomoc,
    OProgramie,
    Zamknij,
    kItemCount
};

constexpr unsigned bit(int item) { return 1u << item; }
constexpr unsigned kAllHighlights = (1u << kItemCount) - 1;
constexpr unsigned kIconHighlights = bit(Pomoc) | bit(OProgramie) | bit(Zamknij);
constexpr unsigned kFirstSixItems = bit(KlawiaturaPc) | bit(StanowiskoPracy) | bit(Lekcja1) | bit(Lekcja2) |
                                    bit(Lekcja3) | bit(Gra);

struct MenuItem {
    Place spot;            // the hot spot
    Place highlight;       // its highlight picture
    const char* caption;   // painted caption (UTF-8), or the icon's hint
    bool isIcon;
    unsigned hides;        // highlights hidden while the pointer is over this hot spot (bit per item)
};

// Pointing at items 1 to 5 leaves the highlight of "konfiguracja" alone; the
// icons leave those of items 7 and 8 alone.
constexpr unsigned lessonsHide(int self) { return kAllHighlights & ~bit(self) & ~bit(Konfiguracja); }
constexpr unsigned othersHide(int self) { return kAllHighlights & ~bit(self); }
constexpr unsigned iconsHide(int self) { return (kIconHighlights & ~bit(self)) | kFirstSixItems; }

constexpr std::array<MenuItem, kItemCount> kItems{{
    {{"Label1", {56, 128, 201, 25}}, {"Image3", {57, 128, 198, 25}}, "klawiatura PC", false, lessonsHide(KlawiaturaPc)},
    {{"Label2", {41, 169, 201, 27}}, {"Image5", {42, 171, 198, 25}}, "stanowisko pracy", false,
     lessonsHide(StanowiskoPracy)},
    {{"Label3", {28, 225, 197, 25}}, {"Image7", {29, 225, 198, 25}}, "lekcja nr 1", false, lessonsHide(Lekcja1)},
    {{"Label4", {24, 266, 195, 27}}, {"Image9", {23, 268, 198, 25}}, "lekcja nr 2", false, lessonsHide(Lekcja2)},
    {{"Label5", {21, 309, 196, 27}}, {"Image11", {22, 311, 198, 25}}, "lekcja nr 3", false, lessonsHide(Lekcja3)},
    {{"Label6", {27, 373, 197, 27}}, {"Image13", {26, 374, 198, 25}}, "gra", false, othersHide(Gra)},
    {{"Label19", {38, 440, 197, 27}}, {"Image4", {39, 441, 198, 25}}, "zestawienie wyników", false,
     othersHide(ZestawienieWynikow)},
    {{"Label18", {52, 483, 200, 27}}, {"Image2", {54, 483, 198, 25}}, "konfiguracja", false, othersHide(Konfiguracja)},
    {{"Label7", {661, 8, 25, 25}}, {"Image15", {659, 8, 27, 25}}, "Pomoc", true, iconsHide(Pomoc)},
    {{"Label8", {694, 9, 25, 24}}, {"Image17", {694, 8, 27, 25}}, "O programie", true, iconsHide(OProgramie)},
    {{"Label9", {732, 7, 25, 26}}, {"Image19", {730, 8, 27, 25}}, "Zamknij", true, iconsHide(Zamknij)},
}};

// The lesson item of lesson 1..3.
constexpr int lessonItem(int lesson) { return Lekcja1 + lesson - 1; }

// The area where a caption is painted, in the background and again in its
// highlight: inside both the hot spot and the highlight picture, so the text
// never jumps when the highlight appears.
inline QRect captionRect(const MenuItem& item) { return item.spot.rect & item.highlight.rect; }

// Lesson submenu.
constexpr Place kSubmenuHeader{"Image16", {412, 112, 148, 31}}; // "ćwiczenia"
constexpr Place kLessonPanel{"Image20", {445, 144, 234, 149}};  // the lesson's picture slides into it
// The keyboard layout lacks Polish letters: two lines of 13 px between the
// keyboard drawing and the foot of the menu, over the background's hint line.
constexpr Place kLayoutNotice{"LayoutNotice", {290, 470, 470, 50}};
constexpr int kLayoutNoticePixels = 13;
constexpr int kLineCount = 8;
constexpr int kLineLeft = 448;
constexpr int kLineHeight = 17;
constexpr std::array<int, kLineCount> kLineTops{144, 164, 184, 204, 222, 240, 258, 276};
constexpr std::array<int, kLineCount> kLineWidths{225, 225, 221, 225, 209, 225, 217, 217};
constexpr int kMarkerLeft = 425;
constexpr QSize kMarkerSize{17, 11};
constexpr std::array<int, kLineCount> kMarkerTops{146, 165, 185, 203, 222, 241, 260, 279};

// Line 0..7 (Label10..Label17) and its marker (Image23..Image30).
constexpr QRect line(int index)
{
    return {kLineLeft, kLineTops[static_cast<std::size_t>(index)], kLineWidths[static_cast<std::size_t>(index)],
            kLineHeight};
}
constexpr QRect marker(int index)
{
    return {QPoint(kMarkerLeft, kMarkerTops[static_cast<std::size_t>(index)]), kMarkerSize};
}
constexpr int kFirstLineLabel = 10;
constexpr int kFirstMarkerImage = 23;

// The lesson panel pictures: a 150 px lead-in above the eight titles, which
// end up level with the submenu lines when the picture has slid 150 px up.
constexpr std::array<const char*, 3> kPanelPictures{"fx_mov/panel_1_1.bmp", "fx_mov/panel_2_1.bmp",
                                                    "fx_mov/panel_3_1.bmp"};
constexpr int kPanelLeadIn = 150;
constexpr QSize kPanelPictureSize{kLessonPanel.rect.width(), kPanelLeadIn + kLessonPanel.rect.height()};

constexpr int kPanelTimerMs = 20;

} // namespace MenuLayout
