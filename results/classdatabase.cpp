#include "results/classdatabase.h"

#include "common/systemerror.h"
#include "results/classserver.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>
#include <vector>

namespace {

const QString kDriver = QStringLiteral("QPSQL");
const QString kLearnerRole = QStringLiteral("orbika_uczen");
const QString kTeacherRole = QStringLiteral("orbika_nauczyciel");
const QString kAddRun = QStringLiteral(
    "orbika.add_run(uuid, text, text, text, integer, text, text, double precision, double precision, integer, "
    "integer, text, timestamptz)");

// The SQLSTATE the messages tell apart.
const QString kInsufficientPrivilege = QStringLiteral("42501");

// The connection's pieces as Qt's driver takes them: the host, database, user,
// port and password in its own fields (it quotes them), everything else as
// connect options key='value'.
struct Pieces {
    QString host, database, user, password;
    int port = -1;
    QStringList options;
    // The course's defaults for what the string leaves out, key and value.
    QList<std::pair<QByteArray, QByteArray>> defaults;
    // Seconds; 0 or less: no limit.
    int connectTimeout = ClassDatabase::kConnectTimeoutSeconds;
};

QString quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

bool parse(const QString& conninfo, Pieces* pieces, QString* error)
{
    char* failure = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &failure);
    if (!options) {
        *error = failure ? QString::fromUtf8(failure).trimmed() : QStringLiteral("brak pamięci");
        PQfreemem(failure);
        return false;
    }
    QSet<QString> given;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromLatin1(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        given.insert(key);
        bool number = false;
        if (key == QLatin1String("host"))
            pieces->host = value;
        else if (key == QLatin1String("dbname"))
            pieces->database = value;
        else if (key == QLatin1String("user"))
            pieces->user = value;
        else if (key == QLatin1String("password"))
            pieces->password = value;
        else if (key == QLatin1String("port") && (pieces->port = value.toInt(&number), number))
            ;
        else
            pieces->options << key + QLatin1Char('=') + quoted(value);
        if (key == QLatin1String("connect_timeout"))
            pieces->connectTimeout = value.trimmed().toInt();
    }
    PQconninfoFree(options);
    // A server that accepts and then says nothing, or a network that goes
    // away, must not hold a connection for minutes.
    const QList<std::pair<const char*, QByteArray>> defaults = {
        {"connect_timeout", QByteArray::number(ClassDatabase::kConnectTimeoutSeconds)},
        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", "30000"},
        {"application_name", "orbika"},
    };
    for (const auto& [key, value] : defaults)
        if (!given.contains(QLatin1String(key))) {
            pieces->defaults.append({QByteArray(key), value});
            pieces->options << QLatin1String(key) + QLatin1Char('=') + QString::fromLatin1(value);
        }
    return true;
}

// A message naming the server of `conninfo` (never its password).
QString serverFailure(const QString& conninfo, const QString& what)
{
    return QStringLiteral("Serwer klasy „%1”: %2").arg(ClassServer::shownName(conninfo), what);
}

// parse(), a failure said as a message naming the server.
bool parseOrSay(const QString& conninfo, Pieces* pieces, QString* error)
{
    QString parseError;
    if (parse(conninfo, pieces, &parseError))
        return true;
    // libpq quotes a URI it cannot read whole, password and all.
    parseError.replace(conninfo, ClassServer::shownName(conninfo));
    *error = serverFailure(conninfo, QStringLiteral("opis połączenia jest błędny: ") + parseError);
    return false;
}

