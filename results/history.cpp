#include "results/history.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/openfolder.h"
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
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <QRegularExpression>
#include <QUrl>

#include <optional>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// One step brings a database from version (index) to (index + 1). Steps are
// never changed once released; a later column is a new step at the end.
const std::vector<std::vector<const char*>> kSteps = {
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
    {"ALTER TABLE runs ADD COLUMN key_errors TEXT NOT NULL DEFAULT '{}'"},
    // 2 -> 3: runs belong to a user id, not to a name. A user gets a random id
    // with their first run; deleting the user drops it, so a later user of the
    // same name starts with a new one and never sees the earlier one's runs.
    {"CREATE TABLE users (id TEXT PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
     "INSERT INTO users (id, name) SELECT lower(hex(randomblob(16))), user_name FROM runs GROUP BY user_name",
     "DROP INDEX runs_by_user",
     "ALTER TABLE runs RENAME TO runs_by_name",
     "CREATE TABLE runs ("
     " id INTEGER PRIMARY KEY,"
     " user_id TEXT NOT NULL,"
     " exercise INTEGER NOT NULL,"
     " done_at TEXT NOT NULL,"
     " speed REAL NOT NULL,"
     " precision REAL NOT NULL,"
     " grade TEXT NOT NULL,"
     " errors INTEGER NOT NULL,"
     " seconds INTEGER NOT NULL,"
     " outcome TEXT NOT NULL,"
     " key_errors TEXT NOT NULL DEFAULT '{}')",
     "INSERT INTO runs (id, user_id, exercise, done_at, speed, precision, grade, errors, seconds, outcome, key_errors)"
     " SELECT r.id, u.id, r.exercise, r.done_at, r.speed, r.precision, r.grade, r.errors, r.seconds, r.outcome,"
     " r.key_errors FROM runs_by_name r JOIN users u ON u.name = r.user_name",
     "DROP TABLE runs_by_name",
     "CREATE INDEX runs_by_user ON runs (user_id, exercise)"},
};
const int kVersion = static_cast<int>(kSteps.size());

// SQLite's primary result codes that mean the file is not a sound database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteInterrupt = 9;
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
    // A file refused before SQLite opened it, as the error box names it;
    // `error` is then a whole sentence.
    QString file;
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
    attempt.error = primaryCode(query.lastError()) == kSqliteInterrupt
                        ? QStringLiteral("przerwano polecenie, które trwało zbyt długo")
                        : query.lastError().text();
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

// The version the database says it has (PRAGMA user_version).
std::optional<int> versionOf(QSqlDatabase& db, Attempt& attempt)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("PRAGMA user_version"), attempt))
        return std::nullopt;
    if (!query.next()) {
        fail(query, attempt);
        return std::nullopt;
    }
    return query.value(0).toInt();
}

bool migrate(QSqlDatabase& db, int version, Attempt& attempt)
{
    if (version >= kVersion)
        return true;
    // Another copy may be migrating the same file: decide under the write lock.
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("BEGIN IMMEDIATE"), attempt))
        return false;
    bool ok = exec(query, QStringLiteral("PRAGMA user_version"), attempt) && query.next();
    version = ok ? query.value(0).toInt() : 0;
    for (; ok && version < kVersion; ++version)
        for (const char* statement : kSteps[static_cast<std::size_t>(version)])
            if (!exec(query, QString::fromLatin1(statement), attempt)) {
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

// Removes the users `names` and their runs.
bool dropUsers(QSqlDatabase& db, const QStringList& names, Attempt& attempt)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("BEGIN IMMEDIATE"), attempt))
        return false;
    bool ok = true;
    for (const QString& name : names) {
        for (const QString& sql : {QStringLiteral("DELETE FROM runs WHERE user_id IN (SELECT id FROM users WHERE name = ?)"),
                                   QStringLiteral("DELETE FROM users WHERE name = ?")}) {
            query.prepare(sql);
            query.addBindValue(name);
            ok = ok && (query.exec() || fail(query, attempt));
        }
    }
    ok = ok && exec(query, QStringLiteral("COMMIT"), attempt);
    if (!ok)
        db.rollback();
    return ok;
}

