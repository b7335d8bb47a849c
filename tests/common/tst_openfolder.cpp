// The data folder's files, reached by name through the open folder: whatever
// stands in a data file's place that is not a plain file of its own (a link
// to a file elsewhere, a FIFO, a device, a hard link, a file far larger than
// its format) is refused with an error naming it, without waiting, and
// nothing outside the folder is read, written or created. Replacing is all
// or nothing, and new files in a group's folder are group-writable whatever
// the umask.

#include "common/ioerror.h"
#include "common/openfolder.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kLimit = 104;

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// Runs `step`; the text of the IoError it throws, naming `name`.
QString refusal(const std::function<void()>& step, const QString& name)
{
    try {
        step();
    } catch (const IoError& e) {
        if (e.file() != name)
            return QStringLiteral("error names %1: %2").arg(e.file(), e.message());
        return e.reason();
    }
    return {};
}

} // namespace

class OpenFolderTest : public QObject {
    Q_OBJECT
private slots:
    void plantedFilesAreRefused_data();
    void plantedFilesAreRefused();
    void fileOfTheLimitIsRead();
    void replaceIsAllOrNothing();
    void appendIsAllOrNothing();
    void newFilesInAGroupFolderAreGroupWritable_data();
    void newFilesInAGroupFolderAreGroupWritable();
};

void OpenFolderTest::plantedFilesAreRefused_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("said");
    QTest::newRow("a link to a private file") << "link" << "dowiązanie symboliczne";
    QTest::newRow("a link to a missing file") << "dangling link" << "dowiązanie symboliczne";
    QTest::newRow("a link to /dev/zero") << "dev zero" << "dowiązanie symboliczne";
    QTest::newRow("a FIFO") << "fifo" << "potok";
    QTest::newRow("a hard link to a private file") << "hard link" << "inną nazwę";
    QTest::newRow("a sparse file of 2 GB") << "sparse" << "za duży";
    QTest::newRow("one byte over the limit") << "over" << "za duży";
    QTest::newRow("a folder") << "folder" << "folder";
}

// Reading, replacing, locking, opening or creating, looking at and appending
// to "konfig.dat" each refuse it; the private file is byte for byte as it was
// and nothing new exists anywhere.
void OpenFolderTest::plantedFilesAreRefused()
{
    QFETCH(QString, planted);
    QFETCH(QString, said);
    TestFolder folder;
    QTemporaryDir home;
    const QString secret = home.filePath("private");
    {
        QFile file(secret);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kLimit, 's'));
    }
    const QString data = folder.file("konfig.dat");
    const QByteArray name = QFile::encodeName(data);
    if (planted == "link")
        QVERIFY(QFile::link(secret, data));
    else if (planted == "dangling link")
        QVERIFY(QFile::link(home.filePath("missing"), data));
    else if (planted == "dev zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), data));
    else if (planted == "fifo")
        QCOMPARE(::mkfifo(name.constData(), 0666), 0);
    else if (planted == "hard link")
        QCOMPARE(::link(QFile::encodeName(secret).constData(), name.constData()), 0);
    else if (planted == "sparse") {
        folder.write("konfig.dat", {});
        QVERIFY(QFile::resize(data, 2LL << 30));
    }
    else if (planted == "over")
        folder.write("konfig.dat", QByteArray(kLimit + 1, 'x'));
    else if (planted == "folder")
        QVERIFY(QDir().mkpath(data));
    const QStringList before = entries(folder.path());
    const QStringList homeBefore = entries(home.path());

    const OpenFolder open(folder.path());
    const QString file = QStringLiteral("konfig.dat");
    for (const auto& [what, step] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"reading", [&] { open.read(file, kLimit); }},
             {"replacing", [&] { open.replace(file, QByteArray(kLimit, 'n'), kLimit); }},
             {"opening for a lock", [&] { open.open(file, OpenFolder::Access::ForLock, kLimit); }},
             {"opening or creating", [&] { open.openOrCreate(file, OpenFolder::Access::Read, kLimit); }},
             {"looking without opening", [&] { open.check(file, kLimit); }},
             {"appending", [&] { open.appendLines(file, "n\n", kLimit); }},
         }) {
        const QString reason = refusal(step, file);
        QVERIFY2(reason.contains(said), qPrintable(QStringLiteral("%1: \"%2\"").arg(what, reason)));
    }
    QCOMPARE(entries(folder.path()), before);
    QCOMPARE(entries(home.path()), homeBefore);
    QFile file2(secret);
    QVERIFY(file2.open(QIODevice::ReadOnly));
    QCOMPARE(file2.readAll(), QByteArray(kLimit, 's'));
}

void OpenFolderTest::fileOfTheLimitIsRead()
{
    TestFolder folder;
    folder.write("konfig.dat", QByteArray(kLimit, 'k'));
    const OpenFolder open(folder.path());
    QCOMPARE(open.read("konfig.dat", kLimit), std::optional<QByteArray>(QByteArray(kLimit, 'k')));
    QCOMPARE(open.read("wyniki.dat", kLimit), std::nullopt);
    QVERIFY(open.check("konfig.dat", kLimit));
    QVERIFY(!open.check("wyniki.dat", kLimit));
    // Opened as it is, not made anew.
    QVERIFY(open.openOrCreate("konfig.dat", OpenFolder::Access::Read, kLimit));
    QCOMPARE(folder.read("konfig.dat"), QByteArray(kLimit, 'k'));
}