QString reason(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// One connection, closed and forgotten when it goes.
class Connection {
public:
    explicit Connection(const QString& conninfo) : conninfo_(conninfo)
    {
        static QAtomicInt counter;
        name_ = QStringLiteral("orbika-class-%1").arg(counter.fetchAndAddRelaxed(1));
    }
    ~Connection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isValid())
                db.close();
        }
        if (QSqlDatabase::contains(name_))
            QSqlDatabase::removeDatabase(name_);
    }

    // False with the message in `error`.
    bool open(QString* error)
    {
        Pieces pieces;
        if (!parseOrSay(conninfo_, &pieces, error))
            return false;
        if (!QSqlDatabase::isDriverAvailable(kDriver)) {
            *error = fail(QStringLiteral("brak sterownika PostgreSQL dla Qt (pakiet libqt6sql6-psql)"));
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, name_);
        db.setHostName(pieces.host);
        db.setDatabaseName(pieces.database);
        db.setUserName(pieces.user);
        db.setPassword(pieces.password);
        db.setPort(pieces.port);
        db.setConnectOptions(pieces.options.join(QLatin1Char(' ')));
        if (!db.open()) {
            *error = fail(QStringLiteral("nie można się połączyć: ") + reason(db.lastError()));
            return false;
        }
        // A limit the administrator set (for the role, the database, or in
        // the string's options) stands; without one, the course's.
        QSqlQuery timeout(db);
        if (timeout.exec(QStringLiteral("SELECT current_setting('statement_timeout')")) && timeout.next() &&
            timeout.value(0).toString() == QLatin1String("0"))
            timeout.exec(QStringLiteral("SET statement_timeout = %1").arg(ClassDatabase::kStatementTimeoutMs));
        return true;
    }

    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

    // A message naming the server.
    QString fail(const QString& what) const { return serverFailure(conninfo_, what); }

private:
    QString conninfo_;
    QString name_;
};

// The schema's version, or -1 when it has none (never set up), -2 after a
// failure (in `error`).
int schemaVersion(Connection& connection, QString* error)
{
    // Asked without an error for a missing table, which would end the
    // set-up's transaction.
    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("SELECT to_regclass('orbika.schema_version') IS NOT NULL")) || !query.next()) {
        *error = connection.fail(reason(query.lastError()));
        return -2;
    }
    if (!query.value(0).toBool())
        return -1;
    if (!query.exec(QStringLiteral("SELECT max(version) FROM orbika.schema_version"))) {
        *error = connection.fail(reason(query.lastError()));
        return -2;
    }
    return query.next() && !query.value(0).isNull() ? query.value(0).toInt() : -1;
}

// What is wrong with the schema `version` (-1: none) for this build, or
// nothing when it is the one this build writes.
QString versionMisfit(int version)
{
    if (version == -1)
        return QStringLiteral("baza nie ma schematu klasy (orbika --class-setup)");
    if (version < ClassDatabase::kSchemaVersion)
        return QStringLiteral("schemat klasy jest starszy (wersja %1), niż zna ten program (%2); "
                              "trzeba go uaktualnić: orbika --class-setup")
            .arg(version)
            .arg(ClassDatabase::kSchemaVersion);
    if (version > ClassDatabase::kSchemaVersion)
        return QStringLiteral("schemat klasy jest nowszy (wersja %1), niż zna ten program (%2); "
                              "potrzebna nowsza wersja programu")
            .arg(version)
            .arg(ClassDatabase::kSchemaVersion);
    return {};
}

// Whether the server's schema is the one this build writes; the message
// otherwise.
bool schemaFits(Connection& connection, QString* error)
{
    const int version = schemaVersion(connection, error);
    if (version == -2)
        return false;
    const QString misfit = versionMisfit(version);
    if (misfit.isEmpty())
        return true;
    *error = connection.fail(misfit);
    return false;
}

