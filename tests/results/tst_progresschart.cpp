/*
 * Draws the progress chart with made-up learner histories and checks that its labels can be read
 * and its runs reached by mouse and keyboard. learnerRuns makes the same history on every call, so
 * pictures and expected indexes are repeatable. The readability test grabs the shown chart, saves
 * the picture and measures each label's contrast inside the box that the chart's own layout gives
 * for it. The other two tests move the current run and compare its index and description with the
 * list passed to setRuns. A chart has to be sized, filled and shown before its layout is compared
 * with a picture or used to aim the mouse.
 */
#include "results/progresschart.h"

#include "results/chartlayout.h"
#include "results/resultslayout.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

// The size the results window gives the chart. It is the same in every test; what varies is the
// number and kind of runs.
const QSize kChartSize = ResultsWindowLayout::kProgressChart.rect.size();

// `count` runs of `exercises` in turn, three a day, faster over time with a
// learner's ups and downs; every `interruptEvery`-th one interrupted.
QList<HistoryRun> learnerRuns(int count, QList<int> exercises, int interruptEvery = 0)
{
    QList<HistoryRun> runs;
    for (int i = 0; i < count; ++i) {
        HistoryRun run;
        run.userName = QStringLiteral("Łucja");
        // Exercises are dealt out in turn, so the list must not be empty: the remainder would be a
        // division by zero.
        run.exercise = exercises[i % exercises.size()];
        // Runs are at 9, 12 and 15 o'clock. Run 4, for instance, is on the second day (4 / 3 = 1)
        // at 12:00.
        run.when = QDateTime(QDate(2026, 9, 1).addDays(i / 3), QTime(9 + 3 * (i % 3), 0));
        // A rise of 0.6 a run, a wave of 18 either way and a small climb repeated every 7 runs.
        // Run 0 gives 60 and run 7 gives 46, so the line goes down as well as up.
        run.speed = std::floor(60 + 0.6 * i + 18 * std::sin(i * 0.7) + (i % 7) * 3);
        // Starts at 87 and levels off near 96, give or take 3. That stays under 100, and the
        // minimum keeps it there if the numbers are changed.
        run.precision = std::min(100.0, 84 + 12 * (1 - std::exp(-i / 40.0)) + 3 * std::cos(i * 1.3));
        run.grade = QStringLiteral("dostateczny");
        run.seconds = 75;
        // With 4, the runs at 3, 7, 11 and so on are interrupted; 0 means none and also keeps the
        // remainder from dividing by zero. An interrupted run keeps its speed and precision values
        // here, so the chart has to go by the outcome.
        if (interruptEvery > 0 && i % interruptEvery == interruptEvery - 1)
            run.outcome = MessageMode::ExerciseAbandoned;
        runs << run;
    }
    return runs;
}

// WCAG's relative luminance and contrast ratio.
double luminance(QRgb pixel)
{
    // Turns a stored sRGB value into linear light, with a straight line for the darkest values and
    // a power curve above them. The weights below add up to 1, so black gives 0 and white 1.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(pixel)) + 0.7152 * channel(qGreen(pixel)) + 0.0722 * channel(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    // The order of the colours does not matter. Equal colours give 1, black on white 1.05 / 0.05 =
    // 21.
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A label's ground is the commonest colour in its box; its text the pixel
// that stands out most from that ground.
double labelContrast(const QImage& shot, const QRectF& logical, qreal ratio)
{
    // The layout counts in logical pixels and the picture in device pixels: at ratio 2 a box at
    // (10, 5) starts at pixel (20, 10). The box must overlap the picture, since the ground below
    // is taken from at least one counted pixel.
    const QRect box = QRectF(logical.topLeft() * ratio, logical.size() * ratio).toRect() & shot.rect();
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[shot.pixel(x, y)];
    const QRgb ground =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    double best = 1;
    // Smoothed edges give many shades between text and ground; taking the best ratio picks the
    // full colour of the letters.
    for (const auto& [pixel, count] : counts)
        best = std::max(best, contrast(pixel, ground));
    return best;
}

QImage grabOf(ProgressChart& chart, const QString& name)
{
    // RGB32 has no transparency, so equal colours have equal pixel values and are counted
    // together.
    const QImage shot = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QStringLiteral(ORBIKA_SHOT_DIR "/progress-%1@%2x.png").arg(name).arg(shot.devicePixelRatio());
    // A picture that cannot be saved only gives a warning, as the measuring uses the image in
    // memory.
    if (!shot.save(file))
        qWarning("could not save %s", qPrintable(file));
    return shot;
}

} // namespace

// Lets a test data column carry the list of runs.
Q_DECLARE_METATYPE(QList<HistoryRun>)

class ProgressChartTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readableAtEverySize_data();
    void readableAtEverySize();
    void hoverShowsEveryRun();
    void arrowKeysWalkTheRuns();
};

void ProgressChartTest::initTestCase()
{
    QVERIFY(QDir().mkpath(QStringLiteral(ORBIKA_SHOT_DIR)));
    // Every label at least 11 px, at least 8 px from baseline to the top of a capital.
    for (bool bold : {false, true}) {
        const QFont font = ProgressChart::labelFont(bold);
        // pixelSize is -1 for a font sized in points, so such a font fails here too.
        QVERIFY(font.pixelSize() >= 11);
        QVERIFY2(QFontMetricsF(font).capHeight() >= 8, qPrintable(QString::number(QFontMetricsF(font).capHeight())));
    }
}

