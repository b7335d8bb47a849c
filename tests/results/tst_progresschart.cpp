#include "results/progresschart.h"

#include "art/style.h"
#include "results/chartlayout.h"

#include <QDir>
#include <QTest>

namespace {

QList<HistoryRun> learnerRuns(int count)
{
    QList<HistoryRun> runs;
    for (int i = 0; i < count; ++i) {
        HistoryRun run;
        run.userName = QStringLiteral("Łucja");
        run.when = QDateTime(QDate(2026, 9, 1), QTime(9, 0)).addSecs(3600 * 9 * i);
        // Faster over time with a learner's ups and downs; precision settles.
        run.speed = std::floor(60 + 0.6 * i + 18 * std::sin(i * 0.7) + (i % 7) * 3);
        run.precision = std::min(100.0, 84 + 12 * (1 - std::exp(-i / 40.0)) + 3 * std::cos(i * 1.3));
        runs << run;
    }
    return runs;
}

bool nearColour(QRgb pixel, const QColor& colour, int tolerance = 40)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

int countNear(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += nearColour(image.pixel(x, y), colour, 12);
    return count;
}

} // namespace

class ProgressChartTest : public QObject {
    Q_OBJECT
private slots:
    void screenshots_data();
    void screenshots();
};

void ProgressChartTest::screenshots_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("no history") << 0;
    QTest::newRow("one run") << 1;
    QTest::newRow("200 runs") << 200;
}

// Each picture is saved beside the test for a person to look at.
void ProgressChartTest::screenshots()
{
    QFETCH(int, count);
    ProgressChart chart;
    chart.resize(chart.sizeHint());
    chart.setCaption(count == 1 ? QStringLiteral("Ćwiczenie 5") : QStringLiteral("Wszystkie ćwiczenia"));
    const QList<HistoryRun> runs = learnerRuns(count);
    chart.setRuns(runs);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const QImage shot = chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QStringLiteral("shots"));
    QVERIFY(shot.save(QStringLiteral("shots/progress-%1.png").arg(count)));

    // The series' colours appear only when there is something to draw.
    QCOMPARE(countNear(shot, Style::kButtonBlue) > 0, count > 0);
    QCOMPARE(countNear(shot, Style::kOrange) > 0, count > 0);
    if (count == 0)
        return;
    // The newest run is marked: its speed dot in the series colour, ringed in yellow.
    const ChartLayout::Layout layout = ChartLayout::compute(runs, QSizeF(chart.size()));
    const QPoint centre = layout.speed.last().toPoint();
    QVERIFY(nearColour(shot.pixel(centre), Style::kButtonBlue));
    bool ringed = false;
    for (int dx = -10; dx <= 10 && !ringed; ++dx)
        for (int dy = -10; dy <= 10 && !ringed; ++dy)
            ringed = nearColour(shot.pixel(centre + QPoint(dx, dy)), Style::kYellow);
    QVERIFY(ringed);
}

QTEST_MAIN(ProgressChartTest)
#include "tst_progresschart.moc"