// The steps from each version to the next; step i makes version i + 1.
const QList<QStringList>& upgradeSteps()
{
    static const QList<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE orbika.runs ("
                           " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                           " run_id uuid NOT NULL UNIQUE,"
                           " learner text NOT NULL,"
                           " computer text NOT NULL,"
                           " account text NOT NULL,"
                           " exercise integer NOT NULL CHECK (exercise BETWEEN 1 AND 24),"
                           " outcome text NOT NULL,"
                           " grade text NOT NULL,"
                           " precision double precision NOT NULL,"
                           " speed double precision NOT NULL,"
                           " seconds integer NOT NULL,"
                           " errors integer NOT NULL,"
                           " missed_keys text NOT NULL,"
                           " ended_at timestamptz NOT NULL,"
                           " sent_by name NOT NULL DEFAULT session_user,"
                           " received_at timestamptz NOT NULL DEFAULT now())"),
            QStringLiteral("CREATE INDEX runs_learner ON orbika.runs (learner, exercise, ended_at)"),
            QStringLiteral(
                "CREATE FUNCTION orbika.add_run(p_run_id uuid, p_learner text, p_computer text, p_account text,"
                " p_exercise integer, p_outcome text, p_grade text, p_precision double precision,"
                " p_speed double precision, p_seconds integer, p_errors integer, p_missed_keys text,"
                " p_ended_at timestamptz) RETURNS void"
                " LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $body$"
                " INSERT INTO orbika.runs (run_id, learner, computer, account, exercise, outcome, grade,"
                " precision, speed, seconds, errors, missed_keys, ended_at)"
                " VALUES (p_run_id, p_learner, p_computer, p_account, p_exercise, p_outcome, p_grade,"
                " p_precision, p_speed, p_seconds, p_errors, p_missed_keys, p_ended_at)"
                " ON CONFLICT (run_id) DO NOTHING $body$"),
        },
        {
            // The summary of the view "Klasa" groups by learner and exercise
            // and takes each group's newest grade: one index in that order,
            // holding the grade, serves it and a learner's chart.
            QStringLiteral("DROP INDEX orbika.runs_learner"),
            QStringLiteral("CREATE INDEX runs_learner ON orbika.runs (learner, exercise, ended_at, id) INCLUDE (grade)"),
        },
    };
    return steps;
}

// What the two roles may do; run after every set-up, changing nothing when
// it is all in place.
QStringList grants()
{
    const QString both = kLearnerRole + QStringLiteral(", ") + kTeacherRole;
    return {
        QStringLiteral("REVOKE ALL ON SCHEMA orbika FROM PUBLIC"),
        QStringLiteral("GRANT USAGE ON SCHEMA orbika TO ") + both,
        QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA orbika FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA orbika FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON ALL FUNCTIONS IN SCHEMA orbika FROM PUBLIC"),
        QStringLiteral("REVOKE ALL ON orbika.runs FROM ") + both,
        QStringLiteral("GRANT SELECT ON orbika.schema_version TO ") + both,
        QStringLiteral("GRANT SELECT ON orbika.runs TO ") + kTeacherRole,
        QStringLiteral("GRANT EXECUTE ON FUNCTION ") + kAddRun + QStringLiteral(" TO ") + both,
    };
}

QString createRole(const QString& role)
{
    return QStringLiteral("DO $do$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '%1') THEN "
                          "CREATE ROLE %1 NOLOGIN; END IF; END $do$")
        .arg(role);
}

} // namespace

