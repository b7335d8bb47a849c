#include "results/history.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/programfolder.h"
#include "common/systemerror.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <optional>

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// One step brings a database from version (index) to (index + 1). Steps are
// never changed once released; a later column is a new step at the end.
const char* const kSteps[][2] = {
    // 0 -> 1: the runs.
    {"CREATE TABLE IF NOT EXISTS runs ("
     " id INTEGER PRIMARY KEY,"
     " user_name TEXT NOT NULL,"
     " exercise INTEGER NOT NULL,"
     " done_at TEXT NOT NULL,"
     " speed REAL NOT NULL,"
     " precision REAL NOT NULL,"
     " grade TEXT NOT NULL,"
     " errors INTEGER NOT NULL,"
     " seconds INTEGER NOT NULL,"
     " outcome TEXT NOT NULL)",
     "CREATE INDEX IF NOT EXISTS runs_by_user ON runs (user_name, exercise)"},
    // 1 -> 2: the per-key error counts of each run.
    {"ALTER TABLE runs ADD COLUMN key_errors TEXT NOT NULL DEFAULT '{}'", nullptr},
};
constexpr int kVersion = static_cast<int>(std::size(kSteps));

// SQLite's primary result codes that mean the file is not a sound database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
// Between two tries of an attempt that met another copy's lock.
constexpr int kRetryMs = 20;

// statfs(2) f_type of the shares on which write-ahead logging cannot work.
constexpr long kSharedFileSystems[] = {
    0x6969,             // NFS
    0x517B,             // SMB
    0xFF534D42,         // CIFS
    0xFE534D42,         // SMB2
    0x65735546,         // FUSE (sshfs, user-space mounts of shares)
    0x01021997,         // 9P
    0x00C36400,         // Ceph
    0x5346414F,         // AFS
    0x73757245,         // Coda
};

QAtomicInteger<quint64> connectionSerial;

QString outcomeText(MessageMode outcome)
{
    switch (outcome) {
    case MessageMode::ExerciseAbandoned:
        return QStringLiteral("interrupted");
    case MessageMode::ExerciseFinished:
        return QStringLiteral("completed");
    case MessageMode::ExerciseOverTimeLimit:
        return QStringLiteral("time-limit");
    case MessageMode::GameAbandoned:
    case MessageMode::GameWon:
    case MessageMode::Login:
        break; // not a run: never recorded
    }
    return QStringLiteral("completed");
}

MessageMode outcomeFrom(const QString& text)
{
    if (text == QLatin1String("interrupted"))
        return MessageMode::ExerciseAbandoned;
    if (text == QLatin1String("time-limit"))
        return MessageMode::ExerciseOverTimeLimit;
    return MessageMode::ExerciseFinished;
}

enum class Result { Ok, Failed, Damaged };

} // namespace

struct History::Attempt {
    Result result = Result::Ok;
    QString error;
    bool busy = false; // failed on another copy's lock
};

namespace {

using Attempt = History::Attempt;

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xFF;
    return ok ? code : -1;
}

bool isDamage(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

bool isBusy(const QSqlError& error)
{
    const int code = primaryCode(error);
    return code == kSqliteBusy || code == kSqliteLocked;
}

bool fail(QSqlQuery& query, Attempt& attempt)
{
    attempt.result = isDamage(query.lastError()) ? Result::Damaged : Result::Failed;
    attempt.error = query.lastError().text();
    attempt.busy = isBusy(query.lastError());
    return false;
}

// Runs `sql`; on failure fills `attempt` and returns false.
bool exec(QSqlQuery& query, const QString& sql, Attempt& attempt)
{
    if (query.exec(sql))
        return true;
    return fail(query, attempt);
}

bool migrate(QSqlDatabase& db, Attempt& attempt)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("PRAGMA user_version"), attempt) || !query.next())
        return attempt.result == Result::Ok ? fail(query, attempt) : false;
    if (query.value(0).toInt() >= kVersion)
        return true;
    // Another copy may be migrating the same file: decide under the write lock.
    if (!exec(query, QStringLiteral("BEGIN IMMEDIATE"), attempt))
        return false;
    bool ok = exec(query, QStringLiteral("PRAGMA user_version"), attempt) && query.next();
    int version = ok ? query.value(0).toInt() : 0;
    for (; ok && version < kVersion; ++version)
        for (const char* statement : kSteps[version])
            if (statement && !exec(query, QString::fromLatin1(statement), attempt)) {
                ok = false;
                break;
            }
    if (ok)
        ok = exec(query, QStringLiteral("PRAGMA user_version = %1").arg(kVersion), attempt) &&
             exec(query, QStringLiteral("COMMIT"), attempt);
    if (!ok)
        db.rollback();
    return ok;
}

