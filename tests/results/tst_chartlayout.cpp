#include "results/chartlayout.h"

#include <QTest>

namespace {

const QSizeF kSize(720, 360);

// `count` runs a day apart; speed and precision from the formulas.
QList<HistoryRun> runsOf(int count, double (*speed)(int), double (*precision)(int))
{
    QList<HistoryRun> runs;
    for (int i = 0; i < count; ++i) {
        HistoryRun run;
        run.when = QDateTime(QDate(2026, 1, 1).addDays(i), QTime(12, 0));
        run.speed = speed(i);
        run.precision = precision(i);
        runs << run;
    }
    return runs;
}

} // namespace

Q_DECLARE_METATYPE(QList<HistoryRun>)

class ChartLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void interruptedRunsLeftOut();
    void noRunsNoPlot();
    void oneRunExact();
    void everythingInsideThePlot_data();
    void everythingInsideThePlot();
};

void ChartLayoutTest::interruptedRunsLeftOut()
{
    QList<HistoryRun> runs = runsOf(3, [](int i) { return 100.0 + i; }, [](int) { return 95.0; });
    runs[0].outcome = MessageMode::ExerciseOverTimeLimit;
    runs[1].outcome = MessageMode::ExerciseAbandoned;
    const QList<HistoryRun> charted = ChartLayout::chartedRuns(runs);
    QCOMPARE(charted, (QList<HistoryRun>{runs[0], runs[2]}));
}

void ChartLayoutTest::noRunsNoPlot()
{
    const ChartLayout::Layout layout = ChartLayout::compute({}, kSize);
    QVERIFY(layout.plot.isEmpty());
    QVERIFY(layout.speed.isEmpty() && layout.speedTicks.isEmpty() && layout.gradeLines.isEmpty());
}

void ChartLayoutTest::oneRunExact()
{
    const QList<HistoryRun> runs = runsOf(1, [](int) { return 120.0; }, [](int) { return 95.0; });
    const ChartLayout::Margins margins;
    const ChartLayout::Layout layout = ChartLayout::compute(runs, kSize, margins);
    const QRectF plot(margins.left, margins.top, 720 - margins.left - margins.right,
                      360 - margins.top - margins.bottom);
    QCOMPARE(layout.plot, plot);
    // 120 zn/min with room above: the scale goes to 150 in steps of 25.
    QCOMPARE(layout.speedTop, 150.0);
    QCOMPARE(layout.speedTicks.size(), 7);
    QCOMPARE(layout.speed, QList<QPointF>{QPointF(plot.center().x(), plot.bottom() - plot.height() * 120 / 150)});
    QCOMPARE(layout.precisionBottom, 60.0);
    QCOMPARE(layout.precision.first().y(), plot.bottom() - plot.height() * 35 / 40);
    // At 95% "dostateczny" needs 50 zn/min and "dobry" 150, the top of the scale.
    QCOMPARE(layout.gradePrecision, 95);
    QCOMPARE(layout.gradeLines.size(), 1);
    QCOMPARE(layout.gradeLines.first().grade, QStringLiteral("dostateczny"));
    QCOMPARE(layout.gradeLines.first().speed, 50);
    QCOMPARE(layout.dates.size(), 1);
    QCOMPARE(layout.dates.first().label, QStringLiteral("01.01"));
}

void ChartLayoutTest::everythingInsideThePlot_data()
{
    QTest::addColumn<QList<HistoryRun>>("runs");
    QTest::addColumn<bool>("dots");
    QTest::newRow("two runs") << runsOf(2, [](int i) { return 60.0 + i; }, [](int) { return 100.0; }) << true;
    QTest::newRow("200 runs, rising") << runsOf(200, [](int i) { return 40.0 + i; },
                                                [](int i) { return 80.0 + (i % 20); })
                                      << false;
    QTest::newRow("a very fast learner") << runsOf(30, [](int i) { return 380.0 + 3 * i; },
                                                   [](int) { return 99.5; })
                                         << true;
    QTest::newRow("standing still, many errors") << runsOf(12, [](int) { return 0.0; },
                                                           [](int i) { return i * 2.5; })
                                                 << true;
}

void ChartLayoutTest::everythingInsideThePlot()
{
    QFETCH(QList<HistoryRun>, runs);
    QFETCH(bool, dots);
    const ChartLayout::Layout layout = ChartLayout::compute(runs, kSize);
    const QRectF& plot = layout.plot;
    QCOMPARE(layout.pointsFit, dots);
    QCOMPARE(layout.speed.size(), runs.size());
    QCOMPARE(layout.precision.size(), runs.size());
    for (int i = 0; i < runs.size(); ++i) {
        QVERIFY2(plot.contains(layout.speed[i]) && plot.contains(layout.precision[i]), qPrintable(QString::number(i)));
        QCOMPARE(layout.speed[i].x(), layout.precision[i].x());
        if (i > 0)
            QVERIFY(layout.speed[i].x() > layout.speed[i - 1].x());
    }
    // The newest run is the rightmost, within half a slot of the edge.
    QVERIFY(plot.right() - layout.speed.last().x() <= plot.width() / runs.size() / 2 + 1e-9);

    // The scales span the plot: 0 at the bottom to the top, precision up to 100%.
    QCOMPARE(layout.speedTicks.first().label, QStringLiteral("0"));
    QCOMPARE(layout.speedTicks.first().y, plot.bottom());
    QCOMPARE(layout.speedTicks.last().y, plot.top());
    QCOMPARE(layout.precisionTicks.last().label, QStringLiteral("100%"));
    QCOMPARE(layout.precisionTicks.last().y, plot.top());
    QVERIFY(layout.speedTicks.size() <= 7);

    // Dates: the first and the newest run, never crowding each other.
    QCOMPARE(layout.dates.first().x, layout.speed.first().x());
    QCOMPARE(layout.dates.last().x, layout.speed.last().x());
    for (int i = 1; i < layout.dates.size(); ++i)
        QVERIFY(layout.dates[i].x - layout.dates[i - 1].x >= 56);

    // Grade lines inside the plot, the better grade higher up.
    for (int i = 0; i < layout.gradeLines.size(); ++i) {
        QVERIFY(layout.gradeLines[i].y > plot.top() && layout.gradeLines[i].y < plot.bottom());
        if (i > 0)
            QVERIFY(layout.gradeLines[i].y > layout.gradeLines[i - 1].y);
    }
}

QTEST_APPLESS_MAIN(ChartLayoutTest)
#include "tst_chartlayout.moc"