ClassStore::Result ClassDatabase::setup(const QString& conninfo)
{
    Connection connection(conninfo);
    Result result;
    if (!connection.open(&result.message))
        return result;
    QSqlDatabase db = connection.db();
    if (!db.transaction()) {
        result.message = connection.fail(reason(db.lastError()));
        return result;
    }
    QSqlQuery query(db);
    QString failure;
    const auto run = [&](const QString& sql) {
        if (query.exec(sql))
            return true;
        failure = reason(query.lastError());
        return false;
    };
    const auto refuse = [&](const QString& message) {
        db.rollback();
        result.message = connection.fail(message);
        return result;
    };

    // Another set-up at the same time waits here for this one.
    if (!run(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('orbika.schema'))")))
        return refuse(failure);
    int version = schemaVersion(connection, &failure);
    if (version == -2)
        return refuse(failure);
    if (version > kSchemaVersion)
        return refuse(QStringLiteral("schemat klasy jest nowszy (wersja %1), niż zna ten program (%2); "
                                     "nie został zmieniony")
                          .arg(version)
                          .arg(kSchemaVersion));
    const int before = version;
    if (!run(createRole(kLearnerRole)) || !run(createRole(kTeacherRole)))
        return refuse(QStringLiteral("nie można założyć ról %1 i %2 (potrzebne prawo CREATEROLE): %3")
                          .arg(kLearnerRole, kTeacherRole, failure));
    if (version < 0) {
        if (!run(QStringLiteral("CREATE SCHEMA IF NOT EXISTS orbika")) ||
            !run(QStringLiteral("CREATE TABLE orbika.schema_version (version integer NOT NULL)")) ||
            !run(QStringLiteral("INSERT INTO orbika.schema_version VALUES (0)")))
            return refuse(failure);
        version = 0;
    }
    for (; version < kSchemaVersion; ++version) {
        for (const QString& sql : upgradeSteps().at(version))
            if (!run(sql))
                return refuse(failure);
        if (!run(QStringLiteral("UPDATE orbika.schema_version SET version = %1").arg(version + 1)))
            return refuse(failure);
    }
    for (const QString& sql : grants())
        if (!run(sql))
            return refuse(failure);
    if (!db.commit())
        return refuse(reason(db.lastError()));
    result.ok = true;
    if (before < 0)
        result.message = QStringLiteral("Schemat klasy założony (wersja %1).").arg(kSchemaVersion);
    else if (before < kSchemaVersion)
        result.message =
            QStringLiteral("Schemat klasy uaktualniony z wersji %1 do %2.").arg(before).arg(kSchemaVersion);
    else
        result.message = QStringLiteral("Schemat klasy jest aktualny (wersja %1).").arg(kSchemaVersion);
    result.message += QStringLiteral(" Role: %1 (komputery uczniów), %2 (nauczyciele).").arg(kLearnerRole, kTeacherRole);
    return result;
}

namespace {

// One connection of a send, spoken through libpq itself: every wait on the
// server is for the socket (or for `stop`) with a limit of the program's
// own, so a server that takes the connection and then says nothing, or
// stops answering mid-statement, is given up on in time, and `stop` cuts
// any wait short at once.
class Link {
public:
    Link(const QString& conninfo, int stop) : conninfo_(conninfo), stop_(stop) {}
    ~Link()
    {
        if (conn_)
            PQfinish(conn_);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    QString fail(const QString& what) const { return serverFailure(conninfo_, what); }

    // False with the message in `error`.
    bool open(QString* error)
    {
        Pieces pieces;
        if (!parseOrSay(conninfo_, &pieces, error))
            return false;
        // The course's defaults first: what the string says wins over them.
        QList<QByteArray> keys, values;
        for (const auto& [key, value] : pieces.defaults) {
            keys << key;
            values << value;
        }
        keys << "dbname";
        values << conninfo_.toUtf8();
        std::vector<const char*> keyList, valueList;
        for (int i = 0; i < keys.size(); ++i) {
            keyList.push_back(keys.at(i).constData());
            valueList.push_back(values.at(i).constData());
        }
        keyList.push_back(nullptr);
        valueList.push_back(nullptr);
        conn_ = PQconnectStartParams(keyList.data(), valueList.data(), 1);
        if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
            *error = fail(QStringLiteral("nie można się połączyć: ") + lastMessage());
            return false;
        }
        // libpq keeps connect_timeout only while it waits itself.
        const QDeadlineTimer deadline = pieces.connectTimeout > 0
                                            ? QDeadlineTimer(std::chrono::seconds(pieces.connectTimeout))
                                            : QDeadlineTimer(QDeadlineTimer::Forever);
        for (PostgresPollingStatusType state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK;) {
            if (state == PGRES_POLLING_FAILED) {
                *error = fail(QStringLiteral("nie można się połączyć: ") + lastMessage());
                return false;
            }
            if (!wait(state == PGRES_POLLING_WRITING, deadline, error,
                      QStringLiteral("nie można się połączyć: serwer nie odpowiedział w ciągu %1 s")
                          .arg(pieces.connectTimeout)))
                return false;
            state = PQconnectPoll(conn_);
        }
        if (PQsetnonblocking(conn_, 1) != 0) {
            *error = fail(lastMessage());
            return false;
        }
        // A limit the administrator set (for the role, the database, or in
        // the string's options) stands; without one, the course's. The
        // answers are waited for that long and some more.
        answerLimitMs_ = qint64(pieces.connectTimeout > 0 ? pieces.connectTimeout * 1000 : 0) +
                         ClassDatabase::kAnswerGraceMs;
        QByteArray limit;
        if (!exec("SELECT setting FROM pg_settings WHERE name = 'statement_timeout'", {}, error, &limit))
            return false;
        qint64 limitMs = limit.toLongLong();
        if (limitMs <= 0) {
            limitMs = ClassDatabase::kStatementTimeoutMs;
            if (!exec("SET statement_timeout = " + QByteArray::number(limitMs), {}, error))
                return false;
        }
        answerLimitMs_ = limitMs + ClassDatabase::kAnswerGraceMs;
        return true;
    }

    // Runs `sql` with the text parameters `params`; the first value of its
    // answer in `value`. False with the message in `error`, and the
    // SQLSTATE of a statement the server refused in `state`.
    bool exec(const QByteArray& sql, const QList<QByteArray>& params, QString* error, QByteArray* value = nullptr,
              QByteArray* state = nullptr)
    {
        std::vector<const char*> texts;
        for (const QByteArray& param : params)
            texts.push_back(param.constData()); // never null: an empty text, not SQL's NULL
        if (!PQsendQueryParams(conn_, sql.constData(), int(texts.size()), nullptr, texts.data(), nullptr, nullptr,
                               0)) {
            *error = fail(lastMessage());
            return false;
        }
        const QDeadlineTimer deadline(answerLimitMs_);
        const QString late = QStringLiteral("serwer nie odpowiedział w ciągu %1 s").arg(answerLimitMs_ / 1000);
        for (int flushed; (flushed = PQflush(conn_)) != 0;) {
            if (flushed < 0) {
                *error = fail(lastMessage());
                return false;
            }
            if (!wait(true, deadline, error, late))
                return false;
        }
        QString failure;
        for (;;) {
            while (PQisBusy(conn_)) {
                if (!wait(false, deadline, error, late))
                    return false;
                if (!PQconsumeInput(conn_)) {
                    *error = fail(lastMessage());
                    return false;
                }
            }
            PGresult* result = PQgetResult(conn_);
            if (!result)
                break;
            const ExecStatusType status = PQresultStatus(result);
            if (status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE || status == PGRES_NONFATAL_ERROR) {
                failure = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
                if (state)
                    *state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
            } else if (value && status == PGRES_TUPLES_OK && PQntuples(result) > 0 && PQnfields(result) > 0) {
                *value = PQgetisnull(result, 0, 0) ? QByteArray() : QByteArray(PQgetvalue(result, 0, 0));
            }
            PQclear(result);
        }
        if (failure.isEmpty())
            return true;
        refusal_ = failure;
        *error = fail(failure);
        return false;
    }

    // The server's words for the last statement it refused.
    const QString& refusal() const { return refusal_; }

private:
    QString lastMessage() const
    {
        return conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QStringLiteral("brak pamięci");
    }

    // Waits until the socket is ready for writing or reading. False with
    // the message in `error` when `stop` came first or `deadline` passed
    // (saying `late`).
    bool wait(bool forWrite, const QDeadlineTimer& deadline, QString* error, const QString& late)
    {
        pollfd waits[2] = {{PQsocket(conn_), short(forWrite ? POLLOUT : POLLIN), 0}, {stop_, POLLIN, 0}};
        const nfds_t count = stop_ >= 0 ? 2 : 1;
        for (;;) {
            const qint64 left = deadline.remainingTime();
            const int got = ::poll(waits, count, left < 0 ? -1 : int(std::min<qint64>(left, 60'000)));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                *error = fail(SystemError::text(errno));
                return false;
            }
            if (count == 2 && waits[1].revents) {
                *error = fail(QStringLiteral("wysyłanie przerwano, program się zamyka"));
                return false;
            }
            if (got > 0)
                return true;
            if (deadline.hasExpired()) {
                *error = fail(late);
                return false;
            }
        }
    }

    QString conninfo_;
    int stop_ = -1;
    PGconn* conn_ = nullptr;
    qint64 answerLimitMs_ = 0;
    QString refusal_;
};

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17);
}

} // namespace

ClassStore::Result ClassDatabase::send(const QString& conninfo, const QList<ClassRun>& runs, int stop)
{
    Link link(conninfo, stop);
    Result result;
    if (!link.open(&result.message))
        return result;
    QByteArray exists, version;
    if (!link.exec("SELECT to_regclass('orbika.schema_version') IS NOT NULL", {}, &result.message, &exists))
        return result;
    if (exists == "t" && !link.exec("SELECT max(version) FROM orbika.schema_version", {}, &result.message, &version))
        return result;
    if (const QString misfit = versionMisfit(version.isEmpty() ? -1 : version.toInt()); !misfit.isEmpty()) {
        result.message = link.fail(misfit);
        return result;
    }
    if (!link.exec("BEGIN", {}, &result.message))
        return result;
    for (const ClassRun& c : runs) {
        const HistoryRun& r = c.run;
        const QList<QByteArray> values = {
            c.id.toString(QUuid::WithoutBraces).toUtf8(), r.userName.toUtf8(), c.computer.toUtf8(),
            c.account.toUtf8(), QByteArray::number(r.exercise), outcomeText(r.outcome).toUtf8(), r.grade.toUtf8(),
            number(r.precision), number(r.speed), QByteArray::number(r.seconds), QByteArray::number(r.errors),
            r.keyErrors.encode().toUtf8(), isoDateTime(r.when).toUtf8(),
        };
        QByteArray state;
        if (!link.exec("SELECT orbika.add_run($1::uuid, $2::text, $3::text, $4::text, $5::integer, $6::text,"
                       " $7::text, $8::double precision, $9::double precision, $10::integer, $11::integer,"
                       " $12::text, $13::timestamptz)",
                       values, &result.message, nullptr, &state)) {
            // The transaction ends unfinished with the connection.
            if (state == kInsufficientPrivilege.toLatin1())
                result.message =
                    link.fail(QStringLiteral("ta rola nie może dodawać wyników (%1)").arg(link.refusal()));
            return result;
        }
    }
    if (!link.exec("COMMIT", {}, &result.message))
        return result;
    result.ok = true;
    return result;
}

namespace {

const QString kRunColumns = QStringLiteral(
    "SELECT run_id::text, learner, computer, account, exercise, outcome, grade, precision, speed, seconds,"
    " errors, missed_keys, (extract(epoch FROM ended_at) * 1000)::bigint FROM orbika.runs ");

// The message for a reading that failed.
QString readingFailed(const Connection& connection, const QSqlError& error)
{
    return connection.fail(error.nativeErrorCode() == kInsufficientPrivilege
                               ? QStringLiteral("ta rola nie może czytać wyników klasy (%1)").arg(reason(error))
                               : reason(error));
}

// The rows of `query` (columns as kRunColumns) appended to `runs`.
void appendRuns(QSqlQuery& query, QList<ClassRun>* runs)
{
    while (query.next()) {
        ClassRun c;
        c.id = QUuid::fromString(query.value(0).toString());
        c.computer = query.value(2).toString();
        c.account = query.value(3).toString();
        HistoryRun& r = c.run;
        r.userName = query.value(1).toString();
        r.exercise = query.value(4).toInt();
        r.outcome = outcomeOf(query.value(5).toString());
        r.grade = query.value(6).toString();
        r.precision = query.value(7).toDouble();
        r.speed = query.value(8).toDouble();
        r.seconds = query.value(9).toInt();
        r.errors = query.value(10).toInt();
        // Most runs miss no key: their "{}" needs no JSON reader.
        if (const QString keys = query.value(11).toString(); keys.size() > 2)
            r.keyErrors = KeyErrors::decode(keys);
        // In UTC: local time is worked out where a run is shown (thirty
        // thousand conversions would cost the view a good part of its time).
        r.when = QDateTime::fromMSecsSinceEpoch(query.value(12).toLongLong(), QTimeZone::utc());
        runs->append(c);
    }
}

// The grades as an SQL array literal, lowest first, and a grade's rank
// (1 "niedostateczny" … 6 "celujący", NULL for no grade) as an SQL
// expression: cheaper for the server than array_position on every run.
QString gradeArray()
{
    QStringList quotedGrades;
    for (const QString& grade : ClassSummary::grades())
        quotedGrades << QLatin1Char('\'') + grade + QLatin1Char('\'');
    return QStringLiteral("ARRAY[%1]::text[]").arg(quotedGrades.join(QLatin1Char(',')));
}

QString gradeRank()
{
    QString rank = QStringLiteral("CASE grade");
    for (int i = 0; i < ClassSummary::grades().size(); ++i)
        rank += QStringLiteral(" WHEN '%1' THEN %2").arg(ClassSummary::grades().at(i)).arg(i + 1);
    return rank + QStringLiteral(" END");
}

} // namespace

namespace {

// The runs chosen by `rest` (a WHERE with ? for `values`, and the ORDER BY).
ClassStore::Result readRuns(const QString& conninfo, const QString& rest, const QVariantList& values,
                            QList<ClassRun>* runs)
{
    Connection connection(conninfo);
    ClassStore::Result result;
    if (!connection.open(&result.message) || !schemaFits(connection, &result.message))
        return result;
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    query.prepare(kRunColumns + rest);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        result.message = readingFailed(connection, query.lastError());
        return result;
    }
    appendRuns(query, runs);
    result.ok = true;
    return result;
}

} // namespace

