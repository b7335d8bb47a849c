/*
 * Drives History, which keeps exercise runs in an SQLite file, and checks the outcome from outside
 * it: through second SQLite connections, Python's csv reader, other processes and plain file
 * calls. init gives every test row a new folder, points DataFolder at it, and then makes the
 * History under test with a fixed clock. A test that prepares the file by other means writes it
 * through rawSql or file calls; if history_ has already worked on it, resetForTests follows, so
 * that the next call opens the file as a new run of the program would. Failures come back as false
 * or an empty list plus one message; a test that provokes a message must take it, because cleanup
 * fails on one left over.
 */
#include "results/history.h"

#include "common/datafolder.h"
#include "engine/catalogue.h"
#include "engine/exercisestate.h"
#include "support/testfolder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The moment given to History as "now" and the base time of makeRun. Tests spell its date out as
// well: a file set aside as damaged must end in "damaged-2026-12-14", so a change here has to be
// made in those strings too.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 30, 0));

// Builds a run whose grade, errors and seconds are fixed (dobry, 3, 95), so the CSV tests can
// write out whole expected rows. minutesLater only moves the time: 3 gives 10:33. A test needing
// other values changes the returned run before recording it.
HistoryRun makeRun(const QString& user, int exercise, MessageMode outcome, double speed, double precision,
                   int minutesLater = 0)
{
    HistoryRun run;
    run.userName = user;
    run.exercise = exercise;
    run.when = kNow.addSecs(60 * minutesLater);
    run.speed = speed;
    run.precision = precision;
    run.grade = QStringLiteral("dobry");
    run.errors = 3;
    run.seconds = 95;
    run.outcome = outcome;
    return run;
}

// Runs SQL on the file directly, as an older release or a damaged disk left it.
void rawSql(const QString& file, const QStringList& statements)
{
    {
        // The connection and its query live in an inner block because Qt wants no QSqlDatabase or
        // QSqlQuery of that name left when removeDatabase is called. QVERIFY returns from this
        // helper alone, so a failing statement is reported as a test failure while the calling
        // test carries on.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(sql + QLatin1String(": ") + query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
}

// Reads one value over a connection of its own, so a test sees what is in the file and not what
// History remembers. The answer is the first column of the first row; if the file does not open,
// the SQL fails or no row comes, it is an invalid QVariant.
QVariant rawValue(const QString& file, const QString& sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
    }
    // Removed outside the block, as in rawSql, which also leaves the name "raw" free for the next
    // call of either helper.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls init and cleanup around every row
// of a _data table, not just around every function. Rows therefore share nothing but sqliteTemp_,
// and a row cannot rely on files an earlier one left.
class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runsKeptWithTheirValues();
    void deleteUserAndClear();
    void unwritableReportedOnce_data();
    void unwritableReportedOnce();
    void damagedSetAside_data();
    void damagedSetAside();
    void fourCopiesWritingAtOnce();
    void anotherCopyHoldsTheLock_data();
    void anotherCopyHoldsTheLock();
    void sharedFolderPermissions_data();
    void sharedFolderPermissions();
    void versionOneBroughtForward();
    void versionTwoKeyedByUserId();
    void laterUserOfTheSameName_data();
    void laterUserOfTheSameName();
    void journalMode_data();
    void journalMode();
    void csvReadBack();
    void csvSafeForSpreadsheets();
    void csvNeverReplacesTheCourseFiles_data();
    void csvNeverReplacesTheCourseFiles();
    void csvUnwritableTarget();
    void runOfTheExerciseScreen_data();
    void runOfTheExerciseScreen();
    void hostileFile_data();
    void hostileFile();
    void slowStatementEnded();

private:
    // Belongs to the whole test object, not to a single test: SQLite keeps the folder's name from
    // its first use, so the folder has to stay until the last test is over.
    QTemporaryDir sqliteTemp_;
    std::unique_ptr<TestFolder> folder_;
    // Declared after folder_, so it is destroyed before it, the same order cleanup follows.
    std::unique_ptr<History> history_;
    QString database_;
};

void HistoryTest::initTestCase()
{
    // SQLite's own temporary files, should any be made, stay in a folder of
    // the test's (read by SQLite once, before its first use).
    QVERIFY(sqliteTemp_.isValid());
    qputenv("SQLITE_TMPDIR", QFile::encodeName(sqliteTemp_.path()));
}

// The data folder has to be chosen before anything asks for History::path().
void HistoryTest::init()
{
    folder_ = std::make_unique<TestFolder>();
    // The data folder given with --data-dir: messages name whole paths.
    DataFolder::choose(folder_->path());
    database_ = folder_->file(QString::fromLatin1(History::kFileName));
    // Guards the account's own data: if the path did not follow the chosen folder, the tests would
    // record into, damage and clear a history outside the test folder.
    QCOMPARE(History::path(), database_);
    history_ = std::make_unique<History>();
    // With a fixed clock the date in the name of a damaged file set aside is known beforehand and
    // cannot change at midnight in the middle of a test.
    history_->setClock([] { return kNow; });
}

void HistoryTest::cleanup()
{
    // Taking a message also clears it, so this passes only if the test took every message it
    // caused. A test that expects no trouble needs no check of its own for unexpected reports.
    QCOMPARE(history_->takeMessage(), QString());
    DataFolder::choose({});
    // The History goes before the folder, so that no object is left working on files whose folder
    // is gone.
    history_.reset();
    folder_.reset();
}

// The expected lists also fix the order: overTime is dated July, months before the December runs,
// yet it comes last because it was recorded last. Runs are returned in the order of recording, not
// by date.
void HistoryTest::runsKeptWithTheirValues()
{
    HistoryRun completed = makeRun(QStringLiteral("Łucja"), 5, MessageMode::ExerciseFinished, 182, 97.5);
    completed.keyErrors.add(QStringLiteral("ś"), 2);
    // A quotation mark and a space as key names: the counts are stored as JSON text, so the mark
    // has to be escaped on writing and restored on reading. add without a number counts one miss.
    completed.keyErrors.add(QStringLiteral("\""));
    completed.keyErrors.add(QStringLiteral(" "), 3);
    HistoryRun interrupted = makeRun(QStringLiteral("Łucja"), 7, MessageMode::ExerciseAbandoned, 40, 71.25, 3);
    interrupted.grade = QStringLiteral("niedostateczny");
    HistoryRun overTime = makeRun(QStringLiteral("Łucja"), 5, MessageMode::ExerciseOverTimeLimit, 95, 88.0, 9);
    // A fixed offset of two hours instead of local time, so the text expected in the file below
    // does not depend on the time zone of the machine running the test.
    overTime.when = QDateTime(QDate(2026, 7, 1), QTime(23, 59, 59), Qt::OffsetFromUTC, 2 * 3600);
    const HistoryRun someoneElse = makeRun(QStringLiteral("Anonim"), 5, MessageMode::ExerciseFinished, 120, 99);

    for (const HistoryRun& run : {completed, interrupted, someoneElse, overTime})
        QVERIFY(history_->record(run));

    QCOMPARE(history_->runs(QStringLiteral("Łucja")), (QList<HistoryRun>{completed, interrupted, overTime}));
    QCOMPARE(history_->runs(QStringLiteral("Łucja"), 5), (QList<HistoryRun>{completed, overTime}));
    QCOMPARE(history_->runs(QStringLiteral("Łucja"), 6), QList<HistoryRun>{});
    // An empty name asks for everyone's runs: three of Łucja's and one of Anonim's.
    QCOMPARE(history_->runs(QString()).size(), 4);
    QCOMPARE(history_->runs(QStringLiteral("łucja")), QList<HistoryRun>{}); // names are exact, as in wyniki.dat

    // The stored date is ISO 8601 with its offset, so a spreadsheet and a
    // later time zone read the same moment.
    QCOMPARE(rawValue(database_, QStringLiteral("SELECT done_at FROM runs WHERE outcome = 'time-limit'")).toString(),
             QStringLiteral("2026-07-01T23:59:59+02:00"));
    // Asked over a second connection. Write-ahead logging is noted in the database file itself, so
    // a new connection reports it too; the expected mode is whatever journalModeFor picks for the
    // file system the test folder is on.
    QCOMPARE(rawValue(database_, QStringLiteral("PRAGMA journal_mode")).toString(), History::journalModeFor(database_));
}