// The name becomes part of the picture's file name, so it has to differ between rows. A row with
// one exercise passes its number to setRuns; rows with several, and the empty one, pass 0.
void ProgressChartTest::readableAtEverySize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<HistoryRun>>("runs");
    QTest::addColumn<int>("exercise");
    QTest::newRow("no history") << "empty" << QList<HistoryRun>{} << 0;
    QTest::newRow("one run") << "1" << learnerRuns(1, {5}) << 5;
    QTest::newRow("20 runs of one exercise") << "20" << learnerRuns(20, {5}) << 5;
    QTest::newRow("200 runs of all exercises") << "200" << learnerRuns(200, {1, 4, 9, 14, 17, 23}) << 0;
    QTest::newRow("several exercises") << "several" << learnerRuns(15, {2, 11, 21}) << 0;
    // Exercises alternate and every fourth run is interrupted, so the 6 interrupted runs all
    // belong to exercise 12.
    QTest::newRow("interrupted runs") << "interrupted" << learnerRuns(24, {3, 12}, 4) << 0;
    QTest::newRow("200 runs, some interrupted") << "200-interrupted" << learnerRuns(200, {21, 22}, 6) << 0;
}

// Pictures saved for a person to look at; every label measured on them.
void ProgressChartTest::readableAtEverySize()
{
    QFETCH(QString, name);
    QFETCH(QList<HistoryRun>, runs);
    QFETCH(int, exercise);
    ProgressChart chart;
    chart.resize(kChartSize);
    chart.setRuns(runs, exercise);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QImage shot = grabOf(chart, name);

    const ChartLayout::Layout& layout = chart.chartLayout();
    // Interrupted runs get a point as well, so indexes in the layout match indexes in the list.
    QCOMPARE(layout.points.size(), runs.size());
    for (const ChartLayout::Label& label : layout.labels) {
        const double ratio = labelContrast(shot, label.rect, shot.devicePixelRatio());
        // 4.5 is the least contrast WCAG asks of normal-sized text at level AA.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(label.text).arg(ratio)));
    }
    if (!runs.isEmpty())
        QVERIFY(labelContrast(shot, layout.info, shot.devicePixelRatio()) >= 4.5);
}

void ProgressChartTest::hoverShowsEveryRun()
{
    const QList<HistoryRun> runs = learnerRuns(20, {2, 11, 21}, 4);
    ProgressChart chart;
    chart.resize(kChartSize);
    chart.setRuns(runs, 0);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // Untouched, the newest run is described.
    QCOMPARE(chart.currentRun(), 19);

    const ChartLayout::Layout& layout = chart.chartLayout();
    for (int i = 0; i < runs.size(); ++i) {
        const ChartLayout::Point& point = layout.points[i];
        // A run that is not charted has no place on the speed line, so the pointer goes to its
        // mark.
        const QPoint at = (point.charted ? point.speed : point.mark).toPoint();
        QTest::mouseMove(&chart, at);
        QTRY_COMPARE(chart.currentRun(), i);
        QVERIFY2(chart.infoText().startsWith(QStringLiteral("Podejście %1 z 20 · ").arg(i + 1)), qPrintable(chart.infoText()));
        QVERIFY(chart.infoText().contains(ChartLayout::describe(runs[i], i + 1, 20)));
    }
    // The loop ends on run 19, which has the second exercise of the three, number 11: lesson 2,
    // exercise 3.
    QVERIFY(chart.infoText().endsWith(QStringLiteral("Lekcja 2, ćw. 3 – klawisze 5 - 6 = Backspace")));
    QTest::mouseMove(&chart, layout.points[3].mark.toPoint());
    QTRY_COMPARE(chart.currentRun(), 3);
    QVERIFY(chart.infoText().contains(QStringLiteral("przerwane po 75 s, bez wyniku")));
    grabOf(chart, "hover-interrupted");
    // Off the charts the description stays.
    QTest::mouseMove(&chart, layout.info.center().toPoint());
    // Compared at once, without waiting for a change, as none is expected.
    QCOMPARE(chart.currentRun(), 3);
}

void ProgressChartTest::arrowKeysWalkTheRuns()
{
    ProgressChart chart;
    chart.resize(kChartSize);
    chart.setRuns(learnerRuns(12, {7}), 7);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    QCOMPARE(chart.focusPolicy(), Qt::StrongFocus);
    chart.setFocus();
    // Attached after the runs are set and the focus given, so it counts only what the keys cause.
    QSignalSpy changed(&chart, &ProgressChart::currentRunChanged);

    struct Press {
        Qt::Key key;
        int run;
    };
    // Each press starts where the last one ended, beginning at 11, the newest run. Page Up and
    // Page Down move by ten; Left at 0 and Right at 11 stay put.
    const Press presses[] = {
        {Qt::Key_Left, 10}, {Qt::Key_Left, 9}, {Qt::Key_Right, 10}, {Qt::Key_Home, 0},    {Qt::Key_Left, 0},
        {Qt::Key_PageDown, 10}, {Qt::Key_Right, 11}, {Qt::Key_Right, 11}, {Qt::Key_PageUp, 1}, {Qt::Key_End, 11},
    };
    for (const Press& press : presses) {
        QTest::keyClick(&chart, press.key);
        QCOMPARE(chart.currentRun(), press.run);
        QVERIFY(chart.infoText().startsWith(QStringLiteral("Podejście %1 z 12 · ").arg(press.run + 1)));
    }
    // A signal only where the run changed: not at either end.
    QCOMPARE(changed.size(), 8);
    QTest::keyClick(&chart, Qt::Key_Home);
    grabOf(chart, "keyboard-first");
}

QTEST_MAIN(ProgressChartTest)
#include "tst_progresschart.moc"