ClassStore::Result ClassDatabase::read(const QString& conninfo, QList<ClassRun>* runs)
{
    return readRuns(conninfo, QStringLiteral("ORDER BY learner, ended_at, id"), {}, runs);
}

ClassStore::Result ClassDatabase::readLearner(const QString& conninfo, const QString& learner, QList<ClassRun>* runs)
{
    return readRuns(conninfo, QStringLiteral("WHERE learner = ? ORDER BY ended_at, id"), {learner}, runs);
}

ClassStore::Result ClassDatabase::summary(const QString& conninfo, QList<ClassSummary::Learner>* learners)
{
    Connection connection(conninfo);
    Result result;
    if (!connection.open(&result.message) || !schemaFits(connection, &result.message))
        return result;
    QSqlQuery query(connection.db());
    query.setForwardOnly(true);
    // One row per learner and exercise: the runs, the best grade's rank,
    // the newest run's moment, and the newest grade (of the newest graded
    // run; of two at the same moment the one that came later). Counting is
    // one pass over the runs; the newest grades are the first rows of each
    // group of the index runs_learner read backwards.
    if (!query.exec(QStringLiteral("WITH counted AS (SELECT learner, exercise, count(*) AS runs, max(%1) AS best,"
                                   " max(ended_at) AS last_at FROM orbika.runs GROUP BY learner, exercise),"
                                   " newest AS (SELECT DISTINCT ON (learner, exercise) learner, exercise, grade"
                                   " FROM orbika.runs WHERE grade = ANY (%2)"
                                   " ORDER BY learner DESC, exercise DESC, ended_at DESC, id DESC)"
                                   " SELECT learner, exercise, runs, best, newest.grade,"
                                   " (extract(epoch FROM last_at) * 1000)::bigint"
                                   " FROM counted LEFT JOIN newest USING (learner, exercise)"
                                   " ORDER BY learner, exercise")
                        .arg(gradeRank(), gradeArray()))) {
        result.message = readingFailed(connection, query.lastError());
        return result;
    }
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (learners->isEmpty() || learners->back().name != name) {
            learners->append(ClassSummary::Learner{});
            learners->back().name = name;
        }
        ClassSummary::Learner& learner = learners->back();
        ClassSummary::Exercise e;
        e.exercise = query.value(1).toInt();
        e.runs = query.value(2).toInt();
        if (const int best = query.value(3).toInt(); best > 0)
            e.bestGrade = ClassSummary::grades().at(best - 1);
        e.lastGrade = query.value(4).toString();
        learner.runs += e.runs;
        const QDateTime last = QDateTime::fromMSecsSinceEpoch(query.value(5).toLongLong(), QTimeZone::utc());
        if (!learner.lastRun.isValid() || last > learner.lastRun)
            learner.lastRun = last;
        learner.exercises.append(e);
    }
    ClassSummary::sortByName(*learners);
    result.ok = true;
    return result;
}

ClassStore::Result ClassDatabase::canRead(const QString& conninfo)
{
    Connection connection(conninfo);
    Result result;
    if (!connection.open(&result.message) || !schemaFits(connection, &result.message))
        return result;
    QSqlQuery query(connection.db());
    if (!query.exec(QStringLiteral("SELECT has_table_privilege('orbika.runs', 'SELECT')")) || !query.next()) {
        result.message = connection.fail(reason(query.lastError()));
        return result;
    }
    result.ok = query.value(0).toBool();
    if (!result.ok)
        result.message = connection.fail(QStringLiteral("ta rola nie może czytać wyników klasy"));
    return result;
}
