// CPU time of one key press on the shown exercise screen: the key event, the
// judging and the next draw, outlines, error counter, gauges, text lines, and
// the repaint the press causes. Runs exercise after exercise of the single-key
// drills, then of the text drills, 150 presses each (one in ten wrong), and
// reports per-key figures of each.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_keypress [keys] [single|text]
//
// PAINT_TRACE=1 adds the paint events per key of each control, with its size
// and the size of the painted rectangle.

#include "common/application.h"
#include "common/cp1250.h"
#include "common/programfolder.h"
#include "engine/catalogue.h"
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

struct Figures {
    std::vector<double> perKey;
    long paints = 0;
};

// One run after another of `exercises` (repeated in turn), 150 presses each at
// most (a text drill ends with its text), until `keys` presses are measured.
// Every tenth press is wrong.
Figures measure(ExerciseWindow& form, PaintCounter& counter, int firstExercise, int lastExercise, int keys)
{
    Figures figures;
    figures.perKey.reserve(static_cast<std::size_t>(keys));
    int exercise = lastExercise;
    while (static_cast<int>(figures.perKey.size()) < keys) {
        exercise = exercise == lastExercise ? firstExercise : exercise + 1;
        form.open(exercise);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::exit(1);
        form.startStopClicked();
        QCoreApplication::processEvents();

        for (int i = 0; i < 150 && form.running() && static_cast<int>(figures.perKey.size()) < keys; ++i) {
            const QChar target = form.state().ExpectedChar.isEmpty() ? Cp1250::decodeByte(form.state().TargetKey)
                                                                     : form.state().ExpectedChar.front();
            const QChar typed = i % 10 == 9 ? QChar(u'~') : target;
            counter.recording = true;
            const long paintsBefore = counter.paints;
            const double before = cpuMicroseconds();
            pressKey(&form, typed);
            QCoreApplication::processEvents(); // the repaint of what the press changed
            figures.perKey.push_back(cpuMicroseconds() - before);
            figures.paints += counter.paints - paintsBefore;
            counter.recording = false;
        }
        QCoreApplication::processEvents();
    }
    return figures;
}

void report(const char* what, const Figures& figures, const PaintCounter& counter)
{
    std::vector<double> sorted = figures.perKey;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
    std::printf("%s: %zu key presses, every tenth wrong\n", what, sorted.size());
    std::printf("CPU time per key press, microseconds:\n");
    std::printf("  median %.1f   mean %.1f   p90 %.1f   p99 %.1f   max %.1f\n", at(0.5), mean, at(0.9), at(0.99),
                sorted.back());
    std::printf("paint events per key press (screen and controls): %.2f\n",
                static_cast<double>(figures.paints) / sorted.size());
    if (std::getenv("PAINT_TRACE"))
        for (auto it = counter.byWidget.begin(); it != counter.byWidget.end(); ++it)
            std::printf("%8.3f %s\n", double(it.value()) / sorted.size(), qPrintable(it.key()));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    initDesignResources();
    ProgramFolder::overrideForTests(QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR));
    const int keys = argc > 1 ? std::max(150, std::atoi(argv[1])) : 6000;
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();

    ExerciseWindow form;
    PaintCounter counter;
    form.installEventFilter(&counter);
    for (QWidget* child : form.findChildren<QWidget*>())
        child->installEventFilter(&counter);

    if (only.isEmpty() || only == "single") {
        const Figures single = measure(form, counter, 1, Catalogue::kFirstTextExercise - 1, keys);
        report("single-key drills (exercises 1..20, 150 presses each)", single, counter);
    }
    if (only.isEmpty() || only == "text") {
        counter.byWidget.clear();
        const Figures text = measure(form, counter, Catalogue::kFirstTextExercise, Catalogue::kExerciseCount, keys);
        report("text drills (exercises 21..24, 150 presses each)", text, counter);
    }
    return 0;
}