// --- What the history trusts -------------------------------------------------
//
// The data folder may be shared with classmates who can put anything in it.
// The history opens only regular files with one name and a bounded size, and
// only databases holding exactly what this course's steps create.

// "type name table sql" of every object in a schema, in a fixed order.
const char kSchemaQuery[] =
    "SELECT type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, '') FROM sqlite_schema ORDER BY type, name";

// One row of kSchemaQuery as written by anyone: SQLite keeps the text of a
// CREATE statement as it was typed, so layout and letter case are set aside.
QString normalisedSchemaRow(const QString& row)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression aroundPunctuation(QStringLiteral(" ?([(),]) ?"));
    return row.toUpper().replace(space, QStringLiteral(" ")).replace(aroundPunctuation, QStringLiteral("\\1")).trimmed();
}

// The schema each version of the history has, as this SQLite writes it: the
// steps replayed in a database in memory. Index: the version.
const std::vector<QStringList>& knownSchemas()
{
    static const std::vector<QStringList> schemas = [] {
        std::vector<QStringList> found;
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
            sqlite3_close(memory);
            return found;
        }
        const auto read = [memory] {
            QStringList rows;
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(memory, kSchemaQuery, -1, &statement, nullptr) == SQLITE_OK)
                while (sqlite3_step(statement) == SQLITE_ROW)
                    rows << normalisedSchemaRow(
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
            sqlite3_finalize(statement);
            return rows;
        };
        found.push_back(read());
        for (const auto& step : kSteps) {
            for (const char* sql : step)
                sqlite3_exec(memory, sql, nullptr, nullptr, nullptr);
            found.push_back(read());
        }
        sqlite3_close(memory);
        return found;
    }();
    return schemas;
}

// Whether the database holds exactly the objects of `version`: no trigger, no
// view, no table or index the course did not make, none made differently.
// The version is read again with the objects, in one read transaction:
// another copy bringing a new history to the latest version between two
// separate reads would make it look like one the course did not make.
bool schemaIsKnown(QSqlDatabase& db, Attempt& attempt)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("BEGIN"), attempt))
        return false;
    const std::optional<int> version = versionOf(db, attempt);
    QStringList rows;
    bool read = version.has_value() && exec(query, QString::fromLatin1(kSchemaQuery), attempt);
    while (read && query.next())
        rows << normalisedSchemaRow(query.value(0).toString());
    if (read && query.lastError().isValid()) // ended before the last row
        read = fail(query, attempt);
    query.finish();
    db.rollback(); // only read
    if (!read)
        return false;
    const std::vector<QStringList>& known = knownSchemas();
    if (*version >= 0 && static_cast<std::size_t>(*version) < known.size() &&
        rows == known[static_cast<std::size_t>(*version)])
        return true;
    attempt = {Result::Damaged, QStringLiteral("zawiera obiekty, których kurs nie utworzył"), false, {}};
    return false;
}

// A file as it was found: the device and inode it is, when it exists.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The database and its side files as the history may open them, checked as
// every file of the data folder is (OpenFolder: a regular file of one name and
// at most kMaxFileBytes, never a link, never waited on). The database is made
// here when missing (an empty file is an empty database), like every file the
// course makes: in a group's folder it is the group's and group-writable
// whatever the umask, and SQLite gives its side files the database's
// permissions. `identity` is then what was checked. On refusal `attempt` names
// the file as the error box does and says why; nothing has been written.
bool admitFiles(const QString& file, FileIdentity& identity, Attempt& attempt)
{
    const QFileInfo info(file);
    const QString name = info.fileName();
    try {
        const OpenFolder folder(info.absolutePath());
        const FileHandle database = folder.openOrCreate(name, OpenFolder::Access::Read, History::kMaxFileBytes);
        struct stat opened {};
        if (::fstat(database.fd(), &opened) != 0)
            throw IoError(DataFolder::shownName(file),
                          QStringLiteral("Nie można odczytać stanu pliku (%1).").arg(SystemError::text(errno)));
        identity = {opened.st_dev, opened.st_ino};
        // SQLite opens these itself, never through a link; a hard link, a
        // FIFO or an oversized file it would still take.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            folder.check(name + QLatin1String(suffix), History::kMaxFileBytes);
    } catch (const IoError& refused) {
        attempt = {Result::Failed, refused.reason(), false, refused.file()};
        return false;
    }
    return true;
}

