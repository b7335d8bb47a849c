#pragma once
// A short film made the way the course's films are made (frames drawn with
// QPainter, encoded by the asset generator through ffmpeg as MJPEG in AVI):
// a coloured field whose colour and moving bar change with every frame.

#include <QColor>
#include <QString>

namespace TestFilm {

constexpr int kFrames = 24;
constexpr int kFramesPerSecond = 12;
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The field colour of a frame: far apart from one frame to the next.
QColor colourOf(int frame);

// Writes the film as `relative` into `programDir`; false when encoding failed.
bool write(const QString& programDir, const QString& relative);

} // namespace TestFilm