// Three names with two runs each give six runs, and the counts go 6, 4, 4, 2, 0. "Ala " with a
// trailing space is a different user from "Ala", so its two runs must outlive the deletion of
// "Ala".
void HistoryTest::deleteUserAndClear()
{
    for (const QString& user : {QStringLiteral("Ala"), QStringLiteral("Ola"), QStringLiteral("Ala ")})
        for (int exercise : {1, 2})
            QVERIFY(history_->record(makeRun(user, exercise, MessageMode::ExerciseFinished, 100, 95)));

    QVERIFY(history_->deleteUser(QStringLiteral("Ala")));
    QCOMPARE(history_->runs(QStringLiteral("Ala")).size(), 0);
    QCOMPARE(history_->runs(QStringLiteral("Ala ")).size(), 2);
    QCOMPARE(history_->runs(QStringLiteral("Ola")).size(), 2);

    // An empty name means opposite things in the two calls: deleteUser ignores it, while clear
    // takes it as everyone and empties the history. Code that passes a name through must not swap
    // one call for the other.
    QVERIFY(history_->deleteUser(QString())); // no name: nothing goes
    QCOMPARE(history_->runs(QString()).size(), 4);

    QVERIFY(history_->clear(QStringLiteral("Ola")));
    QCOMPARE(history_->runs(QStringLiteral("Ola")).size(), 0);
    QCOMPARE(history_->runs(QString()).size(), 2);

    QVERIFY(history_->clear(QString()));
    QCOMPARE(history_->runs(QString()).size(), 0);
}

void HistoryTest::unwritableReportedOnce_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder in the database's place") << "folder";
    QTest::newRow("the data folder cannot be made") << "data folder";
}

void HistoryTest::unwritableReportedOnce()
{
    QFETCH(QString, obstacle);
    // Obstacles that stop root too.
    QString blocked = database_;
    if (obstacle == QLatin1String("folder")) {
        // Making the inner folder x puts a folder that is not empty at the database's path, so it
        // can be neither opened as a file nor removed as an empty folder.
        QVERIFY(QDir().mkpath(database_ + QStringLiteral("/x")));
    } else {
        // plik is an ordinary file, so no folder can be made below it, whatever rights the account
        // has. The data folder is chosen anew here; cleanup sets the choice back.
        folder_->write(QStringLiteral("plik"), "x");
        DataFolder::choose(folder_->file(QStringLiteral("plik/dane")));
        blocked = folder_->file(QStringLiteral("plik/dane/historia.sqlite"));
    }

    // The first failure has to name the path that was blocked, which differs between the rows: the
    // database itself in one, a file under the impossible data folder in the other.
    QVERIFY(!history_->record(makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 95)));
    const QString message = history_->takeMessage();
    QVERIFY2(message.contains(blocked), qPrintable(message));
    QVERIFY2(message.startsWith(QStringLiteral("Błąd wejścia/wyjścia.")), qPrintable(message));

    // Later failures in this run of the program stay quiet.
    QVERIFY(!history_->record(makeRun(QStringLiteral("Ala"), 2, MessageMode::ExerciseFinished, 100, 95)));
    // Reading and clearing fail as well, with an empty list and false, and add no message. The one
    // report was spent on the first failure and taken above.
    QCOMPARE(history_->runs(QStringLiteral("Ala")), QList<HistoryRun>{});
    QVERIFY(!history_->clear(QString()));
    QCOMPARE(history_->takeMessage(), QString());
}

// The rows differ in when the damage shows. Plain text has no SQLite header and neither has a
// zeroed start, while with overwritten pages the first page is whole and the file looks like a
// database until the later pages are read.
void HistoryTest::damagedSetAside_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not a database") << "text";
    QTest::newRow("pages overwritten") << "pages";
    QTest::newRow("empty header page") << "zeros";
}

void HistoryTest::damagedSetAside()
{
    QFETCH(QString, damage);
    if (damage == QLatin1String("text")) {
        folder_->write(QString::fromLatin1(History::kFileName), QByteArray("konfig\n").repeated(200));
    } else {
        // A real history, then damage under it as a failing disk leaves it.
        QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 90)));
        // Joins the one recorded run with 300 generated rows, which gives 301 runs and a file long
        // enough to have pages beyond the first few. The checkpoint then moves everything from the
        // write-ahead log into the main file and empties the log; otherwise SQLite could go on
        // reading good pages from the log and miss the damage.
        rawSql(database_, {QStringLiteral("INSERT INTO runs (user_id, exercise, done_at, speed, precision, grade,"
                                          " errors, seconds, outcome) SELECT user_id, exercise, done_at, speed,"
                                          " precision, grade, errors, seconds, outcome FROM runs, (WITH RECURSIVE"
                                          " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                                          " SELECT i FROM n)"),
                           QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")});
        QFile file(database_);
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (damage == QLatin1String("pages")) {
            // The damage below reaches past the fourth page, with 4096 bytes as SQLite's default
            // page size. A shorter file would only be made longer by the write, so the size is
            // checked first.
            QVERIFY(file.size() > 4 * 4096);
            // Starts at byte 4104 and covers 12288 bytes, up to 16391: page 2 except its first 8
            // bytes, pages 3 and 4, and the first 8 bytes of page 5. Page 1 with the database
            // header and the schema stays as it was.
            file.seek(4096 + 8);
            file.write(QByteArray(3 * 4096, '\x5A'));
        } else {
            // An SQLite header is 100 bytes long, so this wipes exactly the header and leaves the
            // rest of the first page in place.
            file.write(QByteArray(100, '\0'));
        }
        file.close();
        history_->resetForTests(); // a later run of the program opens it
    }
    // Read after the damage and before History sees the file, so it can be compared byte for byte
    // with the copy set aside.
    const QByteArray damagedBytes = folder_->read(QString::fromLatin1(History::kFileName));

    const HistoryRun run = makeRun(QStringLiteral("Ala"), 3, MessageMode::ExerciseFinished, 150, 96);
    QVERIFY(history_->record(run));

    const QString aside = QStringLiteral("historia.sqlite.damaged-2026-12-14");
    QCOMPARE(folder_->read(aside), damagedBytes);
    // The new history holds only the new run. Nothing is carried over from the damaged file, not
    // even the run of exercise 1 recorded before the damage.
    QCOMPARE(history_->runs(QStringLiteral("Ala")), QList<HistoryRun>{run});
    const QString message = history_->takeMessage();
    QVERIFY2(message.contains(aside) && message.contains(database_), qPrintable(message));
    QCOMPARE(history_->takeMessage(), QString());

    // Damaged again the same day: the first copy set aside stays.
    folder_->write(QString::fromLatin1(History::kFileName), QByteArray(8192, 'x'));
    // Begins another run of the program, in which a message may be given again. This time a mere
    // read finds the damage, so runs has to set the file aside just as record does, and the name
    // already taken gets "-2" added.
    history_->resetForTests();
    QCOMPARE(history_->runs(QStringLiteral("Ala")), QList<HistoryRun>{});
    QCOMPARE(folder_->read(aside), damagedBytes);
    QVERIFY(folder_->exists(aside + QStringLiteral("-2")));
    QVERIFY(history_->takeMessage().contains(aside + QStringLiteral("-2")));
}

