#include "results/chartlayout.h"

#include "engine/catalogue.h"
#include "engine/scoring.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ChartLayout {

namespace {

// The card sits inside the widget with room for its shadow on the right and below.
constexpr double kCardLeft = 4;
constexpr double kCardTop = 4;
constexpr double kCardRight = 6;
constexpr double kCardBottom = 6;
constexpr double kPadX = 8;  // px inside the card
constexpr double kPadY = 4;
constexpr double kHeaderHeight = 20;
constexpr double kGap = 3;           // px between rows
constexpr double kSpeedShare = 0.62; // of the height both charts share
constexpr double kAxisToNumbers = 5; // the interrupted runs' marks sit on the axis above the numbers
constexpr double kLabelGap = 6;      // px kept free between labels on one row
constexpr double kBoxPad = 5;        // a grade label's box around its text, each side
constexpr double kMarginGap = 8;     // px from a chart's right edge to its grade labels
constexpr double kLegendGap = 14;
constexpr double kLegendMarker = 14; // a legend entry's marker with its space

constexpr double kLowestSpeedTop = 100; // zn/min: a first slow run still has room above it
constexpr double kHeadroom = 1.1;       // the fastest run stays below the top
constexpr double kGoalRoom = 1.15;      // the next grade's band shows above the fastest run
constexpr int kMaxSpeedTicks = 6;
constexpr double kSpeedSteps[] = {25, 50, 100, 200, 250, 500, 1000, 2000, 5000};
constexpr double kPrecisionSteps[] = {10, 20, 25, 50, 100};
constexpr double kLowestPrecisionBottom = 60; // percent: the usual range 60..100 is always shown
// At or below this precision no speed earns a grade (Scoring::gradeThresholds is empty).
constexpr double kFailingPrecision = 70;
constexpr double kMinMarkerSlot = 7; // px per run for a marker at each
constexpr int kRunNumberSteps[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 500, 1000};

const QString kFailingGrade = QStringLiteral("niedostateczny");

struct Step {
    int speed = 0;
    QString grade;
    bool failing = false;
};

// The grades along the speed scale, slowest first: from speed `speed` on, `grade`.
QList<Step> gradeSteps(double precision, int plannedLength)
{
    std::map<int, QString> bySpeed;
    const QList<Scoring::GradeThreshold> thresholds = Scoring::gradeThresholds(precision, plannedLength);
    // Best grade first: where two grades start at one speed, the better one holds.
    for (auto it = thresholds.crbegin(); it != thresholds.crend(); ++it)
        bySpeed[it->lowestSpeed] = it->grade;
    QList<Step> steps;
    if (bySpeed.empty() || bySpeed.begin()->first > 0)
        steps << Step{0, kFailingGrade, true};
    for (const auto& [speed, grade] : bySpeed)
        steps << Step{speed, grade, false};
    return steps;
}

int plannedLengthOf(bool singleKey)
{
    // Only the single-key drills' length earns the flawless run's bonus point.
    return singleKey ? Catalogue::kSingleKeyPlannedLength : 0;
}

QString bandText(const Step& step)
{
    if (step.failing || step.speed == 0)
        return step.grade;
    return QStringLiteral("%1 od %2").arg(step.grade).arg(step.speed);
}

// Moves boxes (sorted top to bottom by their wished centre) apart within
// [low, high], each as near its wish as the others allow. Boxes that cannot
// fit are dropped, the ones on the thinnest bands first.
struct Stacked {
    double wish = 0;   // centre y
    double height = 0;
    double weight = 0; // the band's height: the thinner goes first when room runs out
    double top = 0;
    Label label;
};

QList<Stacked> stack(QList<Stacked> boxes, double low, double high)
{
    auto total = [&] {
        double sum = 0;
        for (const Stacked& box : boxes)
            sum += box.height + 1;
        return sum;
    };
    while (!boxes.isEmpty() && total() > high - low + 1) {
        auto thinnest = std::min_element(boxes.begin(), boxes.end(),
                                         [](const Stacked& a, const Stacked& b) { return a.weight < b.weight; });
        boxes.erase(thinnest);
    }
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i].top = std::clamp(boxes[i].wish - boxes[i].height / 2, low, high - boxes[i].height);
        if (i > 0)
            boxes[i].top = std::max(boxes[i].top, boxes[i - 1].top + boxes[i - 1].height + 1);
    }
    for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
        const double limit = i + 1 < boxes.size() ? boxes[i + 1].top - 1 : high;
        boxes[i].top = std::min(boxes[i].top, limit - boxes[i].height);
    }
    return boxes;
}

