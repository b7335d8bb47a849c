// Program entry: creates the course (the intro and the main menu; its other
// windows come when first needed) and runs the event loop until the main
// menu ends the application.

#include "app/commandline.h"
#include "app/course.h"
#include "app/introwindow.h"
#include "app/starttrace.h"
#include "common/application.h"
#include "common/conffile.h"
#include "common/datafolder.h"
#include "common/datafoldercheck.h"
#include "results/classcommand.h"
#include "results/classserver.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A non-empty QT_QPA_PLATFORM is enough by itself, so a run on a platform that needs no screen
// passes without DISPLAY or WAYLAND_DISPLAY. A variable that is set but empty counts as unset.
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

// Everything that only prints returns before an OrbikaApplication exists, so it also works on a
// machine without a display. Keep new text commands above the display check.
int main(int argc, char** argv)
{
    traceStart("main");
    const CommandLine::Outcome command = CommandLine::parse(CommandLine::fromArgv(argc, argv));
    if (!command.run) {
        std::fputs(command.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(command.standardError.toLocal8Bit().constData(), stderr);
        return command.exitCode;
    }
    ClassServer::chooseAtStart(command.classServer, ConfFile::paths());
    // When both options are given the setup wins: the export runs only while classSetup is empty.
    if (!command.classSetup.isEmpty() || !command.classExport.isEmpty()) {
        const ClassCommand::Outcome outcome = command.classSetup.isEmpty()
                                                  ? ClassCommand::exportCsv(command.classExport)
                                                  : ClassCommand::setup(command.classSetup);
        std::fputs(outcome.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(outcome.standardError.toLocal8Bit().constData(), stderr);
        return outcome.exitCode;
    }
    // An empty string means the folder can be used. The check below gets the same text, so a bad
    // folder ends up in its report instead of the error box.
    const QString folderProblem = DataFolder::chooseAtStart(command.dataDir, ConfFile::paths());
    if (command.checkDataDir) {
        const DataFolderCheck::Report report = DataFolderCheck::run(folderProblem);
        std::fputs(report.text.toLocal8Bit().constData(), stdout);
        return report.ok ? 0 : 1;
    }
    if (!folderProblem.isEmpty()) {
        // Said on the terminal, and in the error box for a learner who
        // started the course from the desktop menu.
        std::fputs(("orbika: " + folderProblem + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        // A Qt GUI application aborts when it finds no platform to draw on, so without a display
        // the terminal message has to be enough.
        if (!hasDisplay())
            return 1;
        OrbikaApplication app(argc, argv);
        showErrorBox(folderProblem);
        return 1;
    }

    if (!hasDisplay()) {
        // On Linux /proc/self/exe links to the running binary, which gives its real path however
        // it was started.
        const QString again = CommandLine::commandToSuggest(
            QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), qEnvironmentVariable("PATH"));
        std::fputs(CommandLine::noDisplayMessage(again).toLocal8Bit().constData(), stderr);
        return 2;
    }

    // Qt reads QT_QPA_PLATFORM while the application object is built, so this must come before it.
    // An empty answer leaves the environment as it was.
    const QString platform = CommandLine::platformToUse(CommandLine::sessionFromEnvironment(),
                                                        CommandLine::fromArgv(argc, argv));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.toLatin1());

    OrbikaApplication app(argc, argv);

    traceStart("application");
    // Declared after app and so destroyed before it: widgets must not outlive the application
    // object.
    Course course;
    traceStart("windows made");
    course.intro()->show();
    traceStart("intro shown");
    return app.exec();
}
