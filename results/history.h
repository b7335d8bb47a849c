#pragma once
// historia.sqlite in the data folder: one row per run that ended (completed,
// interrupted, over the time limit), kept for the progress chart and the
// teacher's export. wyniki.dat stays the record of the latest attempts; the
// history is an extra that never stands in an exercise's way:
// - no call throws; a failure returns false or an empty list and leaves a
//   message for the window, handed out once per run of the program
//   (takeMessage);
// - a damaged database (not a database, or failing its check on the first
//   open of this program run) is renamed aside to
//   "historia.sqlite.damaged-<yyyy-MM-dd>" and a new one is started; that
//   too leaves a message.
//
// Each call opens its own connection, works in one transaction and closes
// it, as the .dat files do: copies of the course sharing a folder never keep
// it open between runs, and each thread gets a connection of its own. On a
// local disk the database uses write-ahead logging; on a network share
// (NFS, SMB/CIFS, FUSE shares), where its shared memory cannot work, the
// rollback journal. Both wait for another copy's write (busy timeout).
//
// This library is the only one linking Qt Sql; the program loads the SQLite
// driver plugin on the first call, never at start-up.

#include "results/historyrun.h"

#include <QList>
#include <QString>
#include <functional>

namespace History {

// The database's name in the data folder.
inline constexpr char kFileName[] = "historia.sqlite";

// The schema this build writes (PRAGMA user_version). An older database is
// brought forward step by step on its first open, keeping every row.
int schemaVersion();

// The database file: historia.sqlite in the data folder (DataFolder). Empty
// when the data folder cannot be made.
QString path();

// The date of a damaged database's name; tests make it exact. An empty clock
// restores the system clock.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);

// How long a call waits for another copy's write before it gives up.
int busyTimeoutMs();
void setBusyTimeoutMs(int milliseconds);

// Whether a file system (statfs f_type) is a network or user-space share on
// which write-ahead logging cannot be used.
bool isSharedFileSystem(long fileSystemType);
// For the folder holding `file`: "wal" on a local disk, "delete" on a share.
QString journalModeFor(const QString& file);

// Adds one run. False when it could not be written (a message is left).
bool record(const HistoryRun& run);

// The runs of `userName`, oldest first: of one exercise (1..24) or, with
// exercise 0, of all of them. An empty user name gives every user's runs.
QList<HistoryRun> runs(const QString& userName, int exercise = 0);

// Removes every run of `userName` (deleting the user).
bool deleteUser(const QString& userName);
// Removes the runs of `userName` ("Wyczyść zestawienie wyników"); with an
// empty name, every user's.
bool clear(const QString& userName);

// Writes the runs of `userName` (empty: every user) as CSV (HistoryCsv) to
// `file`, replacing it whole. False, with a message, when it cannot be read or
// written.
bool exportCsv(const QString& file, const QString& userName);

// The message a window should show, or empty. A failure to read or write the
// history is reported once per run of the program (later failures stay quiet);
// a damaged database set aside is always reported. Each message is handed out
// once.
QString takeMessage();

// Forgets what has been reported and checked in this run of the program.
void resetForTesting();

} // namespace History