bool overlapsAny(const QRectF& rect, const QList<QRectF>& placed)
{
    for (const QRectF& other : placed)
        if (rect.adjusted(-kLabelGap / 2, 0, kLabelGap / 2, 0).intersects(other.adjusted(-kLabelGap / 2, 0, kLabelGap / 2, 0)))
            return true;
    return false;
}

// A label centred under x on a row, kept within [left, right].
QRectF rowLabel(double x, double width, double top, double height, double left, double right)
{
    QRectF rect(x - width / 2, top, width, height);
    if (rect.left() < left)
        rect.moveLeft(left);
    if (rect.right() > right)
        rect.moveRight(right);
    return rect;
}

Marker markerOf(const HistoryRun& run)
{
    if (interrupted(run))
        return Marker::Interrupted;
    switch (Catalogue::isValid(run.exercise) ? Catalogue::lessonOf(run.exercise) : 1) {
    case 2:
        return Marker::Lesson2;
    case 3:
        return Marker::Lesson3;
    default:
        return Marker::Lesson1;
    }
}

} // namespace

bool interrupted(const HistoryRun& run)
{
    return run.outcome == MessageMode::ExerciseAbandoned;
}

double typicalPrecision(const QList<HistoryRun>& runs)
{
    QList<double> values;
    for (const HistoryRun& run : runs)
        if (!interrupted(run))
            values << run.precision;
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QString speedText(double speed)
{
    return QString::number(static_cast<int>(speed)) + QStringLiteral(" zn/min");
}

QString precisionText(double precision)
{
    return Scoring::oneDecimal(precision) + QLatin1Char('%');
}

QString describe(const HistoryRun& run, int number, int count)
{
    QString result;
    if (interrupted(run))
        result = run.seconds > 0 ? QStringLiteral("przerwane po %1 s, bez wyniku").arg(run.seconds)
                                 : QStringLiteral("przerwane, bez wyniku");
    else if (run.outcome == MessageMode::ExerciseOverTimeLimit)
        result = QStringLiteral("po czasie: %1, %2, bez oceny").arg(speedText(run.speed), precisionText(run.precision));
    else
        result = QStringLiteral("%1, %2, ocena: %3").arg(speedText(run.speed), precisionText(run.precision), run.grade);
    const QString dot = QStringLiteral(" · ");
    return QStringLiteral("Podejście %1 z %2").arg(number).arg(count) + dot + result + dot +
           run.when.toString(QStringLiteral("dd.MM.yyyy, HH:mm")) + dot + Catalogue::readableName(run.exercise);
}

Layout compute(const QList<HistoryRun>& runs, int exercise, const QSizeF& size, const TextMeasure& measure)
{
    Layout layout;
    layout.card = QRectF(kCardLeft, kCardTop, size.width() - kCardLeft - kCardRight,
                         size.height() - kCardTop - kCardBottom);
    if (runs.isEmpty())
        return layout;
    const double lh = measure.height;
    const QRectF inner = layout.card.adjusted(kPadX, kPadY, -kPadX, -kPadY);
    const int count = static_cast<int>(runs.size());

    // Rows from the top: header, speed title, speed chart, precision title,
    // precision chart; from the bottom: info line, days, run numbers.
    const QRectF header(inner.left(), inner.top(), inner.width(), kHeaderHeight);
    const double speedTitleTop = header.bottom() + kGap;
    const double speedTop = speedTitleTop + lh + kGap;
    layout.info = QRectF(inner.left(), inner.bottom() - lh - 2, inner.width(), lh + 2);
    const double daysTop = layout.info.top() - kGap - lh;
    const double numbersTop = daysTop - lh;
    const double precisionBottom = numbersTop - kAxisToNumbers;
    const double between = 2 * kGap + lh + kGap; // speed chart .. precision title .. precision chart
    const double plotsHeight = precisionBottom - speedTop - between;
    const double speedHeight = std::round(plotsHeight * kSpeedShare);
    const double precisionTitleTop = speedTop + speedHeight + 2 * kGap;
    const double precisionTop = precisionTitleTop + lh + kGap;

    // What the runs ask of the scales.
    double fastest = 0;
    double leastPrecise = 100;
    bool anySingleKey = false;
    bool anyText = false;
    for (const HistoryRun& run : runs) {
        if (interrupted(run))
            continue;
        fastest = std::max(fastest, run.speed);
        leastPrecise = std::min(leastPrecise, run.precision);
        (Catalogue::isSingleKey(run.exercise) ? anySingleKey : anyText) = true;
    }
    const bool anyCharted = anySingleKey || anyText;
    const bool singleKey = exercise > 0 ? Catalogue::isSingleKey(exercise) : anySingleKey;
    layout.bandPrecision = typicalPrecision(runs);
    const QList<Step> steps = anyCharted ? gradeSteps(layout.bandPrecision, plannedLengthOf(singleKey)) : QList<Step>{};

    // Speed scale: 0 at the bottom; the top leaves room above the fastest run
    // and shows the next grade still to reach.
    double wanted = std::max(kLowestSpeedTop, fastest * kHeadroom);
    for (const Step& step : steps)
        if (step.speed > fastest) {
            wanted = std::max(wanted, step.speed * kGoalRoom);
            break;
        }
    double speedStep = kSpeedSteps[std::size(kSpeedSteps) - 1];
    for (double step : kSpeedSteps) {
        const double top = std::ceil(wanted / step) * step;
        if (top / step <= kMaxSpeedTicks && speedHeight * step / top >= lh + 1) {
            speedStep = step;
            break;
        }
    }
    layout.speedTop = std::ceil(wanted / speedStep) * speedStep;

    // Precision scale: 100 at the top, the bottom a whole step below the least precise run.
    double precisionStep = 100;
    const double precisionHeight = precisionBottom - precisionTop;
    for (double step : kPrecisionSteps) {
        const double bottom = std::max(0.0, std::min(std::floor(kLowestPrecisionBottom / step) * step,
                                                     std::floor(std::max(0.0, leastPrecise) / step) * step));
        if (precisionHeight * step / (100 - bottom) >= lh + 1) {
            precisionStep = step;
            layout.precisionBottom = bottom;
            break;
        }
    }

    layout.speedPlot = QRectF(0, speedTop, 0, speedHeight);
    layout.precisionPlot = QRectF(0, precisionTop, 0, precisionHeight);
    auto speedY = [&](double speed) {
        return layout.speedPlot.bottom() - layout.speedPlot.height() * std::clamp(speed, 0.0, layout.speedTop) / layout.speedTop;
    };
    auto precisionY = [&](double precision) {
        const double clamped = std::clamp(precision, layout.precisionBottom, 100.0);
        return layout.precisionPlot.bottom() -
               layout.precisionPlot.height() * (clamped - layout.precisionBottom) / (100 - layout.precisionBottom);
    };

    // Grade bands: each grade's stretch of speed at the typical precision,
    // and the precision at which any speed fails.
    QList<QString> speedBandTexts;
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].speed >= layout.speedTop)
            break;
        const double upTo = i + 1 < steps.size() ? std::min<double>(steps[i + 1].speed, layout.speedTop) : layout.speedTop;
        layout.speedBands << Band{speedY(upTo), speedY(steps[i].speed), steps[i].grade, steps[i].failing,
                                  static_cast<int>(layout.speedBands.size()) % 2};
        speedBandTexts << bandText(steps[i]);
    }
    if (anyCharted && layout.precisionBottom < kFailingPrecision)
        layout.precisionBands << Band{precisionY(kFailingPrecision), precisionY(layout.precisionBottom), kFailingGrade,
                                      true, 0};

    // Margins: tick labels on the left; grade labels and the run axis' titles on the right.
    QList<Label> speedTicks;
    for (double s = 0; s <= layout.speedTop + 0.5; s += speedStep) {
        layout.speedGrid << speedY(s);
        speedTicks << Label{LabelKind::SpeedTick, QString::number(static_cast<int>(s)), {}};
    }
    QList<Label> precisionTicks;
    for (double p = layout.precisionBottom; p <= 100.5; p += precisionStep) {
        layout.precisionGrid << precisionY(p);
        precisionTicks << Label{LabelKind::PrecisionTick, QString::number(static_cast<int>(p)) + QLatin1Char('%'), {}};
    }
    double leftWidth = 0;
    for (const QList<Label>* ticks : {&speedTicks, &precisionTicks})
        for (const Label& tick : *ticks)
            leftWidth = std::max(leftWidth, measure.width(tick.text));
    const QString numbersTitle = QStringLiteral("nr podejścia");
    const QString daysTitle = QStringLiteral("dzień");
    double rightWidth = std::max(measure.boldWidth(numbersTitle), measure.boldWidth(daysTitle));
    for (const QString& text : speedBandTexts)
        rightWidth = std::max(rightWidth, measure.width(text) + 2 * kBoxPad);
    if (!layout.precisionBands.isEmpty())
        rightWidth = std::max(rightWidth, measure.width(kFailingGrade) + 2 * kBoxPad);
    const double plotLeft = inner.left() + leftWidth + 6;
    const double plotRight = inner.right() - rightWidth - kMarginGap;
    layout.speedPlot.setLeft(plotLeft);
    layout.speedPlot.setRight(plotRight);
    layout.precisionPlot.setLeft(plotLeft);
    layout.precisionPlot.setRight(plotRight);

    for (int i = 0; i < speedTicks.size(); ++i) {
        speedTicks[i].rect = QRectF(inner.left(), layout.speedGrid[i] - lh / 2, leftWidth, lh);
        layout.labels << speedTicks[i];
    }
    for (int i = 0; i < precisionTicks.size(); ++i) {
        precisionTicks[i].rect = QRectF(inner.left(), layout.precisionGrid[i] - lh / 2, leftWidth, lh);
        layout.labels << precisionTicks[i];
    }

    // Titles over each chart; the precision the bands assume at the right of the speed title.
    const QString speedTitle = QStringLiteral("Prędkość (zn/min)");
    const QString precisionTitle = QStringLiteral("Precyzja (%)");
    const QRectF speedTitleRect(plotLeft, speedTitleTop, measure.boldWidth(speedTitle), lh);
    layout.labels << Label{LabelKind::AxisTitle, speedTitle, speedTitleRect};
    layout.labels << Label{LabelKind::AxisTitle, precisionTitle,
                           QRectF(plotLeft, precisionTitleTop, measure.boldWidth(precisionTitle), lh)};
    if (anyCharted) {
        const QString precision = precisionText(layout.bandPrecision);
        QStringList notes;
        if (layout.bandPrecision <= kFailingPrecision) {
            notes << QStringLiteral("przy precyzji %1 każda prędkość daje ocenę niedostateczną").arg(precision);
        } else {
            const QString note = QStringLiteral("progi ocen przy precyzji %1").arg(precision);
            // Under all exercises with both kinds of drill, the bands follow the
            // single-key drills; a flawless text drill needs a little more.
            const QList<Step> text = gradeSteps(layout.bandPrecision, plannedLengthOf(false));
            if (exercise == 0 && anySingleKey && anyText && text.last().speed != steps.last().speed)
                notes << note + QStringLiteral(" (ćw. 21–24: o %1 zn/min więcej)").arg(text.last().speed - steps.last().speed);
            notes << note;
        }
        for (const QString& note : notes) {
            const double width = measure.width(note);
            const QRectF rect(inner.right() - width, speedTitleTop, width, lh);
            if (rect.left() >= speedTitleRect.right() + 2 * kLabelGap) {
                layout.labels << Label{LabelKind::Note, note, rect};
                break;
            }
        }
    }

    // Grade labels beside their bands, moved apart where bands are thin.
    const double labelLeft = plotRight + kMarginGap;
    auto placeGrades = [&](const QList<Band>& bands, const QRectF& plot, bool inPrecision, const QList<QString>& texts) {
        QList<Stacked> boxes;
        for (int i = static_cast<int>(bands.size()) - 1; i >= 0; --i) { // top to bottom
            const double width = measure.width(texts[i]) + 2 * kBoxPad;
            Label label{LabelKind::Grade, texts[i], QRectF(labelLeft, 0, width, lh + 2), i, inPrecision};
            boxes << Stacked{(bands[i].top + bands[i].bottom) / 2, lh + 2, bands[i].bottom - bands[i].top, 0, label};
        }
        for (Stacked& box : stack(boxes, plot.top(), plot.bottom())) {
            box.label.rect.moveTop(box.top);
            layout.labels << box.label;
        }
    };
    placeGrades(layout.speedBands, layout.speedPlot, false, speedBandTexts);
    placeGrades(layout.precisionBands, layout.precisionPlot, true, QList<QString>(layout.precisionBands.size(), kFailingGrade));

    // Runs: evenly spaced, half a slot in from each side.
    layout.slot = layout.speedPlot.width() / count;
    layout.markersFit = layout.slot >= kMinMarkerSlot;
    for (int i = 0; i < count; ++i) {
        Point point;
        point.x = plotLeft + layout.slot * (i + 0.5);
        point.charted = !interrupted(runs[i]);
        point.marker = markerOf(runs[i]);
        if (point.charted) {
            point.speed = QPointF(point.x, speedY(runs[i].speed));
            point.precision = QPointF(point.x, precisionY(runs[i].precision));
        } else {
            point.mark = QPointF(point.x, precisionBottom);
        }
        layout.points << point;
    }

    // The run axis: run numbers at a round step, and the day wherever it changes, never crowded.
    const double rowLeft = plotLeft;
    const double rowRight = plotRight + kMarginGap;
    const double widestNumber = measure.width(QString::number(count));
    int numberStep = kRunNumberSteps[std::size(kRunNumberSteps) - 1];
    for (int step : kRunNumberSteps)
        if (step * layout.slot >= widestNumber + kLabelGap) {
            numberStep = step;
            break;
        }
    QList<QRectF> placed;
    auto numberLabel = [&](int number) {
        const QString text = QString::number(number);
        return Label{LabelKind::RunNumber, text,
                     rowLabel(layout.points[number - 1].x, measure.width(text), numbersTop, lh, rowLeft, rowRight)};
    };
    QList<Label> numbers;
    for (int number = numberStep; number <= count; number += numberStep) {
        numbers << numberLabel(number);
        placed << numbers.last().rect;
    }
    if (numberStep > 1) {
        const Label first = numberLabel(1);
        if (!overlapsAny(first.rect, placed))
            numbers.prepend(first);
    }
    layout.labels << numbers;

    const bool yearsDiffer = runs.first().when.date().year() != runs.last().when.date().year();
    const QString dayFormat = yearsDiffer ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM");
    QList<Label> days;
    Label newestDay;
    for (int i = 0; i < count; ++i) {
        const QDate day = runs[i].when.date();
        if (i > 0 && day == runs[i - 1].when.date())
            continue;
        const QString text = runs[i].when.toString(dayFormat);
        newestDay = Label{LabelKind::Day, text, rowLabel(layout.points[i].x, measure.width(text), daysTop, lh, rowLeft, rowRight)};
        if (days.isEmpty() || !newestDay.rect.intersects(days.last().rect.adjusted(0, 0, kLabelGap, 0)))
            days << newestDay;
    }
    // The newest day is always named, in place of earlier ones it would crowd.
    if (days.last().text != newestDay.text || days.last().rect != newestDay.rect) {
        while (!days.isEmpty() && newestDay.rect.intersects(days.last().rect.adjusted(0, 0, kLabelGap, 0)))
            days.removeLast();
        days << newestDay;
    }
    layout.labels << days;
    const double titleLeft = rowRight + kLabelGap;
    layout.labels << Label{LabelKind::AxisTitle, numbersTitle, QRectF(titleLeft, numbersTop, measure.boldWidth(numbersTitle), lh)};
    layout.labels << Label{LabelKind::AxisTitle, daysTitle, QRectF(titleLeft, daysTop, measure.boldWidth(daysTitle), lh)};

    // Legend, right to left in the header: the lessons' markers under all
    // exercises, and the mark of an interrupted run when there is one.
    QList<Label> legend;
    if (exercise == 0) {
        bool lessons[Catalogue::kLessonCount] = {};
        for (const HistoryRun& run : runs)
            if (!interrupted(run) && Catalogue::isValid(run.exercise))
                lessons[Catalogue::lessonOf(run.exercise) - 1] = true;
        const Marker markers[] = {Marker::Lesson1, Marker::Lesson2, Marker::Lesson3};
        for (int lesson = 1; lesson <= Catalogue::kLessonCount; ++lesson)
            if (lessons[lesson - 1])
                legend << Label{LabelKind::Legend, QStringLiteral("lekcja %1").arg(lesson), {}, -1, false, markers[lesson - 1]};
    }
    if (std::any_of(runs.begin(), runs.end(), interrupted))
        legend << Label{LabelKind::Legend, QStringLiteral("przerwane (bez wyniku)"), {}, -1, false, Marker::Interrupted};
    double right = inner.right();
    for (auto it = legend.rbegin(); it != legend.rend(); ++it) {
        const double width = kLegendMarker + measure.width(it->text);
        it->rect = QRectF(right - width, header.top(), width, header.height());
        right -= width + kLegendGap;
    }
    layout.labels << legend;
    layout.caption = QRectF(header.left(), header.top(), right - header.left() - kLegendGap, header.height());
    return layout;
}

int runAt(const Layout& layout, const QPointF& pos)
{
    if (layout.points.isEmpty())
        return -1;
    const QRectF& speed = layout.speedPlot;
    // Both charts and the run axis down to the run numbers.
    const QRectF area(speed.left(), speed.top(), speed.width(),
                      layout.precisionPlot.bottom() + kAxisToNumbers - speed.top());
    if (!area.contains(pos))
        return -1;
    const int index = static_cast<int>(std::floor((pos.x() - speed.left()) / layout.slot));
    return std::clamp(index, 0, static_cast<int>(layout.points.size()) - 1);
}

} // namespace ChartLayout
