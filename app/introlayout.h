#pragma once
// The intro screen's film: its file, its size and where it plays, read by
// the window, by the generator that encodes the film and by the tests.

#include <QRect>
#include <QSize>

namespace IntroLayout {

constexpr const char* kFilm = "fx_mov/start.avi";
constexpr QSize kFilmSize{420, 336};
constexpr int kStartDelayMs = 1000;

// The film's rectangle in a window of width w and height h: centred, with the
// top half a line higher (h / 2 - 169, not 168).
constexpr QRect filmRect(int w, int h) { return {w / 2 - 210, h / 2 - 169, kFilmSize.width(), kFilmSize.height()}; }

} // namespace IntroLayout
