/*
 * Checks what ChartLayout works out for the learner's results chart: where plots, points, bands
 * and labels lie, which run is under a position, and the sentence that describes a run. The
 * helpers build runs with fixed, repeatable values; a test hands them to compute() with a rough
 * text measure and reads the returned layout, so nothing is painted. Some tests compare exact
 * numbers and Polish texts for small inputs, while readableAndReachable() holds rules that must be
 * true for every row of its data. The bands are also checked against Scoring itself, so a change
 * to the grade thresholds shows up here as well.
 */
#include "results/chartlayout.h"

#include "engine/catalogue.h"
#include "engine/scoring.h"

#include <QTest>

namespace {

using ChartLayout::LabelKind;

const QSizeF kChartSize(709, 312); // the chart's place in the results window

// Liberation Sans at 12 px measures about 6.7 px a character (bold 7.3), a
// line 14 px; a little more here, so the tests leave room for the real font.
ChartLayout::TextMeasure roughMeasure()
{
    // In order: width of plain text, width of bold text, height of a line. A label of five
    // characters is 35 wide, or 39 in bold.
    return {[](const QString& text) { return 7.0 * text.size(); },
            [](const QString& text) { return 7.8 * text.size(); }, 15};
}

// The grade is a fixed "dobry" for a finished run, not worked out from speed and precision, and
// empty for any other outcome. Tests of real grades therefore ask gradeAt() instead.
HistoryRun run(int exercise, double speed, double precision, QDateTime when,
               MessageMode outcome = MessageMode::ExerciseFinished)
{
    HistoryRun r;
    r.userName = QStringLiteral("Łucja");
    r.exercise = exercise;
    r.speed = speed;
    r.precision = precision;
    r.when = when;
    r.outcome = outcome;
    r.grade = outcome == MessageMode::ExerciseFinished ? QStringLiteral("dobry") : QString();
    // describe() shows this number for an interrupted run ("przerwane po 80 s"), so changing it
    // breaks the expected text there.
    r.seconds = 80;
    return r;
}

// `count` runs of the exercises `exercises` in turn, three a day, a learner
// getting faster with ups and downs; every `interruptEvery`-th one interrupted.
QList<HistoryRun> learner(int count, QList<int> exercises, int interruptEvery = 0, QDate first = QDate(2026, 9, 1))
{
    QList<HistoryRun> runs;
    for (int i = 0; i < count; ++i) {
        // Runs fall at 9:15, 12:15 and 15:15, then the next day: i = 4 is the second day at 12:15.
        // The times always rise, so the list is in order from oldest to newest.
        const QDateTime when(first.addDays(i / 3), QTime(9 + 3 * (i % 3), 15));
        const double speed = std::floor(50 + 0.8 * i + 18 * std::sin(i * 0.7) + (i % 7) * 3);
        // Starts at 85% (82 + 0 + 3) and climbs towards 96, with a wave of 3 either way.
        const double precision = std::min(100.0, 82 + 14 * (1 - std::exp(-i / 30.0)) + 3 * std::cos(i * 1.3));
        // With 4, the runs at i = 3, 7, 11 and so on are interrupted; with 1, every run is. Zero
        // means none, and testing it first keeps the remainder from dividing by zero.
        const bool interrupted = interruptEvery > 0 && i % interruptEvery == interruptEvery - 1;
        runs << run(exercises[i % exercises.size()], speed, precision, when,
                    interrupted ? MessageMode::ExerciseAbandoned : MessageMode::ExerciseFinished);
    }
    return runs;
}

// Runs at 100% precision, a minute apart from 10:00. The index is used as the minute, so the list
// may hold at most 60 speeds.
QList<HistoryRun> flawless(int exercise, QList<double> speeds)
{
    QList<HistoryRun> runs;
    for (int i = 0; i < speeds.size(); ++i)
        runs << run(exercise, speeds[i], 100, QDateTime(QDate(2026, 12, 14), QTime(10, i)));
    return runs;
}

// Keeps the order in which the layout lists its labels. The exact list comparisons, and the uses
// of first() and last(), depend on that order.
QStringList textsOf(const ChartLayout::Layout& layout, LabelKind kind)
{
    QStringList texts;
    for (const ChartLayout::Label& label : layout.labels)
        if (label.kind == kind)
            texts << label.text;
    return texts;
}

// The grade a flawless run of `exercise` at `speed` zn/min earns.
QString gradeAt(int exercise, int speed)
{
    // 60 s, `speed` key presses: exactly `speed` zn/min; no error: 100%.
    const int planned = Catalogue::isSingleKey(exercise) ? Catalogue::kSingleKeyPlannedLength : 300;
    // Asks the scoring directly instead of reading the chart's bands, so the two can be compared.
    return Scoring::score({speed, 60, planned, 0}).GradeText;
}

} // namespace

