#pragma once
// A data folder held open by a descriptor, and the files in it reached only
// by name relative to it. The folder may be shared by several accounts (a
// classroom's group folder), so nothing found in it is trusted to be what its
// name says:
// - a name is never followed as a link, and opening never waits on a FIFO;
// - what is opened must be a plain file with no other name (one hard link),
//   no larger than its format allows; anything else is refused with an
//   IoError naming the file, and nothing is read from it or written to it;
// - new files are created, never taken over (O_EXCL), and in a folder of a
//   group (set-group-ID and group-writable) they belong to the folder's group
//   and are made group-writable, whatever this account's umask;
// - a file is replaced by writing a temporary of the course's own name
//   (".NAME.orbika-XXXXXX"), syncing it, renaming it over the file in this
//   folder and syncing the folder, so a crash leaves the old or the new file.
//
// Errors name a file as the error box shows it (DataFolder::shownName), and
// the folder by its whole path when the folder itself fails.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct stat;

// A file descriptor closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();

private:
    int fd_ = -1;
};

class OpenFolder {
public:
    // No limit on a file's size: for a file whose bytes are never read (a lock).
    static constexpr qint64 kAnySize = -1;

    // Opens the folder (its path may pass through links: the folder itself is
    // the account's or the administrator's choice). Failing: IoError naming it.
    explicit OpenFolder(const QString& path);

    const QString& path() const { return path_; }
    int fd() const { return fd_.fd(); }
    QString filePath(const QString& name) const;

    // Set-group-ID and group-writable: a group's folder, whose new files are
    // made group-writable and given the folder's group.
    bool isGroupFolder() const { return groupFolder_; }

    // From now on every change in the folder (creating, replacing, renaming,
    // removing) is refused with an IoError naming the file and giving
    // `reason`, which names the folder.
    void refuseChanges(const QString& reason) { refusal_ = reason; }
    bool refusesChanges() const { return !refusal_.isEmpty(); }
    const QString& refusal() const { return refusal_; }

    // Whether the folder holds anything under `name` (a link or a FIFO too).
    bool contains(const QString& name) const;

    // Files are read, locked, or added to at their end (appendLines); every
    // other write goes to a new file. ForLock: read-write, or read-only where
    // read-write is not allowed (a lock file another account created):
    // flock(2) needs no write access. Append: read-write with every write at
    // the end, or read-only where writing is not allowed.
    enum class Access { Read, ForLock, Append };
    // Opens the existing file `name`; an empty handle when there is none.
    // Anything but a plain file of one link and at most `maxSize` bytes, and
    // any access refused, is an IoError naming it.
    FileHandle open(const QString& name, Access access, qint64 maxSize) const;

    // Opens `name` as open() does, creating it first when it is missing (as
    // create() does: a file made meanwhile by another copy is opened instead).
    FileHandle openOrCreate(const QString& name, Access access, qint64 maxSize) const;

    // Looks at `name` without opening it, for a file another library opens
    // itself (SQLite's side files): false when there is nothing of that name;
    // anything open() refuses is refused alike.
    bool check(const QString& name, qint64 maxSize) const;

    // The whole file `name`, checked as by open(); nothing when it is missing.
    std::optional<QByteArray> read(const QString& name, qint64 maxSize) const;

    // Creates `name`, which must not exist yet, for writing (see the header
    // comment for its group and mode). `errorOut`, when given, receives errno
    // instead of an IoError being thrown (an empty handle is returned).
    FileHandle create(const QString& name, int* errorOut = nullptr) const;

    // Writes `content` to the new file `name`, synced; on failure the file is
    // removed again and an IoError names it.
    void writeNew(const QString& name, const QByteArray& content) const;

    // Replaces (or creates) `name` with `content` through a temporary of the
    // course's own name. `maxSize` checks what is replaced: a link, FIFO or
    // other oddity in its place is refused, not replaced. On failure the file
    // is as it was and no temporary is left.
    void replace(const QString& name, const QByteArray& content, qint64 maxSize) const;

    // Adds `lines` (whole lines, each ending in a line end) at the end of
    // `name`, created when missing (as create()), and syncs it. What stands
    // there is checked as by open(), and must stay within `maxSize` with the
    // lines added: one that would grow past it is refused, unchanged. A last
    // line cut short (a writer killed while adding) is ended first, so that
    // it stays a line of its own. A write that fails is cut off again: the
    // file is as it was. A file this account may not write (another
    // account's) is replaced instead. For a file changed only under its lock
    // (DataFileLock): the cost is that of the lines, not of the file.
    void appendLines(const QString& name, const QByteArray& lines, qint64 maxSize) const;

    // Renames within this folder and syncs the folder.
    void rename(const QString& from, const QString& to) const;
    // Removes the name (a link itself, never what it points at). False when
    // nothing was there.
    bool remove(const QString& name) const;

    // ".NAME.orbika-", the start of the name of every temporary of `name`.
    static QString temporaryPrefix(const QString& name);
    // The temporaries of `name` in the folder: the prefix and six letters or digits.
    QStringList temporariesOf(const QString& name) const;

private:
    [[noreturn]] void failOn(const QString& name, const QString& reason) const;
    [[noreturn]] void failOn(const QString& name, const QString& what, int error) const;
    void checkChangesAllowed(const QString& name) const;
    // Refuses `name`, whose status is `info`, unless it is a plain file of one
    // link and at most `maxSize` bytes.
    void checkPlainFile(const QString& name, const struct stat& info, qint64 maxSize) const;
    void shareWithGroup(int fd, unsigned mode) const;
    void sync() const;

    QString path_;
    FileHandle fd_;
    bool groupFolder_ = false;
    unsigned groupId_ = 0;
    QString refusal_;
};
