// The course's icon: a key cap with the letter "a" on the title-bar green,
// drawn at every size the desktop's icon theme asks for.

#include "art/style.h"
#include "assets/generator.h"

#include <QBuffer>
#include <QPainter>

namespace {

// Sizes of the hicolor theme installed with the course.
constexpr int kThemeSizes[] = {48, 64, 128, 256};

QImage appIcon(int size)
{
    QImage image = Style::blank(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 64.0;
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kTitleTeal);
    p.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 12 * s, 12 * s);
    Style::panel(p, QRectF(12 * s, 10 * s, 40 * s, 40 * s), Style::kPaper, Style::kPaperShade);
    p.setPen(QPen(Style::kOrange, 3 * s));
    p.drawLine(QPointF(24 * s, 54 * s), QPointF(40 * s, 54 * s));
    Style::caption(p, QRect(12 * s, 10 * s, 40 * s, 40 * s), QStringLiteral("a"), Style::sans(int(30 * s), true),
                   Style::kInk, Qt::AlignCenter);
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        assetFailure(QStringLiteral("cannot encode the icon"));
    return bytes;
}

} // namespace

ORBIKA_ASSETS(applicationIcon)
{
    ctx.writeDesign(QStringLiteral("app_icon.png"), appIcon(64));
    ctx.writeProgramFile(QStringLiteral("orbika.png"), png(appIcon(256)));
    for (int size : kThemeSizes)
        ctx.writeDesktopFile(QStringLiteral("icons/hicolor/%1x%1/apps/orbika.png").arg(size), png(appIcon(size)));
}