// Watches one connection: every statement is ended after the statement limit,
// time spent waiting for another copy's lock not counted; that wait is itself
// bounded by the busy timeout.
class ConnectionGuard {
public:
    ConnectionGuard(int busyTimeoutMs, int statementLimitMs)
        : busyTimeoutMs_(busyTimeoutMs), statementLimitMs_(statementLimitMs)
    {
        statement_.start();
    }

    // Takes charge of the open connection `db`; false when its SQLite handle
    // cannot be reached.
    bool attach(QSqlDatabase& db)
    {
        const QVariant handle = db.driver()->handle();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return false;
        sqlite_ = *static_cast<sqlite3* const*>(handle.constData());
        if (!sqlite_)
            return false;
        sqlite3_busy_handler(sqlite_, &ConnectionGuard::onBusy, this);
        sqlite3_progress_handler(sqlite_, kProgressSteps, &ConnectionGuard::onProgress, this);
        sqlite3_trace_v2(sqlite_, SQLITE_TRACE_STMT, &ConnectionGuard::onStatement, this);
        // Nothing in the file may change how the connection works.
        sqlite3_db_config(sqlite_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(sqlite_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        return true;
    }

    // Whether SQLite opened the file checked as `identity`: it resolves a
    // link put in place meanwhile to the file behind it, whose name it keeps.
    bool openedFile(const FileIdentity& identity) const
    {
        const char* name = sqlite3_db_filename(sqlite_, "main");
        struct stat info {};
        return name && ::stat(name, &info) == 0 && FileIdentity{info.st_dev, info.st_ino} == identity;
    }

    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

private:
    static constexpr int kProgressSteps = 100; // virtual machine steps between looks at the clock
    static constexpr int kBusyStepMs = 10;

    static int onStatement(unsigned, void* context, void*, void* sql)
    {
        // A trigger's program reports itself too ("-- TRIGGER name"): it
        // belongs to the statement that fired it.
        const char* text = static_cast<const char*>(sql);
        if (text && qstrncmp(text, "--", 2) == 0)
            return 0;
        auto* guard = static_cast<ConnectionGuard*>(context);
        guard->statement_.restart();
        guard->waitedMs_ = 0;
        return 0;
    }

    static int onProgress(void* context)
    {
        auto* guard = static_cast<ConnectionGuard*>(context);
        return guard->statement_.elapsed() - guard->waitedMs_ >= guard->statementLimitMs_ ? 1 : 0;
    }

    static int onBusy(void* context, int tries)
    {
        auto* guard = static_cast<ConnectionGuard*>(context);
        if (tries == 0)
            guard->lockWaitMs_ = 0;
        if (guard->lockWaitMs_ >= guard->busyTimeoutMs_)
            return 0;
        QElapsedTimer slept;
        slept.start();
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(kBusyStepMs, guard->busyTimeoutMs_ - guard->lockWaitMs_)));
        guard->lockWaitMs_ += slept.elapsed();
        guard->waitedMs_ += slept.elapsed();
        return 1;
    }

    sqlite3* sqlite_ = nullptr;
    const int busyTimeoutMs_;
    const int statementLimitMs_;
    QElapsedTimer statement_;
    qint64 waitedMs_ = 0;   // of the running statement, on locks
    qint64 lockWaitMs_ = 0; // on the lock being waited for
};

// How SQLite is given the file: a URI opening it for reading and writing but
// never creating it (admitFiles made it), so a link put in its place meanwhile
// cannot make a file elsewhere.
QString uriOf(const QString& file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

} // namespace

