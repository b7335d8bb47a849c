#pragma once
// Where the progress chart puts things: the scales, the points of each run,
// the ticks and the grade threshold lines, for a chart of a given size. The
// widget only paints what this gives it.

#include "results/historyrun.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace ChartLayout {

// Room around the plot for the axis labels (left: speed, right: precision),
// the legend above and the dates below, in pixels.
struct Margins {
    double left = 64;
    double top = 56;
    double right = 56;
    double bottom = 40;
};

struct Tick {
    double y = 0;
    QString label;
};

struct DateLabel {
    double x = 0;
    QString label; // "14.12"
};

// A passing grade's lowest speed drawn across the plot.
struct GradeLine {
    double y = 0;
    QString grade;
    int speed = 0;
};

struct Layout {
    QRectF plot;
    double speedTop = 0;       // zn/min at the top of the left scale (the bottom is 0)
    double precisionBottom = 0; // percent at the bottom of the right scale (the top is 100)
    QList<QPointF> speed;      // one per run, oldest first, evenly spaced
    QList<QPointF> precision;
    QList<Tick> speedTicks;
    QList<Tick> precisionTicks;
    QList<DateLabel> dates;
    QList<GradeLine> gradeLines;
    int gradePrecision = 0;    // the precision (percent) the grade lines assume
    bool pointsFit = true;     // room for a dot at every run
};

// The runs the chart shows: an interrupted run's speed says nothing about
// the learner, so only completed runs and runs over the time limit.
QList<HistoryRun> chartedRuns(const QList<HistoryRun>& runs);

// Nothing is laid out for no runs (plot stays empty).
Layout compute(const QList<HistoryRun>& runs, const QSizeF& size, const Margins& margins = {});

// The middle precision of the runs (percent): the grade lines assume it.
double typicalPrecision(const QList<HistoryRun>& runs);

// The smallest round step (25, 50, 100, 200, ...) that covers `top` in at most
// `maxTicks` steps.
double speedStep(double top, int maxTicks);

} // namespace ChartLayout