// All the writers are started before the first is waited for, so they overlap, and this test asks
// history_ for nothing until they have ended. Making the file and its tables is thus part of the
// contest as well.
void HistoryTest::fourCopiesWritingAtOnce()
{
    constexpr int kCopies = 4;
    constexpr int kRuns = 40;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < kCopies; ++i) {
        auto copy = std::make_unique<QProcess>();
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(QStringLiteral(ORBIKA_HISTORY_WRITER),
                    {folder_->path(), QStringLiteral("Uczeń %1").arg(i), QString::number(kRuns)});
        copies.push_back(std::move(copy));
    }
    for (auto& copy : copies) {
        // Two minutes for each writer is only an upper bound against a hang. Exit status and exit
        // code are checked apart, because a crashed process has no meaningful exit code.
        QVERIFY(copy->waitForFinished(120000));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy->exitCode(), 0);
    }
    // 4 writers with 40 runs each must leave 160; a run lost to another writer's lock would show
    // here.
    QCOMPARE(history_->runs(QString()).size(), kCopies * kRuns);
    for (int i = 0; i < kCopies; ++i) {
        const QList<HistoryRun> runs = history_->runs(QStringLiteral("Uczeń %1").arg(i));
        QCOMPARE(runs.size(), kRuns);
        for (int n = 0; n < kRuns; ++n) {
            // The writer numbers its runs in seconds and in the misses of "ś", starting from 1, so
            // run n = 0 must have 1 of both and run n = 39 must have 40. A lost, doubled or
            // reordered run breaks the sequence even where the total is right.
            QCOMPARE(runs[n].seconds, n + 1); // each copy's runs in its own order
            QCOMPARE(runs[n].keyErrors.count(QStringLiteral("ś")), n + 1);
        }
    }
}

void HistoryTest::anotherCopyHoldsTheLock_data()
{
    QTest::addColumn<bool>("fresh");
    // A new history is turned to write-ahead logging by the first copy that
    // opens it; SQLite does not wait for another copy's lock there by itself.
    QTest::newRow("new history") << true;
    QTest::newRow("history in use") << false;
}

// Another copy of the course is writing when this one records a run: the run
// waits for it and is kept, nothing is reported.
void HistoryTest::anotherCopyHoldsTheLock()
{
    QFETCH(bool, fresh);
    // Recorded only for the history already in use. A new history starts as an empty file, which
    // SQLite accepts as a database without tables, so the other process can lock it before any
    // table exists.
    const HistoryRun first = makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 95);
    if (fresh)
        folder_->write(QString::fromLatin1(History::kFileName), {}); // as a copy that has just made it
    else
        QVERIFY(history_->record(first));
    // Makes the next record open the file again, so that opening too, and not just the insert,
    // happens while the other process holds the lock.
    history_->resetForTests();

    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // isolation_level=None stops Python's sqlite3 from starting transactions by itself, so the
    // lock lasts exactly from BEGIN IMMEDIATE to COMMIT. The word is printed only once the lock is
    // held, and flushed because output to a pipe is buffered.
    other.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sqlite3, sys, time\n"
                                "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                "db.execute('BEGIN IMMEDIATE')\n"
                                "print('locked', flush=True)\n"
                                "time.sleep(0.4)\n"
                                "db.execute('COMMIT')\n"),
                 database_});
    // Without waiting for the word, record could finish before the lock was taken and the test
    // would pass without any contest. From here the lock lasts about 0.4 seconds, which History
    // has to wait out.
    QVERIFY(other.waitForReadyRead(10000));
    QCOMPARE(other.readAll().trimmed(), QByteArray("locked"));

    const HistoryRun second = makeRun(QStringLiteral("Ala"), 2, MessageMode::ExerciseFinished, 120, 97);
    QVERIFY2(history_->record(second), qPrintable(history_->takeMessage()));
    QVERIFY(other.waitForFinished(10000));
    QCOMPARE(other.exitCode(), 0);
    const QList<HistoryRun> expected = fresh ? QList<HistoryRun>{second} : QList<HistoryRun>{first, second};
    QCOMPARE(history_->runs(QStringLiteral("Ala")), expected);
}

void HistoryTest::sharedFolderPermissions_data()
{
    QTest::addColumn<mode_t>("folderMode");
    QTest::addColumn<mode_t>("umask");
    QTest::addColumn<mode_t>("expected"); // of the database and its side files
    // In the group rows the umask alone would give 0644 and 0600; the expected modes give the
    // group write access all the same. Others may read under 02775 but get nothing under 02770. In
    // the own-folder rows the mode is simply 0666 less the umask: 0664 with 002, 0644 with 022.
    QTest::newRow("group folder, umask 022") << mode_t(02775) << mode_t(022) << mode_t(0664);
    QTest::newRow("group folder, umask 077") << mode_t(02770) << mode_t(077) << mode_t(0660);
    QTest::newRow("own folder, umask 002") << mode_t(0775) << mode_t(002) << mode_t(0664);
    QTest::newRow("own folder, umask 022") << mode_t(0755) << mode_t(022) << mode_t(0644);
}

// In a group's folder (set-group-ID, group-writable) the database is the
// folder group's and group-writable whatever the umask, as every file the
// course makes there, and so are the log and its index SQLite makes beside
// it; elsewhere the umask decides.
void HistoryTest::sharedFolderPermissions()
{
    QFETCH(mode_t, folderMode);
    QFETCH(mode_t, umask);
    QFETCH(mode_t, expected);
    const QByteArray folder = QFile::encodeName(folder_->path());
    // A group of the folder's own, not this account's: new files get it from the folder.
    if (folderMode & S_ISGID)
        QCOMPARE(::chown(folder.constData(), uid_t(-1), gid_t(65534)), 0);
    // Set after the group, since a change of group is allowed to clear the set-group-ID bit.
    // Giving the folder to a group the account is not in needs root's rights, so without them the
    // group rows stop at that step.
    QCOMPARE(::chmod(folder.constData(), folderMode), 0);
    struct stat folderInfo {};
    QCOMPARE(::stat(folder.constData(), &folderInfo), 0);
    // The umask belongs to the whole process. The guard puts it back even when a check returns
    // early; otherwise the files of later tests would be made under this row's mask.
    const mode_t before = ::umask(umask);
    const auto restore = qScopeGuard([before] { ::umask(before); });

    QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 95)));
    // Another copy reading meanwhile keeps the log and its index in place
    // (the last connection to close removes them).
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        db.setDatabaseName(database_);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // BEGIN alone takes no lock in SQLite; the SELECT after it starts the read. The
        // transaction stays open while History records the second run, so the database, its log
        // and the log's index all exist when they are looked at.
        QVERIFY(query.exec(QStringLiteral("BEGIN")));
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM runs")) && query.next());
        QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 2, MessageMode::ExerciseFinished, 110, 96)));
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            struct stat info {};
            QVERIFY2(::stat(QFile::encodeName(database_ + suffix).constData(), &info) == 0, qPrintable(suffix));
            // The mask keeps the set-user-ID, set-group-ID and sticky bits in the comparison, so
            // the files must not take over the folder's 02000 bit, only its group.
            QCOMPARE(info.st_mode & 07777, expected);
            if (folderMode & S_ISGID)
                QCOMPARE(info.st_gid, folderInfo.st_gid);
        }
        // The statement is finished and the read transaction ended before the block closes, so the
        // connection can be removed with nothing pending.
        query.finish();
        db.rollback();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    QCOMPARE(history_->runs(QStringLiteral("Ala")).size(), 2);
}