// The old file is never written: a reader holding it open reads it whole
// after the replacement, and a write that fails halfway (here: a file size
// limit below the new content) leaves it as it was, with no temporary beside it.
void OpenFolderTest::replaceIsAllOrNothing()
{
    TestFolder folder;
    folder.write("data.dat", "old");
    const OpenFolder open(folder.path());
    QFile reader(folder.file("data.dat"));
    QVERIFY(reader.open(QIODevice::ReadOnly));
    open.replace("data.dat", "new content", 100);
    QCOMPARE(folder.read("data.dat"), QByteArray("new content"));
    QCOMPARE(reader.readAll(), QByteArray("old"));
    QCOMPARE(entries(folder.path()), QStringList{"data.dat"});

    // Past the limit a write fails with EFBIG (SIGXFSZ ignored, as it would end the process).
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{5, limit.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString reason = refusal([&] { open.replace("data.dat", "much longer content", 100); }, "data.dat");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY2(reason.contains("bez zmian"), qPrintable(reason));
    QCOMPARE(folder.read("data.dat"), QByteArray("new content"));
    QCOMPARE(entries(folder.path()), QStringList{"data.dat"});
}

// Lines are added at the end, a line cut short is ended first, the file
// never grows past its limit, and a write that fails halfway is taken back.
void OpenFolderTest::appendIsAllOrNothing()
{
    TestFolder folder;
    const OpenFolder open(folder.path());
    open.appendLines("runs", "one\n", kLimit);
    folder.write("runs", folder.read("runs") + "tw");
    open.appendLines("runs", "three\n", kLimit);
    QCOMPARE(folder.read("runs"), QByteArray("one\ntw\nthree\n"));

    // Up to the limit exactly, and not a byte past it.
    const QByteArray filler = QByteArray(kLimit - 13 - 1, 'f') + '\n';
    open.appendLines("runs", filler, kLimit);
    QCOMPARE(folder.read("runs").size(), kLimit);
    const QString full = refusal([&] { open.appendLines("runs", "x\n", kLimit); }, "runs");
    QVERIFY2(full.contains("Nic nie dopisano"), qPrintable(full));
    QCOMPARE(folder.read("runs").size(), kLimit);

    // Past a file size limit a write fails with EFBIG after a part of it.
    folder.write("runs", "one\n");
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{8, limit.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString cut = refusal([&] { open.appendLines("runs", "a longer line\n", kLimit); }, "runs");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY2(cut.contains("bez zmian"), qPrintable(cut));
    QCOMPARE(folder.read("runs"), QByteArray("one\n"));
    QCOMPARE(entries(folder.path()), QStringList{"runs"});
}

void OpenFolderTest::newFilesInAGroupFolderAreGroupWritable_data()
{
    QTest::addColumn<mode_t>("folderMode");
    QTest::addColumn<mode_t>("umask");
    QTest::addColumn<mode_t>("expected");
    QTest::newRow("group folder, umask 022") << mode_t(02775) << mode_t(022) << mode_t(0664);
    QTest::newRow("group folder, umask 077") << mode_t(02770) << mode_t(077) << mode_t(0660);
    QTest::newRow("group folder, umask 002") << mode_t(02775) << mode_t(002) << mode_t(0664);
    QTest::newRow("own folder, umask 022") << mode_t(0755) << mode_t(022) << mode_t(0644);
    QTest::newRow("group-writable folder without set-group-ID") << mode_t(0775) << mode_t(022) << mode_t(0644);
}

// Created, opened or created, written new, and replaced (a missing file, then an existing one
// whose mode was narrowed by hand: its mode carries over, widened to the group).
void OpenFolderTest::newFilesInAGroupFolderAreGroupWritable()
{
    QFETCH(mode_t, folderMode);
    QFETCH(mode_t, umask);
    QFETCH(mode_t, expected);
    TestFolder folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), folderMode), 0);
    const mode_t previous = ::umask(umask);
    const OpenFolder open(folder.path());
    open.create("made");
    open.openOrCreate("opened", OpenFolder::Access::Read, 10);
    open.writeNew("written", "x");
    open.replace("replaced", "x", 10);
    open.appendLines("appended", "x\n", 10);
    folder.write("narrowed", "x");
    ::chmod(QFile::encodeName(folder.file("narrowed")).constData(), 0600);
    open.replace("narrowed", "y", 10);
    ::umask(previous);
    for (const char* name : {"made", "opened", "written", "replaced", "appended"})
        QCOMPARE(modeOf(folder.file(name)), expected);
    QCOMPARE(modeOf(folder.file("narrowed")), (folderMode & S_ISGID) ? mode_t(0660) : mode_t(0600));
}

QTEST_GUILESS_MAIN(OpenFolderTest)
#include "tst_openfolder.moc"
