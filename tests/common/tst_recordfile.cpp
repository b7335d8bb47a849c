// Record access to the data files and its input/output errors.

#include "common/ioerror.h"
#include "common/recordfile.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

class RecordFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsAndWritesRecordsInPlace();
    void failures_data();
    void failures();
    void replaceIsAllOrNothing();
};

void RecordFileTest::readsAndWritesRecordsInPlace()
{
    TestFolder folder;
    const QString path = folder.file("data.dat");
    RecordFile::create(path, QByteArray("aaaabbbbcccc"));
    QCOMPARE(RecordFile::readRecord(path, 4, 1), QByteArray("bbbb"));
    RecordFile::writeRecord(path, 4, 1, "XXXX");
    RecordFile::writeRecord(path, 4, 3, "DDDD");
    QCOMPARE(folder.read("data.dat"), QByteArray("aaaaXXXXccccDDDD"));
    QCOMPARE(RecordFile::size(path), qint64(16));
}

void RecordFileTest::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("record cut in the middle") << "short";
    QTest::newRow("a folder in the file's place") << "folder";
}

void RecordFileTest::failures()
{
    QFETCH(QString, setup);
    TestFolder folder;
    const QString path = folder.file("data.dat");
    if (setup == "empty")
        folder.write("data.dat", {});
    else if (setup == "short")
        folder.write("data.dat", "aaaabb");
    else if (setup == "folder")
        QDir().mkpath(path);
    try {
        RecordFile::readRecord(path, 4, 1);
        QFAIL("no error");
    } catch (const IoError& error) {
        QCOMPARE(error.file(), QStringLiteral("data.dat"));
        QVERIFY(error.message().contains("data.dat"));
    }
    if (setup == "short")
        QCOMPARE(folder.read("data.dat"), QByteArray("aaaabb"));
}

// The old file is never written: a reader holding it open reads it whole
// after the replacement, and a write that fails halfway (here: a file size
// limit below the new content) leaves it as it was, with no copy beside it.
void RecordFileTest::replaceIsAllOrNothing()
{
    TestFolder folder;
    const QString path = folder.file("data.dat");
    folder.write("data.dat", "old");
    QFile reader(path);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    RecordFile::replace(path, "new content");
    QCOMPARE(folder.read("data.dat"), QByteArray("new content"));
    QCOMPARE(reader.readAll(), QByteArray("old"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"data.dat"});

    // Past the limit a write fails with EFBIG (SIGXFSZ ignored, as it would end the process).
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{5, limit.rlim_max};
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        RecordFile::replace(path, "much longer content");
    } catch (const IoError& error) {
        failed = true;
        QCOMPARE(error.file(), QStringLiteral("data.dat"));
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY(failed);
    QCOMPARE(folder.read("data.dat"), QByteArray("new content"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"data.dat"});
}

QTEST_GUILESS_MAIN(RecordFileTest)
#include "tst_recordfile.moc"
