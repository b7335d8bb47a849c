// The class on a real PostgreSQL server (a throw-away cluster of this test):
// the set-up command, what the two roles may do, runs sent twice, and each
// kind of bad input giving one message that names the server without its
// password.

#include "engine/catalogue.h"
#include "results/classdatabase.h"
#include "results/classserver.h"
#include "results/classsummary.h"
#include "support/pgcluster.h"
#include "support/testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

const QString kLearnerPassword = QStringLiteral("Uczen-haslo-1");
const QString kTeacherPassword = QStringLiteral("Naucz-haslo-2");

ClassRun makeRun(const QString& learner, int exercise, int minute)
{
    ClassRun c;
    c.id = QUuid::createUuid();
    c.computer = QStringLiteral("sala-07");
    c.account = QStringLiteral("uczen7");
    c.run.userName = learner;
    c.run.exercise = exercise;
    c.run.when = QDateTime(QDate(2026, 12, 14), QTime(10, minute, 15));
    c.run.speed = 123.4;
    c.run.precision = 97.5;
    c.run.grade = QStringLiteral("dobry");
    c.run.errors = 3;
    c.run.seconds = 95;
    c.run.outcome = MessageMode::ExerciseFinished;
    c.run.keyErrors.add(QStringLiteral("ś"), 2);
    c.run.keyErrors.add(QStringLiteral("spacja"));
    return c;
}

struct Program {
    int exitCode = -1;
    QString out;
    QString err;
};

Program runProgram(const QStringList& arguments)
{
    QProcess process;
    process.start(TestFolder::builtProgramDir() + QStringLiteral("/orbika"), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class TestClassServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void setupTwiceChangesNothing();
    void newerSchemaIsRefusedAndLeftAlone();
    void olderSchemaIsBroughtForward();
    void learnerRoleMayOnlyAdd();
    void runSentTwiceIsStoredOnce();
    void teacherRoleReadsTheRunsAsSent();
    void summaryIsTheOneOfAllRuns();
    void exportWritesTheClass();
    void serverFromConfFileAndCommandLine();
    void conninfoForms_data();
    void conninfoForms();
    void badInput_data();
    void badInput();
    void serverThatAcceptsAndHangs();
    void serverThatHangsOnAStatement();
    void passwordNeverShown_data();
    void passwordNeverShown();

private:
    QString admin(const QString& database = QStringLiteral("klasa")) const
    {
        return cluster_.socketConninfo(database);
    }
    QString learner() const { return cluster_.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("sala"), kLearnerPassword); }
    QString teacher() const { return cluster_.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("pani"), kTeacherPassword); }
    QString sql(const QString& database, const QString& statement)
    {
        QString out, error;
        if (!cluster_.psql(database, statement, &out, &error))
            qWarning("%s: %s", qPrintable(statement), qPrintable(error));
        return out;
    }
    QString schemaDump(const QString& database) const
    {
        QProcess dump;
        dump.start(QStringLiteral("/usr/lib/postgresql/15/bin/pg_dump"),
                   {QStringLiteral("--no-owner"), QStringLiteral("-n"), QStringLiteral("orbika"),
                    QStringLiteral("-d"), cluster_.socketConninfo(database)});
        dump.waitForFinished(-1);
        // Without the lines that differ on every dump (a random key).
        QStringList lines = QString::fromUtf8(dump.readAllStandardOutput()).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("\\restrict")) || line.startsWith(QLatin1String("\\unrestrict")); });
        return lines.join(QLatin1Char('\n'));
    }

    PgCluster cluster_;
    ClassDatabase store_;
    QTemporaryDir files_{QStringLiteral(ORBIKA_TEST_BUILD_DIR "/class-files-XXXXXX")};
};

void TestClassServer::initTestCase()
{
    QString why;
    if (!cluster_.start(&why))
        QSKIP(qPrintable(why));
    for (const char* database : {"klasa", "nowsza", "starsza"})
        QVERIFY(cluster_.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(QLatin1String(database))));
    const Program setup = runProgram({QStringLiteral("--class-setup"), admin()});
    QVERIFY2(setup.exitCode == 0, qPrintable(setup.err));
    QVERIFY(cluster_.psql(QStringLiteral("postgres"),
                          QStringLiteral("CREATE ROLE sala LOGIN PASSWORD '%1' IN ROLE orbika_uczen").arg(kLearnerPassword)));
    QVERIFY(cluster_.psql(QStringLiteral("postgres"),
                          QStringLiteral("CREATE ROLE pani LOGIN PASSWORD '%1' IN ROLE orbika_nauczyciel").arg(kTeacherPassword)));
}

