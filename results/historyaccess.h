#pragma once
// The run history as the windows reach it. The first call to store() loads
// the history module (orbika-history.so in the program folder), and with it
// Qt Sql and the SQLite driver: a program that never shows or records a run
// never loads them. A module that cannot be loaded (missing, or from another
// build) gives a store that records nothing, reads no runs and tells why once,
// in the same error box as any other failure of the history.

#include "results/historystore.h"

#include <QString>

namespace HistoryAccess {

// The module's file name in the program folder.
inline constexpr char kModuleName[] = "orbika-history.so";

// The history of this run of the program, ready for the folders the program
// resolved. The module is tried once; the store is kept until the end.
HistoryStore& store();

// Opens the module `file` for a program of build `programBuildId`: its store,
// or null with the reason in `failure` (the loader's error, or a module from
// another build).
HistoryStore* openModule(const QString& file, const char* programBuildId, QString* failure);

// Whether the module has been loaded in this run of the program.
bool isLoaded();

// Tests run the windows against a program folder of their own: the module is
// looked for in `folder` instead (empty: the program folder again).
void setModuleFolderForTests(const QString& folder);

// Forgets what the store has reported in this run of the program; loads
// nothing.
void resetForTests();

} // namespace HistoryAccess
