#pragma once
// historia.sqlite in the data folder: one row per run that ended (completed,
// interrupted, over the time limit), kept for the progress chart and the
// teacher's export. wyniki.dat stays the record of the latest attempts; the
// history is an extra that never stands in an exercise's way:
// - no call throws; a failure returns false or an empty list and leaves a
//   message for the window, handed out once per run of the program
//   (takeMessage);
// - a damaged database (not a database, failing its check on the first open
//   of this program run, or holding anything the course did not create:
//   a trigger, a view, a table or index of its own) is renamed aside to
//   "historia.sqlite.damaged-<yyyy-MM-dd>" and a new one is started; that
//   too leaves a message;
// - the data folder may be shared with classmates: the database and its
//   side files (-wal, -shm, -journal) are opened only as regular files with
//   one name and at most kMaxFileBytes, never through a link; anything else
//   is refused with a message naming the file, and nothing is written. A
//   database of a later version of the course is left to it, untouched;
// - SQLite trusts nothing in the file (trusted_schema off, defensive mode),
//   keeps its temporary data in memory, and ends any statement that runs
//   longer than the statement limit.
//
// Runs belong to a user id (table users), not to a name: a user gets a
// random id with the first run, and deleting the user drops it with the runs,
// so a later user of the same name starts afresh.
//
// Each call opens its own connection, works in one transaction and closes
// it, as the .dat files do: copies of the course sharing a folder never keep
// it open between runs, and each thread gets a connection of its own. On a
// local disk the database uses write-ahead logging; on a network share
// (NFS, SMB/CIFS, FUSE shares), where its shared memory cannot work, the
// rollback journal. Both wait for another copy's write (busy timeout).
//
// This library is the only one linking Qt Sql; the program reaches it through
// its module (HistoryAccess) and so loads the SQLite driver plugin on the
// first call, never at start-up.

#include "results/historystore.h"

#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <functional>

class QSqlDatabase;

class History final : public HistoryStore {
public:
    // The database's name in the data folder.
    static constexpr char kFileName[] = "historia.sqlite";
    // The largest database or side file the history opens.
    static constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;

    // The schema this build writes (PRAGMA user_version). An older database is
    // brought forward step by step on its first open, keeping every row.
    static int schemaVersion();

    // The database file: historia.sqlite in the data folder (DataFolder). Empty
    // when the data folder cannot be made.
    static QString path();

    // Whether a file system (statfs f_type) is a network or user-space share on
    // which write-ahead logging cannot be used.
    static bool isSharedFileSystem(long fileSystemType);
    // For the folder holding `file`: "wal" on a local disk, "delete" on a share.
    static QString journalModeFor(const QString& file);

    // The date of a damaged database's name; tests make it exact. An empty clock
    // restores the system clock.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock);

    // How long a call waits for another copy's write before it gives up.
    int busyTimeoutMs() const;
    void setBusyTimeoutMs(int milliseconds);
    // How long one statement may run (waiting for a lock aside) before it is
    // ended: 2 s.
    void setStatementLimitMs(int milliseconds);

    bool record(const HistoryRun& run) override;
    QList<HistoryRun> runs(const QString& userName, int exercise = 0) override;
    // Drops the user's id with the runs. When that fails, it is tried again
    // first thing on the next open in this run of the program.
    bool deleteUser(const QString& userName) override;
    bool clear(const QString& userName) override;
    // Replaces `file` whole; a file that cannot be written leaves a message
    // naming its whole path. The course's own data files (by what they are,
    // under any name or link) are refused with a message.
    bool exportCsv(const QString& file, const QString& userName) override;
    // A failure to read or write the history is reported once per run of the
    // program (later failures stay quiet); a damaged database set aside is
    // always reported.
    QString takeMessage() override;
    void useFolders(const QString& programFolderOverride, const QString& dataFolder) override;
    // Also forgets which files have had their check, and deletions to retry.
    void resetForTests() override;

    // One attempt at the database, and how it went (history.cpp).
    struct Attempt;

private:
    using Work = std::function<bool(QSqlDatabase&, Attempt&)>;

    Attempt runOnce(const QString& file, const Work& work);
    Attempt runWaiting(const QString& file, const Work& work);
    bool withDatabase(const Work& work);
    bool readRuns(const QString& userName, int exercise, QList<HistoryRun>& out);
    bool removeRuns(const QString& userName);
    QDateTime now() const;
    QString setAside(const QString& file) const;
    // The failure of `attempt` at the database `file`, once per run of the program.
    void reportFailure(const QString& file, const Attempt& attempt);
    void reportSetAside(const QString& file, const QString& aside);

    mutable QMutex mutex_;
    Clock clock_;
    int busyTimeoutMs_ = 5000;
    int statementLimitMs_ = 2000;
    QStringList pendingDeletions_; // users whose deletion has not reached the database
    QSet<QString> checked_; // files given their integrity check in this run
    bool failureReported_ = false;
    QStringList messages_;
};