void TestClassServer::setupTwiceChangesNothing()
{
    QCOMPARE(sql(QStringLiteral("klasa"), QStringLiteral("SELECT version FROM orbika.schema_version")), QStringLiteral("2"));
    const QString before = schemaDump(QStringLiteral("klasa"));
    QVERIFY(before.contains(QLatin1String("CREATE TABLE orbika.runs")));
    const Program again = runProgram({QStringLiteral("--class-setup"), admin()});
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains(QLatin1String("aktualny (wersja 2)")), qPrintable(again.out));
    QCOMPARE(schemaDump(QStringLiteral("klasa")), before);
    QCOMPARE(sql(QStringLiteral("klasa"), QStringLiteral("SELECT count(*) FROM orbika.schema_version")), QStringLiteral("1"));
}

void TestClassServer::newerSchemaIsRefusedAndLeftAlone()
{
    const QString db = QStringLiteral("nowsza");
    QVERIFY(store_.setup(admin(db)).ok);
    sql(db, QStringLiteral("UPDATE orbika.schema_version SET version = 7; ALTER TABLE orbika.runs ADD COLUMN later text"));
    const QString before = schemaDump(db);
    const Program setup = runProgram({QStringLiteral("--class-setup"), admin(db)});
    QCOMPARE(setup.exitCode, 1);
    QVERIFY2(setup.err.contains(QLatin1String("nowszy (wersja 7)")), qPrintable(setup.err));
    QVERIFY(setup.err.contains(QStringLiteral("nie został zmieniony")));
    QCOMPARE(schemaDump(db), before);
    QCOMPARE(sql(db, QStringLiteral("SELECT version FROM orbika.schema_version")), QStringLiteral("7"));
    // Neither sent to nor read.
    const ClassStore::Result send = store_.send(admin(db), {makeRun(QStringLiteral("Ala"), 1, 0)});
    QVERIFY(!send.ok);
    QVERIFY2(send.message.contains(QLatin1String("nowsza wersja programu")), qPrintable(send.message));
    QCOMPARE(sql(db, QStringLiteral("SELECT count(*) FROM orbika.runs")), QStringLiteral("0"));
}

void TestClassServer::olderSchemaIsBroughtForward()
{
    // A database from before the runs table: only the version table, at 0.
    const QString db = QStringLiteral("starsza");
    sql(db, QStringLiteral("CREATE SCHEMA orbika; CREATE TABLE orbika.schema_version (version integer NOT NULL);"
                           " INSERT INTO orbika.schema_version VALUES (0)"));
    const ClassStore::Result send = store_.send(admin(db), {makeRun(QStringLiteral("Ala"), 1, 0)});
    QVERIFY(!send.ok);
    QVERIFY2(send.message.contains(QLatin1String("starszy (wersja 0)")) &&
                 send.message.contains(QLatin1String("--class-setup")),
             qPrintable(send.message));
    const ClassStore::Result setup = store_.setup(admin(db));
    QVERIFY2(setup.ok, qPrintable(setup.message));
    QVERIFY2(setup.message.contains(QLatin1String("z wersji 0 do 2")), qPrintable(setup.message));
    QVERIFY(store_.send(admin(db), {makeRun(QStringLiteral("Ala"), 1, 0)}).ok);

    // A database of version 1, with its runs: its index on learner, exercise
    // and end time becomes the one the class summary reads, the runs stay.
    const QString index = QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'runs_learner'");
    const QString newIndex = sql(db, index);
    QVERIFY2(newIndex.contains(QLatin1String("INCLUDE (grade)")), qPrintable(newIndex));
    sql(db, QStringLiteral("DROP INDEX orbika.runs_learner;"
                           " CREATE INDEX runs_learner ON orbika.runs (learner, exercise, ended_at);"
                           " UPDATE orbika.schema_version SET version = 1"));
    QList<ClassSummary::Learner> learners;
    const ClassStore::Result old = store_.summary(admin(db), &learners);
    QVERIFY(!old.ok);
    QVERIFY2(old.message.contains(QLatin1String("starszy (wersja 1)")), qPrintable(old.message));
    const ClassStore::Result upgrade = store_.setup(admin(db));
    QVERIFY2(upgrade.ok, qPrintable(upgrade.message));
    QVERIFY2(upgrade.message.contains(QLatin1String("z wersji 1 do 2")), qPrintable(upgrade.message));
    QCOMPARE(sql(db, index), newIndex);
    QCOMPARE(sql(db, QStringLiteral("SELECT version FROM orbika.schema_version")), QStringLiteral("2"));
    QVERIFY(store_.summary(admin(db), &learners).ok);
    QCOMPARE(learners.size(), 1);
    QCOMPARE(learners.first().runs, 1);
}

