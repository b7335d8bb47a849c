#pragma once
// The class server's commands, run without a display: --class-setup and
// --class-export.

#include <QString>

namespace ClassCommand {

struct Outcome {
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// Sets the class's database at `conninfo` up (ClassStore::setup).
Outcome setup(const QString& conninfo);

// Writes every run of the class on the chosen server (ClassServer) to `file`
// as CSV. Exit 1 with the message when no server is chosen, it cannot be
// reached, the role may not read, or the file cannot be written.
Outcome exportCsv(const QString& file);

} // namespace ClassCommand