// Lets QTest carry these types in data columns and QFETCH read them back. The declarations must
// stand outside any namespace.
Q_DECLARE_METATYPE(HistoryRun)
Q_DECLARE_METATYPE(QList<HistoryRun>)

class ChartLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void noRunsNothingButTheCard();
    void oneRunExact();
    // QtTest pairs the slots by name: the one ending in _data fills the table, then the slot
    // without the ending runs once for each row.
    void readableAndReachable_data();
    void readableAndReachable();
    void bandsFollowTheScoring_data();
    void bandsFollowTheScoring();
    void bothKindsOfDrillUnderAllExercises();
    void noGradeAtLowPrecision();
    void legendAndMarkers();
    void describe_data();
    void describe();
};

// Exercise 0 asks for all exercises together. With no runs the card still has its area, but
// pointing even at its middle must give -1, not a run index.
void ChartLayoutTest::noRunsNothingButTheCard()
{
    const ChartLayout::Layout layout = ChartLayout::compute({}, 0, kChartSize, roughMeasure());
    QVERIFY(!layout.card.isEmpty());
    QVERIFY(layout.speedPlot.isEmpty() && layout.points.isEmpty() && layout.labels.isEmpty());
    QCOMPARE(ChartLayout::runAt(layout, layout.card.center()), -1);
}

void ChartLayoutTest::oneRunExact()
{
    const QList<HistoryRun> runs{run(5, 120, 95, QDateTime(QDate(2026, 12, 14), QTime(10, 30)))};
    const ChartLayout::Layout layout = ChartLayout::compute(runs, 5, kChartSize, roughMeasure());
    // At 95% a grade needs: "dostateczny" 50, "dobry" 150 (the next goal,
    // shown above the run), "bardzo dobry" 225: the scale ends at 200.
    QCOMPARE(layout.speedTop, 200.0);
    QCOMPARE(textsOf(layout, LabelKind::SpeedTick), (QStringList{"0", "50", "100", "150", "200"}));
    QCOMPARE(layout.precisionBottom, 60.0);
    // Grade names are listed from the top band down, whereas speedBands runs from the bottom up.
    // "bardzo dobry" is missing because its 225 lies above the top of the scale.
    QCOMPARE(textsOf(layout, LabelKind::Grade),
             (QStringList{"dobry od 150", "dostateczny od 50", "mierny", "niedostateczny"}));
    QCOMPARE(textsOf(layout, LabelKind::Note), QStringList{"progi ocen przy precyzji 95.0%"});
    const ChartLayout::Point& point = layout.points.first();
    // A single run has the whole width as its slot, so it stands in the middle.
    QCOMPARE(point.x, layout.speedPlot.center().x());
    // y grows downwards, so a value is measured up from the bottom edge: 120 of 200 is 60% of the
    // height.
    QCOMPARE(point.speed.y(), layout.speedPlot.bottom() - layout.speedPlot.height() * 120 / 200);
    // The precision scale starts at 60, not 0: 95% lies (95 - 60) / (100 - 60) = 35/40 of the way
    // up.
    QCOMPARE(point.precision.y(), layout.precisionPlot.bottom() - layout.precisionPlot.height() * 35 / 40);
    QCOMPARE(textsOf(layout, LabelKind::RunNumber), QStringList{"1"});
    QCOMPARE(textsOf(layout, LabelKind::Day), QStringList{"14.12"});
    // One exercise: no lesson legend, no interrupted runs to explain.
    QVERIFY(textsOf(layout, LabelKind::Legend).isEmpty());
}

