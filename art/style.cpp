/*
 * Paints the common parts of the pictures (panels, bars, icons, captions, buttons) with QPainter
 * and creates the images they are painted on. Text goes through the two text() functions, which
 * can also note each string with its font and place so that its size can be checked later. The
 * scale, the recording switch and the list of texts are shared by the whole process and have no
 * lock. Set the scale before making a canvas, start recording before painting, and name the
 * recorded texts after each picture.
 */
#include "art/style.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

QFont Style::sans(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont Style::mono(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

namespace {
int renderScale = 1;
bool recording = false;

std::vector<Style::DrawnText>& texts()
{
    static std::vector<Style::DrawnText> list;
    return list;
}

// Relies on the painter's font and transform at the time of the call, so both must be set before
// text() is called. Blank strings are not noted.
void record(const QPainter& p, const QRectF& rect, const QString& text, Style::TextRole role)
{
    if (!recording || text.trimmed().isEmpty())
        return;
    const QTransform& t = p.worldTransform();
    // The square root of the determinant is the mean scale: doubling both axes gives 4, so the
    // factor is 2 and a 13 px font is noted as 26 px.
    const qreal factor = std::sqrt(std::abs(t.determinant()));
    QFont font = p.font();
    // A font sized in points reports -1 here and keeps its size. The 0.01 stops a product a hair
    // under a whole number from being floored one pixel too low.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * factor + 0.01))));
    texts().push_back({text, font, t.mapRect(rect), role, {}});
}
} // namespace

// Shape has no minimum, so largeEnough() accepts it at any size.
int Style::minimumCapHeight(TextRole role)
{
    switch (role) {
    case TextRole::Reading:
        return kReadableCapHeight;
    case TextRole::KeyLabel:
        return kKeyLabelCapHeight;
    case TextRole::Shape:
        break;
    }
    return 0;
}

bool Style::largeEnough(const QFont& font, TextRole role)
{
    return QFontMetrics(font).capHeight() >= minimumCapHeight(role);
}

// Tries the sans font pixel by pixel from 4 upwards, so the answer is never below 4, even for
// Shape, and does not hold for mono().
int Style::smallestPixelSize(TextRole role, bool bold)
{
    int size = 4;
    while (!largeEnough(sans(size, bold), role))
        ++size;
    return size;
}

void Style::text(QPainter& p, const QRectF& rect, int flags, const QString& text, TextRole role)
{
    record(p, rect, text, role);
    p.drawText(rect, flags, text);
}

// The origin is on the baseline, so the noted rectangle starts one ascent higher: with y 40 and an
// ascent of 12 its top is 28.
void Style::text(QPainter& p, const QPointF& origin, const QString& text, TextRole role)
{
    const QFontMetricsF metrics(p.font());
    record(p, QRectF(origin.x(), origin.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()), text,
           role);
    p.drawText(origin, text);
}

void Style::startRecordingTexts()
{
    recording = true;
}

void Style::stopRecordingTexts()
{
    recording = false;
}

// This is the live list, not a copy: changes made by the caller stay, and further recording may
// invalidate references to its entries.
std::vector<Style::DrawnText>& Style::recordedTexts()
{
    return texts();
}

void Style::nameRecordedTexts(const QString& picture)
{
    // Goes back from the newest text to the first one that already has a name. With five texts of
    // which three are named, only the last two get this name; skipping a call would hand one
    // picture's texts to the next.
    for (auto it = texts().rbegin(); it != texts().rend() && it->picture.isEmpty(); ++it)
        it->picture = picture;
}

void Style::setScale(int scale)
{
    // Applies to canvases made from now on; existing images keep their own ratio. It must be at
    // least 1, since 0 would give a null image.
    renderScale = scale;
}

int Style::scale()
{
    return renderScale;
}

QImage Style::canvas(int width, int height, const QColor& fill)
{
    QImage image(width * renderScale, height * renderScale, QImage::Format_ARGB32_Premultiplied);
    // At scale 2 a 100 x 50 canvas has 200 x 100 pixels, yet painters still work in 100 x 50
    // units, so drawing code needs no scaling of its own.
    image.setDevicePixelRatio(renderScale);
    image.fill(fill);
    return image;
}

QImage Style::blank(const QSize& size)
{
    return canvas(size.width(), size.height(), Qt::transparent);
}

QImage Style::crop(const QImage& image, const QRect& rect)
{
    const qreal ratio = image.devicePixelRatio();
    // The rectangle is in logical units while copy() counts pixels: at ratio 2, 20 x 8 at (10, 5)
    // becomes 40 x 16 at (20, 10).
    const QRect pixels(rect.topLeft() * ratio, rect.size() * ratio);
    QImage part = image.copy(pixels);
    part.setDevicePixelRatio(ratio);
    return part;
}

QSize Style::logicalSize(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

void Style::panel(QPainter& p, const QRectF& rect, const QColor& fill, const QColor& border)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The shadow goes first so that the panel covers all but its offset edge. It reaches 2 px
    // beyond the rectangle at the right and bottom, so leave room there.
    p.setBrush(kShadow);
    p.drawRoundedRect(rect.translated(2, 2), kRadius, kRadius);
    p.setBrush(fill);
    if (border.alpha() > 0)
        p.setPen(QPen(border, 1));
    p.drawRoundedRect(rect, kRadius, kRadius);
    p.restore();
}

void Style::titleBar(QPainter& p, int width, const QColor& colour, int height)
{
    p.save();
    p.fillRect(QRect(0, 0, width, height), colour);
    // A faint lighter top half: the only gradient, a few percent.
    p.fillRect(QRect(0, 0, width, height / 2), QColor(255, 255, 255, 14));
    // Lies below the bar, which therefore takes up height + 2 rows.
    p.fillRect(QRect(0, height, width, 2), kShadow);
    p.restore();
}

void Style::icon(QPainter& p, const QRect& rect, Icon kind, bool highlighted)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the 2 px ring inside the rectangle. For 27 x 25 it leaves 24 x 22, so the
    // circle is 22 across and centred.
    const QRectF circle = QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal d = std::min(circle.width(), circle.height());
    const QRectF round(circle.center().x() - d / 2, circle.center().y() - d / 2, d, d);
    p.setPen(QPen(highlighted ? kYellow : kWhite, 2));
    p.setBrush(highlighted ? QColor(255, 210, 63, 60) : QColor(255, 255, 255, 30));
    p.drawEllipse(round);
    const QColor ink = highlighted ? kYellow : kWhite;
    p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = round.center();
    const qreal r = d / 2;
    switch (kind) {
    case Icon::Help:
    case Icon::About: {
        p.setFont(sans(static_cast<int>(d * 0.68), true));
        text(p, round, Qt::AlignCenter, kind == Icon::Help ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case Icon::Close:
        p.drawLine(c + QPointF(-r * 0.38, -r * 0.38), c + QPointF(r * 0.38, r * 0.38));
        p.drawLine(c + QPointF(-r * 0.38, r * 0.38), c + QPointF(r * 0.38, -r * 0.38));
        break;
    case Icon::Back: {
        QPainterPath path;
        path.moveTo(c + QPointF(r * 0.42, 0));
        path.lineTo(c + QPointF(-r * 0.42, 0));
        // A second moveTo starts the arrow head as a separate stroke from the shaft.
        path.moveTo(c + QPointF(-r * 0.08, -r * 0.36));
        path.lineTo(c + QPointF(-r * 0.44, 0));
        path.lineTo(c + QPointF(-r * 0.08, r * 0.36));
        // Without this the translucent brush of the ring would also fill the open arrow head.
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        break;
    }
    }
    p.restore();
}

void Style::caption(QPainter& p, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
                    Qt::Alignment align)
{
    p.save();
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(colour);
    Style::text(p, rect, static_cast<int>(align), text);
    p.restore();
}

void Style::highlightedCaption(QPainter& p, const QRect& rect, const QString& text, const QFont& font,
                               Qt::Alignment align)
{
    caption(p, rect, text, font, kYellow, align);
    p.save();
    const QFontMetrics metrics(font);
    // The underline is as wide as the text but never wider than the rectangle. An 80 px text
    // centred in 198 px starts 59 px in; Qt::AlignCenter contains AlignHCenter, so it takes that
    // branch too.
    const int width = std::min(metrics.horizontalAdvance(text), rect.width());
    int left = rect.left();
    if (align & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - width) / 2;
    else if (align & Qt::AlignRight)
        left = rect.right() - width;
    p.fillRect(QRect(left, rect.bottom() - 2, width, 2), kYellow);
    p.restore();
}

void Style::arrow(QPainter& p, const QRect& rect, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = QRectF(rect).adjusted(1, 1, -1, -1);
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.left(), r.bottom());
    // This point, 30 percent in from the left, cuts the notch into the arrow's tail.
    path.lineTo(r.left() + r.width() * 0.3, r.center().y());
    path.closeSubpath();
    p.setPen(QPen(kOrangeDark, 1));
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void Style::button(QPainter& p, const QRect& rect, const QString& text, const QColor& fill, int pixelSize)
{
    panel(p, rect, fill, fill.darker(130));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    // The gloss ends at half height: on a 30 px button it starts 2 px down and is 13 px high. The
    // caption comes after it so that the letters are not tinted.
    p.drawRoundedRect(QRectF(rect.left() + 2, rect.top() + 2, rect.width() - 4, rect.height() / 2.0 - 2), 4, 4);
    p.restore();
    caption(p, rect, text, sans(pixelSize, true), kWhite, Qt::AlignCenter);
}

void Style::marker(QPainter& p, const QRect& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOrangeDark, 1));
    p.setBrush(kOrange);
    const qreal d = std::min(rect.width(), rect.height()) - 2;
    // QRect::center() is a whole pixel, so 0.5 moves to its middle. In a 17 x 11 rectangle the
    // centre (8, 5) becomes (8.5, 5.5) and the dot is 9 px across.
    p.drawEllipse(QRectF(rect.center().x() - d / 2 + 0.5, rect.center().y() - d / 2 + 0.5, d, d));
    p.restore();
}
