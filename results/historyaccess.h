#pragma once
// The run history as the windows reach it. The first call loads the history
// module (orbika-history.so in the program folder), and with it Qt Sql and
// the SQLite driver: a program that never shows or records a run never loads
// them. The calls behave as History's (results/history.h): none throws, a
// failure returns false or an empty list and leaves a message, handed out
// once by takeMessage. A module that cannot be loaded is such a failure too.

#include "results/historyrun.h"

#include <QList>
#include <QString>

namespace HistoryAccess {

// The module's file name in the program folder.
inline constexpr char kModuleName[] = "orbika-history.so";

bool record(const HistoryRun& run);
QList<HistoryRun> runs(const QString& userName, int exercise = 0);
bool deleteUser(const QString& userName);
bool clear(const QString& userName);
bool exportCsv(const QString& file, const QString& userName);
QString takeMessage();

// Whether the module has been loaded in this run of the program.
bool isLoaded();

// Tests run the windows against a program folder of their own: the module is
// looked for in `folder` instead (empty: the program folder again).
void setModuleFolderForTests(const QString& folder);

// Forgets what has been reported in this run of the program (the module's
// too, when it is loaded).
void resetForTesting();

} // namespace HistoryAccess
