// Faults of the machine and of the data files: a read-only program folder, a
// full disk, damaged konfig.dat. Every failing write is reported as an error
// naming the file, leaves every user, result and setting as it was, and works
// once the fault is gone.

#include "common/ioerror.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"
#include "robust/faults.h"

#include <QDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using Operation = std::function<void()>;

enum class Fault {
    ReadOnlyFolder = 1,        // folder not writable, files writable
    ReadOnlyInstallation = 2,  // folder and files not writable
    FullDisk = 4,              // nothing more fits
    DiskFillsWhileWriting = 8, // a little fits, not the whole new file
};

enum class Start { Populated, Fresh };

struct Snapshot {
    QByteArray settings, results;
    QStringList files;
};

Snapshot snapshot(const TestFolder& folder)
{
    return {folder.read("konfig.dat"), folder.read("wyniki.dat"),
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)};
}

// Three users with results; Kasia logged in.
void populate()
{
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(QStringLiteral("Kasia"));
    settings.setRememberLastUser(1);
    SettingsFile::create(settings);
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(QStringLiteral("Kasia"));
    ResultsFile::AddUser(QStringLiteral("Żaneta"));
    ResultsFile::RecordResult(QStringLiteral("Anonim"), 3, 2, "dobry", "95%", "120 zn/min");
    ResultsFile::RecordResult(QStringLiteral("Kasia"), 12, 2, "celujący", "100%", "250 zn/min");
    ResultsFile::RecordResult(QStringLiteral("Żaneta"), 24, 3, {}, {}, {});
}

// Room for the settings and two users, not for three; on a fresh folder,
// not even for the settings.
rlim_t littleRoom(Start start)
{
    return start == Start::Populated ? 2 * ResultsLayout::kRecordSize + 1000 : 50;
}

// The fault in place for as long as it lives.
struct Imposed {
    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::unique_ptr<FullDisk> full;
};

Imposed impose(Fault fault, Start start, const TestFolder& folder)
{
    Imposed imposed;
    switch (fault) {
    case Fault::ReadOnlyInstallation:
        for (const char* name : {"konfig.dat", "wyniki.dat"})
            QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        [[fallthrough]];
    case Fault::ReadOnlyFolder:
        imposed.readOnly = std::make_unique<ReadOnlyFolder>(folder.path());
        break;
    case Fault::FullDisk:
        imposed.full = std::make_unique<FullDisk>(0);
        break;
    case Fault::DiskFillsWhileWriting:
        imposed.full = std::make_unique<FullDisk>(littleRoom(start));
        break;
    }
    return imposed;
}

void lift(Fault fault, const TestFolder& folder)
{
    if (fault == Fault::ReadOnlyInstallation)
        for (const char* name : {"konfig.dat", "wyniki.dat"})
            QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Start)

class FaultMatrixTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void failedWriteLosesNothing_data();
    void failedWriteLosesNothing();
    void readsWorkInAReadOnlyFolder();
    void damagedSettingsFile_data();
    void damagedSettingsFile();
};

void FaultMatrixTest::initTestCase()
{
    ResultsFile::setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)); });
}

void FaultMatrixTest::failedWriteLosesNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Start>("start");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("file");

    constexpr int kAny = 15;
    constexpr int kReadOnly = int(Fault::ReadOnlyFolder) | int(Fault::ReadOnlyInstallation);
    constexpr int kNoRoom = kReadOnly | int(Fault::FullDisk);
    // The faults under which each step fails. The others let it through: two
    // users and a settings file fit on the disk that fills while writing. A
    // folder that takes no new file takes no change at all, and the error
    // names the folder.
    const struct {
        const char* name;
        Start start;
        int failsUnder;
        Operation operation;
        const char* file;
    } operations[] = {
        {"record a result", Start::Populated, kAny,
         [] { ResultsFile::RecordResult(QStringLiteral("Kasia"), 5, 2, "dobry", "90%", "150 zn/min"); }, "wyniki.dat"},
        {"add a user", Start::Populated, kAny, [] { ResultsFile::AddUser(QStringLiteral("Ola")); }, "wyniki.dat"},
        {"delete a user", Start::Populated, kReadOnly | int(Fault::FullDisk), [] { ResultsFile::DeleteUser(1); },
         "wyniki.tmp"},
        {"clear results", Start::Populated, kAny, [] { ResultsFile::ClearResults(QStringLiteral("Kasia")); },
         "wyniki.dat"},
        {"log in", Start::Populated, kNoRoom,
         [] { SettingsFile::update([](SettingsRecord& r) { r.setCurrentUser(QStringLiteral("Żaneta")); }); },
         "konfig.dat"},
        {"cancel the configuration dialog", Start::Populated, kNoRoom,
         [] { SettingsFile::create(SettingsRecord::defaults()); }, "konfig.dat"},
        // A fresh read-only folder has no files to be read-only.
        {"first start", Start::Fresh, kAny & ~int(Fault::ReadOnlyInstallation),
         [] { SettingsFile::loadOrCreate(SettingsRecord()); }, "konfig.dat"},
        {"first result", Start::Fresh, kAny & ~int(Fault::ReadOnlyInstallation),
         [] { ResultsFile::RecordResult(QStringLiteral("Anonim"), 1, 2, "dobry", "90%", "150 zn/min"); },
         "wyniki.dat"},
        {"first login list", Start::Fresh, kAny & ~int(Fault::ReadOnlyInstallation),
         [] { ResultsFile::CreateResultsFile(); }, "wyniki.dat"},
    };
    const struct {
        const char* name;
        Fault fault;
    } faults[] = {
        {"read-only folder", Fault::ReadOnlyFolder},
        {"read-only installation", Fault::ReadOnlyInstallation},
        {"full disk", Fault::FullDisk},
        {"disk fills while writing", Fault::DiskFillsWhileWriting},
    };
    for (const auto& f : faults)
        for (const auto& o : operations)
            if (o.failsUnder & int(f.fault))
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(f.name, o.name)))
                    << f.fault << o.start << o.operation << QString::fromLatin1(o.file);
}

