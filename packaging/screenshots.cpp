// The screenshots of the package's AppStream metadata, taken from the course
// itself on the offscreen platform: the main menu and exercise 1 under way,
// twelve keys in.
// The same build always gives the same pictures: the exercise's first
// character is drawn from a fixed time of day.
//   orbika-screenshots PROGRAM_FOLDER OUTPUT_FOLDER

#include "app/course.h"
#include "app/mainmenuwindow.h"
#include "common/application.h"
#include "common/datafolder.h"
#include "common/programfolder.h"
#include "common/randomdraw.h"
#include "engine/exercisewindow.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

bool save(QWidget* window, const QString& file)
{
    if (window->grab().save(file, "PNG"))
        return true;
    std::fprintf(stderr, "orbika-screenshots: cannot write %s\n", qPrintable(file));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: orbika-screenshots PROGRAM_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OrbikaApplication app(argc, argv);
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(output))
        return 1;
    // The built program folder gives the pictures; the settings and results
    // the windows read and write are fresh ones of this run.
    ProgramFolder::overrideForTests(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    DataFolder::choose(data.path());

    bool saved = true;
    {
        Course course;
        MainMenuWindow* menu = course.mainMenu();
        Course::showOver(menu, nullptr);
        menu->start();
        saved = save(menu, output + QStringLiteral("/menu.png")) && saved;

        ExerciseWindow* exercise = course.exercise();
        exercise->setRandomSource(std::make_unique<ClockSeededRandom>([] { return std::int64_t{36'000'000}; }));
        exercise->open(1);
        Course::showOver(exercise, menu);
        exercise->startStopClicked();
        // A few keys typed, one of them wrong, so the gauges have moved.
        for (int press = 0; press < 12; ++press)
            exercise->keyTyped(press == 7 ? std::uint8_t('q') : exercise->state().TargetKey);
        saved = save(exercise, output + QStringLiteral("/exercise.png")) && saved;
    }
    return saved ? 0 : 1;
}
