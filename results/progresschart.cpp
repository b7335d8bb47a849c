/*
 * Draws a list of runs as two charts, speed and precision, and lets mouse and keyboard move the
 * choice from run to run. setRuns and a resize both go through relayout, which works out the
 * positions into layout_; painting and hit testing read them from there, so runs_ and layout_ must
 * change together. Choosing a run leaves the layout as it is, repaints and tells listeners through
 * currentRunChanged. paintEvent works from back to front, from the grade bands to the chosen run's
 * value boxes, because later strokes cover earlier ones.
 */
#include "results/progresschart.h"

#include "art/style.h"
#include "engine/catalogue.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

using ChartLayout::LabelKind;
using ChartLayout::Marker;

constexpr QSize kPreferredSize{709, 312};
constexpr int kLabelSize = 12;   // px: a cap height of about 8.6 px
constexpr int kCaptionSize = 14;
constexpr int kEmptySize = 15;
constexpr double kMarkerRadius = 4;
constexpr double kChosenRadius = 6;
constexpr int kPageRuns = 10; // Page Up / Page Down
constexpr double kColumnWidth[] = {4, 18}; // px: the chosen run's column, narrowest and widest

// Every text colour keeps a contrast of at least 4.5:1 with what lies under it.
const QColor kSpeedColour = Style::kButtonBlue;      // line, markers, white text on it
const QColor kSpeedText = Style::kButtonBlueDark;
const QColor kPrecisionColour = Style::kOrange;      // line and markers only
const QColor kPrecisionText{150, 76, 8};             // text, and the ground of its value box
// Alpha 26 of 255 is about a tenth, so the band tints stay visible under the grid lines.
const QColor kGrid{0, 0, 0, 26};
const QColor kAxis = Style::kInkSoft;
// Indexed by a band's shade, which therefore has to be 0 or 1; failing bands take kFailingBand
// instead.
const QColor kBandShades[] = {{220, 237, 222}, {237, 245, 233}};
const QColor kFailingBand{249, 224, 220};
const QColor kGradeText{24, 86, 48};
const QColor kFailingText{150, 32, 32};
const QColor kChosenColumn{255, 210, 63, 90}; // the highlight yellow, see-through
const QColor kInterrupted = Style::kInkSoft;

const QString kAllExercises = QStringLiteral("Wszystkie ćwiczenia");
const QString kEmptyText = QStringLiteral("Nie ma jeszcze zapisanych ćwiczeń.\n"
                                          "Wykonaj ćwiczenie, a tu pojawi się wykres Twoich postępów.");

// Uses whatever pen and brush the caller has set. The shapes are scaled to look alike in size: at
// radius 4 the circle is 8 pixels across, the square 7.2, and the triangle 10 wide and 9 high.
void drawMarker(QPainter& p, Marker marker, QPointF at, double radius)
{
    switch (marker) {
    case Marker::Lesson1:
    case Marker::Interrupted:
        p.drawEllipse(at, radius, radius);
        break;
    case Marker::Lesson2:
        p.drawRect(QRectF(at.x() - radius * 0.9, at.y() - radius * 0.9, radius * 1.8, radius * 1.8));
        break;
    case Marker::Lesson3: {
        const double r = radius * 1.25;
        const QPointF corners[] = {at + QPointF(0, -r), at + QPointF(r, r * 0.8), at + QPointF(-r, r * 0.8)};
        p.drawPolygon(corners, 3);
        break;
    }
    }
}

