#include "common/datafilelock.h"

#include "common/ioerror.h"
#include "common/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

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

// Lock files this process holds; an access nested in another of the same
// file (one user-interface thread) shares the outer lock.
QSet<QString>& heldLocks()
{
    static QSet<QString> held;
    return held;
}

QString systemError(int error)
{
    return SystemError::text(error);
}

[[noreturn]] void fail(const QString& dataFile, const QString& reason)
{
    throw IoError(QFileInfo(dataFile).fileName(), reason);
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
    struct sigaction wake {};
    wake.sa_handler = interrupted;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0; // no SA_RESTART: flock returns EINTR
    struct sigaction previous {};
    ::sigaction(signal, &wake, &previous);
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
    const bool timed = ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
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
    ::sigaction(signal, &previous, nullptr);
    return error;
}

bool sameFile(int fd, const QString& path)
{
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0)
        return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Errors that say this copy may not create files in the folder.
bool folderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

// A replacing write (RecordFile::replace) links its copy as "NAME.XXXXXX"
// and renames it over NAME; one found here was left by a writer that died
// between the two.
void removeLeftoverCopies(const QString& dataFile)
{
    const QFileInfo data(dataFile);
    const QDir folder = data.absoluteDir();
    for (const QString& copy :
         folder.entryList({data.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(copy));
}

} // namespace

DataFileLock::DataFileLock(const QString& dataFile) : dataFile_(dataFile), lockPath_(lockPath(dataFile))
{
    if (heldLocks().contains(lockPath_)) {
        nested_ = true;
        return;
    }
    const auto deadline = steady_clock::now() + patience();
    const QByteArray lockName = QFile::encodeName(lockPath_);
    for (;;) {
        fd_ = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        removeOnRelease_ = fd_ >= 0;
        if (fd_ < 0 && folderRefuses(errno)) {
            // A folder this copy may not add files to: nobody can replace the
            // data file by renaming here, so the file itself is a stable
            // thing to lock. Without it, there is nothing to protect.
            fd_ = ::open(QFile::encodeName(dataFile_).constData(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0 && errno == ENOENT)
                return;
        }
        if (fd_ < 0)
            fail(dataFile_, QStringLiteral("Nie można utworzyć pliku blokady %1 (%2).")
                                .arg(QFileInfo(lockPath_).fileName(), systemError(errno)));
        if (const int error = waitForLock(fd_, deadline)) {
            ::close(fd_);
            fd_ = -1;
            if (error == EWOULDBLOCK)
                fail(dataFile_, QStringLiteral("Plik jest używany przez inną kopię programu i nie zwolniła go ona "
                                               "w ciągu %1 s. Nic nie zmieniono.")
                                    .arg(double(patience().count()) / 1000.0));
            fail(dataFile_, QStringLiteral("Nie można zablokować pliku (%1). Nic nie zmieniono.").arg(systemError(error)));
        }
        // The holder before us may have removed the lock file on release: a
        // lock on a removed file excludes nobody, so take the new one.
        if (!removeOnRelease_ || sameFile(fd_, lockPath_))
            break;
        ::close(fd_);
        fd_ = -1;
    }
    heldLocks().insert(lockPath_);
    removeLeftoverCopies(dataFile_);
}

DataFileLock::~DataFileLock()
{
    if (nested_ || fd_ < 0)
        return;
    heldLocks().remove(lockPath_);
    // Removed while still held, so that no one locks it afterwards believing
    // it current; a waiter already inside flock() sees it gone and retries.
    if (removeOnRelease_)
        ::unlink(QFile::encodeName(lockPath_).constData());
    ::close(fd_);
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
