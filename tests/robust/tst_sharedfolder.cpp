// Copies of the course sharing one data folder. Four processes started
// together each run a few hundred mixed operations (results for users of their
// own, guests added and deleted, results cleared, settings changed): at the
// end every operation's effect is in the files, none reported an error, and
// the folder holds the two data files alone. Again with one copy killed
// outright at random moments and restarted: nothing any copy was told was done
// is lost. Again with two real accounts of a classroom, one with umask 022 and
// one with 002, over a stale lock file the first left unwritable for the
// second: nothing lost, no error, and every file group-writable. And a copy
// that holds the lock makes every operation of another give up with an error
// naming the file, changing nothing.

#include "common/datafilelock.h"
#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"
#include "robust/accounts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int kCopies = 4;
constexpr int kOperations = 300;

QString entryValue(const QString& status, const QString& grade)
{
    return status + QLatin1Char('|') + grade;
}

const QString kFresh = entryValue({}, {});

// What may be in the files for one user after a copy's operations: one value
// per thing after an acknowledged operation, two where the copy was killed
// with an operation in flight.
struct UserState {
    QSet<bool> exists{true};
    std::array<QSet<QString>, 25> entries;
    UserState()
    {
        for (auto& e : entries)
            e = {kFresh};
    }
};

struct CopyState {
    QHash<QString, UserState> users;
    QSet<int> counter{0};
    QStringList failures;
};

int counterOffset(int copy)
{
    return 44 + 2 * copy;
}

QString ownUser(int copy)
{
    return QStringLiteral("Uczeń %1").arg(copy);
}

