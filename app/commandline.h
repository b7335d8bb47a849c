#pragma once
// The course's command line: --help, --version, --data-dir DIR,
// --check-data-dir, the class server's --class-server, --class-setup and
// --class-export, and Qt's own --platform NAME. It is read before anything
// graphical starts, so --help, --version, --check-data-dir, --class-setup and
// --class-export work without a display.

#include <QString>
#include <QStringList>

namespace CommandLine {

// The exit code of a command line the course does not understand.
inline constexpr int kUsageError = 2;

struct Outcome {
    bool run = true;  // false: end at once with `exitCode`, after printing
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    QString dataDir;  // --data-dir as given; empty when absent
    bool checkDataDir = false; // report on the data folder and end
    QString classServer; // --class-server as given; empty when absent
    QString classSetup;  // --class-setup: set the class's database up and end
    QString classExport; // --class-export: the class's CSV file, then end
};

// `arguments` starts with the program's name, as argv does.
Outcome parse(const QStringList& arguments);

QStringList fromArgv(int argc, char** argv);

// What the graphical session offers, as the environment tells it.
struct Session {
    QString qpaPlatform;    // QT_QPA_PLATFORM
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString sessionType;    // XDG_SESSION_TYPE
};

Session sessionFromEnvironment();

// The windowing platform the course asks Qt for, or an empty string when Qt
// chooses as it always does. In a Wayland session that also offers an X
// display (XWayland) the course runs on X: natively its windows cannot be
// placed and the keyboard layout cannot be read; natively only when that X
// display cannot be reached. A platform the user chose (QT_QPA_PLATFORM,
// -platform or --platform) always wins.
QString platformToUse(const Session& session, const QStringList& arguments);

// How to start the running `program` again from a shell: "orbika" when that
// name in `searchPath` (PATH) is this very program, as for an installed copy,
// else its absolute path (a build or a portable copy).
QString commandToSuggest(const QString& program, const QString& searchPath);

// What the course says when it has no display to open its windows on, with
// the command that starts it in a virtual X server.
QString noDisplayMessage(const QString& command);

} // namespace CommandLine
