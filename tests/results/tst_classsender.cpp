// The class sender against a real PostgreSQL server: thirty computers
// recording twenty runs each at once while the server is restarted: every
// run arrives once. And the outbox itself: order, removal, a line cut short.

#include "results/classoutbox.h"
#include "support/pgcluster.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>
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

} // namespace

class TestClassSender : public QObject {
    Q_OBJECT

private slots:
    void outboxKeepsOrderAndSurvivesACutLine();
    void outboxStaysWithinItsLimit();
    void outboxSharedByCopiesAndAThread();
    void thirtyComputersAndARestart();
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

    // A classmate's link in its place is refused, never followed.
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    QFile(victim).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(victim, outbox.file()));
    QVERIFY(!outbox.add(a, &error));
    QVERIFY2(error.contains(QLatin1String(ClassOutbox::kFileName)), qPrintable(error));
    QCOMPARE(QFileInfo(victim).size(), 0);
    QVERIFY(QFileInfo(outbox.file()).isSymLink());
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
    QVERIFY(cluster.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE klasa")));
    QProcess setup;
    setup.start(QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR "/orbika"),
                {QStringLiteral("--class-setup"), cluster.socketConninfo(QStringLiteral("klasa"))});
    QVERIFY(setup.waitForFinished(-1));
    QCOMPARE(setup.exitCode(), 0);
    QVERIFY(cluster.psql(QStringLiteral("postgres"),
                         QStringLiteral("CREATE ROLE sala LOGIN PASSWORD 'sala-haslo' IN ROLE orbika_uczen")));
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

QTEST_GUILESS_MAIN(TestClassSender)
#include "tst_classsender.moc"
