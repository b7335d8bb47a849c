/*
 * Holds the fixed data of the two presentations and turns a folder and page index into picture
 * file names. Callers count pages from 0, while the files on disk count from 1.
 */
#include "presentation/pages.h"

namespace Presentations {

namespace {
constexpr PageFilm kKeyboardFilms[] = {
    {0, "fx_mov/key_komp.avi"},
    {1, "fx_mov/key_typowa.avi"},
};
// Indexes 3, 4 and 7 to 9 have no entry, so filmOf finds nothing there.
constexpr PageFilm kWorkstationFilms[] = {
    {0, "fx_mov/key_mon.avi"},
    {1, "fx_mov/key_biu.avi"},
    {2, "fx_mov/key_krze.avi"},
    {5, "fx_mov/key_fj.avi"},
    {6, "fx_mov/key_reka.avi"},
};

QString pageFile(QStringView folder, int pageIndex, const char* suffix)
{
    // Index 9 in ed_2 with suffix "t" gives "ed_2/keyb_10t.bmp".
    return QStringLiteral("%1/keyb_%2%3.bmp")
        .arg(folder)
        .arg(pageIndex + 1)
        .arg(QLatin1String(suffix));
}
} // namespace

// The spans point at the static arrays above, which live as long as the program.
const Presentation kKeyboard{"Klawiatura PC", "ed_1", 11, kKeyboardFilms};
const Presentation kWorkstation{"Stanowisko pracy", "ed_2", 10, kWorkstationFilms};

QString illustrationFile(QStringView folder, int pageIndex)
{
    return pageFile(folder, pageIndex, "");
}

QString textPictureFile(QStringView folder, int pageIndex)
{
    return pageFile(folder, pageIndex, "t");
}

QString filmOf(const Presentation& presentation, int pageIndex)
{
    for (const PageFilm& film : presentation.films)
        if (film.page == pageIndex)
            return QString::fromLatin1(film.file);
    return {};
}

} // namespace Presentations