// Replays one run of a copy (its log) onto what the files may hold.
void replay(CopyState& state, const QByteArray& log)
{
    QString pending;
    const auto apply = [&state](const QString& op, bool acknowledged) {
        const QString verb = op.section(u' ', 0, 0);
        const QString rest = op.section(u' ', 1);
        const auto put = [acknowledged](QSet<QString>& allowed, const QString& value) {
            if (acknowledged)
                allowed = {value};
            else
                allowed.insert(value);
        };
        if (verb == u"rec") {
            const QStringList f = rest.split(u'|');
            UserState& user = state.users[f[0]];
            put(user.entries[f[1].toInt()], entryValue(statusText(f[2].toInt()), f[3]));
        } else if (verb == u"add") {
            UserState fresh;
            if (!acknowledged)
                fresh.exists = {false, true};
            state.users[rest] = fresh;
        } else if (verb == u"del") {
            if (acknowledged)
                state.users[rest].exists = {false};
            else
                state.users[rest].exists.insert(false);
        } else if (verb == u"clr") {
            for (int n = 1; n <= 24; ++n)
                put(state.users[rest].entries[n], kFresh);
        } else if (verb == u"set" && acknowledged) {
            state.counter = {rest.section(u' ', 1).toInt()};
        } else if (verb == u"set") {
            for (int value : QSet<int>(state.counter))
                state.counter.insert(value + 1);
        }
    };
    for (const QByteArray& raw : log.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.startsWith(u"begin ")) {
            pending = line.mid(6);
        } else if (line.startsWith(u"done ")) {
            const QString op = line.mid(5);
            if (op.contains(u" | "))
                state.failures.append(line);
            else
                apply(op.startsWith(u"set ") ? op : pending, true);
            pending.clear();
        } else if (line.startsWith(u"error ")) {
            state.failures.append(line);
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        apply(pending, false);
}

// One copy of the course, its standard output in a file so that a kill
// loses none of it.
class Copy {
public:
    // `account`: run as that account of a classroom instead of this process's.
    Copy(const QString& folder, const QString& logFile, int copy, int incarnation, int operations, quint32 seed,
         const Accounts::Account* account = nullptr)
        : logFile_(logFile)
    {
        process_.setStandardOutputFile(logFile);
        QStringList command{QStringLiteral(ORBIKA_SHARED_FOLDER_WORKER),
                            folder,
                            QString::number(copy),
                            QString::number(incarnation),
                            QString::number(operations),
                            QString::number(seed)};
        if (account)
            command = Accounts::as(*account, command);
        process_.start(command.takeFirst(), command);
    }
    ~Copy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    bool waitUntilReady()
    {
        QElapsedTimer clock;
        clock.start();
        while (!log().startsWith("ready\n")) {
            if (clock.elapsed() > 20000 || process_.state() == QProcess::NotRunning)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    void go() { process_.write("go\n"); process_.waitForBytesWritten(); }
    bool finished() { return process_.waitForFinished(0) || process_.state() == QProcess::NotRunning; }
    bool waitForFinished()
    {
        if (process_.state() != QProcess::NotRunning)
            process_.waitForFinished(60000);
        return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    void kill()
    {
        process_.kill();
        process_.waitForFinished();
    }
    QByteArray log() const
    {
        QFile file(logFile_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString logFile_;
    QProcess process_;
};

// Anonim and one user per copy; konfig.dat with its defaults.
void prepare()
{
    SettingsFile::create(SettingsRecord::defaults());
    ResultsFile::CreateResultsFile();
    for (int c = 0; c < kCopies; ++c)
        QCOMPARE(ResultsFile::AddUser(ownUser(c)), ResultsFile::Added::Yes);
}

// The files after the run hold exactly what the copies' logs allow.
void verify(const QString& folder, const std::array<CopyState, kCopies>& copies)
{
    for (const CopyState& copy : copies)
        QVERIFY2(copy.failures.isEmpty(), qPrintable(copy.failures.join(u'\n')));

    const QList<UserRecord> records = ResultsFile::readAll();
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"konfig.dat", "wyniki.dat"}));
    QCOMPARE(records.first().bytes(), ResultsFile::NewUserRecord(QStringLiteral("Anonim")).bytes());
    QSet<QString> present;
    for (const UserRecord& record : records) {
        QVERIFY2(!present.contains(record.userName()), qPrintable(record.userName()));
        present.insert(record.userName());
    }
    int tracked = 1;
    for (const CopyState& copy : copies) {
        for (auto user = copy.users.cbegin(); user != copy.users.cend(); ++user) {
            const bool there = present.contains(user.key());
            QVERIFY2(user->exists.contains(there),
                     qPrintable(QStringLiteral("%1 %2").arg(user.key(), there ? "present" : "missing")));
            if (!there)
                continue;
            ++tracked;
            const UserRecord record = *std::find_if(records.cbegin(), records.cend(), [&](const UserRecord& r) {
                return r.userName() == user.key();
            });
            for (int n = 1; n <= 24; ++n) {
                const ExerciseEntry entry = record.entry(n);
                const QString value = entryValue(entry.Status, entry.Grade);
                QVERIFY2(user->entries[n].contains(value),
                         qPrintable(QStringLiteral("%1, exercise %2: \"%3\", expected one of \"%4\"")
                                        .arg(user.key())
                                        .arg(n)
                                        .arg(value, QStringList(user->entries[n].values()).join("\", \""))));
                const ExerciseEntry fresh = ExerciseEntry::fresh(n);
                QCOMPARE(entry.Material, fresh.Material);
                QCOMPARE(entry.Lesson, fresh.Lesson);
            }
        }
    }
    QCOMPARE(int(present.size()), tracked);

    QFile settingsFile(folder + QStringLiteral("/konfig.dat"));
    QVERIFY(settingsFile.open(QIODevice::ReadOnly));
    const QByteArray settings = settingsFile.readAll();
    QByteArray expected = SettingsRecord::defaults().bytes();
    for (int c = 0; c < kCopies; ++c) {
        const int counter = qFromLittleEndian<quint16>(settings.constData() + counterOffset(c));
        QVERIFY2(copies[c].counter.contains(counter), qPrintable(QStringLiteral("copy %1 counted %2").arg(c).arg(counter)));
        qToLittleEndian<quint16>(quint16(counter), expected.data() + counterOffset(c));
    }
    QCOMPARE(settings.toHex(' '), expected.toHex(' '));
}

using Operation = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Operation)

class SharedFolderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fourCopiesLoseNothing();
    void aCopyKilledAtRandomLosesNothingAcknowledged();
    void twoAccountsOverAStaleLockLoseNothing();
    void heldLockMakesEveryOperationGiveUp_data();
    void heldLockMakesEveryOperationGiveUp();
};

void SharedFolderTest::initTestCase()
{
    ResultsFile::setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)); });
}