void HistoryTest::versionOneBroughtForward()
{
    // The first released layout: runs without their per-key errors.
    rawSql(database_,
           {QStringLiteral("CREATE TABLE runs (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL, exercise INTEGER "
                           "NOT NULL, done_at TEXT NOT NULL, speed REAL NOT NULL, precision REAL NOT NULL, grade "
                           "TEXT NOT NULL, errors INTEGER NOT NULL, seconds INTEGER NOT NULL, outcome TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX runs_by_user ON runs (user_name, exercise)"),
            QStringLiteral("INSERT INTO runs VALUES (1, 'Ala', 4, '2026-11-02T08:15:00+01:00', 131, 96.5, 'dobry', 5, "
                           "140, 'completed')"),
            QStringLiteral("INSERT INTO runs VALUES (2, 'Ala', 4, '2026-11-03T08:15:00+01:00', 20, 50, "
                           "'niedostateczny', 75, 40, 'interrupted')"),
            QStringLiteral("PRAGMA user_version = 1")});

    // The first call on the old file is a read, and it has to bring the layout forward before it
    // can answer. History has not touched this file before, so no resetForTests is needed.
    const QList<HistoryRun> before = history_->runs(QStringLiteral("Ala"));
    QCOMPARE(before.size(), 2);
    QCOMPARE(before[0].when, QDateTime(QDate(2026, 11, 2), QTime(8, 15), Qt::OffsetFromUTC, 3600));
    QCOMPARE(before[0].speed, 131.0);
    QCOMPARE(before[0].precision, 96.5);
    QCOMPARE(before[0].errors, 5);
    QCOMPARE(before[0].seconds, 140);
    QCOMPARE(before[1].outcome, MessageMode::ExerciseAbandoned);
    // The first layout has no column for missed keys, so runs brought forward come back with an
    // empty count, not with an error.
    QVERIFY(before[1].keyErrors.isEmpty());
    QCOMPARE(rawValue(database_, QStringLiteral("PRAGMA user_version")).toInt(), History::schemaVersion());

    HistoryRun later = makeRun(QStringLiteral("Ala"), 4, MessageMode::ExerciseFinished, 140, 98);
    later.keyErrors.add(QStringLiteral("ż"), 2);
    QVERIFY(history_->record(later));
    // The new run joins the user carried over from the old layout: three runs under one name, the
    // two older ones unchanged and first.
    const QList<HistoryRun> after = history_->runs(QStringLiteral("Ala"), 4);
    QCOMPARE(after.size(), 3);
    QCOMPARE(after.mid(0, 2), before);
    QCOMPARE(after[2], later);
}

// A history of the second layout, runs keyed by name, as the test writes it.
void HistoryTest::versionTwoKeyedByUserId()
{
    // Four runs under three names, since "Ala " with a trailing space is a name of its own.
    // Bringing the file forward must not trim or merge names, which is why three ids are expected
    // further down. Empty grades and the three stored outcomes are covered as well.
    rawSql(database_,
           {QStringLiteral("CREATE TABLE runs (id INTEGER PRIMARY KEY, user_name TEXT NOT NULL, exercise INTEGER "
                           "NOT NULL, done_at TEXT NOT NULL, speed REAL NOT NULL, precision REAL NOT NULL, grade "
                           "TEXT NOT NULL, errors INTEGER NOT NULL, seconds INTEGER NOT NULL, outcome TEXT NOT NULL,"
                           " key_errors TEXT NOT NULL DEFAULT '{}')"),
            QStringLiteral("CREATE INDEX runs_by_user ON runs (user_name, exercise)"),
            QStringLiteral("INSERT INTO runs VALUES (1, 'Ala', 4, '2026-11-02T08:15:00+01:00', 131, 96.5, 'dobry', 5,"
                           " 140, 'completed', '{\"ś\":2}')"),
            QStringLiteral("INSERT INTO runs VALUES (2, 'Ola', 1, '2026-11-02T09:00:00+01:00', 90, 91, 'mierny', 9,"
                           " 100, 'completed', '{}')"),
            QStringLiteral("INSERT INTO runs VALUES (3, 'Ala', 5, '2026-11-03T08:15:00+01:00', 20, 50, '', 75, 40,"
                           " 'interrupted', '{}')"),
            QStringLiteral("INSERT INTO runs VALUES (4, 'Ala ', 5, '2026-11-03T08:20:00+01:00', 60, 80, '', 1, 5,"
                           " 'time-limit', '{}')"),
            QStringLiteral("PRAGMA user_version = 2")});

    const QList<HistoryRun> ala = history_->runs(QStringLiteral("Ala"));
    QCOMPARE(ala.size(), 2);
    QCOMPARE(ala[0].exercise, 4);
    QCOMPARE(ala[0].keyErrors.count(QStringLiteral("ś")), 2);
    QCOMPARE(ala[1].outcome, MessageMode::ExerciseAbandoned);
    QCOMPARE(history_->runs(QStringLiteral("Ala ")).size(), 1);
    QCOMPARE(history_->runs(QString()).size(), 4);
    QCOMPARE(rawValue(database_, QStringLiteral("PRAGMA user_version")).toInt(), History::schemaVersion());
    // Each name got an id of its own, and the runs keep no names.
    QCOMPARE(rawValue(database_, QStringLiteral("SELECT count(DISTINCT id) FROM users WHERE length(id) = 32"
                                                " AND id NOT GLOB '*[^0-9a-f]*'")).toInt(), 3);
    QCOMPARE(rawValue(database_, QStringLiteral("SELECT count(*) FROM pragma_table_info('runs')"
                                                " WHERE name = 'user_name'")).toInt(), 0);
}

void HistoryTest::laterUserOfTheSameName_data()
{
    QTest::addColumn<QString>("deletion");
    QTest::newRow("deleted") << "deleted";
    // Another copy held the history past the wait when the user was deleted:
    // the deletion is made first thing on the next open.
    QTest::newRow("deletion waited for another copy") << "held";
}