// SQLite creates a database as 0644 whatever the umask, and its log files
// take the database's permissions: in a classroom's folder (umask 002) the
// other accounts could not write the history. Created here first (an empty
// file is an empty database), it gets the permissions the umask gives, as
// the .dat files do.
void createWithUmask(const QString& file)
{
    if (QFileInfo::exists(file))
        return;
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

History::Attempt History::runOnce(const QString& file, const Work& work)
{
    Attempt attempt;
    int timeout;
    bool check;
    {
        QMutexLocker lock(&mutex_);
        timeout = busyTimeoutMs_;
        check = !checked_.contains(file);
    }
    createWithUmask(file);
    const QString name = QStringLiteral("orbika-history-%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout));
        if (!db.open()) {
            attempt = {isDamage(db.lastError()) ? Result::Damaged : Result::Failed, db.lastError().text(),
                       isBusy(db.lastError())};
        } else {
            QSqlQuery query(db);
            bool ok = exec(query, QStringLiteral("PRAGMA journal_mode = %1").arg(journalModeFor(file)), attempt);
            if (ok && check) {
                ok = exec(query, QStringLiteral("PRAGMA quick_check"), attempt);
                if (ok && (!query.next() || query.value(0).toString() != QLatin1String("ok"))) {
                    attempt = {Result::Damaged, QStringLiteral("integrity check failed")};
                    ok = false;
                }
            }
            query.finish();
            if (ok && migrate(db, attempt) && check) {
                QMutexLocker lock(&mutex_);
                checked_.insert(file);
            }
            if (attempt.result == Result::Ok)
                work(db, attempt);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return attempt;
}

// SQLite waits for another copy's lock by itself, but not everywhere: not
// where waiting could deadlock two copies, nor while a new history is turned
// to write-ahead logging. An attempt that met a lock there has changed nothing
// (its transaction is rolled back): it is tried again until the busy timeout
// is spent.
History::Attempt History::runWaiting(const QString& file, const Work& work)
{
    const int timeout = busyTimeoutMs();
    QElapsedTimer waited;
    waited.start();
    Attempt attempt = runOnce(file, work);
    while (attempt.result == Result::Failed && attempt.busy && waited.elapsed() < timeout) {
        QThread::msleep(kRetryMs);
        attempt = runOnce(file, work);
    }
    return attempt;
}

QDateTime History::now() const
{
    QMutexLocker lock(&mutex_);
    return clock_ ? clock_() : QDateTime::currentDateTime();
}

// Moves the damaged file (and its write-ahead log) aside under a free name.
QString History::setAside(const QString& file) const
{
    const QString stem = file + QStringLiteral(".damaged-") + now().date().toString(Qt::ISODate);
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(file, aside))
        return {};
    QFile::rename(file + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    return aside;
}

void History::reportFailure(const QString& file, const QString& reason)
{
    QMutexLocker lock(&mutex_);
    if (failureReported_)
        return;
    failureReported_ = true;
    messages_ << IoError(DataFolder::shownName(file),
                                QStringLiteral("Historia ćwiczeń nie została odczytana ani zapisana (%1).").arg(reason))
                            .message();
}

void History::reportSetAside(const QString& file, const QString& aside)
{
    QMutexLocker lock(&mutex_);
    messages_ << QStringLiteral("Plik historii ćwiczeń był uszkodzony.\nPlik: %1\n"
                                       "Odłożono go jako %2 i rozpoczęto nową historię.")
                            .arg(DataFolder::shownName(file), QFileInfo(aside).fileName());
}

namespace {

// The database's path, or an empty one when the data folder cannot be made
// (then `error` says why, naming the file).
QString resolvedPath(std::optional<IoError>& error)
{
    try {
        return DataFolder::file(QString::fromLatin1(History::kFileName));
    } catch (const IoError& e) {
        error = e;
        return {};
    }
}

} // namespace

bool History::withDatabase(const Work& work)
{
    std::optional<IoError> folderError;
    const QString file = resolvedPath(folderError);
    if (file.isEmpty()) {
        QMutexLocker lock(&mutex_);
        if (!failureReported_) {
            failureReported_ = true;
            messages_ << folderError->message();
        }
        return false;
    }
    Attempt attempt = runWaiting(file, work);
    if (attempt.result == Result::Damaged) {
        const QString aside = setAside(file);
        if (aside.isEmpty()) {
            reportFailure(file, attempt.error);
            return false;
        }
        reportSetAside(file, aside);
        attempt = runWaiting(file, work);
    }
    if (attempt.result != Result::Ok) {
        reportFailure(file, attempt.error);
        return false;
    }
    return true;
}

namespace {

// A write: one immediate transaction, so concurrent writers queue on the
// busy timeout instead of failing on a lock upgrade.
bool inTransaction(QSqlDatabase& db, Attempt& attempt, const std::function<bool(QSqlQuery&)>& body)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("BEGIN IMMEDIATE"), attempt))
        return false;
    if (!body(query) || !exec(query, QStringLiteral("COMMIT"), attempt)) {
        if (attempt.result == Result::Ok)
            fail(query, attempt);
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

bool History::readRuns(const QString& userName, int exercise, QList<HistoryRun>& out)
{
    return withDatabase([&](QSqlDatabase& db, Attempt& attempt) {
        QSqlQuery query(db);
        QString sql = QStringLiteral("SELECT user_name, exercise, done_at, speed, precision, grade, errors, seconds,"
                                     " outcome, key_errors FROM runs WHERE 1");
        if (!userName.isEmpty())
            sql += QStringLiteral(" AND user_name = :user");
        if (exercise != 0)
            sql += QStringLiteral(" AND exercise = :exercise");
        sql += QStringLiteral(" ORDER BY id");
        query.prepare(sql);
        if (!userName.isEmpty())
            query.bindValue(QStringLiteral(":user"), userName);
        if (exercise != 0)
            query.bindValue(QStringLiteral(":exercise"), exercise);
        if (!query.exec())
            return fail(query, attempt);
        out.clear();
        while (query.next()) {
            HistoryRun run;
            run.userName = query.value(0).toString();
            run.exercise = query.value(1).toInt();
            run.when = QDateTime::fromString(query.value(2).toString(), Qt::ISODate).toLocalTime();
            run.speed = query.value(3).toDouble();
            run.precision = query.value(4).toDouble();
            run.grade = query.value(5).toString();
            run.errors = query.value(6).toInt();
            run.seconds = query.value(7).toInt();
            run.outcome = outcomeFrom(query.value(8).toString());
            run.keyErrors = KeyErrors::decode(query.value(9).toString());
            out << run;
        }
        return true;
    });
}

bool History::removeRuns(const QString& userName)
{
    return withDatabase([&](QSqlDatabase& db, Attempt& attempt) {
        return inTransaction(db, attempt, [&](QSqlQuery& query) {
            if (userName.isEmpty())
                return query.exec(QStringLiteral("DELETE FROM runs"));
            query.prepare(QStringLiteral("DELETE FROM runs WHERE user_name = ?"));
            query.addBindValue(userName);
            return query.exec();
        });
    });
}

int History::schemaVersion()
{
    return kVersion;
}

QString History::path()
{
    std::optional<IoError> error;
    return resolvedPath(error);
}

void History::setClock(Clock clock)
{
    QMutexLocker lock(&mutex_);
    clock_ = std::move(clock);
}

int History::busyTimeoutMs() const
{
    QMutexLocker lock(&mutex_);
    return busyTimeoutMs_;
}

void History::setBusyTimeoutMs(int milliseconds)
{
    QMutexLocker lock(&mutex_);
    busyTimeoutMs_ = milliseconds;
}

bool History::isSharedFileSystem(long fileSystemType)
{
    // f_type is a signed word on some ABIs: compare the low 32 bits.
    const auto type = static_cast<quint32>(fileSystemType);
    for (long shared : kSharedFileSystems)
        if (type == static_cast<quint32>(shared))
            return true;
    return false;
}

QString History::journalModeFor(const QString& file)
{
    struct statfs info {};
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    if (statfs(folder.constData(), &info) == 0 && isSharedFileSystem(static_cast<long>(info.f_type)))
        return QStringLiteral("delete");
    return QStringLiteral("wal");
}

bool History::record(const HistoryRun& run)
{
    // A run that was not completed has no grade: "" in the column, not NULL.
    const QString grade = run.grade.isNull() ? QStringLiteral("") : run.grade;
    return withDatabase([&](QSqlDatabase& db, Attempt& attempt) {
        return inTransaction(db, attempt, [&](QSqlQuery& query) {
            query.prepare(QStringLiteral(
                "INSERT INTO runs (user_name, exercise, done_at, speed, precision, grade, errors, seconds, outcome,"
                " key_errors) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant& value :
                 {QVariant(run.userName), QVariant(run.exercise), QVariant(isoDateTime(run.when)),
                  QVariant(run.speed), QVariant(run.precision), QVariant(grade), QVariant(run.errors),
                  QVariant(run.seconds), QVariant(outcomeText(run.outcome)), QVariant(run.keyErrors.encode())})
                query.addBindValue(value);
            return query.exec();
        });
    });
}

QList<HistoryRun> History::runs(const QString& userName, int exercise)
{
    QList<HistoryRun> found;
    if (!readRuns(userName, exercise, found))
        return {};
    return found;
}

bool History::deleteUser(const QString& userName)
{
    if (userName.isEmpty())
        return true;
    return removeRuns(userName);
}

bool History::clear(const QString& userName)
{
    return removeRuns(userName);
}

bool History::exportCsv(const QString& file, const QString& userName)
{
    QList<HistoryRun> found;
    if (!readRuns(userName, 0, found))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(HistoryCsv::write(found)) < 0 || !out.commit()) {
        QMutexLocker lock(&mutex_);
        // The learner chose this file in a dialog: the whole path says which.
        messages_ << IoError(QDir::toNativeSeparators(file), SystemError::ofDevice(out)).message();
        return false;
    }
    return true;
}

QString History::takeMessage()
{
    QMutexLocker lock(&mutex_);
    return messages_.isEmpty() ? QString() : messages_.takeFirst();
}

void History::useFolders(const QString& programFolderOverride, const QString& dataFolder)
{
    ProgramFolder::overrideForTests(programFolderOverride);
    DataFolder::choose(dataFolder);
}

void History::resetForTests()
{
    QMutexLocker lock(&mutex_);
    checked_.clear();
    failureReported_ = false;
    messages_.clear();
}
