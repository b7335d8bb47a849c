#include "results/progresschart.h"

#include "art/style.h"
#include "engine/scoring.h"
#include "results/chartlayout.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QSize kPreferredSize{720, 360};
const QColor kSpeedColour = Style::kButtonBlue;
const QColor kPrecisionColour = Style::kOrange;
const QColor kGrid{0, 0, 0, 22};
const QColor kGradeLine{46, 125, 79, 70}; // the title green, faint
const QColor kGradeText{46, 125, 79, 190};
const QColor kGradeGround{251, 248, 241, 215}; // the paper, nearly opaque

constexpr int kCaptionSize = 15;
constexpr int kLabelSize = 12;
constexpr double kDotRadius = 3;
constexpr double kLatestRadius = 6.5;

const QString kEmptyText = QStringLiteral("Nie ma jeszcze zapisanych ćwiczeń.\n"
                                          "Wykonaj ćwiczenie, a tu pojawi się wykres Twoich postępów.");

QString speedText(double speed)
{
    return QString::number(static_cast<int>(speed)) + QStringLiteral(" zn/min");
}

QString precisionText(double precision)
{
    return Scoring::oneDecimal(precision) + QLatin1Char('%');
}

void legendEntry(QPainter& p, QPointF at, const QColor& colour, const QString& text)
{
    p.setPen(QPen(colour, 2.5));
    p.drawLine(at, at + QPointF(22, 0));
    p.setBrush(colour);
    p.drawEllipse(at + QPointF(11, 0), kDotRadius, kDotRadius);
    p.setPen(Style::kInk);
    p.drawText(QRectF(at.x() + 28, at.y() - 10, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void series(QPainter& p, const QList<QPointF>& points, const QColor& colour, bool dots)
{
    p.setPen(QPen(colour, dots ? 2.2 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (points.size() > 1)
        p.drawPolyline(points.constData(), static_cast<int>(points.size()));
    if (!dots)
        return;
    p.setPen(QPen(Style::kPaper, 1));
    p.setBrush(colour);
    for (const QPointF& point : points)
        p.drawEllipse(point, kDotRadius, kDotRadius);
}

void latest(QPainter& p, QPointF point, const QColor& colour, const QString& text, bool above, const QRectF& plot)
{
    p.setPen(QPen(Style::kYellow, 3));
    p.setBrush(colour);
    p.drawEllipse(point, kLatestRadius, kLatestRadius);
    p.setPen(QPen(Style::kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(point, kLatestRadius + 1.5, kLatestRadius + 1.5);

    const QFont font = Style::sans(kLabelSize, true);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
    box.moveCenter(point + QPointF(0, above ? -20 : 20));
    // Kept inside the plot, so the label of the newest run never leaves the chart.
    if (box.right() > plot.right())
        box.moveRight(plot.right());
    if (box.left() < plot.left())
        box.moveLeft(plot.left());
    if (box.top() < plot.top())
        box.moveTop(plot.top());
    if (box.bottom() > plot.bottom())
        box.moveBottom(plot.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(Style::kWhite);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressChart"));
}

void ProgressChart::setRuns(const QList<HistoryRun>& runs)
{
    runs_ = ChartLayout::chartedRuns(runs);
    update();
}

void ProgressChart::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

QSize ProgressChart::sizeHint() const
{
    return kPreferredSize;
}

void ProgressChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF card = QRectF(rect()).adjusted(4, 4, -6, -6);
    Style::panel(p, card, Style::kPaper, Style::kPaperShade);

    p.setFont(Style::sans(kCaptionSize, true));
    p.setPen(Style::kInk);
    p.drawText(QRectF(card.left() + 14, card.top() + 6, card.width() / 2, 24), Qt::AlignLeft | Qt::AlignVCenter,
               caption_);

    if (runs_.isEmpty()) {
        p.setFont(Style::sans(16));
        p.setPen(Style::kInkSoft);
        p.drawText(card, Qt::AlignCenter, kEmptyText);
        return;
    }

    const ChartLayout::Layout layout = ChartLayout::compute(runs_, QSizeF(size()));
    const QRectF& plot = layout.plot;

    p.setFont(Style::sans(kLabelSize));
    legendEntry(p, QPointF(card.right() - 330, card.top() + 18), kSpeedColour, QStringLiteral("prędkość (zn/min)"));
    legendEntry(p, QPointF(card.right() - 160, card.top() + 18), kPrecisionColour, QStringLiteral("precyzja (%)"));

    // Scales: speed on the left, precision on the right, one grid.
    p.setFont(Style::sans(kLabelSize));
    for (const ChartLayout::Tick& tick : layout.speedTicks) {
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(plot.left(), tick.y), QPointF(plot.right(), tick.y));
        p.setPen(kSpeedColour);
        p.drawText(QRectF(plot.left() - 60, tick.y - 8, 52, 16), Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    p.setPen(kPrecisionColour.darker(125));
    for (const ChartLayout::Tick& tick : layout.precisionTicks)
        p.drawText(QRectF(plot.right() + 8, tick.y - 8, 46, 16), Qt::AlignLeft | Qt::AlignVCenter, tick.label);
    p.setPen(Style::kInkSoft);
    for (const ChartLayout::DateLabel& date : layout.dates)
        p.drawText(QRectF(date.x - 30, plot.bottom() + 6, 60, 16), Qt::AlignCenter, date.label);

    // Grade thresholds, faint, behind the runs; their names come after the
    // runs, on a paper ground, so a line never crosses them.
    for (const ChartLayout::GradeLine& line : layout.gradeLines) {
        p.setPen(QPen(kGradeLine, 1, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), line.y), QPointF(plot.right(), line.y));
    }
    if (!layout.gradeLines.isEmpty()) {
        p.setFont(Style::sans(11));
        p.setPen(kGradeText);
        p.drawText(QRectF(plot.left(), card.top() + 30, plot.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("progi ocen przy precyzji %1%").arg(layout.gradePrecision));
    }

    p.setPen(QPen(Style::kInkSoft, 1));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());

    series(p, layout.precision, kPrecisionColour, layout.pointsFit);
    series(p, layout.speed, kSpeedColour, layout.pointsFit);

    p.setFont(Style::sans(11));
    const QFontMetricsF gradeMetrics(p.font());
    for (const ChartLayout::GradeLine& line : layout.gradeLines) {
        const QString text = QStringLiteral("%1 od %2 zn/min").arg(line.grade).arg(line.speed);
        const QRectF box(plot.left() + 4, line.y - 8, gradeMetrics.horizontalAdvance(text) + 8, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kGradeGround);
        p.drawRoundedRect(box, 3, 3);
        p.setPen(kGradeText);
        p.drawText(box, Qt::AlignCenter, text);
    }

    // The newest run stands out, with its values beside it; the precision
    // label goes to whichever side keeps the two labels apart.
    const HistoryRun& newest = runs_.last();
    const QPointF speedPoint = layout.speed.last();
    const QPointF precisionPoint = layout.precision.last();
    const bool speedAbove = speedPoint.y() <= precisionPoint.y();
    latest(p, precisionPoint, kPrecisionColour, precisionText(newest.precision), !speedAbove, plot);
    latest(p, speedPoint, kSpeedColour, speedText(newest.speed), speedAbove, plot);
}