History::Attempt History::runOnce(const QString& file, const Work& work)
{
    Attempt attempt;
    int timeout;
    int limit;
    bool check;
    QStringList pending;
    {
        QMutexLocker lock(&mutex_);
        timeout = busyTimeoutMs_;
        limit = statementLimitMs_;
        check = !checked_.contains(file);
        pending = pendingDeletions_;
    }
    FileIdentity identity;
    if (!admitFiles(file, identity, attempt))
        return attempt;
    const QString name = QStringLiteral("orbika-history-%1").arg(connectionSerial.fetchAndAddRelaxed(1));
    {
        ConnectionGuard guard(timeout, limit);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(uriOf(file));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        if (!db.open()) {
            attempt = {isDamage(db.lastError()) ? Result::Damaged : Result::Failed, db.lastError().text(),
                       isBusy(db.lastError()), {}};
        } else {
            if (!guard.attach(db))
                attempt = {Result::Failed, QStringLiteral("sterownik SQLite nie udostępnia połączenia"), false, {}};
            else if (!guard.openedFile(identity))
                attempt = {Result::Failed, QStringLiteral("plik został w międzyczasie zastąpiony innym"), false, {}};
            QSqlQuery query(db);
            bool ok = attempt.result == Result::Ok &&
                      exec(query, QStringLiteral("PRAGMA trusted_schema = OFF"), attempt) &&
                      exec(query, QStringLiteral("PRAGMA temp_store = MEMORY"), attempt);
            const std::optional<int> version = ok ? versionOf(db, attempt) : std::nullopt;
            ok = version.has_value();
            if (ok && *version > kVersion) {
                // A later release of the course shares the folder: its history
                // is left to it, untouched.
                attempt = {Result::Failed,
                           QStringLiteral("plik pochodzi z nowszej wersji programu i ta wersja go nie zmienia"), false, {}};
                ok = false;
            }
            ok = ok && schemaIsKnown(db, attempt) &&
                 exec(query, QStringLiteral("PRAGMA journal_mode = %1").arg(journalModeFor(file)), attempt);
            if (ok && check) {
                ok = exec(query, QStringLiteral("PRAGMA quick_check"), attempt);
                const bool answered = ok && query.next();
                if (ok && !answered && query.lastError().isValid()) {
                    ok = fail(query, attempt); // ended before it could tell (over the time limit)
                } else if (ok && (!answered || query.value(0).toString() != QLatin1String("ok"))) {
                    attempt = {Result::Damaged, QStringLiteral("integrity check failed"), false, {}};
                    ok = false;
                }
            }
            query.finish();
            if (ok && migrate(db, *version, attempt) && check) {
                QMutexLocker lock(&mutex_);
                checked_.insert(file);
            }
            if (attempt.result == Result::Ok && !pending.isEmpty() && dropUsers(db, pending, attempt)) {
                QMutexLocker lock(&mutex_);
                for (const QString& dropped : pending)
                    pendingDeletions_.removeAll(dropped);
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

void History::reportFailure(const QString& file, const Attempt& attempt)
{
    QMutexLocker lock(&mutex_);
    if (failureReported_)
        return;
    failureReported_ = true;
    const IoError error = attempt.file.isEmpty()
                              ? IoError(DataFolder::shownName(file),
                                        QStringLiteral("Historia ćwiczeń nie została odczytana ani zapisana (%1).")
                                            .arg(attempt.error))
                              : IoError(attempt.file,
                                        QStringLiteral("Historia ćwiczeń nie została odczytana ani zapisana. %1")
                                            .arg(attempt.error));
    messages_ << error.message();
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
            reportFailure(file, attempt);
            return false;
        }
        reportSetAside(file, aside);
        attempt = runWaiting(file, work);
    }
    if (attempt.result != Result::Ok) {
        reportFailure(file, attempt);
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
        QString sql = QStringLiteral("SELECT u.name, r.exercise, r.done_at, r.speed, r.precision, r.grade, r.errors,"
                                     " r.seconds, r.outcome, r.key_errors FROM runs r JOIN users u ON u.id = r.user_id"
                                     " WHERE 1");
        if (!userName.isEmpty())
            sql += QStringLiteral(" AND u.name = :user");
        if (exercise != 0)
            sql += QStringLiteral(" AND r.exercise = :exercise");
        sql += QStringLiteral(" ORDER BY r.id");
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
        if (query.lastError().isValid()) { // ended before the last row
            out.clear();
            return fail(query, attempt);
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
            query.prepare(QStringLiteral("DELETE FROM runs WHERE user_id IN (SELECT id FROM users WHERE name = ?)"));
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

void History::setStatementLimitMs(int milliseconds)
{
    QMutexLocker lock(&mutex_);
    statementLimitMs_ = milliseconds;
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
            // The user's first run gives them their id.
            query.prepare(QStringLiteral("INSERT OR IGNORE INTO users (id, name) VALUES (lower(hex(randomblob(16))), ?)"));
            query.addBindValue(run.userName);
            if (!query.exec())
                return false;
            query.prepare(QStringLiteral(
                "INSERT INTO runs (user_id, exercise, done_at, speed, precision, grade, errors, seconds, outcome,"
                " key_errors) SELECT id, ?, ?, ?, ?, ?, ?, ?, ?, ? FROM users WHERE name = ?"));
            for (const QVariant& value :
                 {QVariant(run.exercise), QVariant(isoDateTime(run.when)), QVariant(run.speed),
                  QVariant(run.precision), QVariant(grade), QVariant(run.errors), QVariant(run.seconds),
                  QVariant(outcomeText(run.outcome)), QVariant(run.keyErrors.encode()), QVariant(run.userName)})
                query.addBindValue(value);
            return query.exec() && query.numRowsAffected() == 1;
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
    const bool dropped = withDatabase([&](QSqlDatabase& db, Attempt& attempt) {
        return dropUsers(db, {userName}, attempt);
    });
    if (!dropped) {
        // Dropped before anything else the next time the history opens in
        // this run of the program.
        QMutexLocker lock(&mutex_);
        if (!pendingDeletions_.contains(userName))
            pendingDeletions_ << userName;
    }
    return dropped;
}

bool History::clear(const QString& userName)
{
    return removeRuns(userName);
}

namespace {

// The starts of the names of the course's files in the data folder: the data
// files, their locks, temporary copies and copies set aside.
const char* const kCourseFileNames[] = {"konfig.dat", "wyniki.dat", "wyniki.tmp", "historia.sqlite", ".konfig.dat",
                                        ".wyniki.dat"};

bool isCourseFileName(const QString& name)
{
    for (const char* start : kCourseFileNames)
        if (name.startsWith(QLatin1String(start)))
            return true;
    return false;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether writing `target` would replace one of the course's own files: one
// of their names in the data folder (reached by any path), or the file itself
// under another name or through a link.
bool isCourseFile(const QString& target)
{
    const QString folder = DataFolder::path();
    struct stat folderInfo {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0)
        return false;
    const QFileInfo info(target);
    struct stat parent {};
    if (isCourseFileName(info.fileName()) &&
        ::stat(QFile::encodeName(info.absolutePath()).constData(), &parent) == 0 && sameFile(parent, folderInfo))
        return true;
    struct stat targetInfo {};
    if (::stat(QFile::encodeName(target).constData(), &targetInfo) != 0)
        return false;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat courseInfo {};
        if (isCourseFileName(name) &&
            ::stat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &courseInfo) == 0 &&
            sameFile(courseInfo, targetInfo))
            return true;
    }
    return false;
}

} // namespace

bool History::exportCsv(const QString& file, const QString& userName)
{
    if (isCourseFile(file)) {
        QMutexLocker lock(&mutex_);
        messages_ << QStringLiteral("Historia ćwiczeń nie została zapisana do pliku.\nPlik: %1\n"
                                    "To jeden z plików danych kursu i nie może zostać zastąpiony. "
                                    "Wybierz inną nazwę pliku lub inny folder.")
                         .arg(QDir::toNativeSeparators(file));
        return false;
    }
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
    pendingDeletions_.clear();
    failureReported_ = false;
    messages_.clear();
}