// A user deleted and a new user of the same name added later: the new one's
// history starts empty and under a new id.
void HistoryTest::laterUserOfTheSameName()
{
    QFETCH(QString, deletion);
    QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 95)));
    QVERIFY(history_->record(makeRun(QStringLiteral("Ola"), 1, MessageMode::ExerciseFinished, 100, 95)));
    // Read before the deletion, because afterwards nothing in the file ties the name to its old
    // id.
    const QString firstId = rawValue(database_, QStringLiteral("SELECT id FROM users WHERE name = 'Ala'")).toString();
    QCOMPARE(firstId.size(), 32);

    if (deletion == QLatin1String("held")) {
        QProcess other;
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Unlike a timed sleep, this process keeps its lock until a line arrives on its input, so
        // the deletion is sure to meet the lock however slow the machine is.
        other.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sqlite3, sys\n"
                                    "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                    "db.execute('BEGIN EXCLUSIVE')\n"
                                    "print('locked', flush=True)\n"
                                    "sys.stdin.readline()\n"
                                    "db.execute('COMMIT')\n"),
                     database_});
        QVERIFY(other.waitForReadyRead(10000));
        // A wait of 50 ms makes deleteUser give up soon, as the lock will not go away by itself.
        // The call returns false and reports the database, but the deletion remains owed.
        history_->setBusyTimeoutMs(50);
        QVERIFY(!history_->deleteUser(QStringLiteral("Ala")));
        QVERIFY(history_->takeMessage().contains(database_));
        // The newline lets the other process commit and end. It must be gone, and the longer wait
        // set again, before the newcomer's run is recorded, or that call would run into the same
        // lock.
        other.write("\n");
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        history_->setBusyTimeoutMs(5000);
    } else {
        QVERIFY(history_->deleteUser(QStringLiteral("Ala")));
    }

    const HistoryRun newcomer = makeRun(QStringLiteral("Ala"), 2, MessageMode::ExerciseFinished, 80, 90, 5);
    // The order inside this call matters in the held row: the owed deletion has to come before the
    // new run is stored. Done later, it would take the newcomer's run with it; left out, the
    // newcomer would get the old id and the old run.
    QVERIFY(history_->record(newcomer));
    QCOMPARE(history_->runs(QStringLiteral("Ala")), QList<HistoryRun>{newcomer});
    QCOMPARE(history_->runs(QStringLiteral("Ola")).size(), 1);
    const QString newId = rawValue(database_, QStringLiteral("SELECT id FROM users WHERE name = 'Ala'")).toString();
    QCOMPARE(newId.size(), 32);
    QVERIFY(newId != firstId);
    // Looks for runs by the old id, which history_->runs could not show: it asks by name and would
    // miss rows left without a user.
    QCOMPARE(rawValue(database_, QStringLiteral("SELECT count(*) FROM runs WHERE user_id = '%1'").arg(firstId)).toInt(), 0);
}

// SQLite's write-ahead log needs memory shared between all who use the file, which does not work
// across machines, so network file systems have to be told apart from local ones by their type
// number.
void HistoryTest::journalMode_data()
{
    QTest::addColumn<long>("type");
    QTest::addColumn<bool>("shared");
    QTest::newRow("ext4") << 0xEF53L << false;
    QTest::newRow("tmpfs") << 0x01021994L << false;
    QTest::newRow("btrfs") << 0x9123683EL << false;
    QTest::newRow("NFS") << 0x6969L << true;
    QTest::newRow("CIFS") << 0xFF534D42L << true;
    QTest::newRow("SMB2") << 0xFE534D42L << true;
    // The same type as the CIFS row, but passed through a signed 32-bit word: where long has 64
    // bits it arrives as -11317950 instead of 4283649346. A plain comparison of the two long
    // values would take the share for a local disk.
    QTest::newRow("CIFS as a negative word") << static_cast<long>(static_cast<qint32>(0xFF534D42)) << true;
    QTest::newRow("FUSE share") << 0x65735546L << true;
}

void HistoryTest::journalMode()
{
    QFETCH(long, type);
    QFETCH(bool, shared);
    QCOMPARE(History::isSharedFileSystem(type), shared);
}

void HistoryTest::csvReadBack()
{
    // The name holds the separator and quotation marks, so its cell must be quoted and the marks
    // doubled. The key ";" puts the separator into the last column too.
    HistoryRun quoted = makeRun(QStringLiteral("Zoë; \"As\""), 12, MessageMode::ExerciseOverTimeLimit, 77, 82.25, 1);
    quoted.keyErrors.add(QStringLiteral(";"), 2);
    quoted.keyErrors.add(QStringLiteral("ą"), 1);
    const HistoryRun plain = makeRun(QStringLiteral("Łukasz"), 1, MessageMode::ExerciseFinished, 210, 100);
    const HistoryRun interrupted = makeRun(QStringLiteral("Łukasz"), 2, MessageMode::ExerciseAbandoned, 12, 40, 2);
    for (const HistoryRun& run : {plain, quoted, interrupted})
        QVERIFY(history_->record(run));

    const QString everyone = folder_->file(QStringLiteral("wszyscy.csv"));
    const QString one = folder_->file(QStringLiteral("łukasz.csv"));
    QVERIFY(history_->exportCsv(everyone, QString()));
    QVERIFY(history_->exportCsv(one, QStringLiteral("Łukasz")));
    // The three bytes are the UTF-8 byte order mark, by which spreadsheets recognise the encoding
    // of Polish letters.
    QVERIFY(folder_->read(QStringLiteral("wszyscy.csv")).startsWith("\xEF\xBB\xBF"));

    // utf-8-sig removes the byte order mark, which would otherwise stick to the first heading, and
    // newline='' leaves line ends to the csv module. json.dumps writes letters beyond ASCII as
    // escapes, so the answer does not depend on the encoding of Python's output.
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "out = {}\n"
        "for name in sys.argv[1:]:\n"
        "    with open(name, newline='', encoding='utf-8-sig') as f:\n"
        "        out[name] = list(csv.reader(f, delimiter=';'))\n"
        "print(json.dumps(out))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, everyone, one});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonObject files = QJsonDocument::fromJson(python.readAllStandardOutput()).object();

    const QStringList header = {"Użytkownik", "Nr ćwiczenia", "Ćwiczenie", "Data i czas", "Prędkość (zn/min)",
                                "Precyzja (%)", "Ocena", "Błędy", "Czas (s)", "Zakończenie", "Błędy na klawiszach"};
    auto rowsOf = [&](const QString& file) {
        QList<QStringList> read;
        for (const QJsonValue& row : files.value(file).toArray())
            read << row.toVariant().toStringList();
        return read;
    };
    const auto date = [](const HistoryRun& run) { return isoDateTime(run.when); };
    // Speed and precision are written with a decimal comma and one digit after it, so 210 becomes
    // "210,0".
    const QStringList plainRow = {"Łukasz", "1", "Lekcja 1, ćw. 1 – klawisze A S D F Space", date(plain), "210,0",
                                  "100,0", "dobry", "3", "95", "ćwiczenie zakończone", ""};
    // Runs that did not come to their end show no speed nor precision.
    const QStringList quotedRow = {"Zoë; \"As\"", "12", "Lekcja 2, ćw. 4 – " + Catalogue::material(12), date(quoted),
                                   "", "", "dobry", "3", "95", "przekroczony limit czasu", ";×2, ą×1"};
    const QStringList interruptedRow = {"Łukasz", "2", "Lekcja 1, ćw. 2 – " + Catalogue::material(2),
                                        date(interrupted), "", "", "dobry", "3", "95",
                                        "przerwane przez użytkownika", ""};
    // An empty name exports both users mixed, in the order of recording; with a name only the rows
    // differ, while the heading stays the same.
    QCOMPARE(rowsOf(everyone), (QList<QStringList>{header, plainRow, quotedRow, interruptedRow}));
    QCOMPARE(rowsOf(one), (QList<QStringList>{header, plainRow, interruptedRow}));
}

