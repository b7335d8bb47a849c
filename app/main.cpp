// Program entry: creates the course (the intro and the main menu; its other
// windows come when first needed) and runs the event loop until the main
// menu ends the application.

#include "app/commandline.h"
#include "app/course.h"
#include "app/introwindow.h"
#include "app/starttrace.h"
#include "common/application.h"
#include "common/datafolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool hasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform)
        return true;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    traceStart("main");
    const CommandLine::Outcome command = CommandLine::parse(CommandLine::fromArgv(argc, argv));
    if (!command.run) {
        std::fputs(command.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(command.standardError.toLocal8Bit().constData(), stderr);
        return command.exitCode;
    }
    DataFolder::choose(command.dataDir);

    if (!hasDisplay()) {
        std::fputs("orbika: brak ekranu graficznego (no graphical display: DISPLAY is not set).\n"
                   "Start the course on a desktop, or in a virtual X server:\n"
                   "    xvfb-run -a -s \"-screen 0 1280x800x24\" ./orbika\n",
                   stderr);
        return 2;
    }

    const QString platform = CommandLine::platformToUse(CommandLine::sessionFromEnvironment(),
                                                        CommandLine::fromArgv(argc, argv));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());

    OrbikaApplication app(argc, argv);

    traceStart("application");
    Course course;
    traceStart("windows made");
    course.intro()->show();
    traceStart("intro shown");
    return app.exec();
}
