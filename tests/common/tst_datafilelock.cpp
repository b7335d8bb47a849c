// The lock every access to a data file holds: another holder makes an access
// wait and then give up with an error naming the file; a holder that lets go,
// removes its lock file or dies frees it at once; and whatever a dead writer
// left beside the file is cleared by the next holder.

#include "common/datafilelock.h"
#include "common/ioerror.h"
#include "support/testfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A lock taken the way another copy of the program takes it.
int holdLock(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        qFatal("cannot lock %s", qPrintable(path));
    return fd;
}

bool isLocked(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

QStringList entries(const TestFolder& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

class DataFileLockTest : public QObject {
    Q_OBJECT
private slots:
    void init() { DataFileLock::setPatience(5000ms); }
    void cleanupTestCase() { DataFileLock::setPatience(5000ms); }
    void anotherHolderMakesItGiveUp();
    void waiterTakesTheLockWhenTheHolderLetsGo_data();
    void waiterTakesTheLockWhenTheHolderLetsGo();
    void killedHolderLeavesTheFileFree();
    void leftoverCopiesOfTheFileAreRemoved();
    void nestedAccessSharesTheOuterLock();
};

void DataFileLockTest::anotherHolderMakesItGiveUp()
{
    TestFolder folder;
    folder.write("wyniki.dat", "whatever");
    const int held = holdLock(folder.file("wyniki.dat.lock"));
    DataFileLock::setPatience(300ms);
    try {
        DataFileLock lock(folder.file("wyniki.dat"));
        QFAIL("the lock was granted while another held it");
    } catch (const IoError& e) {
        QCOMPARE(e.file(), QStringLiteral("wyniki.dat"));
        QVERIFY2(e.message().contains(QStringLiteral("wyniki.dat")), qPrintable(e.message()));
    }
    // The holder's lock is intact and nothing else changed.
    QVERIFY(isLocked(folder.file("wyniki.dat.lock")));
    QCOMPARE(folder.read("wyniki.dat"), QByteArray("whatever"));
    QCOMPARE(entries(folder), (QStringList{"wyniki.dat", "wyniki.dat.lock"}));
    ::close(held);
}

void DataFileLockTest::waiterTakesTheLockWhenTheHolderLetsGo_data()
{
    QTest::addColumn<bool>("holderRemovesItsFile");
    QTest::addColumn<bool>("nextHolderTakesANewFile");
    QTest::newRow("the lock file stays") << false << false;
    QTest::newRow("the holder removes its lock file") << true << false;
    // The waiter wakes on a removed file while a third copy already holds a
    // new one: a lock on the removed file excludes nobody.
    QTest::newRow("a third copy locks the new file first") << true << true;
}

// Whether somebody waits for a flock(2) lock on the file `path` now is: the
// kernel lists waiting requests in /proc/locks as "->" lines with the inode.
bool waiterBlockedOn(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(info.st_ino)) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("-> FLOCK") && line.contains(inode))
            return true;
    return false;
}

void DataFileLockTest::waiterTakesTheLockWhenTheHolderLetsGo()
{
    QFETCH(bool, holderRemovesItsFile);
    QFETCH(bool, nextHolderTakesANewFile);
    TestFolder folder;
    const QString lockFile = folder.file("konfig.dat.lock");
    std::atomic<bool> holding{false};
    std::atomic<bool> waiting{false};
    std::atomic<bool> allReleased{false};

    std::jthread holder([&] {
        const int first = holdLock(lockFile);
        holding = true;
        // The waiter is inside flock() on the lock file.
        while (!waiting || !waiterBlockedOn(lockFile))
            std::this_thread::sleep_for(1ms);
        int second = -1;
        if (holderRemovesItsFile)
            ::unlink(QFile::encodeName(lockFile).constData());
        if (nextHolderTakesANewFile)
            second = holdLock(lockFile);
        if (second < 0)
            allReleased = true;
        ::close(first);
        if (second >= 0) {
            // The waiter woke on the removed file and now waits for the new one.
            while (!waiterBlockedOn(lockFile))
                std::this_thread::sleep_for(1ms);
            allReleased = true;
            ::unlink(QFile::encodeName(lockFile).constData());
            ::close(second);
        }
    });
    while (!holding)
        std::this_thread::sleep_for(1ms);
    waiting = true;
    bool releasedFirst = false;
    bool lockedMeanwhile = false;
    {
        const DataFileLock lock(folder.file("konfig.dat"));
        releasedFirst = allReleased;
        lockedMeanwhile = isLocked(lockFile);
    }
    holder.join();
    QVERIFY2(releasedFirst, "granted while another copy held the lock");
    QVERIFY(lockedMeanwhile);
    QVERIFY(entries(folder).isEmpty());
}

void DataFileLockTest::killedHolderLeavesTheFileFree()
{
    TestFolder folder;
    const QString lockFile = folder.file("wyniki.dat.lock");
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        holdLock(lockFile);
        (void)!::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    QVERIFY(isLocked(lockFile));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    DataFileLock::setPatience(300ms);
    {
        const DataFileLock lock(folder.file("wyniki.dat"));
        QVERIFY(isLocked(lockFile));
    }
    // The dead holder's lock file went with the next release.
    QVERIFY(entries(folder).isEmpty());
}

// Only the course's own temporaries of the locked file go: a teacher's
// backups and other programs' files that merely look alike stay.
void DataFileLockTest::leftoverCopiesOfTheFileAreRemoved()
{
    TestFolder folder;
    QStringList kept{".konfig.dat.orbika-Qx81aZ", ".wyniki.dat.orbika-12345", ".wyniki.dat.orbika-Qx81aZ7",
                     "konfig.dat.Qx81aZ", "wyniki.dat", "wyniki.dat.000000", "wyniki.dat.201224",
                     "wyniki.dat.Qx81aZ", "wyniki.dat.backup", "wyniki.dat.old", "wyniki.tmp"};
    for (const QString& name : kept + QStringList{".wyniki.dat.orbika-Qx81aZ", ".wyniki.dat.orbika-000000"})
        folder.write(name, "x");
    // A dead writer's temporary that is a link: the link goes, not its target.
    QTemporaryDir elsewhere;
    QFile::link(elsewhere.filePath("target"), folder.file(".wyniki.dat.orbika-linked"));
    QFile(elsewhere.filePath("target")).open(QIODevice::WriteOnly);
    { const DataFileLock lock(folder.file("wyniki.dat")); }
    QStringList left = entries(folder);
    left.sort();
    kept.sort();
    QCOMPARE(left, kept);
    QVERIFY(QFileInfo::exists(elsewhere.filePath("target")));
}

void DataFileLockTest::nestedAccessSharesTheOuterLock()
{
    TestFolder folder;
    const QString lockFile = folder.file("konfig.dat.lock");
    DataFileLock::setPatience(300ms);
    {
        const DataFileLock outer(folder.file("konfig.dat"));
        {
            const DataFileLock inner(folder.file("konfig.dat"));
            QVERIFY(isLocked(lockFile));
        }
        QVERIFY(isLocked(lockFile));
    }
    QVERIFY(!isLocked(lockFile));
    QVERIFY(entries(folder).isEmpty());
}

QTEST_GUILESS_MAIN(DataFileLockTest)
#include "tst_datafilelock.moc"