void TestClassServer::learnerRoleMayOnlyAdd()
{
    const ClassRun run = makeRun(QStringLiteral("Ola"), 2, 1);
    const ClassStore::Result sent = store_.send(learner(), {run});
    QVERIFY2(sent.ok, qPrintable(sent.message));
    QCOMPARE(sql(QStringLiteral("klasa"), QStringLiteral("SELECT sent_by FROM orbika.runs WHERE run_id = '%1'")
                                               .arg(run.id.toString(QUuid::WithoutBraces))),
             QStringLiteral("sala"));

    const QStringList forbidden = {
        QStringLiteral("SELECT * FROM orbika.runs"),
        QStringLiteral("SELECT count(*) FROM orbika.runs"),
        QStringLiteral("UPDATE orbika.runs SET grade = 'celujący'"),
        QStringLiteral("DELETE FROM orbika.runs"),
        QStringLiteral("TRUNCATE orbika.runs"),
        QStringLiteral("INSERT INTO orbika.runs (run_id, learner, computer, account, exercise, outcome, grade,"
                       " precision, speed, seconds, errors, missed_keys, ended_at) VALUES (gen_random_uuid(),"
                       " 'x', 'x', 'x', 1, 'x', 'x', 0, 0, 0, 0, '', now())"),
        QStringLiteral("UPDATE orbika.schema_version SET version = 9"),
        QStringLiteral("CREATE TABLE orbika.mine (a int)"),
    };
    for (const QString& statement : forbidden) {
        QString error;
        QVERIFY2(!cluster_.psql({}, statement, nullptr, &error, learner()), qPrintable(statement));
        QVERIFY2(error.contains(QLatin1String("permission denied")), qPrintable(statement + QLatin1String(": ") + error));
    }
    const ClassStore::Result read = [&] {
        QList<ClassRun> runs;
        return store_.read(learner(), &runs);
    }();
    QVERIFY(!read.ok);
    QVERIFY2(read.message.contains(QStringLiteral("ta rola nie może czytać wyników klasy")), qPrintable(read.message));
    QVERIFY(!store_.canRead(learner()).ok);
    QList<ClassSummary::Learner> learners;
    const ClassStore::Result summary = store_.summary(learner(), &learners);
    QVERIFY2(!summary.ok && summary.message.contains(QStringLiteral("ta rola nie może czytać wyników klasy")),
             qPrintable(summary.message));
    QList<ClassRun> runs;
    QVERIFY(!store_.readLearner(learner(), QStringLiteral("Ola"), &runs).ok);
    QVERIFY(runs.isEmpty());
    QCOMPARE(sql(QStringLiteral("klasa"), QStringLiteral("SELECT count(*) FROM orbika.runs WHERE grade = 'celujący'")),
             QStringLiteral("0"));
}

void TestClassServer::runSentTwiceIsStoredOnce()
{
    const ClassRun first = makeRun(QStringLiteral("Ewa"), 3, 2);
    const ClassRun second = makeRun(QStringLiteral("Ewa"), 3, 3);
    QVERIFY(store_.send(learner(), {first}).ok);
    // The first again (its answer was lost), with the next one.
    QVERIFY(store_.send(learner(), {first, second}).ok);
    QCOMPARE(sql(QStringLiteral("klasa"), QStringLiteral("SELECT count(*) FROM orbika.runs WHERE learner = 'Ewa'")),
             QStringLiteral("2"));
}

