/*
 * Draws a short film frame by frame, has the asset generator encode it, and judges success by the
 * file left behind.
 */
#include "testfilm.h"

#include "assets/generator.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

QColor TestFilm::colourOf(int frame)
{
    // The hue steps 137 degrees round the circle: frames 0 to 3 get 0, 137, 274, 51.
    return QColor::fromHsv((frame * 137) % 360, 220, 230);
}

bool TestFilm::write(const QString& programDir, const QString& relative)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        return false;
    QTemporaryDir design;
    AssetContext ctx(programDir, design.path(), QString());
    ctx.writeFilm(relative, kFrames, kFramesPerSecond, [](int frame) {
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.fill(colourOf(frame));
        QPainter p(&image);
        // The bar's left edge runs from 0 to 140, so frame 23 ends flush at 160.
        p.fillRect(QRect(frame * (kWidth - 20) / (kFrames - 1), 0, 20, kHeight), Qt::black);
        return image;
    });
    // A missing file has size 0 too, so it also counts as failure.
    return QFileInfo(programDir + QLatin1Char('/') + relative).size() > 0;
}