void SharedFolderTest::fourCopiesLoseNothing()
{
    TestFolder folder;
    prepare();
    QTemporaryDir logs;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("operations drawn with seed %u", seed);

    std::array<std::unique_ptr<Copy>, kCopies> running;
    for (int c = 0; c < kCopies; ++c)
        running[c] = std::make_unique<Copy>(folder.path(), logs.filePath(QString::number(c)), c, 0, kOperations,
                                            seed + quint32(c));
    for (auto& copy : running)
        QVERIFY(copy->waitUntilReady());
    for (auto& copy : running)
        copy->go();
    QElapsedTimer clock;
    clock.start();
    for (auto& copy : running)
        QVERIFY(copy->waitForFinished());
    qInfo("%d copies x %d operations in %lld ms", kCopies, kOperations, clock.elapsed());

    std::array<CopyState, kCopies> states;
    for (int c = 0; c < kCopies; ++c) {
        states[c].users[ownUser(c)] = UserState();
        replay(states[c], running[c]->log());
    }
    verify(folder.path(), states);
    for (int c = 0; c < kCopies; ++c) {
        const QByteArray log = running[c]->log();
        QVERIFY(log.endsWith("finished\n"));
        QCOMPARE(log.count("\ndone "), kOperations + 1); // and the opening list of guests
    }
}

void SharedFolderTest::aCopyKilledAtRandomLosesNothingAcknowledged()
{
    constexpr int kMinimumKills = 10;
    TestFolder folder;
    prepare();
    QTemporaryDir logs;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("operations and kill moments drawn with seed %u", seed);
    QRandomGenerator random(seed);

    std::array<std::unique_ptr<Copy>, kCopies> running;
    for (int c = 1; c < kCopies; ++c)
        running[c] = std::make_unique<Copy>(folder.path(), logs.filePath(QString::number(c)), c, 0, kOperations,
                                            seed + quint32(c));
    for (int c = 1; c < kCopies; ++c)
        QVERIFY(running[c]->waitUntilReady());
    for (int c = 1; c < kCopies; ++c)
        running[c]->go();

    // Copy 0 runs until it is killed, then starts again, as a learner would
    // restart the course, until the others are done.
    std::array<CopyState, kCopies> states;
    states[0].users[ownUser(0)] = UserState();
    int kills = 0;
    const auto othersFinished = [&] {
        for (int c = 1; c < kCopies; ++c)
            if (!running[c]->finished())
                return false;
        return true;
    };
    while (kills < kMinimumKills || !othersFinished()) {
        Copy victim(folder.path(), logs.filePath(QStringLiteral("0-%1").arg(kills)), 0, kills + 1, 100000,
                    random.generate());
        QVERIFY(victim.waitUntilReady());
        victim.go();
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(40000)));
        victim.kill();
        ++kills;
        replay(states[0], victim.log());
    }
    qInfo("copy 0 killed %d times", kills);

    for (int c = 1; c < kCopies; ++c) {
        QVERIFY(running[c]->waitForFinished());
        states[c].users[ownUser(c)] = UserState();
        replay(states[c], running[c]->log());
    }
    // The next access finds the folder as the last kill left it and settles it.
    ResultsFile::ListUsers();
    SettingsFile::read();
    verify(folder.path(), states);
}

