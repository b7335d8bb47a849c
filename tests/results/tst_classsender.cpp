// The class sender against a real PostgreSQL server: thirty computers
// recording twenty runs each at once while the server is restarted: every
// run arrives once. And the outbox itself: order, removal, a line cut short.

#include "results/classoutbox.h"
#include "support/pgcluster.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

ClassRun makeRun(const QString& learner, int minute)
{
    HistoryRun run;
    run.userName = learner;
    run.exercise = 1;
    run.when = QDateTime(QDate(2026, 12, 14), QTime(9, minute));
    run.outcome = MessageMode::ExerciseAbandoned;
    return classRunOf(run);
}

// The class's database "klasa" set up by the program, and the learners'
// computers' login role "sala" (password "sala-haslo").
bool setUpClass(const PgCluster& cluster, QString* why)
{
    if (!cluster.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE klasa"), nullptr, why))
        return false;
    QProcess setup;
    setup.start(QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR "/orbika"),
                {QStringLiteral("--class-setup"), cluster.socketConninfo(QStringLiteral("klasa"))});
    if (!setup.waitForFinished(-1) || setup.exitCode() != 0) {
        *why = QString::fromUtf8(setup.readAllStandardError());
        return false;
    }
    return cluster.psql(QStringLiteral("postgres"),
                        QStringLiteral("CREATE ROLE sala LOGIN PASSWORD 'sala-haslo' IN ROLE orbika_uczen"), nullptr,
                        why);
}

} // namespace

class TestClassSender : public QObject {
    Q_OBJECT

private slots:
    void outboxKeepsOrderAndSurvivesACutLine();
    void foreignOutboxIsMovedAsideUnopened_data();
    void foreignOutboxIsMovedAsideUnopened();
    void outboxStaysWithinItsLimit();
    void outboxSharedByCopiesAndAThread();
    void thirtyComputersAndARestart();
    void closingWhileASendHangs();
};

void TestClassSender::outboxKeepsOrderAndSurvivesACutLine()
{
    QTemporaryDir dir(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/outbox-XXXXXX"));
    ClassOutbox outbox(dir.filePath(QLatin1String(ClassOutbox::kFileName)));
    QString error;
    const ClassRun a = makeRun(QStringLiteral("Ala"), 1), b = makeRun(QStringLiteral("Ola"), 2),
                   c = makeRun(QStringLiteral("Ela"), 3), d = makeRun(QStringLiteral("Iza"), 4);
    QVERIFY(outbox.add(a, &error));
    QVERIFY(outbox.add(b, &error));
    QCOMPARE(outbox.waiting(10), (QList<ClassRun>{a, b}));
    // A write cut short by a crash: the next run still gets a line of its own.
    {
        QFile file(outbox.file());
        QVERIFY(file.open(QIODevice::Append));
        file.write(encodeClassRun(c).left(30));
    }
    QVERIFY(outbox.add(d, &error));
    QCOMPARE(outbox.waiting(10), (QList<ClassRun>{a, b, d}));
    QCOMPARE(outbox.waiting(1), QList<ClassRun>{a});
    QVERIFY(outbox.remove({a.id, d.id}, &error));
    QCOMPARE(outbox.waiting(10), QList<ClassRun>{b});
    QVERIFY(outbox.remove({b.id}, &error));
    QCOMPARE(outbox.count(), 0);
    QVERIFY(!QFile::exists(outbox.file()));
}

void TestClassSender::foreignOutboxIsMovedAsideUnopened_data()
{
    QTest::addColumn<QString>("planted");
    for (const char* planted : {"link", "dangling link", "fifo", "hard link", "folder", "oversize"})
        QTest::newRow(planted) << QString::fromLatin1(planted);
}

// A classmate's file in the outbox's place is neither followed nor written:
// it is moved aside as it is, and the run starts a new outbox (before, every
// later run was refused while the learner was told it would be sent later).
void TestClassSender::foreignOutboxIsMovedAsideUnopened()
{
    QFETCH(QString, planted);
    QTemporaryDir dir(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/outbox-XXXXXX"));
    ClassOutbox outbox(dir.filePath(QLatin1String(ClassOutbox::kFileName)));
    const QByteArray path = QFile::encodeName(outbox.file());
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("private");
    }
    if (planted == "link")
        QVERIFY(QFile::link(victim, outbox.file()));
    else if (planted == "dangling link")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")), outbox.file()));
    else if (planted == "fifo")
        QCOMPARE(::mkfifo(path.constData(), 0666), 0);
    else if (planted == "hard link")
        QCOMPARE(::link(QFile::encodeName(victim).constData(), path.constData()), 0);
    else if (planted == "folder")
        QVERIFY(QDir(dir.path()).mkdir(QLatin1String(ClassOutbox::kFileName)));
    else {
        QFile file(outbox.file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(ClassOutbox::kMaxSize + 1));
    }
    struct stat before {};
    QCOMPARE(::lstat(path.constData(), &before), 0);

    const ClassRun a = makeRun(QStringLiteral("Ala"), 1);
    QString error;
    QVERIFY2(outbox.add(a, &error), qPrintable(error));
    QCOMPARE(outbox.waiting(10), QList<ClassRun>{a});
    const QStringList aside = QDir(dir.path()).entryList({QLatin1String(ClassOutbox::kFileName) + ".damaged-*"},
                                                         QDir::AllEntries | QDir::System | QDir::Hidden);
    QCOMPARE(aside.size(), 1);
    struct stat moved {};
    QCOMPARE(::lstat(QFile::encodeName(dir.filePath(aside.constFirst())).constData(), &moved), 0);
    QCOMPARE(moved.st_ino, before.st_ino);
    QCOMPARE(moved.st_size, before.st_size);
    QFile file(victim);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("private"));
}

