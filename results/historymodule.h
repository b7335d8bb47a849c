#pragma once
// The door between the program and the history module (orbika-history.so,
// beside the program): the module holds the run history (History) with Qt Sql
// and the SQLite driver, and the program loads it the first time a window
// needs the history (HistoryAccess), so neither is loaded at start-up.
//
// Both sides are built together from this header; kApiVersion still guards
// against a module left over from another build.

#include "results/historyrun.h"

#include <QList>
#include <QString>

struct HistoryModuleApi {
    static constexpr int kApiVersion = 1;
    int apiVersion;
    // The folders as the program resolved them; the module keeps its own copy
    // of the course's logic, and so of these. `programFolderOverride`: a
    // test's program folder, or empty; `dataFolder`: the data folder, or
    // empty for a portable copy (the data beside the program).
    void (*useFolders)(const QString& programFolderOverride, const QString& dataFolder);
    bool (*record)(const HistoryRun& run);
    QList<HistoryRun> (*runs)(const QString& userName, int exercise);
    bool (*deleteUser)(const QString& userName);
    bool (*clear)(const QString& userName);
    bool (*exportCsv)(const QString& file, const QString& userName);
    QString (*takeMessage)();
    void (*resetForTesting)();
};

// The one symbol the module exports.
#define ORBIKA_HISTORY_MODULE_ENTRY "orbika_history_module"
extern "C" const HistoryModuleApi* orbika_history_module();