void ChartLayoutTest::readableAndReachable_data()
{
    QTest::addColumn<QList<HistoryRun>>("runs");
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("one run") << learner(1, {3}) << 3 << kChartSize;
    QTest::newRow("20 runs of one exercise") << learner(20, {3}) << 3 << kChartSize;
    QTest::newRow("200 runs of all lessons") << learner(200, {1, 9, 17, 21, 24}) << 0 << kChartSize;
    QTest::newRow("20 runs, several exercises, some interrupted") << learner(20, {1, 12, 22}, 4) << 0 << kChartSize;
    QTest::newRow("200 runs, every fifth interrupted") << learner(200, {2, 10}, 5) << 0 << kChartSize;
    // Every run is interrupted, so no point is charted and only the marks on the bottom edge are
    // left to find.
    QTest::newRow("only interrupted runs") << learner(3, {4}, 1) << 4 << kChartSize;
    QTest::newRow("across the new year") << learner(30, {6}, 0, QDate(2026, 12, 20)) << 6 << kChartSize;
    QTest::newRow("a very fast learner") << flawless(12, {380, 420, 460, 505}) << 12 << kChartSize;
    // Speed 0 puts a point exactly on the bottom edge of its plot, which QRectF::contains() still
    // counts as inside.
    QTest::newRow("many errors, standing still")
        << QList<HistoryRun>{run(7, 0, 12.5, QDateTime(QDate(2026, 1, 2), QTime(8, 0))),
                             run(7, 20, 45, QDateTime(QDate(2026, 1, 3), QTime(8, 0)))}
        << 7 << kChartSize;
    QTest::newRow("200 runs on a larger chart") << learner(200, {1, 9, 17}, 7) << 0 << QSizeF(1100, 600);
}

void ChartLayoutTest::readableAndReachable()
{
    QFETCH(QList<HistoryRun>, runs);
    QFETCH(int, exercise);
    QFETCH(QSizeF, size);
    const ChartLayout::Layout layout = ChartLayout::compute(runs, exercise, size, roughMeasure());

    // No label on another, none outside the card, none over a chart.
    const QList<ChartLayout::Label>& labels = layout.labels;
    // Each pair is compared once, as j starts after i. Rectangles that merely share an edge do not
    // intersect, so labels may touch.
    for (int i = 0; i < labels.size(); ++i) {
        const QString name = labels[i].text;
        QVERIFY2(layout.card.contains(labels[i].rect), qPrintable(name));
        QVERIFY2(!labels[i].rect.intersects(layout.speedPlot) && !labels[i].rect.intersects(layout.precisionPlot),
                 qPrintable(name));
        QVERIFY2(!labels[i].rect.intersects(layout.info) && !labels[i].rect.intersects(layout.caption), qPrintable(name));
        for (int j = i + 1; j < labels.size(); ++j)
            QVERIFY2(!labels[i].rect.intersects(labels[j].rect), qPrintable(name + QStringLiteral(" / ") + labels[j].text));
    }
    QVERIFY(!layout.caption.intersects(layout.speedPlot) && layout.caption.width() > 100);

    // Every run: its marks in place and reachable by pointing at them, or anywhere in its slot.
    QCOMPARE(layout.points.size(), runs.size());
    for (int i = 0; i < runs.size(); ++i) {
        const ChartLayout::Point& point = layout.points[i];
        const QString name = QStringLiteral("run %1").arg(i + 1);
        QCOMPARE(point.charted, !ChartLayout::interrupted(runs[i]));
        if (point.charted) {
            QVERIFY2(layout.speedPlot.contains(point.speed) && layout.precisionPlot.contains(point.precision), qPrintable(name));
            QCOMPARE(ChartLayout::runAt(layout, point.speed), i);
            QCOMPARE(ChartLayout::runAt(layout, point.precision), i);
        } else {
            // An interrupted run has no result to place on a scale; its mark sits on the bottom
            // edge of the precision plot instead.
            QCOMPARE(point.mark.y(), layout.precisionPlot.bottom());
            QCOMPARE(ChartLayout::runAt(layout, point.mark), i);
        }
        // Run i owns the strip from slot * i to slot * (i + 1). The probes stay 0.01 inside each
        // border, because on the border itself two neighbouring runs meet.
        const double slotLeft = layout.speedPlot.left() + layout.slot * i;
        QCOMPARE(ChartLayout::runAt(layout, QPointF(slotLeft + 0.01, layout.speedPlot.top() + 1)), i);
        QCOMPARE(ChartLayout::runAt(layout, QPointF(slotLeft + layout.slot - 0.01, layout.precisionPlot.bottom())), i);
        if (i > 0)
            QVERIFY(point.x > layout.points[i - 1].x);
    }
    QCOMPARE(ChartLayout::runAt(layout, layout.info.center()), -1);

    // The run axis names the first and the newest run's day, each under its run.
    const QStringList days = textsOf(layout, LabelKind::Day);
    // The year is shown only when the first and the last run fall in different years.
    const QString format = runs.first().when.date().year() == runs.last().when.date().year() ? "dd.MM" : "dd.MM.yy";
    QCOMPARE(days.first(), runs.first().when.toString(format));
    QCOMPARE(days.last(), runs.last().when.toString(format));
    QVERIFY(!textsOf(layout, LabelKind::RunNumber).isEmpty());
    // Not every run needs a number, but one that is shown must stand near its run. Numbers count
    // from 1, so label "20" belongs to points[19]; its centre may be off by less than the label's
    // own width.
    for (const ChartLayout::Label& label : labels)
        if (label.kind == LabelKind::RunNumber)
            QVERIFY2(std::abs(label.rect.center().x() - layout.points[label.text.toInt() - 1].x) < label.rect.width(),
                     qPrintable(label.text));

    // Bands stacked without gaps from 0 up to the top; each speed band named once at most.
    for (int i = 0; i < layout.speedBands.size(); ++i) {
        // A smaller y is higher up, so top must be less than bottom. The next band begins exactly
        // where the previous one ends.
        QVERIFY(layout.speedBands[i].top < layout.speedBands[i].bottom);
        if (i > 0)
            QCOMPARE(layout.speedBands[i].bottom, layout.speedBands[i - 1].top);
    }
    // A layout may have no speed bands at all; first() and last() must not be called on an empty
    // list.
    if (!layout.speedBands.isEmpty()) {
        QCOMPARE(layout.speedBands.first().bottom, layout.speedPlot.bottom());
        QCOMPARE(layout.speedBands.last().top, layout.speedPlot.top());
    }
    // Grid lines are listed from the bottom up and keep at least 15 between them, the line height
    // given by roughMeasure(), so that their tick labels have room.
    for (int i = 0; i < layout.speedGrid.size(); ++i)
        QVERIFY(i == 0 || layout.speedGrid[i - 1] - layout.speedGrid[i] >= 15);
}

