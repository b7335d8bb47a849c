#pragma once
// The run history as the program sees it. Its one implementation (History,
// results/history.h) links Qt Sql and lives in the module orbika-history.so
// beside the program; HistoryAccess (results/historyaccess.h) loads it on the
// first use and hands out its store, or, when the module cannot be loaded, a
// store that only tells why. Callers never ask which of the two they hold.
//
// No call throws. A failure returns false or an empty list and leaves a
// message for the window, handed out once by takeMessage.

#include "results/historyrun.h"

#include <QList>
#include <QString>

class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Adds one run. False when it could not be written.
    virtual bool record(const HistoryRun& run) = 0;
    // The runs of `userName`, oldest first: of one exercise (1..24) or, with
    // exercise 0, of all of them. An empty user name gives every user's runs.
    virtual QList<HistoryRun> runs(const QString& userName, int exercise = 0) = 0;
    // Removes every run of `userName` (deleting the user).
    virtual bool deleteUser(const QString& userName) = 0;
    // Removes the runs of `userName` ("Wyczyść zestawienie wyników"); with an
    // empty name, every user's.
    virtual bool clear(const QString& userName) = 0;
    // Writes the runs of `userName` (empty: every user) as CSV to `file`.
    virtual bool exportCsv(const QString& file, const QString& userName) = 0;
    // The message a window should show, or empty; each is handed out once.
    virtual QString takeMessage() = 0;

    // The folders as the program resolved them, handed over before each use:
    // the module keeps its own copy of the course's logic, and so of these.
    // `programFolderOverride`: a test's program folder, or empty;
    // `dataFolder`: the data folder, or empty for a portable copy.
    virtual void useFolders(const QString& programFolderOverride, const QString& dataFolder) = 0;
    // Forgets what has been reported in this run of the program.
    virtual void resetForTests() = 0;
};

// The module's one exported function: its store when the program that loads
// it was built together with it (the same kBuildId, common/buildid.h),
// otherwise null. The store lives as long as the module is loaded.
#define ORBIKA_HISTORY_STORE_ENTRY "orbika_history_store"
extern "C" HistoryStore* orbika_history_store(const char* programBuildId);
