// The class sender against a real PostgreSQL server: thirty computers
// recording twenty runs each at once while the server is restarted: every
// run arrives once. And the outbox itself: order, removal, a line cut short.

#include "results/classoutbox.h"
#include "support/pgcluster.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
