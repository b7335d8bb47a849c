// Record reading of the lesson files and its input/output errors.

#include "common/ioerror.h"
#include "common/recordfile.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>

// Reads records of a fixed length by their number, and checks that a read which can't give a whole
// record throws an IoError naming the file.
class RecordFileTest : public QObject {
    Q_OBJECT
private slots:
    void readsRecords();
    void failures_data();
    void failures();
};

void RecordFileTest::readsRecords()
{
    TestFolder folder;
    const QString path = folder.file("data.dat");
    folder.write("data.dat", "aaaabbbbccccDDDD");
    // Records count from 0: number 1 of length 4 is bytes 4 to 7, and number 3 ends exactly at the
    // end of the 16 bytes.
    QCOMPARE(RecordFile::readRecord(path, 4, 1), QByteArray("bbbb"));
    QCOMPARE(RecordFile::readRecord(path, 4, 3), QByteArray("DDDD"));
    QCOMPARE(RecordFile::size(path), qint64(16));
}

void RecordFileTest::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("empty file") << "empty";
    // The file will have 6 bytes, so record 1 starts inside it but has only 2 of its 4 bytes.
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
        // Reached only if nothing was thrown; QFAIL records the failure and leaves the test.
        QFAIL("no error");
    } catch (const IoError& error) {
        // The error gives the bare file name, without the folder.
        QCOMPARE(error.file(), QStringLiteral("data.dat"));
        QVERIFY(error.message().contains("data.dat"));
    }
    // A failed read must leave the file's bytes as they were.
    if (setup == "short")
        QCOMPARE(folder.read("data.dat"), QByteArray("aaaabb"));
}

QTEST_GUILESS_MAIN(RecordFileTest)
#include "tst_recordfile.moc"
