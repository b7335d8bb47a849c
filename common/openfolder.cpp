/*
 * Reads, creates, replaces and extends files in one folder through a descriptor opened once, so
 * the work stays in that folder even if its path is renamed. Existing files are reached through
 * open, which accepts only a plain file with a single name and within the size limit; new ones
 * come from create, which also gives them to the group in a shared folder. replace writes a
 * temporary file and renames it over the old one. Changes are first put to checkChangesAllowed,
 * and failOn turns failures into IoError.
 */
#include "common/openfolder.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/systemerror.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return SystemError::text(error);
}

QByteArray encoded(const QString& name)
{
    return QFile::encodeName(name);
}

// What stands where a plain file was expected, as the error box says it.
QString kindOf(mode_t mode)
{
    // open passes a bare S_IFLNK or S_IFDIR when the error code has already told the kind, so only
    // the type bits may be used here.
    if (S_ISLNK(mode))
        return QStringLiteral("W miejscu pliku jest dowiązanie symboliczne. Pliku nie użyto, by nie zmienić pliku, "
                              "na który wskazuje.");
    if (S_ISDIR(mode))
        return QStringLiteral("W miejscu pliku jest folder.");
    if (S_ISFIFO(mode))
        return QStringLiteral("W miejscu pliku jest potok (FIFO), nie zwykły plik. Pliku nie użyto.");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("W miejscu pliku jest urządzenie, nie zwykły plik. Pliku nie użyto.");
    if (S_ISSOCK(mode))
        return QStringLiteral("W miejscu pliku jest gniazdo, nie zwykły plik. Pliku nie użyto.");
    return QStringLiteral("To nie jest zwykły plik. Pliku nie użyto.");
}

// A size limit as the error box says it: whole mebibytes as "64 MB".
QString limitText(qint64 bytes)
{
    constexpr qint64 kMegabyte = 1024 * 1024;
    // A limit that is not a whole number of mebibytes is given in bytes, not rounded: 1536 * 1024
    // shows as 1572864 B.
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMegabyte);
    return QStringLiteral("%1 B").arg(bytes);
}