void ChartLayoutTest::bandsFollowTheScoring_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QString>("best");
    // The flawless single-key run's bonus point: "celujący" 25 zn/min sooner.
    QTest::newRow("single-key drill, flawless") << 1 << QStringLiteral("celujący od 200");
    QTest::newRow("text drill, flawless") << 21 << QStringLiteral("celujący od 225");
}

// Every band starts at the speed from which the scoring gives its grade.
void ChartLayoutTest::bandsFollowTheScoring()
{
    QFETCH(int, exercise);
    QFETCH(QString, best);
    // All runs have 100% precision, which matches the faultless run that gradeAt() scores; with
    // other precisions the thresholds would differ.
    const ChartLayout::Layout layout =
        ChartLayout::compute(flawless(exercise, {150, 190, 214}), exercise, kChartSize, roughMeasure());
    const QStringList grades = textsOf(layout, LabelKind::Grade);
    QCOMPARE(grades.first(), best);
    // Names without " od " carry no threshold and are passed over. For "celujący od 200", 200 must
    // earn that grade and 199 must not, so the label names the lowest whole speed.
    for (const QString& text : grades) {
        const QStringList parts = text.split(QStringLiteral(" od "));
        if (parts.size() != 2)
            continue;
        const int from = parts[1].toInt();
        QCOMPARE(gradeAt(exercise, from), parts[0]);
        QVERIFY2(gradeAt(exercise, from - 1) != parts[0], qPrintable(text));
    }
}

void ChartLayoutTest::bothKindsOfDrillUnderAllExercises()
{
    QList<HistoryRun> runs = flawless(1, {214, 180});
    // The text drill comes last, yet the bands keep the single-key threshold of 200. The note
    // gives the difference for exercises 21–24, in line with the 225 expected for exercise 21
    // alone.
    runs << flawless(21, {160}).first();
    const ChartLayout::Layout layout = ChartLayout::compute(runs, 0, kChartSize, roughMeasure());
    QCOMPARE(textsOf(layout, LabelKind::Grade).first(), QStringLiteral("celujący od 200"));
    QCOMPARE(textsOf(layout, LabelKind::Note),
             QStringList{"progi ocen przy precyzji 100.0% (ćw. 21–24: o 25 zn/min więcej)"});
}

