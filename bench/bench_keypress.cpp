// CPU time of one key press on the shown exercise screen: the key event, the
// judging and the next draw, outlines, error counter, gauges, and the repaint
// the press causes. Runs exercise after exercise of the single-key drills,
// 150 presses each (one in ten wrong), and reports per-key figures.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_keypress [keys]
//
// PAINT_TRACE=1 adds the paint events per key of each control, with its size
// and the size of the painted rectangle.

#include "common/application.h"
#include "common/cp1250.h"
#include "common/programfolder.h"
#include "engine/exercisewindow.h"

#include <QKeyEvent>
#include <QMap>
#include <QPaintEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <vector>

void initDesignResources();

namespace {

double cpuMicroseconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Counts the paint events the screen and its controls receive.
class PaintCounter : public QObject {
public:
    long paints = 0;
    bool recording = false;
    QMap<QString, long> byWidget;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (std::getenv("PAINT_TRACE") && recording) {
                const QSize size = static_cast<QWidget*>(obj)->size();
                const QRect painted = static_cast<QPaintEvent*>(event)->rect();
                byWidget[QStringLiteral("%1 %2 %3x%4 painted %5x%6")
                             .arg(QLatin1String(obj->metaObject()->className()), obj->objectName())
                             .arg(size.width())
                             .arg(size.height())
                             .arg(painted.width())
                             .arg(painted.height())]++;
            }
        }
        return false;
    }
};

void pressKey(QWidget* window, QChar ch)
{
    Qt::Key key = static_cast<Qt::Key>(ch.toUpper().unicode());
    QString text(ch);
    if (ch == QChar(u'\r'))
        key = Qt::Key_Return;
    else if (ch == QChar(u'\b'))
        key = Qt::Key_Backspace;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(window, &press);
    QApplication::sendEvent(window, &release);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initDesignResources();
    ProgramFolder::overrideForTests(QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR));
    const int keys = argc > 1 ? std::max(150, std::atoi(argv[1])) : 6000;

    ExerciseWindow form;
    PaintCounter counter;
    form.installEventFilter(&counter);
    for (QWidget* child : form.findChildren<QWidget*>())
        child->installEventFilter(&counter);

    long paintsDuringKeys = 0;
    std::vector<double> perKey;
    perKey.reserve(static_cast<std::size_t>(keys));
    int exercise = 0;
    while (static_cast<int>(perKey.size()) < keys) {
        exercise = exercise % 20 + 1;
        form.open(exercise);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        form.startStopClicked();
        QCoreApplication::processEvents();

        for (int i = 0; i < 150 && static_cast<int>(perKey.size()) < keys; ++i) {
            const QChar target = Cp1250::decodeByte(form.state().TargetKey);
            const QChar typed = i % 10 == 9 ? QChar(u'~') : target;
            counter.recording = true;
            const long paintsBefore = counter.paints;
            const double before = cpuMicroseconds();
            pressKey(&form, typed);
            QCoreApplication::processEvents(); // the repaint of what the press changed
            perKey.push_back(cpuMicroseconds() - before);
            paintsDuringKeys += counter.paints - paintsBefore;
            counter.recording = false;
        }
        QCoreApplication::processEvents();
    }

    std::vector<double> sorted = perKey;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
    std::printf("key presses: %zu (exercises 1..20, 150 each, every tenth wrong)\n", sorted.size());
    std::printf("CPU time per key press, microseconds:\n");
    std::printf("  median %.1f   mean %.1f   p90 %.1f   p99 %.1f   max %.1f\n", at(0.5), mean, at(0.9), at(0.99),
                sorted.back());
    std::printf("paint events per key press (screen and controls): %.2f\n",
                static_cast<double>(paintsDuringKeys) / sorted.size());
    if (std::getenv("PAINT_TRACE"))
        for (auto it = counter.byWidget.begin(); it != counter.byWidget.end(); ++it)
            std::printf("%8.3f %s\n", double(it.value()) / sorted.size(), qPrintable(it.key()));
    return 0;
}