// Names and key names that a spreadsheet would run as formulas, or that hide
// control characters: read back with Python's csv, every name is the one
// recorded, a formula's start behind a "'"; no cell starts like a formula and
// no control character is left in the file.
void HistoryTest::csvSafeForSpreadsheets()
{
    const QString tab = QStringLiteral("\tTab");
    // Pairs of the name recorded and the cell expected. The apostrophe depends on the first
    // character as recorded: a leading tab gets one although the tab itself becomes U+FFFD, while
    // " =ja " starts with a space and stays as it is. Replacement is not limited to the start of a
    // name, as the backspace and the direction mark U+202E in the last pair show.
    const QList<QPair<QString, QString>> names = {
        {QStringLiteral("Łucja"), QStringLiteral("Łucja")},
        {QStringLiteral("=HYPERLINK(\"http://x\")"), QStringLiteral("'=HYPERLINK(\"http://x\")")},
        {QStringLiteral("+48 600"), QStringLiteral("'+48 600")},
        {QStringLiteral("-1+2"), QStringLiteral("'-1+2")},
        {QStringLiteral("@SUMA(A1)"), QStringLiteral("'@SUMA(A1)")},
        {QStringLiteral(" =ja "), QStringLiteral(" =ja ")},
        {tab, QStringLiteral("'\uFFFDTab")},
        {QStringLiteral("\rAla"), QStringLiteral("'\uFFFDAla")},
        {QStringLiteral("Ala\bOla\u202E"), QStringLiteral("Ala\uFFFDOla\uFFFD")},
    };
    for (int i = 0; i < names.size(); ++i) {
        HistoryRun run = makeRun(names[i].first, 1 + i, MessageMode::ExerciseFinished, 100, 95, i);
        // The first two runs carry the cases for columns other than the name: a grade and a key
        // that look like formulas in the first, keys that are control characters in the second.
        if (i == 0) {
            run.grade = QStringLiteral("=1+1");
            run.keyErrors.add(QStringLiteral("="), 3);
        } else if (i == 1) {
            // Space and Enter are added both as the raw character and under the name KeyErrors
            // gives them. The export has to count the two forms together, hence Enter×2 and
            // Spacja×2 below.
            for (const QString& key : {QStringLiteral("\b"), QStringLiteral("\t"), QStringLiteral("\r"),
                                       QStringLiteral(" "), KeyErrors::keyName(QStringLiteral(" ")),
                                       KeyErrors::keyName(QStringLiteral("\r")), QStringLiteral("\x07")})
                run.keyErrors.add(key);
        }
        QVERIFY(history_->record(run));
    }
    const QString target = folder_->file(QStringLiteral("arkusz.csv"));
    QVERIFY(history_->exportCsv(target, QString()));

    const QByteArray bytes = folder_->read(QStringLiteral("arkusz.csv"));
    // A byte below 0x20 is allowed only as half of a line end: a CR with LF right after it or an
    // LF with CR right before it. Bytes of letters beyond ASCII are 0x80 and above in UTF-8, so
    // they pass.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool lineEnd = (c == '\r' && bytes.mid(i, 2) == "\r\n") || (c == '\n' && i > 0 && bytes[i - 1] == '\r');
        QVERIFY2(c >= 0x20 || lineEnd, qPrintable(QStringLiteral("byte %1 at %2").arg(c).arg(i)));
    }
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n"),
                  target});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        rows << row.toVariant().toStringList();
    QCOMPARE(rows.size(), names.size() + 1);
    // Row 0 holds the headings, so the name at index i is found in row i + 1.
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(rows[i + 1][0], names[i].second);
    QCOMPARE(rows[1][6], QStringLiteral("'=1+1"));
    QCOMPARE(rows[1][10], QStringLiteral("'=×3"));
    // The keys are listed by name and not by count, since Backspace×1 stands before Enter×2. A
    // control character without a name of its own is shown by its code, as U+0007.
    QCOMPARE(rows[2][10], QStringLiteral("Backspace×1, Enter×2, Spacja×2, Tab×1, U+0007×1"));
    for (const QStringList& row : rows)
        for (const QString& cell : row)
            QVERIFY2(cell.isEmpty() || !QStringLiteral("=+-@\t\r").contains(cell.front()), qPrintable(cell));
}

// The rows go from the plain name to disguises of it. Files not there yet can only be recognised
// by name and folder, the links by where they lead, and the second name of historia.sqlite only by
// being the same file on disk, since a hard link has no path to follow.
void HistoryTest::csvNeverReplacesTheCourseFiles_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("wyniki.dat") << "wyniki.dat";
    QTest::newRow("konfig.dat, not there yet") << "konfig.dat";
    QTest::newRow("historia.sqlite") << "historia.sqlite";
    QTest::newRow("the history's log, not there yet") << "historia.sqlite-wal";
    QTest::newRow("wyniki.dat through a folder link") << "przez-link/wyniki.dat";
    QTest::newRow("a link to wyniki.dat elsewhere") << "inny/link.csv";
    QTest::newRow("a second name of historia.sqlite") << "inny/kopia.csv";
}

void HistoryTest::csvNeverReplacesTheCourseFiles()
{
    QFETCH(QString, target);
    QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 95)));
    // Only the bytes matter here: any content will do as long as it can be compared after the
    // refused export.
    folder_->write(QStringLiteral("wyniki.dat"), QByteArray(4524, 'w'));
    QTemporaryDir other;
    QVERIFY(other.isValid());
    QVERIFY(QFile::link(folder_->path(), other.filePath(QStringLiteral("przez-link"))));
    QVERIFY(QDir().mkdir(other.filePath(QStringLiteral("inny"))));
    QVERIFY(QFile::link(folder_->file(QStringLiteral("wyniki.dat")), other.filePath(QStringLiteral("inny/link.csv"))));
    const QByteArray secondName = QFile::encodeName(other.filePath(QStringLiteral("inny/kopia.csv")));
    // A hard link, unlike the symbolic ones QFile::link makes, and possible only because the run
    // recorded above has already created the database.
    QCOMPARE(::link(QFile::encodeName(database_).constData(), secondName.constData()), 0);
    // Takes names together with contents and includes hidden files, so a temporary file left
    // behind by a refused export would show as well as a changed one.
    const auto contents = [&] {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, folder_->read(name));
        return files;
    };
    const QMap<QString, QByteArray> before = contents();
    // A target with a slash lies in the second folder, outside the data folder, and reaches a
    // course file only through a link.
    const QString file =
        target.contains(QLatin1Char('/')) ? other.filePath(target) : folder_->file(target);

    QVERIFY(!history_->exportCsv(file, QString()));
    const QString message = history_->takeMessage();
    QVERIFY2(message.contains(file) && message.contains(QStringLiteral("plików danych kursu")), qPrintable(message));
    QCOMPARE(contents(), before);

    // Beside them, a file of the teacher's own is written (once the history
    // has its one name again).
    QCOMPARE(::unlink(secondName.constData()), 0);
    // The refusal concerns the course's own files, not the folder: wyniki.csv beside wyniki.dat is
    // accepted.
    QVERIFY(history_->exportCsv(folder_->file(QStringLiteral("wyniki.csv")), QString()));
}