void TestClassServer::teacherRoleReadsTheRunsAsSent()
{
    ClassRun sent = makeRun(QStringLiteral("Zuzanna; \"Z\""), 24, 4);
    sent.run.outcome = MessageMode::ExerciseAbandoned;
    sent.run.grade.clear();
    const ClassStore::Result added = store_.send(learner(), {sent});
    QVERIFY2(added.ok, qPrintable(added.message));
    QList<ClassRun> runs;
    const ClassStore::Result read = store_.read(teacher(), &runs);
    QVERIFY2(read.ok, qPrintable(read.message));
    QVERIFY(store_.canRead(teacher()).ok);
    const auto found = std::find_if(runs.cbegin(), runs.cend(), [&](const ClassRun& c) { return c.id == sent.id; });
    QVERIFY(found != runs.cend());
    QCOMPARE(found->run.when, sent.run.when);
    ClassRun back = *found;
    back.run.when = sent.run.when; // the same moment, given in local time
    QCOMPARE(back, sent);
    // Still only adding for the teacher.
    QString error;
    QVERIFY(!cluster_.psql({}, QStringLiteral("DELETE FROM orbika.runs"), nullptr, &error, teacher()));
    QVERIFY(error.contains(QLatin1String("permission denied")));
}

void TestClassServer::summaryIsTheOneOfAllRuns()
{
    // A class of its own: grades out of order, runs without a grade (the
    // newest of them among them), two runs at the same moment, names a
    // Polish reader sorts otherwise than the server's byte order.
    const QString db = QStringLiteral("podsumowanie");
    QVERIFY(cluster_.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(db)));
    QVERIFY(store_.setup(admin(db)).ok);
    const auto run = [](const QString& name, int exercise, int minute, const QString& grade) {
        ClassRun c = makeRun(name, exercise, minute);
        c.run.grade = grade;
        if (grade.isEmpty())
            c.run.outcome = MessageMode::ExerciseAbandoned;
        return c;
    };
    const QList<ClassRun> sent = {
        run(QStringLiteral("Łucja"), 3, 1, QStringLiteral("celujący")),
        run(QStringLiteral("Łucja"), 3, 2, QStringLiteral("mierny")),
        run(QStringLiteral("Łucja"), 3, 5, {}),
        run(QStringLiteral("Łucja"), 7, 4, {}),
        run(QStringLiteral("Maja"), 1, 9, QStringLiteral("dobry")),
        run(QStringLiteral("Maja"), 1, 9, QStringLiteral("dostateczny")), // the same minute, sent after
        run(QStringLiteral("Maja"), 2, 3, QStringLiteral("bardzo dobry")),
        run(QStringLiteral("adam"), 24, 0, QStringLiteral("niedostateczny")),
        run(QStringLiteral("Zenon"), 5, 7, QStringLiteral("dobry")),
    };
    for (const ClassRun& c : sent) // one by one: the order of arrival is the ids'
        QVERIFY(store_.send(admin(db), {c}).ok);

    const QString teacherOfDb = cluster_.tcpConninfo(db, QStringLiteral("pani"), kTeacherPassword);
    QList<ClassRun> all;
    QVERIFY(store_.read(teacherOfDb, &all).ok);
    QList<ClassSummary::Learner> learners;
    const ClassStore::Result summary = store_.summary(teacherOfDb, &learners);
    QVERIFY2(summary.ok, qPrintable(summary.message));
    const QList<ClassSummary::Learner> expected = ClassSummary::learners(all);
    QCOMPARE(learners.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const ClassSummary::Learner& got = learners.at(i);
        const ClassSummary::Learner& want = expected.at(i);
        QCOMPARE(got.name, want.name);
        QCOMPARE(got.runs, want.runs);
        QCOMPARE(got.lastRun, want.lastRun);
        QCOMPARE(got.exercises.size(), want.exercises.size());
        for (int e = 0; e < want.exercises.size(); ++e) {
            QCOMPARE(got.exercises.at(e).exercise, want.exercises.at(e).exercise);
            QCOMPARE(got.exercises.at(e).runs, want.exercises.at(e).runs);
            QCOMPARE(got.exercises.at(e).bestGrade, want.exercises.at(e).bestGrade);
            QCOMPARE(got.exercises.at(e).lastGrade, want.exercises.at(e).lastGrade);
        }
    }
    // The figures themselves, so that a fault shared by both is seen too.
    QCOMPARE(learners.at(0).name, QStringLiteral("adam"));
    QCOMPARE(learners.at(1).name, QStringLiteral("Łucja"));
    QCOMPARE(learners.at(1).exercises.at(0).bestGrade, QStringLiteral("celujący"));
    QCOMPARE(learners.at(1).exercises.at(0).lastGrade, QStringLiteral("mierny"));
    QCOMPARE(learners.at(1).exercises.at(1).bestGrade, QString());
    QCOMPARE(learners.at(1).lastRun, sent.at(2).run.when);
    QCOMPARE(learners.at(2).exercises.at(0).lastGrade, QStringLiteral("dostateczny"));

    // One learner's runs, oldest first, as the whole class has them.
    QList<ClassRun> maja;
    QVERIFY(store_.readLearner(teacherOfDb, QStringLiteral("Maja"), &maja).ok);
    QList<ClassRun> expectedMaja = all;
    expectedMaja.removeIf([](const ClassRun& c) { return c.run.userName != QLatin1String("Maja"); });
    QCOMPARE(maja, expectedMaja);
    QCOMPARE(maja.size(), 3);
}

