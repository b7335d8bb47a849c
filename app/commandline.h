#pragma once
// The course's command line: --help, --version and --data-dir DIR. It is read
// before anything graphical starts, so the first two work without a display.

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
};

// `arguments` starts with the program's name, as argv does.
Outcome parse(const QStringList& arguments);

QStringList fromArgv(int argc, char** argv);

} // namespace CommandLine