// The target lies below an ordinary file, so it cannot be created even by root. The message has to
// name the target, not the history, which is in order.
void HistoryTest::csvUnwritableTarget()
{
    QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 95)));
    folder_->write(QStringLiteral("plik"), "x");
    const QString target = folder_->file(QStringLiteral("plik/eksport.csv"));
    QVERIFY(!history_->exportCsv(target, QString()));
    QVERIFY(history_->takeMessage().contains(target));
}

void HistoryTest::runOfTheExerciseScreen_data()
{
    QTest::addColumn<MessageMode>("outcome");
    QTest::addColumn<QString>("grade");
    QTest::newRow("completed: graded") << MessageMode::ExerciseFinished << "dobry";
    QTest::newRow("interrupted: no grade") << MessageMode::ExerciseAbandoned << "";
    QTest::newRow("over the time limit: no grade") << MessageMode::ExerciseOverTimeLimit << "";
}

// 300 characters in 100 seconds make 180 a minute, and 3 errors in 300 leave 99 % precision. Both
// are worked out for a run broken off as well; only the grade stays empty then.
void HistoryTest::runOfTheExerciseScreen()
{
    QFETCH(MessageMode, outcome);
    QFETCH(QString, grade);
    ExerciseState state;
    state.ExerciseNumber = 14;
    state.TypedCount = 300;
    state.ElapsedSeconds = 100;
    state.PlannedLength = 300;
    state.ErrorCount = 3;
    // Four misses are noted while ErrorCount says 3: the two are independent, and run.errors must
    // come from ErrorCount. "ł" occurs twice and is counted as 2; Enter and the space bar are kept
    // under their names, not as raw characters.
    for (const QString& missed : {QStringLiteral("ł"), QStringLiteral("\r"), QStringLiteral(" "), QStringLiteral("ł")})
        state.MissedKeys.add(KeyErrors::keyName(missed));

    const HistoryRun run = historyRunOf(state, outcome, QStringLiteral("Ala"), kNow);
    QCOMPARE(run.userName, QStringLiteral("Ala"));
    QCOMPARE(run.exercise, 14);
    QCOMPARE(run.when, kNow);
    QCOMPARE(run.speed, 180.0);
    QCOMPARE(run.precision, 99.0);
    QCOMPARE(run.grade, grade);
    QCOMPARE(run.errors, 3);
    QCOMPARE(run.seconds, 100);
    QCOMPARE(run.outcome, outcome);
    QCOMPARE(run.keyErrors.counts(),
             (QMap<QString, int>{{QStringLiteral("ł"), 2}, {QStringLiteral("Enter"), 1}, {QStringLiteral("spacja"), 1}}));

    // Kept as it is, an ungraded run too.
    QVERIFY(history_->record(run));
    QCOMPARE(history_->runs(QStringLiteral("Ala")), QList<HistoryRun>{run});
}

// setAside decides what the second half of the test expects. When true, the planted file is
// renamed and a new history takes the run; when false, the call fails, the file stays untouched,
// and the message names the file at fault, which can be a side file instead of the database.
void HistoryTest::hostileFile_data()
{
    QTest::addColumn<QString>("plant");
    QTest::addColumn<bool>("setAside"); // true: set aside as damaged; false: refused, left as it is
    QTest::addColumn<QString>("named");  // the file the message names
    QTest::addColumn<QString>("says");
    // Objects the course never creates: set aside like an unreadable file.
    QTest::newRow("a trigger that never ends") << "trigger" << true << "historia.sqlite" << "damaged-2026-12-14";
    QTest::newRow("a recursive view in place of the runs") << "view" << true << "historia.sqlite" << "damaged-2026-12-14";
    QTest::newRow("an unknown table") << "table" << true << "historia.sqlite" << "damaged-2026-12-14";
    QTest::newRow("an unknown index") << "index" << true << "historia.sqlite" << "damaged-2026-12-14";
    // Files the course will not open: left as they are, nothing written.
    QTest::newRow("a schema from a later version") << "future" << false << "historia.sqlite" << "nowszej wersji";
    QTest::newRow("a link to a database elsewhere") << "link" << false << "historia.sqlite" << "dowiązanie";
    QTest::newRow("a link to a missing file") << "dangling link" << false << "historia.sqlite" << "dowiązanie";
    QTest::newRow("a hard link of a database elsewhere") << "hard link" << false << "historia.sqlite" << "inną nazwę";
    QTest::newRow("a FIFO") << "fifo" << false << "historia.sqlite" << "zwykły plik";
    QTest::newRow("larger than the limit") << "huge" << false << "historia.sqlite" << "64 MB";
    QTest::newRow("-wal a link") << "-wal link" << false << "historia.sqlite-wal" << "dowiązanie";
    QTest::newRow("-shm a link") << "-shm link" << false << "historia.sqlite-shm" << "dowiązanie";
    QTest::newRow("-journal a link") << "-journal link" << false << "historia.sqlite-journal" << "dowiązanie";
    QTest::newRow("-journal a FIFO") << "-journal fifo" << false << "historia.sqlite-journal" << "zwykły plik";
    QTest::newRow("-wal a hard link") << "-wal hard link" << false << "historia.sqlite-wal" << "inną nazwę";
    QTest::newRow("-shm a FIFO") << "-shm fifo" << false << "historia.sqlite-shm" << "zwykły plik";
    QTest::newRow("-wal larger than the limit") << "-wal huge" << false << "historia.sqlite-wal" << "64 MB";
}