// An outbox with no room for one more run refuses it and stays readable:
// the runs in it still go out, and the file is never grown past the limit
// that every reader applies.
void TestClassSender::outboxStaysWithinItsLimit()
{
    QTemporaryDir dir(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/outbox-XXXXXX"));
    ClassOutbox outbox(dir.filePath(QLatin1String(ClassOutbox::kFileName)));
    const ClassRun a = makeRun(QStringLiteral("Ala"), 1), b = makeRun(QStringLiteral("Ola"), 2);
    const QByteArray line = encodeClassRun(a) + '\n';
    {
        QFile file(outbox.file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(line.repeated(int(ClassOutbox::kMaxSize / line.size()))) > 0);
    }
    const qint64 full = QFileInfo(outbox.file()).size();
    QVERIFY(full + line.size() > ClassOutbox::kMaxSize);
    QString error;
    QVERIFY(!outbox.add(b, &error));
    QVERIFY2(error.contains(QLatin1String(ClassOutbox::kFileName)) && error.contains(QStringLiteral("Nic nie dopisano")),
             qPrintable(error));
    QCOMPARE(QFileInfo(outbox.file()).size(), full);
    QCOMPARE(outbox.waiting(1), QList<ClassRun>{a});
    // Sent, the runs make room again.
    QVERIFY(outbox.remove({a.id}, &error));
    QVERIFY(outbox.add(b, &error));
    QCOMPARE(outbox.waiting(10), QList<ClassRun>{b});
}

// Copies of the course on one data folder add runs at once while this
// one's sender takes out what it has sent and its window thread adds runs
// too: every run is either sent or still waiting, once.
void TestClassSender::outboxSharedByCopiesAndAThread()
{
    QTemporaryDir dir(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/outbox-XXXXXX"));
    const QString file = dir.filePath(QLatin1String(ClassOutbox::kFileName));
    constexpr int kCopies = 3;
    constexpr int kRuns = 150;
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < kCopies; ++i) {
        copies.push_back(std::make_unique<QProcess>());
        copies.back()->start(QStringLiteral(ORBIKA_CLASS_WRITER),
                             {QStringLiteral("--add"), file, QStringLiteral("Kopia %1").arg(i), QString::number(kRuns)});
    }
    // The sender's part: take out what waits, as a sent batch is taken out.
    QAtomicInt adding = 1;
    QSet<QUuid> sent;
    QStringList failures;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        ClassOutbox outbox(file);
        for (bool last = false; !last;) {
            last = adding.loadAcquire() == 0;
            const QList<ClassRun> runs = outbox.waiting(20);
            QSet<QUuid> ids;
            for (const ClassRun& run : runs)
                ids.insert(run.id);
            QString error;
            if (!outbox.remove(ids, &error))
                failures << error;
            sent += ids;
        }
    }));
    sender->start();
    ClassOutbox outbox(file);
    QSet<QUuid> added;
    for (int i = 0; i < kRuns; ++i) {
        const ClassRun run = makeRun(QStringLiteral("Okno"), i % 60);
        QString error;
        QVERIFY2(outbox.add(run, &error), qPrintable(error));
        added.insert(run.id);
    }
    for (auto& copy : copies) {
        QVERIFY(copy->waitForFinished(120000));
        QCOMPARE(copy->exitCode(), 0);
    }
    adding.storeRelease(0);
    QVERIFY(sender->wait(QDeadlineTimer(120000)));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

    const QList<ClassRun> left = outbox.waiting(1'000'000);
    QSet<QUuid> seen = sent;
    for (const ClassRun& run : left) {
        QVERIFY2(!seen.contains(run.id), "a run taken out stayed, or one stands twice");
        seen.insert(run.id);
    }
    QVERIFY2(seen.contains(added), "a run of the window thread was lost");
    QCOMPARE(seen.size(), kCopies * kRuns + kRuns);
}