void TestClassServer::exportWritesTheClass()
{
    ClassRun quoted = makeRun(QStringLiteral("Ada \"Ruda\"; 3b"), 7, 8);
    QVERIFY(store_.send(learner(), {quoted}).ok);
    const QString file = QStringLiteral(ORBIKA_TEST_BUILD_DIR "/klasa-export.csv");
    QFile::remove(file);
    const Program exported =
        runProgram({QStringLiteral("--class-server"), teacher(), QStringLiteral("--class-export"), file});
    QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.first(), QStringLiteral("Użytkownik;Komputer;Konto;Nr ćwiczenia;Ćwiczenie;Data i czas;"
                                           "Prędkość (zn/min);Precyzja (%);Ocena;Błędy;Czas (s);Zakończenie;"
                                           "Błędy na klawiszach"));
    QVERIFY2(lines.contains(QStringLiteral("\"Ada \"\"Ruda\"\"; 3b\";sala-07;uczen7;7;%1;%2;123,4;97,5;dobry;3;95;"
                                           "ćwiczenie zakończone;Spacja×1, ś×2")
                                .arg(HistoryCsv::field(Catalogue::readableName(7)))
                                .arg(isoDateTime(quoted.run.when))),
             qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines.size() - 1, sql(QStringLiteral("klasa"), QStringLiteral("SELECT count(*) FROM orbika.runs")).toInt());
    QVERIFY(!exported.out.contains(kTeacherPassword));
    QFile::remove(file);

    // No server named: nothing to export from.
    const Program none = runProgram({QStringLiteral("--class-export"), file});
    QCOMPARE(none.exitCode, 1);
    QVERIFY2(none.err.contains(QStringLiteral("nie wskazano serwera klasy")), qPrintable(none.err));
    QVERIFY(!QFile::exists(file));
}

void TestClassServer::serverFromConfFileAndCommandLine()
{
    // orbika.conf names the teacher's server; --class-server, when given, wins.
    QTemporaryDir config(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/class-conf-XXXXXX"));
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("orbika")));
    QFile conf(config.filePath(QStringLiteral("orbika/orbika.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[data]\nfolder = /nie/ma\n[class]\nserver = \"" + teacher().toUtf8() + "\"\n");
    conf.close();
    const QString file = config.filePath(QStringLiteral("klasa.csv"));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(env);
    process.start(TestFolder::builtProgramDir() + QStringLiteral("/orbika"), {QStringLiteral("--class-export"), file});
    QVERIFY(process.waitForFinished(-1));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QVERIFY(QFile::exists(file));
    process.start(TestFolder::builtProgramDir() + QStringLiteral("/orbika"),
                  {QStringLiteral("--class-server"), learner(), QStringLiteral("--class-export"), file});
    QVERIFY(process.waitForFinished(-1));
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(process.readAllStandardError()).contains(QStringLiteral("user=sala”")));
}