void FaultMatrixTest::failedWriteLosesNothing()
{
    QFETCH(Fault, fault);
    QFETCH(Start, start);
    QFETCH(Operation, operation);
    QFETCH(QString, file);

    TestFolder folder;
    if (start == Start::Populated)
        populate();
    const Snapshot before = snapshot(folder);

    QString error;
    {
        const auto guard = impose(fault, start, folder);
        try {
            operation();
        } catch (const IoError& e) {
            QCOMPARE(e.file(), file);
            error = e.message();
        }
    }
    lift(fault, folder);
    QVERIFY2(error.contains(file), qPrintable(QStringLiteral("no error naming %1: \"%2\"").arg(file, error)));
    if (fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyInstallation)
        QVERIFY2(error.contains(folder.path()), qPrintable(error));

    const Snapshot after = snapshot(folder);
    QCOMPARE(after.settings, before.settings);
    QCOMPARE(after.results, before.results);
    QCOMPARE(after.files, before.files);

    // Nothing is left in the way: once the fault is gone the same step works.
    operation();
    QVERIFY(!folder.exists("wyniki.tmp"));
    if (start == Start::Fresh && file == "konfig.dat")
        QCOMPARE(folder.read("konfig.dat"), SettingsRecord::defaults().bytes());
}

void FaultMatrixTest::readsWorkInAReadOnlyFolder()
{
    TestFolder folder;
    populate();
    const QByteArray settings = folder.read("konfig.dat");
    const QByteArray results = folder.read("wyniki.dat");
    {
        ReadOnlyFolder readOnly(folder.path());
        QVERIFY(!QFile(folder.file("probe")).open(QIODevice::WriteOnly));
        QCOMPARE(SettingsFile::loadOrCreate(SettingsRecord()).currentUser(), QStringLiteral("Kasia"));
        QCOMPARE(ResultsFile::ListUsers(), (QStringList{"Anonim", "Kasia", "Żaneta"}));
        QCOMPARE(ResultsFile::ReadUserRecord(1).entry(12).Grade, QStringLiteral("celujący"));
        QVERIFY(ResultsFile::FindUser(QStringLiteral("Żaneta")));
        // No copy writes where the lock file cannot be made, not even the
        // settings in place: the error names the folder.
        try {
            SettingsFile::update([](SettingsRecord& r) { r.setCurrentUser(QStringLiteral("Żaneta")); });
            QFAIL("a login was written in a folder that takes no file");
        } catch (const IoError& e) {
            QCOMPARE(e.file(), QStringLiteral("konfig.dat"));
            QVERIFY2(e.message().contains(folder.path()), qPrintable(e.message()));
        }
    }
    QCOMPARE(folder.read("konfig.dat"), settings);
    QCOMPARE(folder.read("wyniki.dat"), results);
}

void FaultMatrixTest::damagedSettingsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");

    QByteArray record = SettingsRecord::defaults().bytes();
    record[SettingsLayout::kCurrentUser] = 5;
    record.replace(SettingsLayout::kCurrentUser + 1, 5, "Kasia");
    QTest::newRow("0 bytes") << QByteArray() << false;
    QTest::newRow("1 byte") << record.left(1) << false;
    QTest::newRow("103 bytes: the name cut short") << record.left(103) << false;
    QTest::newRow("104 bytes") << record << true;
    QTest::newRow("105 bytes") << record + '\xFF' << false;
    QTest::newRow("4 KiB: a second record after the first") << record + QByteArray(4096 - 104, 'x') << false;
}

// Start (read, and reset the user when not remembered), the menu's
// load-or-create and a login, on a damaged konfig.dat: a short or long file
// is an error naming the file and is never replaced by defaults.
void FaultMatrixTest::damagedSettingsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);

    TestFolder folder;
    folder.write("konfig.dat", content);
    const std::function<QString()> steps[] = {
        [] { return SettingsFile::read().currentUser(); },
        [] { return SettingsFile::update([](SettingsRecord& r) { r.setCurrentUser(QStringLiteral("Anonim")); })
                 .currentUser(); },
        [] { return SettingsFile::loadOrCreate(SettingsRecord()).currentUser(); },
    };
    const QStringList expected{"Kasia", "Anonim", "Anonim"};
    for (int i = 0; i < 3; ++i) {
        try {
            QCOMPARE(steps[i](), expected[i]);
            QVERIFY(accepted);
        } catch (const IoError& e) {
            QVERIFY2(!accepted, qPrintable(e.message()));
            QCOMPARE(e.file(), QStringLiteral("konfig.dat"));
            QVERIFY(e.message().contains(QStringLiteral("konfig.dat")));
        }
    }
    const QByteArray after = folder.read("konfig.dat");
    if (accepted) {
        QCOMPARE(after.size(), content.size());
        QCOMPARE(after.mid(104), content.mid(104));
        QCOMPARE(SettingsRecord::fromBytes(after).currentUser(), QStringLiteral("Anonim"));
    } else {
        QCOMPARE(after, content);
    }
}

QTEST_GUILESS_MAIN(FaultMatrixTest)
#include "tst_faultmatrix.moc"