// points and markers run in parallel, one marker for each point. Without markers the line is drawn
// thinner, 1.6 instead of 2.2 pixels, so that crowded runs stay apart.
void series(QPainter& p, const QList<QPointF>& points, const QList<Marker>& markers, const QColor& colour, bool withMarkers)
{
    p.setPen(QPen(colour, withMarkers ? 2.2 : 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (points.size() > 1)
        p.drawPolyline(points.constData(), static_cast<int>(points.size()));
    if (!withMarkers)
        return;
    // The markers come after the line and cover it; their paper-coloured rim sets them off from
    // it.
    p.setPen(QPen(Style::kPaper, 1));
    p.setBrush(colour);
    for (int i = 0; i < points.size(); ++i)
        drawMarker(p, markers[i], points[i], kMarkerRadius);
}

// The chosen run's value in a box beside its point, kept inside the chart.
void valueBox(QPainter& p, QPointF point, Marker marker, const QColor& line, const QColor& ground, const QString& text,
              const QRectF& plot)
{
    // The marker is drawn twice: filled with a yellow rim at radius 6, then as a dark outline at
    // 7.5 around it, so it stands out on any band.
    p.setPen(QPen(Style::kYellow, 3));
    p.setBrush(line);
    drawMarker(p, marker, point, kChosenRadius);
    p.setPen(QPen(Style::kInk, 1));
    p.setBrush(Qt::NoBrush);
    drawMarker(p, marker, point, kChosenRadius + 1.5);

    p.setFont(ProgressChart::labelFont(true));
    const QFontMetricsF metrics(p.font());
    // The 12 extra pixels leave 6 on each side of the text.
    QRectF box(0, 0, metrics.horizontalAdvance(text) + 12, metrics.height() + 2);
    // Beside the point, on the side with more room, never over it.
    const bool right = point.x() < plot.center().x();
    // The near edge of the box ends up 12 pixels from the point. The widest outline, the triangle,
    // reaches 7.5 * 1.25, about 9.4 pixels, so the box clears it.
    box.moveCenter(point + QPointF(right ? box.width() / 2 + 12 : -box.width() / 2 - 12, 0));
    // Only the height is corrected: a point near 100 percent pushes its box down from the top
    // edge, while the marker stays where the value is.
    if (box.top() < plot.top())
        box.moveTop(plot.top());
    if (box.bottom() > plot.bottom())
        box.moveBottom(plot.bottom());
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(box, 4, 4);
    p.setPen(Style::kWhite);
    p.drawText(box, Qt::AlignCenter, text);
}

QColor textColour(const ChartLayout::Label& label)
{
    switch (label.kind) {
    case LabelKind::SpeedTick:
        return kSpeedText;
    case LabelKind::PrecisionTick:
        return kPrecisionText;
    case LabelKind::AxisTitle:
    case LabelKind::Legend:
        return Style::kInk;
    case LabelKind::Grade: // coloured by its band
    case LabelKind::RunNumber:
    case LabelKind::Day:
    case LabelKind::Note:
        break;
    }
    // Reached by the kinds that broke out of the switch. Grade labels do not get here from
    // paintEvent, which colours them by their band.
    return Style::kInkSoft;
}

} // namespace

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressChart"));
    setAccessibleName(QStringLiteral("Wykres postępów"));
    // Without tracking Qt reports moves only while a button is held, and hovering could not choose
    // a run.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

QFont ProgressChart::labelFont(bool bold)
{
    return Style::sans(kLabelSize, bold);
}

// The layout reserves room with these measures, so they must come from the same fonts paintEvent
// draws with, or labels would overlap or be cut. The lambdas hold copies of the metrics and stay
// valid after this function returns.
ChartLayout::TextMeasure ProgressChart::textMeasure()
{
    const QFontMetricsF plain(labelFont());
    const QFontMetricsF bold(labelFont(true));
    return {[plain](const QString& text) { return plain.horizontalAdvance(text); },
            [bold](const QString& text) { return bold.horizontalAdvance(text); }, std::ceil(plain.height())};
}

void ProgressChart::setRuns(const QList<HistoryRun>& runs, int exercise)
{
    runs_ = runs;
    exercise_ = exercise;
    // -1 means nobody has chosen yet, and currentRun() then gives the newest run. An index kept
    // from the old list could lie past the end of the new one.
    chosen_ = -1;
    relayout();
    // Sent even if the index is the same as before, since it now stands for a run of another list.
    // The layout is already up to date when listeners are called.
    emit currentRunChanged(currentRun());
}

int ProgressChart::currentRun() const
{
    if (runs_.isEmpty())
        return -1;
    // With five runs and no choice this is 4, the last one; the list runs oldest to newest from
    // left to right.
    return chosen_ >= 0 ? chosen_ : static_cast<int>(runs_.size()) - 1;
}

QString ProgressChart::infoText() const
{
    const int run = currentRun();
    if (run < 0)
        return {};
    // Indices count from 0 but the learner reads from 1: index 4 of 5 is described as run 5 of 5.
    return ChartLayout::describe(runs_[run], run + 1, static_cast<int>(runs_.size()));
}

QSize ProgressChart::sizeHint() const
{
    return kPreferredSize;
}

void ProgressChart::relayout()
{
    // Needed after each change of runs, exercise or size. Otherwise layout_ would hold positions
    // for another list, and paintEvent, which indexes its points by run, could read past the end.
    layout_ = ChartLayout::compute(runs_, exercise_, QSizeF(size()), textMeasure());
    update();
}

void ProgressChart::choose(int run)
{
    // Has to come before the clamp: with no runs its upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    if (runs_.isEmpty())
        return;
    // Callers may pass an index outside the list. With 25 runs, Page Down from 20 asks for 30 and
    // lands on 24; Left at the first run asks for -1 and stays at 0.
    run = std::clamp(run, 0, static_cast<int>(runs_.size()) - 1);
    // A repeated choice is ignored, which keeps mouse moves within one column from repainting. The
    // first choice of the newest run still passes, because until then it was current only by
    // default.
    if (run == currentRun() && chosen_ >= 0)
        return;
    chosen_ = run;
    setAccessibleDescription(infoText());
    update();
    emit currentRunChanged(run);
}

void ProgressChart::resizeEvent(QResizeEvent*)
{
    relayout();
}

void ProgressChart::mouseMoveEvent(QMouseEvent* event)
{
    const int run = ChartLayout::runAt(layout_, event->position());
    // Away from the runs only the tooltip goes; the last chosen run stays chosen.
    if (run < 0) {
        QToolTip::hideText();
        return;
    }
    choose(run);
    // The whole description, one part a line, under the chart: it never
    // covers a run the pointer may go to next.
    QToolTip::showText(mapToGlobal(QPoint(static_cast<int>(layout_.info.left()), height())),
                       infoText().replace(QStringLiteral(" · "), QStringLiteral("\n")), this, rect());
}

void ProgressChart::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const int run = ChartLayout::runAt(layout_, event->position());
    if (run >= 0)
        choose(run);
}

