#include "results/chartlayout.h"

#include "engine/scoring.h"

#include <algorithm>
#include <cmath>

namespace ChartLayout {

namespace {

constexpr double kLowestSpeedTop = 100;     // zn/min: a first slow run still has room above it
constexpr double kHeadroom = 1.1;           // the fastest run stays below the top line
constexpr int kMaxSpeedTicks = 6;
constexpr double kPrecisionStep = 10;
constexpr double kLowestPrecisionBottom = 60; // percent: the usual range 60..100 is always shown
constexpr double kMinDotSpacing = 7;        // px between runs for a dot at each
constexpr double kMinDateSpacing = 56;      // px between date labels

} // namespace

double speedStep(double top, int maxTicks)
{
    for (double step = 25;; step *= 2)
        if (top / step <= maxTicks)
            return step;
}

QList<HistoryRun> chartedRuns(const QList<HistoryRun>& runs)
{
    QList<HistoryRun> charted;
    for (const HistoryRun& run : runs)
        if (run.outcome != MessageMode::ExerciseAbandoned)
            charted << run;
    return charted;
}

double typicalPrecision(const QList<HistoryRun>& runs)
{
    if (runs.isEmpty())
        return 0;
    QList<double> values;
    for (const HistoryRun& run : runs)
        values << run.precision;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Layout compute(const QList<HistoryRun>& runs, const QSizeF& size, const Margins& margins)
{
    Layout layout;
    if (runs.isEmpty())
        return layout;
    layout.plot = QRectF(margins.left, margins.top, size.width() - margins.left - margins.right,
                         size.height() - margins.top - margins.bottom);
    const QRectF& plot = layout.plot;

    double fastest = 0;
    double leastPrecise = 100;
    for (const HistoryRun& run : runs) {
        fastest = std::max(fastest, run.speed);
        leastPrecise = std::min(leastPrecise, run.precision);
    }
    const double step = speedStep(std::max(kLowestSpeedTop, fastest * kHeadroom), kMaxSpeedTicks);
    layout.speedTop = std::ceil(std::max(kLowestSpeedTop, fastest * kHeadroom) / step) * step;
    layout.precisionBottom =
        std::min(kLowestPrecisionBottom, std::floor(std::max(0.0, leastPrecise) / kPrecisionStep) * kPrecisionStep);

    auto speedY = [&](double speed) { return plot.bottom() - plot.height() * speed / layout.speedTop; };
    auto precisionY = [&](double precision) {
        const double clamped = std::clamp(precision, layout.precisionBottom, 100.0);
        return plot.bottom() - plot.height() * (clamped - layout.precisionBottom) / (100 - layout.precisionBottom);
    };

    // Runs evenly spaced, half a slot in from each side; one run sits in the middle.
    const double slot = plot.width() / runs.size();
    layout.pointsFit = slot >= kMinDotSpacing;
    for (int i = 0; i < runs.size(); ++i) {
        const double x = plot.left() + slot * (i + 0.5);
        layout.speed << QPointF(x, speedY(runs[i].speed));
        layout.precision << QPointF(x, precisionY(runs[i].precision));
    }

    for (double s = 0; s <= layout.speedTop + 0.5; s += step)
        layout.speedTicks << Tick{speedY(s), QString::number(static_cast<int>(s))};
    for (double p = layout.precisionBottom; p <= 100.5; p += kPrecisionStep)
        layout.precisionTicks << Tick{precisionY(p), QString::number(static_cast<int>(p)) + QLatin1Char('%')};

    // Dates: the first and the newest run always, between them one every few
    // runs where the day has changed, never closer than a label's width.
    const int every = std::max(1, static_cast<int>(std::ceil(kMinDateSpacing / slot)));
    auto dayOf = [&](int i) { return runs[i].when.toString(QStringLiteral("dd.MM")); };
    for (int i = 0; i < runs.size() - 1; i += every)
        if (layout.dates.isEmpty() || dayOf(i) != layout.dates.last().label)
            layout.dates << DateLabel{layout.speed[i].x(), dayOf(i)};
    const double newestX = layout.speed.last().x();
    while (!layout.dates.isEmpty() && newestX - layout.dates.last().x < kMinDateSpacing)
        layout.dates.removeLast();
    layout.dates << DateLabel{newestX, dayOf(static_cast<int>(runs.size()) - 1)};

    const double typical = typicalPrecision(runs);
    layout.gradePrecision = static_cast<int>(std::floor(typical));
    for (const Scoring::GradeThreshold& threshold : Scoring::gradeThresholds(typical, 0))
        if (threshold.lowestSpeed > 0 && threshold.lowestSpeed < layout.speedTop)
            layout.gradeLines << GradeLine{speedY(threshold.lowestSpeed), threshold.grade, threshold.lowestSpeed};
    return layout;
}

} // namespace ChartLayout
