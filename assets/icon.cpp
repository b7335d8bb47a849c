// The course's icon: a key cap with the letter "a" on the title-bar green.

#include "art/style.h"
#include "assets/generator.h"

#include <QBuffer>
#include <QPainter>

namespace {
QImage appIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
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
} // namespace

ORBIKA_ASSETS(applicationIcon)
{
    ctx.writeDesign(QStringLiteral("app_icon.png"), appIcon(64));
    QImage large = appIcon(256);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        large.save(&buffer, "PNG");
    }
    ctx.writeProgramFile(QStringLiteral("orbika.png"), png);
}