void TestClassSender::thirtyComputersAndARestart()
{
    PgCluster cluster;
    QString why;
    if (!cluster.start(&why))
        QSKIP(qPrintable(why));
    QVERIFY2(setUpClass(cluster, &why), qPrintable(why));
    const QString conninfo = cluster.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("sala"),
                                                 QStringLiteral("sala-haslo")) +
                             QStringLiteral(" connect_timeout=5");

    constexpr int kComputers = 30;
    constexpr int kRuns = 20;
    QTemporaryDir dir(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/writers-XXXXXX"));
    std::vector<std::unique_ptr<QProcess>> writers;
    int sent = 0, failed = 0;
    for (int i = 0; i < kComputers; ++i) {
        auto writer = std::make_unique<QProcess>();
        QProcess* p = writer.get();
        connect(p, &QProcess::readyReadStandardOutput, this, [&, p] {
            while (p->canReadLine()) {
                const QByteArray line = p->readLine();
                (line.startsWith("sent") ? sent : failed) += 1;
            }
        });
        p->start(QStringLiteral(ORBIKA_CLASS_WRITER),
                 {conninfo, dir.filePath(QStringLiteral("outbox-%1.jsonl").arg(i)),
                  QStringLiteral("Uczeń %1").arg(i, 2, 10, QLatin1Char('0')), QString::number(kRuns)});
        writers.push_back(std::move(writer));
    }
    // A quarter of the attempts in, the server goes down and comes back.
    QVERIFY(QTest::qWaitFor([&] { return sent >= kComputers * kRuns / 4; }, 120000));
    QVERIFY(cluster.stopServer());
    QVERIFY(QTest::qWaitFor([&] { return failed > 0; }, 60000));
    QVERIFY(cluster.startServer());
    for (auto& writer : writers) {
        QVERIFY(writer->waitForFinished(180000));
        QCOMPARE(writer->exitCode(), 0);
    }
    QString totals;
    QVERIFY(cluster.psql(QStringLiteral("klasa"),
                         QStringLiteral("SELECT count(*), count(DISTINCT run_id), count(DISTINCT learner) FROM orbika.runs"),
                         &totals));
    QCOMPARE(totals, QStringLiteral("600|600|30"));
    QString perLearner;
    QVERIFY(cluster.psql(QStringLiteral("klasa"),
                         QStringLiteral("SELECT DISTINCT count(*) FROM orbika.runs GROUP BY learner"), &perLearner));
    QCOMPARE(perLearner, QStringLiteral("20"));
    QVERIFY2(QDir(dir.path()).entryList({QStringLiteral("*.jsonl")}, QDir::Files).isEmpty(), "an outbox kept runs");
    qInfo("%d attempts failed while the server was down", failed);
}