void ProgressChart::keyPressEvent(QKeyEvent* event)
{
    const int run = currentRun();
    // With no runs this is -1 and so is run, but choose() returns before using either.
    const int last = static_cast<int>(runs_.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        choose(run - 1);
        break;
    case Qt::Key_Right:
        choose(run + 1);
        break;
    case Qt::Key_PageUp:
        choose(run - kPageRuns);
        break;
    case Qt::Key_PageDown:
        choose(run + kPageRuns);
        break;
    case Qt::Key_Home:
        choose(0);
        break;
    case Qt::Key_End:
        choose(last);
        break;
    default:
        // Other keys go to the base class, which lets them travel on to the parent; returning here
        // keeps accept() below from swallowing them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ProgressChart::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The dashed focus frame is part of paintEvent, so gaining or losing the focus needs a
    // repaint.
    update();
}

void ProgressChart::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ProgressChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ChartLayout::Layout& layout = layout_;
    Style::panel(p, layout.card, Style::kPaper, Style::kPaperShade);
    if (hasFocus()) {
        p.setPen(QPen(kSpeedColour, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(layout.card.adjusted(2, 2, -2, -2), 5, 5);
    }

    const QString caption = exercise_ == 0 ? kAllExercises : Catalogue::readableName(exercise_);
    // The empty chart must be finished here: currentRun() is -1 without runs, and the code below
    // uses it as an index.
    if (runs_.isEmpty()) {
        p.setFont(Style::sans(kCaptionSize, true));
        p.setPen(Style::kInk);
        p.drawText(QRectF(layout.card.left() + 8, layout.card.top() + 4, layout.card.width() - 16, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, caption);
        p.setFont(Style::sans(kEmptySize));
        p.setPen(Style::kInkSoft);
        p.drawText(layout.card, Qt::AlignCenter, kEmptyText);
        return;
    }
    p.setFont(Style::sans(kCaptionSize, true));
    p.setPen(Style::kInk);
    p.drawText(layout.caption, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(caption, Qt::ElideRight, layout.caption.width()));

    // Grade bands behind everything in the charts.
    p.setPen(Qt::NoPen);
    // Shared by the bands and the grade labels, so a label has the tint of the band it names.
    auto bandColour = [](const ChartLayout::Band& band) { return band.failing ? kFailingBand : kBandShades[band.shade]; };
    for (const ChartLayout::Band& band : layout.speedBands) {
        p.setBrush(bandColour(band));
        p.drawRect(QRectF(layout.speedPlot.left(), band.top, layout.speedPlot.width(), band.bottom - band.top));
    }
    for (const ChartLayout::Band& band : layout.precisionBands) {
        p.setBrush(bandColour(band));
        p.drawRect(QRectF(layout.precisionPlot.left(), band.top, layout.precisionPlot.width(), band.bottom - band.top));
    }

    p.setPen(QPen(kGrid, 1));
    for (double y : layout.speedGrid)
        p.drawLine(QPointF(layout.speedPlot.left(), y), QPointF(layout.speedPlot.right(), y));
    for (double y : layout.precisionGrid)
        p.drawLine(QPointF(layout.precisionPlot.left(), y), QPointF(layout.precisionPlot.right(), y));
    p.setPen(QPen(kAxis, 1));
    for (const QRectF& plot : {layout.speedPlot, layout.precisionPlot}) {
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
        p.drawLine(plot.bottomLeft(), plot.topLeft());
    }

    // The chosen run's column across both charts.
    const int chosen = currentRun();
    // The layout holds a point for each run in the same order, interrupted runs included, so the
    // run's index serves for both lists.
    const ChartLayout::Point& chosenPoint = layout.points[chosen];
    // The column follows the room a run has but stays usable: a slot of 2 pixels gives 4, a slot
    // of 40 gives 18.
    const double columnWidth = std::clamp(layout.slot, kColumnWidth[0], kColumnWidth[1]);
    p.setPen(Qt::NoPen);
    p.setBrush(kChosenColumn);
    p.drawRect(QRectF(chosenPoint.x - columnWidth / 2, layout.speedPlot.top(), columnWidth,
                      layout.precisionPlot.bottom() - layout.speedPlot.top()));

    QList<QPointF> speeds;
    QList<QPointF> precisions;
    QList<Marker> markers;
    for (const ChartLayout::Point& point : layout.points) {
        // Interrupted runs are left out of all three lists together, which keeps them parallel.
        // The line joins the neighbours directly: with run 2 of 3 interrupted, it goes from run 1
        // to run 3.
        if (!point.charted)
            continue;
        speeds << point.speed;
        precisions << point.precision;
        markers << point.marker;
    }
    series(p, precisions, markers, kPrecisionColour, layout.markersFit);
    series(p, speeds, markers, kSpeedColour, layout.markersFit);

    // Interrupted runs: hollow marks on the run axis, off both lines.
    p.setPen(QPen(kInterrupted, 1.4));
    p.setBrush(Style::kPaper);
    // When full markers do not fit, the hollow marks shrink too, from radius 4 to 2.5.
    const double markRadius = layout.markersFit ? kMarkerRadius : 2.5;
    for (const ChartLayout::Point& point : layout.points)
        if (!point.charted)
            p.drawEllipse(point.mark, markRadius, markRadius);

    // Labels; a grade label sits on its band's tint, tied to the band by a
    // short line when it had to move.
    for (const ChartLayout::Label& label : layout.labels) {
        const bool bold = label.kind == LabelKind::AxisTitle;
        p.setFont(labelFont(bold));
        if (label.kind == LabelKind::Grade) {
            const QList<ChartLayout::Band>& bands = label.inPrecision ? layout.precisionBands : layout.speedBands;
            const QRectF& plot = label.inPrecision ? layout.precisionPlot : layout.speedPlot;
            const ChartLayout::Band& band = bands[label.band];
            const double middle = (band.top + band.bottom) / 2;
            p.setPen(QPen(band.failing ? kFailingText : kGradeText, 1));
            // Labels may be moved so that they do not overlap. For a band from 40 to 60 the middle
            // is 50: a label centred at 58 gets the line, one at 50.5 does not.
            if (std::abs(middle - label.rect.center().y()) > 1)
                p.drawLine(QPointF(plot.right(), middle), QPointF(label.rect.left(), label.rect.center().y()));
            // Only the brush changes here; the pen set above still draws the frame and the text,
            // so both match the connecting line.
            p.setBrush(bandColour(band));
            p.drawRoundedRect(label.rect, 3, 3);
            p.drawText(label.rect, Qt::AlignCenter, label.text);
            continue;
        }
        if (label.kind == LabelKind::Legend) {
            // The marker sits 5 pixels in from the left edge while the text is aligned right, so
            // the label's rectangle has to be wide enough for both.
            const QPointF at(label.rect.left() + 5, label.rect.center().y());
            if (label.marker == Marker::Interrupted) {
                p.setPen(QPen(kInterrupted, 1.4));
                p.setBrush(Style::kPaper);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(Style::kInkSoft);
            }
            drawMarker(p, label.marker, at, kMarkerRadius + 0.5);
            p.setPen(textColour(label));
            p.drawText(label.rect, Qt::AlignRight | Qt::AlignVCenter, label.text);
            continue;
        }
        p.setPen(textColour(label));
        // Tick values end at the same edge, next to the axis, whatever their number of digits; the
        // other labels start at the left of their rectangle.
        const Qt::Alignment align = label.kind == LabelKind::SpeedTick || label.kind == LabelKind::PrecisionTick
                                        ? Qt::AlignRight | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignVCenter;
        p.drawText(label.rect, align, label.text);
    }
    // The chosen run's day and number, marked on the run axis.
    p.setPen(QPen(kAxis, 1));
    p.drawLine(QPointF(chosenPoint.x, layout.precisionPlot.bottom()), QPointF(chosenPoint.x, layout.precisionPlot.bottom() + 4));

    const HistoryRun& run = runs_[chosen];
    // Comes after lines and labels so that the boxes lie on top of them. An interrupted run has no
    // point on either line, so it gets a larger yellow mark on the run axis and no value box.
    if (chosenPoint.charted) {
        valueBox(p, chosenPoint.precision, chosenPoint.marker, kPrecisionColour, kPrecisionText,
                 ChartLayout::precisionText(run.precision), layout.precisionPlot);
        valueBox(p, chosenPoint.speed, chosenPoint.marker, kSpeedColour, kSpeedColour, ChartLayout::speedText(run.speed),
                 layout.speedPlot);
    } else {
        p.setPen(QPen(Style::kInk, 2));
        p.setBrush(Style::kYellow);
        p.drawEllipse(chosenPoint.mark, kChosenRadius, kChosenRadius);
    }

    p.setFont(labelFont(true));
    p.setPen(Style::kInk);
    // A narrow chart cuts the description short with an ellipsis; the tooltip of mouseMoveEvent
    // gives the same text in full.
    p.drawText(layout.info, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(infoText(), Qt::ElideRight, layout.info.width()));
}