bool writeAll(int fd, const QByteArray& content)
{
    // write may take only part of the data, so each round goes on from done; a call interrupted by
    // a signal is repeated. Callers read errno after a false result, so nothing that could change
    // it may come in between.
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed before the other one is taken over, and other is
        // left empty, so each descriptor keeps a single owner.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

int FileHandle::release()
{
    // From here the caller has to close the descriptor. writeNew and replace use this to see the
    // result of close, which the destructor ignores.
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

OpenFolder::OpenFolder(const QString& path) : path_(path)
{
    // O_DIRECTORY makes the call fail for anything but a folder.
    fd_ = FileHandle(::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd_)
        throw IoError(path_, QStringLiteral("Nie można otworzyć folderu danych (%1).").arg(systemError(errno)));
    struct stat info {};
    if (::fstat(fd(), &info) == 0) {
        // Both bits are needed: in a folder of mode 2755 shareWithGroup does nothing and new files
        // keep the permissions the umask left them.
        groupFolder_ = (info.st_mode & S_ISGID) && (info.st_mode & S_IWGRP);
        groupId_ = info.st_gid;
    }
}

QString OpenFolder::filePath(const QString& name) const
{
    return path_ + QLatin1Char('/') + name;
}

void OpenFolder::failOn(const QString& name, const QString& reason) const
{
    throw IoError(DataFolder::shownName(filePath(name)), reason);
}

void OpenFolder::failOn(const QString& name, const QString& what, int error) const
{
    failOn(name, QStringLiteral("%1 (%2).").arg(what, systemError(error)));
}

void OpenFolder::checkChangesAllowed(const QString& name) const
{
    // An empty refusal_ permits changes; a text in it is thrown as the reason.
    if (!refusal_.isEmpty())
        failOn(name, refusal_);
}

bool OpenFolder::contains(const QString& name) const
{
    struct stat info {};
    // The link itself is looked at, so a symbolic link counts as present even when its target is
    // missing.
    return ::fstatat(fd(), encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

FileHandle OpenFolder::open(const QString& name, Access access, qint64 maxSize) const
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused
    // below, once fstat says what was opened.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const QByteArray file = encoded(name);
    FileHandle handle;
    struct stat info {};
    // A file removed between the open and the look at it (a lock file its
    // holder let go of, a file another account renamed over) is opened again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int mode = access == Access::Read ? O_RDONLY : access == Access::Append ? O_RDWR | O_APPEND : O_RDWR;
        handle = FileHandle(::openat(fd(), file.constData(), mode | kFlags));
        // A file that may not be written is still opened for reading, so a caller that asked for
        // more has to look at the access mode it got, as appendLines does.
        if (!handle && access != Access::Read && errno == EACCES)
            handle = FileHandle(::openat(fd(), file.constData(), O_RDONLY | kFlags));
        if (!handle)
            break;
        if (::fstat(handle.fd(), &info) != 0)
            failOn(name, QStringLiteral("Nie można odczytać stanu pliku"), errno);
        // A count of 0 means that the name is gone although the descriptor still works. If all 100
        // rounds end this way, checkPlainFile refuses the file, because its count is not 1.
        if (info.st_nlink != 0)
            break;
    }
    if (!handle) {
        const int error = errno;
        // A missing file gives an empty handle, not an exception; openOrCreate, read, replace and
        // appendLines rely on that.
        if (error == ENOENT)
            return {};
        // O_NOFOLLOW turns a symbolic link into ELOOP, and opening a folder for writing gives
        // EISDIR. A folder opened for reading succeeds and is refused by checkPlainFile instead.
        if (error == ELOOP)
            failOn(name, kindOf(S_IFLNK));
        if (error == EISDIR)
            failOn(name, kindOf(S_IFDIR));
        failOn(name, QStringLiteral("Nie można otworzyć pliku"), error);
    }
    // info came from the descriptor, so the file examined is the file returned, even if the name
    // has since passed to another.
    checkPlainFile(name, info, maxSize);
    // O_NONBLOCK was needed only for the opening and is taken off before the caller gets the
    // descriptor.
    const int flags = ::fcntl(handle.fd(), F_GETFL);
    if (flags >= 0)
        ::fcntl(handle.fd(), F_SETFL, flags & ~O_NONBLOCK);
    return handle;
}

void OpenFolder::checkPlainFile(const QString& name, const struct stat& info, qint64 maxSize) const
{
    if (!S_ISREG(info.st_mode))
        failOn(name, kindOf(info.st_mode));
    if (info.st_nlink != 1)
        failOn(name, QStringLiteral("Plik ma także inną nazwę (dowiązań twardych: %1). Pliku nie użyto, by nie "
                                    "zmienić pliku o innej nazwie.")
                         .arg(qulonglong(info.st_nlink)));
    // A file of exactly maxSize bytes passes; kAnySize turns the test off.
    if (maxSize != kAnySize && info.st_size > maxSize)
        failOn(name, QStringLiteral("Plik jest za duży: %1 B, a może mieć najwyżej %2. Pliku nie użyto.")
                         .arg(qlonglong(info.st_size))
                         .arg(limitText(maxSize)));
}

FileHandle OpenFolder::openOrCreate(const QString& name, Access access, qint64 maxSize) const
{
    // Another copy may make the file between the look and the creation, or
    // remove it between the creation's failure and the next look.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Opening comes first, so an existing file is returned even while changes are refused;
        // only a missing one then throws, from create.
        if (FileHandle existing = open(name, access, maxSize))
            return existing;
        int error = 0;
        if (FileHandle made = create(name, &error))
            return made;
        if (error != EEXIST)
            failOn(name, QStringLiteral("Nie można utworzyć pliku"), error);
    }
    failOn(name, QStringLiteral("Nie można utworzyć pliku"), EEXIST);
}

bool OpenFolder::check(const QString& name, qint64 maxSize) const
{
    struct stat info {};
    // Looks without opening, so a file that this account may not read can be checked too.
    if (::fstatat(fd(), encoded(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return false;
        failOn(name, QStringLiteral("Nie można odczytać stanu pliku"), errno);
    }
    checkPlainFile(name, info, maxSize);
    return true;
}

std::optional<QByteArray> OpenFolder::read(const QString& name, qint64 maxSize) const
{
    const FileHandle handle = open(name, Access::Read, maxSize);
    // nullopt means that the file is missing; an empty file gives an empty array.
    if (!handle)
        return std::nullopt;
    // Never more than the limit and one byte, even from a file that grows
    // while it is read.
    const qint64 limit = maxSize == kAnySize ? std::numeric_limits<qint32>::max() : maxSize + 1;
    QByteArray content;
    char buffer[16384];
    // With maxSize 100 at most 101 bytes are read, and the test after the loop refuses the file. A
    // file of exactly 100 bytes ends when read returns 0 and is accepted.
    while (content.size() < limit) {
        const qint64 wanted = std::min<qint64>(sizeof buffer, limit - content.size());
        const ssize_t got = ::read(handle.fd(), buffer, size_t(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failOn(name, QStringLiteral("Nie można odczytać pliku"), errno);
        if (got == 0)
            break;
        content.append(buffer, got);
    }
    if (maxSize != kAnySize && content.size() > maxSize)
        failOn(name,
               QStringLiteral("Plik jest za duży: może mieć najwyżej %1. Pliku nie użyto.").arg(limitText(maxSize)));
    return content;
}

void OpenFolder::shareWithGroup(int fd, unsigned mode) const
{
    // Inside a group folder the group gains read and write: a file that a umask of 077 left at
    // 0600 becomes 0660. The -1 passed to fchown leaves the owner unchanged.
    if (!groupFolder_)
        return;
    struct stat info {};
    // A file that cannot be given the folder's group is not opened to
    // another group instead.
    if (::fstat(fd, &info) == 0 && info.st_gid != groupId_ && ::fchown(fd, uid_t(-1), groupId_) != 0)
        return;
    ::fchmod(fd, mode | S_IRGRP | S_IWGRP);
}

FileHandle OpenFolder::create(const QString& name, int* errorOut) const
{
    checkChangesAllowed(name);
    // O_EXCL fails when the name is taken in any form, a dangling link included, so two copies
    // cannot both believe they made the file.
    FileHandle handle(
        ::openat(fd(), encoded(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!handle) {
        // With errorOut the caller gets the code and an empty handle and decides for itself, as
        // the retry loops do. A refusal from checkChangesAllowed is thrown either way.
        if (errorOut) {
            *errorOut = errno;
            return {};
        }
        failOn(name, QStringLiteral("Nie można utworzyć pliku"), errno);
    }
    if (groupFolder_) {
        struct stat info {};
        ::fstat(handle.fd(), &info);
        shareWithGroup(handle.fd(), info.st_mode & 0777);
    }
    return handle;
}

void OpenFolder::writeNew(const QString& name, const QByteArray& content) const
{
    FileHandle file = create(name);
    // The first failure stops the chain. fsync puts the content on the disk, and close is checked
    // because some file systems report a write error only there.
    if (!writeAll(file.fd(), content) || ::fsync(file.fd()) != 0 || ::close(file.release()) != 0) {
        // Saved at once, because unlinkat may overwrite errno.
        const int error = errno;
        ::unlinkat(fd(), encoded(name).constData(), 0);
        failOn(name, QStringLiteral("Nie można zapisać pliku"), error);
    }
}

QString OpenFolder::temporaryPrefix(const QString& name)
{
    // For wyniki.dat this gives .wyniki.dat.orbika-, to which replace adds six characters.
    // temporariesOf looks for the same form, so the two have to change together.
    return QLatin1Char('.') + name + QStringLiteral(".orbika-");
}

void OpenFolder::replace(const QString& name, const QByteArray& content, qint64 maxSize) const
{
    checkChangesAllowed(name);
    // The replaced file must be one this folder may hold; its permissions
    // carry over to the new file.
    std::optional<mode_t> keptMode;
    // open throws here for a link, a folder or a file over the limit, before any temporary file
    // exists. When there is no old file, keptMode stays empty and the new file keeps the mode from
    // create.
    if (const FileHandle old = open(name, Access::Read, maxSize)) {
        struct stat info {};
        if (::fstat(old.fd(), &info) == 0)
            keptMode = info.st_mode & 0666;
    }

    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString temporary;
    FileHandle file;
    // Only a name already in use is tried again, with six new characters; another error ends the
    // attempts at once.
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryPrefix(name);
        // sizeof counts the closing zero of kLetters, so one is taken off: bounded(62) gives an
        // index from 0 to 61.
        for (int i = 0; i < 6; ++i)
            temporary += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters - 1))]);
        int error = 0;
        file = create(temporary, &error);
        if (!file && error != EEXIST)
            failOn(name, QStringLiteral("Nie można utworzyć pliku tymczasowego w folderze danych"), error);
    }
    if (!file)
        failOn(name, QStringLiteral("Nie można utworzyć pliku tymczasowego w folderze danych."));
    const QByteArray temporaryName = encoded(temporary);
    // Done before the rename, so the permissions are settled before the file takes the name. In a
    // group folder an old mode of 0644 becomes 0664.
    if (keptMode)
        ::fchmod(file.fd(), *keptMode | (groupFolder_ ? S_IRGRP | S_IWGRP : 0));
    // The content must reach the disk before the rename; otherwise a crash could leave the name on
    // a file with data missing.
    if (!writeAll(file.fd(), content) || ::fsync(file.fd()) != 0 || ::close(file.release()) != 0) {
        const int error = errno;
        ::unlinkat(fd(), temporaryName.constData(), 0);
        failOn(name, QStringLiteral("Nie można zapisać pliku (%1). Plik pozostawiono bez zmian.")
                         .arg(systemError(error)));
    }
    // The name changes over in one step: whoever opens the file finds either the old content or
    // the new. Both names are in one folder, which keeps the rename within one file system.
    if (::renameat(fd(), temporaryName.constData(), fd(), encoded(name).constData()) != 0) {
        const int error = errno;
        ::unlinkat(fd(), temporaryName.constData(), 0);
        failOn(name, QStringLiteral("Nie można zastąpić pliku (%1). Plik pozostawiono bez zmian.")
                         .arg(systemError(error)));
    }
    sync();
}

void OpenFolder::appendLines(const QString& name, const QByteArray& lines, qint64 maxSize) const
{
    checkChangesAllowed(name);
    FileHandle file = open(name, Access::Append, maxSize);
    if (!file)
        file = create(name);
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        failOn(name, QStringLiteral("Nie można odczytać stanu pliku"), errno);
    // Serves to find the last byte and, after a failed write, to cut the file back to its old
    // length.
    const off_t before = info.st_size;
    QByteArray content;
    if (before > 0) {
        // A last line left without its line break gets one first, so "a" extended by "b\n" becomes
        // "a\nb\n" and not "ab\n".
        char last = '\n';
        if (::pread(file.fd(), &last, 1, before - 1) != 1)
            failOn(name, QStringLiteral("Nie można odczytać pliku"), errno);
        if (last != '\n')
            content += '\n';
    }
    content += lines;
    // The added line break counts too: 95 bytes without a final break plus 5 new bytes make 101,
    // which a limit of 100 refuses.
    if (maxSize != kAnySize && before + content.size() > maxSize)
        failOn(name, QStringLiteral("Plik jest pełny: ma %1 B, a może mieć najwyżej %2. Nic nie dopisano.")
                         .arg(qlonglong(before))
                         .arg(limitText(maxSize)));
    // open fell back to reading only, so the lines go in through replace, which needs write
    // permission on the folder and not on the file.
    if ((::fcntl(file.fd(), F_GETFL) & O_ACCMODE) == O_RDONLY) {
        // Another account's file, which the folder still lets this one replace.
        QByteArray whole = read(name, maxSize).value_or(QByteArray());
        // The line break is settled again on the text just read, which is why lines and not
        // content is added below.
        if (!whole.isEmpty() && !whole.endsWith('\n'))
            whole += '\n';
        replace(name, whole + lines, maxSize);
        return;
    }
    if (!writeAll(file.fd(), content) || ::fsync(file.fd()) != 0) {
        const int error = errno;
        // A part written (a full disk, a size limit) is taken back.
        while (::ftruncate(file.fd(), before) != 0 && errno == EINTR) {
        }
        failOn(name, QStringLiteral("Nie można dopisać do pliku (%1). Plik pozostawiono bez zmian.")
                         .arg(systemError(error)));
    }
}

void OpenFolder::rename(const QString& from, const QString& to) const
{
    checkChangesAllowed(to);
    // An existing file under the target name is replaced in one step. The error names the target,
    // not the source.
    if (::renameat(fd(), encoded(from).constData(), fd(), encoded(to).constData()) != 0)
        failOn(to, QStringLiteral("Nie można zastąpić pliku"), errno);
    sync();
}

bool OpenFolder::remove(const QString& name) const
{
    checkChangesAllowed(name);
    // A missing file gives false like other failures; only a refusal of changes throws.
    return ::unlinkat(fd(), encoded(name).constData(), 0) == 0;
}

void OpenFolder::sync() const
{
    // The rename itself is durable only once the folder is on the disk. A
    // folder that cannot be synced (some network file systems) is left as
    // it is: the rename has happened either way.
    ::fsync(fd());
}

QStringList OpenFolder::temporariesOf(const QString& name) const
{
    QStringList found;
    // A descriptor of its own, so reading the entries moves no shared offset.
    const int listing = ::openat(fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be listed gives an empty list, the same as one without temporaries.
    if (listing < 0)
        return found;
    // On success the stream owns listing and closedir closes it, so it is closed by hand only when
    // fdopendir fails.
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return found;
    }
    const QString prefix = temporaryPrefix(name);
    while (const dirent* entry = ::readdir(dir)) {
        const QString entryName = QFile::decodeName(entry->d_name);
        // Exactly six ASCII letters or digits must follow the prefix, as replace makes them, so
        // other files whose names merely begin alike are left out.
        if (entryName.size() != prefix.size() + 6 || !entryName.startsWith(prefix))
            continue;
        const QStringView tail = QStringView(entryName).mid(prefix.size());
        if (std::all_of(tail.begin(), tail.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }))
            found.append(entryName);
    }
    ::closedir(dir);
    return found;
}