void ChartLayoutTest::noGradeAtLowPrecision()
{
    QList<HistoryRun> runs;
    // The note is expected to quote 68.5, the last run's precision, and not the best (70) or the
    // average (about 66.8).
    for (double precision : {62.0, 70.0, 68.5})
        runs << run(9, 140, precision, QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    const ChartLayout::Layout layout = ChartLayout::compute(runs, 9, kChartSize, roughMeasure());
    QCOMPARE(textsOf(layout, LabelKind::Grade), (QStringList{"niedostateczny", "niedostateczny"}));
    QCOMPARE(layout.speedBands.size(), 1);
    QCOMPARE(layout.precisionBands.size(), 1);
    // The failing band ends at 70%, placed on a scale whose bottom the layout chooses. With a
    // bottom of 60 it would fill a quarter of the plot: 10 / 40.
    QCOMPARE(layout.precisionBands.first().top,
             layout.precisionPlot.bottom() - layout.precisionPlot.height() * (70 - layout.precisionBottom) /
                                                 (100 - layout.precisionBottom));
    QCOMPARE(textsOf(layout, LabelKind::Note),
             QStringList{"przy precyzji 68.5% każda prędkość daje ocenę niedostateczną"});
}

void ChartLayoutTest::legendAndMarkers()
{
    // Exercises repeat every 3 runs and interruptions every 4, so within 12 runs each exercise is
    // interrupted once: at i = 3, 7 and 11.
    const QList<HistoryRun> runs = learner(12, {2, 18, 10}, 4);
    const ChartLayout::Layout all = ChartLayout::compute(runs, 0, kChartSize, roughMeasure());
    // The legend goes by lesson number, not by first appearance, which would be 1, 3, 2; the
    // interrupted runs come last.
    QCOMPARE(textsOf(all, LabelKind::Legend), (QStringList{"lekcja 1", "lekcja 2", "lekcja 3", "przerwane (bez wyniku)"}));
    using ChartLayout::Marker;
    const Marker byExercise[] = {Marker::Lesson1, Marker::Lesson3, Marker::Lesson2}; // 2, 18, 10
    for (int i = 0; i < runs.size(); ++i)
        QCOMPARE(all.points[i].marker, i % 4 == 3 ? Marker::Interrupted : byExercise[i % 3]);
    QVERIFY(all.markersFit);
    // 200 runs share a chart 709 wide, so each slot is at most about 3.5 wide, too narrow for
    // markers.
    QVERIFY(!ChartLayout::compute(learner(200, {1}), 1, kChartSize, roughMeasure()).markersFit);
}

void ChartLayoutTest::describe_data()
{
    QTest::addColumn<HistoryRun>("run");
    QTest::addColumn<QString>("text");
    const QDateTime when(QDate(2026, 12, 14), QTime(10, 30));
    // The text rounds 97.25 to 97.3 and counts the exercise within its lesson: 24 is number 8 of
    // lesson 3.
    HistoryRun finished = run(24, 182, 97.25, when);
    QTest::newRow("completed") << finished
                               << QStringLiteral("Podejście 7 z 40 · 182 zn/min, 97.3%, ocena: dobry · 14.12.2026, 10:30 · "
                                                 "Lekcja 3, ćw. 8 – przepisywanie pełnych zdań");
    QTest::newRow("over the time limit")
        << run(3, 95, 88, when, MessageMode::ExerciseOverTimeLimit)
        << QStringLiteral("Podejście 7 z 40 · po czasie: 95 zn/min, 88.0%, bez oceny · 14.12.2026, 10:30 · "
                          "Lekcja 1, ćw. 3 – klawisze E I R U");
    // Speed and precision are set here on purpose to show that they stay out of the text when a
    // run was interrupted.
    QTest::newRow("interrupted") << run(3, 288, 99.6, when, MessageMode::ExerciseAbandoned)
                                 << QStringLiteral("Podejście 7 z 40 · przerwane po 80 s, bez wyniku · 14.12.2026, 10:30 · "
                                                   "Lekcja 1, ćw. 3 – klawisze E I R U");
}

void ChartLayoutTest::describe()
{
    QFETCH(HistoryRun, run);
    QFETCH(QString, text);
    // The 7 and the 40 are the run's place and the total in "Podejście 7 z 40"; the run itself
    // does not hold them.
    QCOMPARE(ChartLayout::describe(run, 7, 40), text);
}

// Starts the tests without an application object, which real font metrics would need;
// roughMeasure() makes do without it.
QTEST_APPLESS_MAIN(ChartLayoutTest)
#include "tst_chartlayout.moc"