void TestClassServer::conninfoForms_data()
{
    QTest::addColumn<QString>("conninfo");
    const int port = cluster_.port();
    QTest::newRow("key=value") << learner();
    QTest::newRow("quoted values") << QStringLiteral("host = '127.0.0.1' port=%1 dbname='klasa' user=sala password='%2'")
                                          .arg(port)
                                          .arg(kLearnerPassword);
    QTest::newRow("URI") << QStringLiteral("postgresql://sala:%1@127.0.0.1:%2/klasa").arg(kLearnerPassword).arg(port);
    QTest::newRow("URI, password as parameter")
        << QStringLiteral("postgresql://sala@127.0.0.1:%2/klasa?password=%1&connect_timeout=5")
               .arg(kLearnerPassword)
               .arg(port);
    QTest::newRow("Unix socket, trusted") << cluster_.socketConninfo(QStringLiteral("klasa"), QStringLiteral("sala"));

    // What administrators already use: a service file and a password file.
    const QString services = files_.filePath(QStringLiteral("pg_service.conf"));
    const QString passwords = files_.filePath(QStringLiteral("pgpass"));
    QFile service(services);
    QVERIFY(service.open(QIODevice::WriteOnly));
    service.write(QStringLiteral("[klasa]\nhost=127.0.0.1\nport=%1\ndbname=klasa\nuser=sala\n").arg(port).toUtf8());
    service.close();
    QFile pass(passwords);
    QVERIFY(pass.open(QIODevice::WriteOnly));
    pass.write(QStringLiteral("127.0.0.1:%1:klasa:sala:%2\n").arg(port).arg(kLearnerPassword).toUtf8());
    pass.close();
    QVERIFY(pass.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    QTest::newRow("service= with its file, passfile=")
        << QStringLiteral("service=klasa passfile=%1").arg(passwords);
    qputenv("PGSERVICEFILE", QFile::encodeName(services));
}

void TestClassServer::conninfoForms()
{
    QFETCH(QString, conninfo);
    const ClassStore::Result sent = store_.send(conninfo, {makeRun(QStringLiteral("Iga"), 5, 5)});
    QVERIFY2(sent.ok, qPrintable(sent.message));
}

void TestClassServer::badInput_data()
{
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("expected");
    int unusedPort = 0;
    const int fd = PgCluster::listenOnFreePort(&unusedPort);
    ::close(fd); // nothing listens there now
    QTest::newRow("unreachable") << QStringLiteral("host=127.0.0.1 port=%1 dbname=klasa user=sala password=%2")
                                        .arg(unusedPort)
                                        .arg(kLearnerPassword)
                                 << QStringLiteral("nie można się połączyć");
    QTest::newRow("wrong password")
        << cluster_.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("sala"), QStringLiteral("zle-haslo-9"))
        << QStringLiteral("password authentication failed");
    QTest::newRow("no such database")
        << cluster_.tcpConninfo(QStringLiteral("brak"), QStringLiteral("sala"), kLearnerPassword)
        << QStringLiteral("does not exist");
    QTest::newRow("database never set up") << admin(QStringLiteral("postgres"))
                                           << QStringLiteral("baza nie ma schematu klasy");
    QTest::newRow("unparsable") << QStringLiteral("host=127.0.0.1 password='Tajne-9 dbname") << QStringLiteral("opis połączenia jest błędny");
    QTest::newRow("unparsable URI") << QStringLiteral("postgresql://sala:Tajne-9@[::1") << QStringLiteral("opis połączenia jest błędny");
    QTest::newRow("unknown keyword") << QStringLiteral("host=127.0.0.1 colour=blue password=Tajne-9") << QStringLiteral("opis połączenia jest błędny");
}

