#include "common/datafilelock.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono;

namespace {

milliseconds& currentPatience()
{
    static milliseconds patience{5000};
    return patience;
}

// Lock files this thread holds, each with the reason its folder refuses
// changes (empty when it takes them); an access nested in another of the
// same file on the same thread shares the outer lock. Another thread of the
// process (the class sender's) takes a lock of its own and waits like
// another copy: flock(2) excludes two descriptors of one process too.
QHash<QString, QString>& heldLocks()
{
    thread_local QHash<QString, QString> held;
    return held;
}

QString systemError(int error)
{
    return SystemError::text(error);
}

[[noreturn]] void fail(const OpenFolder& folder, const QString& name, const QString& reason)
{
    throw IoError(DataFolder::shownName(folder.filePath(name)), reason);
}

// Whether the open lock file `fd` is still the one named `name` in the folder.
bool isStillNamed(int fd, int folder, const QString& name)
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 ||
        ::fstatat(folder, QFile::encodeName(name).constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void interrupted(int) {}

// Blocks in flock(2) until the lock is granted or `patience` has passed. A
// waiter that sleeps in the kernel is woken as soon as the holder lets go;
// polling would let a busy copy take the lock again and again before a
// sleeping one looked. The wait is cut by a timer signal to this thread, which
// repeats so that a signal landing between two tries cannot be missed.
// Returns 0 once locked, else the error: EWOULDBLOCK when time ran out.
int waitForLock(int fd, steady_clock::time_point deadline)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    if (errno != EWOULDBLOCK)
        return errno;
    const int signal = SIGRTMIN + 3;
    // Set once and kept: two threads waiting at once must not put back each
    // other's handler (the signal's default ends the process).
    static const bool handled = [signal] {
        struct sigaction wake {};
        wake.sa_handler = interrupted;
        sigemptyset(&wake.sa_mask);
        wake.sa_flags = 0; // no SA_RESTART: flock returns EINTR
        return ::sigaction(signal, &wake, nullptr) == 0;
    }();
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigset_t previousMask;
    ::pthread_sigmask(SIG_UNBLOCK, &only, &previousMask);

    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
#ifdef sigev_notify_thread_id
    event.sigev_notify_thread_id = ::gettid();
#else
    event._sigev_un._tid = ::gettid(); // glibc before 2.38 names no field for it
#endif
    timer_t timer{};
    const bool timed = handled && ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
    if (timed) {
        itimerspec every{};
        every.it_value.tv_nsec = 20'000'000;
        every.it_interval.tv_nsec = 20'000'000;
        ::timer_settime(timer, 0, &every, nullptr);
    }

    int error = 0;
    for (;;) {
        if (::flock(fd, timed ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) {
            error = 0;
            break;
        }
        error = errno == EINTR ? EWOULDBLOCK : errno;
        if (error != EWOULDBLOCK || steady_clock::now() >= deadline)
            break;
        if (!timed)
            ::usleep(5000);
    }

    if (timed)
        ::timer_delete(timer);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return error;
}

// Errors that say this copy may not create files in the folder.
bool folderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

} // namespace

DataFileLock::DataFileLock(const QString& dataFile)
    : lockPath_(lockPath(dataFile)), name_(QFileInfo(dataFile).fileName()), lockName_(QFileInfo(lockPath_).fileName()),
      folder_(QFileInfo(dataFile).absolutePath())
{
    if (const auto outer = heldLocks().constFind(lockPath_); outer != heldLocks().cend()) {
        nested_ = true;
        if (!outer->isEmpty())
            folder_.refuseChanges(*outer);
        return;
    }
    const auto deadline = steady_clock::now() + patience();
    for (;;) {
        int refusedBy = 0;
        fd_ = openLockFile(refusedBy);
        if (!fd_) {
            // A folder this copy may not add files to: it cannot replace the
            // data file either, so it only reads, under a lock on the data
            // file itself. What it reads is whole even if another account
            // writes meanwhile: writers rename a new file over the old one.
            // Without a data file there is nothing to read.
            folder_.refuseChanges(
                QStringLiteral("Folder danych %1 nie przyjmuje nowych plików (%2): dane można tylko odczytać, "
                               "żadna zmiana nie zostanie zapisana.")
                    .arg(folder_.path(), systemError(refusedBy)));
            fd_ = folder_.open(name_, OpenFolder::Access::Read, OpenFolder::kAnySize);
            if (!fd_)
                break;
        }
        if (const int error = waitForLock(fd_.fd(), deadline)) {
            fd_ = FileHandle();
            if (error == EWOULDBLOCK)
                fail(folder_, name_,
                     QStringLiteral("Plik jest używany przez inną kopię programu i nie zwolniła go ona "
                                    "w ciągu %1 s. Nic nie zmieniono.")
                         .arg(double(patience().count()) / 1000.0));
            fail(folder_, name_,
                 QStringLiteral("Nie można zablokować pliku (%1). Nic nie zmieniono.").arg(systemError(error)));
        }
        // The holder before us may have removed the lock file on release: a
        // lock on a removed file excludes nobody, so take the new one.
        if (!removeOnRelease_ || isStillNamed(fd_.fd(), folder_.fd(), lockName_))
            break;
        fd_ = FileHandle();
    }
    heldLocks().insert(lockPath_, folder_.refusal());
    if (folder_.refusesChanges())
        return;
    for (const QString& temporary : folder_.temporariesOf(name_))
        folder_.remove(temporary);
}

// The lock file, opened or created; an empty handle with `refusedBy` set when
// the folder takes no new file from this account.
FileHandle DataFileLock::openLockFile(int& refusedBy)
{
    for (;;) {
        removeOnRelease_ = true;
        if (FileHandle opened = folder_.open(lockName_, OpenFolder::Access::ForLock, OpenFolder::kAnySize))
            return opened;
        int error = 0;
        if (FileHandle created = folder_.create(lockName_, &error))
            return created;
        removeOnRelease_ = false;
        if (error == EEXIST) // another copy made it in between
            continue;
        if (!folderRefuses(error))
            fail(folder_, name_,
                 QStringLiteral("Nie można utworzyć pliku blokady %1 (%2).").arg(lockName_, systemError(error)));
        refusedBy = error;
        return {};
    }
}

DataFileLock::~DataFileLock()
{
    if (nested_)
        return;
    heldLocks().remove(lockPath_);
    // Removed while still held, so that no one locks it afterwards believing
    // it current; a waiter already inside flock() sees it gone and retries.
    // (A folder with the sticky bit may keep another account's lock file.)
    if (fd_ && removeOnRelease_)
        ::unlinkat(folder_.fd(), QFile::encodeName(lockName_).constData(), 0);
}

QString DataFileLock::lockPath(const QString& dataFile)
{
    return dataFile + QStringLiteral(".lock");
}

milliseconds DataFileLock::patience()
{
    return currentPatience();
}

void DataFileLock::setPatience(milliseconds patience)
{
    currentPatience() = patience;
}