// Copies 0 and 1 run as the learner (umask 022), 2 and 3 as the classmate
// (umask 002), on a folder of their common group (2775). The learner's copy
// killed earlier left both lock files behind, 0644: the classmate can only
// open them for reading, and must still lock them and not the data files.
void SharedFolderTest::twoAccountsOverAStaleLockLoseNothing()
{
    if (const QString why = Accounts::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const Accounts::Place place;
    QVERIFY(place.isValid());
    const QString shared = place.folder(QStringLiteral("shared"), 0, Accounts::kClassGroup, 02775);
    QVERIFY(!shared.isEmpty());
    ProgramFolder::overrideForTests(shared);
    // The data files start group-writable, as a teacher would leave them:
    // what is left to go wrong is the lock, and the files the copies write.
    const mode_t umask = ::umask(002);
    prepare();
    ::umask(umask);
    for (const char* lock : {"konfig.dat.lock", "wyniki.dat.lock"}) {
        const QByteArray path = QFile::encodeName(shared + QLatin1Char('/') + QLatin1String(lock));
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::fchown(fd, Accounts::kLearner.uid, Accounts::kLearner.gid), 0);
        QCOMPARE(::fchmod(fd, 0644), 0);
        ::close(fd);
    }
    QTemporaryDir logs;
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("operations drawn with seed %u", seed);

    std::array<std::unique_ptr<Copy>, kCopies> running;
    for (int c = 0; c < kCopies; ++c)
        running[c] = std::make_unique<Copy>(shared, logs.filePath(QString::number(c)), c, 0, kOperations,
                                            seed + quint32(c), c < 2 ? &Accounts::kLearner : &Accounts::kClassmate);
    for (auto& copy : running)
        QVERIFY(copy->waitUntilReady());
    for (auto& copy : running)
        copy->go();
    for (auto& copy : running)
        QVERIFY(copy->waitForFinished());

    std::array<CopyState, kCopies> states;
    for (int c = 0; c < kCopies; ++c) {
        states[c].users[ownUser(c)] = UserState();
        replay(states[c], running[c]->log());
    }
    verify(shared, states);
    for (auto& copy : running)
        QCOMPARE(copy->log().count("\ndone "), kOperations + 1);
    // The files the copies left are theirs, of the folder's group, and
    // writable by it.
    for (const char* name : {"konfig.dat", "wyniki.dat"}) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(shared + QLatin1Char('/') + QLatin1String(name)).constData(), &info), 0);
        QVERIFY2(info.st_uid == Accounts::kLearner.uid || info.st_uid == Accounts::kClassmate.uid, name);
        QCOMPARE(info.st_gid, Accounts::kClassGroup);
        QVERIFY2(info.st_mode & S_IWGRP,
                 qPrintable(QStringLiteral("%1 is %2").arg(name).arg(info.st_mode & 0777, 0, 8)));
    }
    ProgramFolder::overrideForTests(QString());
}

void SharedFolderTest::heldLockMakesEveryOperationGiveUp_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Operation>("operation");
    const QString results = QStringLiteral("wyniki.dat");
    const QString settings = QStringLiteral("konfig.dat");
    const struct {
        const char* name;
        const QString& file;
        Operation operation;
    } rows[] = {
        {"recording a result", results,
         [] { ResultsFile::RecordResult(QStringLiteral("Uczeń 1"), 5, 2, "dobry", "90%", "150 zn/min"); }},
        {"adding a user", results, [] { ResultsFile::AddUser(QStringLiteral("Ola")); }},
        {"deleting a user", results, [] { ResultsFile::DeleteUser(1, QStringLiteral("Uczeń 0")); }},
        {"clearing results", results, [] { ResultsFile::ClearResults(QStringLiteral("Uczeń 1")); }},
        {"creating a missing file", results, [] { ResultsFile::CreateIfMissing(); }},
        {"listing the users", results, [] { ResultsFile::ListUsers(); }},
        {"applying the dialog", settings, [] { SettingsFile::apply(SettingsRecord::defaults()); }},
        {"cancelling the dialog", settings, [] { SettingsFile::restore(SettingsRecord::defaults()); }},
        {"logging in", settings, [] { SettingsFile::storeCurrentUser(QStringLiteral("Uczeń 2")); }},
        {"the start of the menu", settings, [] { SettingsFile::resetUserAtStart(); }},
        {"loading the settings", settings, [] { SettingsFile::loadOrCreate(SettingsRecord()); }},
        {"opening an exercise", settings, [] { SettingsFile::readIfExists(); }},
    };
    for (const auto& row : rows)
        QTest::newRow(row.name) << row.file << row.operation;
}

void SharedFolderTest::heldLockMakesEveryOperationGiveUp()
{
    QFETCH(QString, file);
    QFETCH(Operation, operation);
    TestFolder folder;
    prepare();
    SettingsFile::storeCurrentUser(QStringLiteral("Uczeń 3"));
    const QByteArray settings = folder.read("konfig.dat");
    const QByteArray results = folder.read("wyniki.dat");

    // Another copy holds the lock, the way every copy takes it.
    const int held = ::open(QFile::encodeName(folder.file(file + ".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
    DataFileLock::setPatience(200ms);
    QString error;
    try {
        operation();
    } catch (const IoError& e) {
        QCOMPARE(e.file(), file);
        error = e.message();
    }
    DataFileLock::setPatience(5000ms);
    ::close(held);
    QVERIFY2(error.contains(file), qPrintable(error));
    QCOMPARE(folder.read("konfig.dat"), settings);
    QCOMPARE(folder.read("wyniki.dat"), results);

    // Once the other copy lets go the same operation works.
    QFile::remove(folder.file(file + ".lock"));
    operation();
}

QTEST_GUILESS_MAIN(SharedFolderTest)
#include "tst_sharedfolder.moc"