// A classmate sharing the data folder plants a file where the history is
// kept. The course neither waits nor crashes, writes nothing outside the
// folder and tells what it found; wyniki.dat is not touched.
void HistoryTest::hostileFile()
{
    QFETCH(QString, plant);
    QFETCH(bool, setAside);
    QFETCH(QString, named);
    QFETCH(QString, says);

    // The learner's own folder: a database of another program and a text.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString privateDb = home.filePath(QStringLiteral("prywatne.sqlite"));
    rawSql(privateDb, {QStringLiteral("CREATE TABLE notatki (tekst TEXT)"),
                       QStringLiteral("INSERT INTO notatki VALUES ('tylko moje')")});
    {
        QFile secret(home.filePath(QStringLiteral("sekret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("tajemnica\n");
    }
    // Covers all files of the learner's folder, so a change to the private database shows, and so
    // does a new file beside it, such as a journal or the missing database that a dangling link
    // points to.
    const auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        for (const QFileInfo& entry : QDir(home.path()).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile file(entry.filePath());
            files.insert(entry.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return files;
    };
    const QMap<QString, QByteArray> homeBefore = snapshot();
    folder_->write(QStringLiteral("wyniki.dat"), QByteArray(4524, 'w'));

    const QByteArray encoded = QFile::encodeName(database_);
    const HistoryRun earlier = makeRun(QStringLiteral("Ala"), 1, MessageMode::ExerciseFinished, 100, 90);
    const auto realHistory = [&] { QVERIFY(history_->record(earlier)); };
    // A recursive query without an end condition: it produces rows for as long as somebody reads
    // them.
    const QString endless = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)");
    if (plant == QLatin1String("trigger")) {
        realHistory();
        // Fires on every insert into runs and counts the endless rows, so recording would hang if
        // the trigger were ever run.
        rawSql(database_, {QStringLiteral("CREATE TRIGGER spin BEFORE INSERT ON runs BEGIN SELECT count(*) FROM (%1"
                                          " SELECT i FROM n); END")
                               .arg(endless)});
    } else if (plant == QLatin1String("view")) {
        realHistory();
        // The view offers the columns of both the older and the present layout, so a query by name
        // or by id would be accepted. Sorting by random values needs all rows before the first can
        // be given out, so even a query for a single row would never return.
        rawSql(database_,
               {QStringLiteral("DROP TABLE runs"),
                QStringLiteral("CREATE VIEW runs AS %1 SELECT i AS id, 'Ala' AS user_name, '' AS user_id, 1 AS exercise,"
                               " '2026-12-14T10:30:00+01:00' AS done_at, 100.0 AS speed, 95.0 AS precision,"
                               " 'dobry' AS grade, 0 AS errors, 1 AS seconds, 'completed' AS outcome,"
                               " '{}' AS key_errors FROM n ORDER BY randomblob(64)")
                    .arg(endless)});
    } else if (plant == QLatin1String("table")) {
        realHistory();
        // Harmless in itself, as is the index of the next case, yet neither belongs to the
        // course's layout, and that alone is enough for the file to be set aside.
        rawSql(database_, {QStringLiteral("CREATE TABLE notes (x)")});
    } else if (plant == QLatin1String("index")) {
        realHistory();
        rawSql(database_, {QStringLiteral("CREATE INDEX runs_by_speed ON runs (speed)")});
    } else if (plant == QLatin1String("future")) {
        realHistory();
        rawSql(database_, {QStringLiteral("PRAGMA user_version = %1").arg(History::schemaVersion() + 1)});
    } else if (plant == QLatin1String("link")) {
        QVERIFY(QFile::link(privateDb, database_));
    } else if (plant == QLatin1String("dangling link")) {
        // If the link were followed when creating the database, SQLite would make brak.sqlite in
        // the learner's folder; the final comparison with homeBefore would show it.
        QVERIFY(QFile::link(home.filePath(QStringLiteral("brak.sqlite")), database_));
    } else if (plant == QLatin1String("hard link")) {
        QCOMPARE(::link(QFile::encodeName(privateDb).constData(), encoded.constData()), 0);
    } else if (plant == QLatin1String("fifo")) {
        // Opening a FIFO for reading blocks until somebody opens it for writing, so the kind of
        // file has to be found out before it is opened. The time limit further down catches a
        // wait.
        QCOMPARE(::mkfifo(encoded.constData(), 0666), 0);
    } else if (plant == QLatin1String("huge")) {
        QFile huge(database_);
        // One byte over 64 MB, that is 67108865 bytes.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(64) * 1024 * 1024 + 1)); // sparse
    } else {
        realHistory();
        const QByteArray side = QFile::encodeName(folder_->file(named));
        const QByteArray secret = QFile::encodeName(home.filePath(QStringLiteral("sekret.txt")));
        // The longer ending has to be tested first: "-wal hard link" also ends with " link" and
        // would otherwise be planted as a symbolic link.
        if (plant.endsWith(QLatin1String(" hard link"))) {
            QCOMPARE(::link(secret.constData(), side.constData()), 0);
        } else if (plant.endsWith(QLatin1String(" huge"))) {
            QFile huge(folder_->file(named));
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(History::kMaxFileBytes + 1)); // sparse
        } else if (plant.endsWith(QLatin1String(" link"))) {
            QCOMPARE(::symlink(secret.constData(), side.constData()), 0);
        } else {
            QCOMPARE(::mkfifo(side.constData(), 0666), 0);
        }
    }
    history_->resetForTests(); // a later run of the program finds it
    const QString plantedPath = folder_->file(named);
    const QFileInfo plantedBefore(plantedPath);
    // Asked now because QFileInfo looks things up only when asked and then remembers them; the
    // first question after the recording would describe the later state.
    const QString linkBefore = plantedBefore.symLinkTarget();
    // Contents are read only from an ordinary file: reading a link would give the target's bytes,
    // and reading a FIFO would block the test itself.
    const QByteArray bytesBefore =
        plantedBefore.isSymLink() || !plantedBefore.isFile() ? QByteArray() : folder_->read(named);

    const HistoryRun run = makeRun(QStringLiteral("Ala"), 3, MessageMode::ExerciseFinished, 150, 96);
    QElapsedTimer took;
    // One limit covers recording and reading together, so neither call may wait on the planted
    // file. It is generous, as the aim is to tell a delay from a hang.
    took.start();
    const bool recorded = history_->record(run);
    const QList<HistoryRun> read = history_->runs(QStringLiteral("Ala"));
    QVERIFY2(took.elapsed() < 15000, qPrintable(QString::number(took.elapsed())));
    const QString message = history_->takeMessage();
    QVERIFY2(message.contains(folder_->file(named)) && message.contains(says), qPrintable(message));

    QCOMPARE(recorded, setAside);
    if (setAside) {
        // Only the new run is there; the earlier one went aside with the planted file.
        QCOMPARE(read, QList<HistoryRun>{run});
        QVERIFY(folder_->exists(QStringLiteral("historia.sqlite.damaged-2026-12-14")));
    } else {
        // For the side files too the result is empty, although the database beside them is sound
        // and holds a run: History refuses the whole set instead of opening the database without
        // its log.
        QCOMPARE(read, QList<HistoryRun>{});
        // Left exactly as it was found, and nothing set aside.
        const QFileInfo plantedAfter(plantedPath);
        QCOMPARE(plantedAfter.isSymLink(), plantedBefore.isSymLink());
        QCOMPARE(plantedAfter.symLinkTarget(), linkBefore);
        if (!bytesBefore.isEmpty())
            QCOMPARE(folder_->read(named), bytesBefore);
        QVERIFY(QDir(folder_->path()).entryList({QStringLiteral("*damaged*")}).isEmpty());
    }
    QCOMPARE(snapshot(), homeBefore);
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), QByteArray(4524, 'w'));
}

// A statement that runs longer than the history allows is ended, whatever
// keeps it running, and the failure is told once.
void HistoryTest::slowStatementEnded()
{
    // Exercises run from 1 to 24 and start again: i = 23 gives 24, i = 24 gives 1.
    for (int i = 0; i < 50; ++i)
        QVERIFY(history_->record(makeRun(QStringLiteral("Ala"), 1 + i % 24, MessageMode::ExerciseFinished, 100, 95, i)));
    // With a limit of 0 ms a statement is over its time as soon as the time is checked, so no slow
    // query has to be built. The broken-off read gives an empty list, not the rows read so far.
    history_->setStatementLimitMs(0);
    QCOMPARE(history_->runs(QStringLiteral("Ala")), QList<HistoryRun>{});
    const QString message = history_->takeMessage();
    QVERIFY2(message.contains(database_) && message.contains(QStringLiteral("przerwano")), qPrintable(message));
    // The same History goes on working without resetForTests: once the limit is raised, all 50
    // runs are read, so ending the statement harmed neither the file nor the object.
    history_->setStatementLimitMs(2000);
    QCOMPARE(history_->runs(QStringLiteral("Ala")).size(), 50);
}

// Starts a QCoreApplication without a user interface, so these tests need no display.
QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
