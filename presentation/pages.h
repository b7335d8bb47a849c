#pragma once
// The two presentations of the window PresentationWindow: their titles, page folders, the
// page pictures and which pages have a film. Read by the window, the
// generator that draws the pages and the tests.

#include <QString>
#include <span>

namespace Presentations {

struct PageFilm {
    int page;         // PageIndex, counted from 0
    const char* file; // relative to the program folder
};

struct Presentation {
    const char* title;  // window title and Label4
    const char* folder; // page folder in the program folder, e.g. "ed_1"
    int pageCount;
    std::span<const PageFilm> films;

    constexpr int lastPage() const { return pageCount - 1; }
};

extern const Presentation kKeyboard;    // "Klawiatura PC", ed_1, 11 pages
extern const Presentation kWorkstation; // "Stanowisko pracy", ed_2, 10 pages

// The illustration of page `pageIndex` in a page folder: "ed_1/keyb_1.bmp" for the first page.
QString illustrationFile(QStringView folder, int pageIndex);
// The text picture of page `pageIndex`: "ed_1/keyb_1t.bmp" for the first page.
QString textPictureFile(QStringView folder, int pageIndex);
// The film of page `pageIndex`, or an empty string for a page without one.
QString filmOf(const Presentation& presentation, int pageIndex);

} // namespace Presentations
