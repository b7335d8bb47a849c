#pragma once
// Where the progress chart puts things: two charts over one run axis (speed
// above, precision below, each with its own scale), the grade bands, every
// label with its rectangle, and which run lies under a point. The widget only
// paints what this gives it, and the tests read the same rectangles.

#include "results/historyrun.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace ChartLayout {

// The widths of texts in the chart's label font and in its bold face, and the
// line height (px). The widget measures with its fonts; a test may pass rough ones.
struct TextMeasure {
    std::function<double(const QString&)> width;
    std::function<double(const QString&)> boldWidth;
    double height = 15;
};

enum class LabelKind {
    AxisTitle,     // "Prędkość (zn/min)", "Precyzja (%)", "nr podejścia", "dzień" (bold)
    SpeedTick,     // "150"
    PrecisionTick, // "90%"
    RunNumber,     // "20": the run's place among those shown, from 1
    Day,           // "14.12": the day of the first run shown on that day
    Grade,         // "dobry od 150", in the right margin, on its band's tint
    Note,          // the precision the grade bands assume
    Legend,        // a marker and its meaning, in the header
};

// How a run is marked: completed runs by lesson, interrupted ones hollow on the axis.
enum class Marker { Lesson1, Lesson2, Lesson3, Interrupted };

struct Label {
    LabelKind kind = LabelKind::AxisTitle;
    QString text;
    QRectF rect;               // the whole box, text and (for a legend entry) its marker
    int band = -1;             // Grade: index into the bands of its plot
    bool inPrecision = false;  // Grade: a band of the precision chart
    Marker marker = Marker::Lesson1; // Legend
};

// A stretch of a scale that earns one grade, drawn as a tinted band.
struct Band {
    double top = 0;     // px
    double bottom = 0;  // px
    QString grade;
    bool failing = false; // "niedostateczny"
    int shade = 0;        // 0 or 1, alternating from the bottom, so neighbours differ
};

struct Point {
    double x = 0;
    bool charted = false; // completed or over the time limit; not an interrupted run
    QPointF speed;        // charted runs only
    QPointF precision;
    QPointF mark;         // interrupted runs: on the run axis
    Marker marker = Marker::Lesson1;
};

struct Layout {
    QRectF card;       // the chart's paper
    QRectF caption;    // "Wszystkie ćwiczenia" or the exercise's name, left of the legend
    QRectF speedPlot;
    QRectF precisionPlot;
    QRectF info;       // the line describing the chosen run
    double slot = 0;   // px per run
    bool markersFit = true; // room for a marker at every run
    double speedTop = 0;       // zn/min at the top of the speed chart (the bottom is 0)
    double precisionBottom = 0; // percent at the bottom of the precision chart (the top is 100)
    QList<double> speedGrid;    // y of each speed tick
    QList<double> precisionGrid;
    QList<Point> points;        // one per run, oldest first
    QList<Band> speedBands;
    QList<Band> precisionBands;
    QList<Label> labels;        // every text but the caption and the info line
    double bandPrecision = 0;   // the precision (percent) the speed bands assume
};

// Interrupted runs have no result to show: their speed and precision are not drawn.
bool interrupted(const HistoryRun& run);

// The middle precision of the completed runs (percent): the speed bands assume it.
double typicalPrecision(const QList<HistoryRun>& runs);

// The runs of `exercise` (1..24), or of all exercises for 0, oldest first,
// interrupted ones included; nothing but the card is laid out for no runs.
Layout compute(const QList<HistoryRun>& runs, int exercise, const QSizeF& size, const TextMeasure& measure);

// The run under `pos` (its slot across both charts and the run axis), or -1.
int runAt(const Layout& layout, const QPointF& pos);

// The info line for run `number` (from 1) of `count`: its values first, then
// the day and the exercise, so that cutting the end keeps what matters.
QString describe(const HistoryRun& run, int number, int count);

// "182 zn/min", "97.3%".
QString speedText(double speed);
QString precisionText(double precision);

} // namespace ChartLayout
