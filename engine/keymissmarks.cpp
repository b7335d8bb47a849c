/*
 * Paints the tinted keys and their legend on a widget laid over the keyboard picture. setMarks()
 * stores the list and shows or hides the widget, and paintEvent() draws from that stored list,
 * then adds the legend. Keys and legend swatches take their colours from the same borderOf() and
 * fillOf(), so the two agree.
 */
#include "engine/keymissmarks.h"

#include "art/style.h"

#include <QPainter>

namespace {

using KeyMisses::Tint;

// A tint leaves the key's letter readable: the fill stays translucent, the
// border says the tint at a glance.
constexpr int kFillAlpha = 120;
constexpr qreal kBorderWidth = 2.0;
constexpr qreal kKeyInset = 2.5;    // inside the outline the course draws while a run goes
constexpr int kLegendTextSize = 11;
constexpr int kSwatch = 12;

struct LegendEntry {
    Tint tint;
    const char* caption; // UTF-8
};
constexpr LegendEntry kLegend[] = {{Tint::Once, "1"}, {Tint::Few, "2–3"}, {Tint::Many, "4+"}};

} // namespace

KeyMissMarks::KeyMissMarks(QWidget* parent, const QString& name, const QRect& keyboard, const QRect& legend)
    : QWidget(parent), legend_(legend)
{
    setObjectName(name);
    // A widget paints only inside its own rectangle, so this one has to span both areas.
    setGeometry(keyboard.united(legend));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

QColor KeyMissMarks::borderOf(Tint tint)
{
    switch (tint) {
    case Tint::Once:
        return Style::kYellow.darker(115);
    case Tint::Few:
        return Style::kOrange;
    case Tint::Many:
        return QColor(200, 46, 36);
    case Tint::None:
        break;
    }
    return Qt::transparent;
}

QColor KeyMissMarks::fillOf(Tint tint)
{
    QColor fill = borderOf(tint);
    // None must keep its zero alpha; giving it kFillAlpha would turn transparent into a
    // translucent black.
    if (tint != Tint::None)
        fill.setAlpha(kFillAlpha);
    return fill;
}

void KeyMissMarks::setMarks(std::vector<Mark> marks)
{
    marks_ = std::move(marks);
    setVisible(!marks_.empty());
    // When the widget is already visible, setVisible(true) changes nothing, so the new marks need
    // this repaint request.
    update();
}

void KeyMissMarks::clear()
{
    marks_.clear();
    hide();
}

void KeyMissMarks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Marks and legend are in window coordinates, while the painter starts at the widget's own
    // corner; the shift by -pos() lines them up.
    p.translate(-pos());
    for (const Mark& mark : marks_) {
        const QPainterPath shrunk = [&] {
            // A path shrinks by stroking its edge and taking that band away.
            QPainterPathStroker band;
            // The stroke is centred on the edge, so only half of it lies inside the key: a band of
            // 5 takes off 2.5. The border, 2 wide, reaches 1 back out and stays 1.5 inside the
            // outline.
            band.setWidth(2 * kKeyInset);
            band.setJoinStyle(Qt::RoundJoin);
            return mark.key.subtracted(band.createStroke(mark.key)).simplified();
        }();
        p.setPen(QPen(borderOf(mark.tint), kBorderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(fillOf(mark.tint));
        p.drawPath(shrunk);
    }
    paintLegend(p);
}

void KeyMissMarks::paintLegend(QPainter& p) const
{
    Style::panel(p, legend_, Style::kPaper, Style::kPaperShade.darker(110));
    const QFont font = Style::sans(kLegendTextSize);
    const QFont bold = Style::sans(kLegendTextSize, true);
    const QFontMetrics metrics(bold);
    const QString title = QStringLiteral("Pomyłki:");
    // The left edge of the next item; title, swatches and captions each move it on by their own
    // width and a gap.
    int x = legend_.left() + 8;
    const int middle = legend_.center().y();
    Style::caption(p, QRect(x, legend_.top(), metrics.horizontalAdvance(title) + 2, legend_.height()), title, bold,
                   Style::kInk);
    x += metrics.horizontalAdvance(title) + 8;
    for (const LegendEntry& entry : kLegend) {
        const QRectF swatch(x, middle - kSwatch / 2.0, kSwatch, kSwatch);
        p.setPen(QPen(borderOf(entry.tint), kBorderWidth));
        p.setBrush(fillOf(entry.tint));
        // Pulled in by 1, half the border's width, so the stroke stays within the 12 by 12 swatch.
        p.drawRoundedRect(swatch.adjusted(1, 1, -1, -1), 3, 3);
        x += kSwatch + 4;
        const QString text = QString::fromUtf8(entry.caption);
        // Captions are drawn in the regular font, so the bold metrics of the title do not fit
        // them.
        const int width = QFontMetrics(font).horizontalAdvance(text) + 2;
        Style::caption(p, QRect(x, legend_.top(), width, legend_.height()), text, font, Style::kInk);
        x += width + 8;
    }
}