// The course closes while its send waits on a server that says nothing
// (no limit of its own would ever end the wait): the program ends without
// waiting for the server, its sender's thread ended and not left running,
// and the run stays in the outbox for the next start.
void TestClassSender::closingWhileASendHangs()
{
    QTemporaryDir dir(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/closing-XXXXXX"));
    const auto closeWhileSending = [&](const QString& conninfo, const std::function<bool()>& underway,
                                       const QString& learner) {
        const QString outbox = dir.filePath(learner + QStringLiteral(".jsonl"));
        QProcess writer;
        writer.start(QStringLiteral(ORBIKA_CLASS_WRITER), {QStringLiteral("--close"), conninfo, outbox, learner});
        QVERIFY(writer.waitForReadyRead(60000));
        QCOMPARE(writer.readLine(), QByteArray("added\n"));
        QVERIFY2(QTest::qWaitFor(underway, 60000), "the send never reached the server");
        writer.write("close\n");
        QVERIFY2(writer.waitForFinished(60000), "the course did not end while its send hung");
        const QByteArray out = writer.readAllStandardOutput();
        const QByteArray err = writer.readAllStandardError();
        QCOMPARE(writer.exitCode(), 0);
        QVERIFY2(out.contains("threads 1 "), qPrintable(learner + QLatin1Char(' ') + QString::fromUtf8(out + err)));
        QVERIFY2(!err.contains("QThread"), err.constData());
        const QList<ClassRun> waiting = ClassOutbox(outbox).waiting(10);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().run.userName, learner);
    };

    // 1. Something takes the connection and never answers.
    int port = 0;
    const int hanging = PgCluster::listenOnFreePort(&port);
    QVERIFY(hanging >= 0);
    closeWhileSending(
        QStringLiteral("host=127.0.0.1 port=%1 dbname=klasa user=sala password=x connect_timeout=0").arg(port),
        [hanging] {
            pollfd pending{hanging, POLLIN, 0};
            return ::poll(&pending, 1, 0) == 1;
        },
        QStringLiteral("Ula"));
    ::close(hanging);
    if (QTest::currentTestFailed())
        return;

    // 2. A real server whose statement waits, without a limit, on a table
    // another session holds.
    PgCluster cluster;
    QString why;
    if (!cluster.start(&why))
        QSKIP(qPrintable(why));
    QVERIFY2(setUpClass(cluster, &why), qPrintable(why));
    QProcess holder;
    holder.start(QStringLiteral("/usr/lib/postgresql/15/bin/psql"),
                 {QStringLiteral("-X"), QStringLiteral("-q"), cluster.socketConninfo(QStringLiteral("klasa"))});
    QVERIFY(holder.waitForStarted());
    holder.write("BEGIN; LOCK TABLE orbika.runs IN ACCESS EXCLUSIVE MODE; SELECT 'held';\n");
    QByteArray said;
    QVERIFY(QTest::qWaitFor([&] { return (said += holder.readAllStandardOutput()).contains("held"); }, 30000));
    closeWhileSending(
        cluster.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("sala"), QStringLiteral("sala-haslo")) +
            QStringLiteral(" options='-c statement_timeout=0 -c lock_timeout=0' connect_timeout=0"),
        [&] {
            QString waiting;
            return cluster.psql(QStringLiteral("postgres"),
                                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = 'sala'"
                                               " AND wait_event_type = 'Lock'"),
                                &waiting) &&
                   waiting == QLatin1String("1");
        },
        QStringLiteral("Iza"));
    holder.write("ROLLBACK;\n\\q\n");
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
}

QTEST_GUILESS_MAIN(TestClassSender)
#include "tst_classsender.moc"