void TestClassServer::badInput()
{
    QFETCH(QString, conninfo);
    QFETCH(QString, expected);
    const ClassStore::Result sent = store_.send(conninfo, {makeRun(QStringLiteral("Ula"), 6, 6)});
    QVERIFY(!sent.ok);
    QVERIFY2(sent.message.contains(expected), qPrintable(sent.message));
    QVERIFY2(sent.message.startsWith(QStringLiteral("Serwer klasy „%1”").arg(ClassServer::shownName(conninfo))),
             qPrintable(sent.message));
    for (const QString& password : {kLearnerPassword, QStringLiteral("zle-haslo-9"), QStringLiteral("Tajne-9")})
        QVERIFY2(!sent.message.contains(password), qPrintable(sent.message));
    // The export says the same and ends with 1.
    const Program exported = runProgram({QStringLiteral("--class-server"), conninfo, QStringLiteral("--class-export"),
                                         QStringLiteral(ORBIKA_TEST_BUILD_DIR "/never-written.csv")});
    QCOMPARE(exported.exitCode, 1);
    QVERIFY2(exported.err.contains(expected), qPrintable(exported.err));
    QVERIFY(!exported.err.contains(kLearnerPassword));
    QVERIFY(!QFile::exists(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/never-written.csv")));
}

void TestClassServer::serverThatAcceptsAndHangs()
{
    int port = 0;
    const int fd = PgCluster::listenOnFreePort(&port);
    QVERIFY(fd >= 0);
    const QString conninfo =
        QStringLiteral("host=127.0.0.1 port=%1 dbname=klasa user=sala password=x connect_timeout=2").arg(port);
    QElapsedTimer timer;
    timer.start();
    const ClassStore::Result sent = store_.send(conninfo, {makeRun(QStringLiteral("Ula"), 6, 7)});
    ::close(fd);
    QVERIFY(!sent.ok);
    QVERIFY2(sent.message.contains(QStringLiteral("nie można się połączyć")), qPrintable(sent.message));
    QVERIFY2(timer.elapsed() < 60'000, "the connection's time limit was not applied");
}

void TestClassServer::serverThatHangsOnAStatement()
{
    // The runs table held by another session: the learner's insert waits
    // until its statement's time limit, then gives up with a message.
    QProcess holder;
    holder.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                 {QStringLiteral("-X"), QStringLiteral("-q"), admin()});
    QVERIFY(holder.waitForStarted());
    holder.write("BEGIN; LOCK TABLE orbika.runs IN ACCESS EXCLUSIVE MODE; SELECT 'held';\n");
    QByteArray said;
    QVERIFY(QTest::qWaitFor([&] { return (said += holder.readAllStandardOutput()).contains("held"); }, 30000));
    const ClassStore::Result sent =
        store_.send(learner() + QStringLiteral(" options='-c statement_timeout=1500'"), {makeRun(QStringLiteral("Ula"), 8, 9)});
    holder.write("ROLLBACK;\n\\q\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
    QVERIFY(!sent.ok);
    QVERIFY2(sent.message.contains(QLatin1String("statement timeout")), qPrintable(sent.message));
    QVERIFY(!sent.message.contains(kLearnerPassword));
    QCOMPARE(sql(QStringLiteral("klasa"), QStringLiteral("SELECT count(*) FROM orbika.runs WHERE learner = 'Ula'")),
             QStringLiteral("0"));
}

void TestClassServer::passwordNeverShown_data()
{
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<QString>("shown");
    QTest::newRow("bare") << "host=sala password=Tajne-9 dbname=klasa" << "host=sala dbname=klasa";
    QTest::newRow("quoted, spaces") << "host=sala password = 'Taj ne\\' 9' user=x" << "host=sala user=x";
    QTest::newRow("first") << "password=Tajne-9 host=sala" << "host=sala";
    QTest::newRow("unterminated") << "host=sala password='Tajne-9 dbname" << "host=sala";
    QTest::newRow("no password") << "service=klasa" << "service=klasa";
    QTest::newRow("URI user:password") << "postgresql://sala:Tajne-9@serwer:5432/klasa" << "postgresql://sala@serwer:5432/klasa";
    QTest::newRow("URI password with @") << "postgresql://sala:Taj@ne-9@serwer/klasa" << "postgresql://sala@serwer/klasa";
    QTest::newRow("URI parameter") << "postgres://serwer/klasa?password=Tajne-9&sslmode=require" << "postgres://serwer/klasa?sslmode=require";
    QTest::newRow("URI last parameter") << "postgresql://serwer/klasa?sslmode=require&password=Tajne-9" << "postgresql://serwer/klasa?sslmode=require";
}

void TestClassServer::passwordNeverShown()
{
    QFETCH(QString, conninfo);
    QFETCH(QString, shown);
    QCOMPARE(ClassServer::shownName(conninfo), shown);
}

QTEST_GUILESS_MAIN(TestClassServer)
#include "tst_classserver.moc"
