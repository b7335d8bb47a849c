#pragma once
// Several copies of the course may share one data folder: two logins of one
// account, a classroom folder given with --data-dir, a second start by a
// double click. Every access to konfig.dat or wyniki.dat therefore holds an
// exclusive lock for its whole length, so that one copy's read-change-write
// never interleaves with another's.
//
// The lock is flock(2) on "NAME.lock" beside the data file. It belongs to the
// open file and dies with the process, so a copy that crashes or is killed
// never leaves the data locked; the file itself is removed when the lock is
// released (the waiter that wakes on a removed file takes the new one). A
// lock file this account may not write (another account made it, or a copy
// killed before it let go) is locked through a read-only descriptor: every
// copy of every account locks the same file.
//
// Only where the folder takes no new files from this account (a read-only
// folder, a full disk) is the data file itself locked, and then this copy
// changes nothing at all: every change through folder() is an IoError whose
// text names the folder. Its reads stay whole, as every writer replaces the data file
// by renaming a new one over it.
//
// Because every writer holds the lock while it writes, whatever a writer
// leaves beside the data file and still finds there under the lock belongs to
// a writer that is gone: taking the lock removes the temporaries of the data
// file (".NAME.orbika-XXXXXX", see OpenFolder) a replacing write leaves when
// its process dies before the rename. Nothing else is touched.

#include "common/openfolder.h"

#include <QString>
#include <chrono>

class DataFileLock {
public:
    // Waits up to patience() for the lock of `dataFile`. Not obtained in that
    // time, or not obtainable at all: an IoError naming the data file (or the
    // lock file, when something else stands in its place), and nothing has
    // been changed.
    explicit DataFileLock(const QString& dataFile);
    ~DataFileLock();
    DataFileLock(const DataFileLock&) = delete;
    DataFileLock& operator=(const DataFileLock&) = delete;

    // "NAME.lock" beside the data file.
    static QString lockPath(const QString& dataFile);

    // The data file's folder, through which everything done under the lock
    // opens, creates and renames its files.
    const OpenFolder& folder() const { return folder_; }
    // The data file's name in it.
    const QString& fileName() const { return name_; }

    // How long a copy waits for another to finish: a few seconds, far more
    // than any access takes. Tests shorten it.
    static std::chrono::milliseconds patience();
    static void setPatience(std::chrono::milliseconds patience);

private:
    FileHandle openLockFile(int& refusedBy);

    QString lockPath_;
    QString name_;
    QString lockName_;
    OpenFolder folder_;
    FileHandle fd_;
    // The lock file is ours to remove on release (not when the data file
    // itself is locked, nor when an outer access of this process holds it).
    bool removeOnRelease_ = false;
    bool nested_ = false;
};
