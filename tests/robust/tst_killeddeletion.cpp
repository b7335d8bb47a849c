// The program killed outright in the middle of deleting a user: a helper
// process deletes users in a loop and is killed with SIGKILL at random
// moments. At the next access every user and every result is still there;
// only the user being deleted may be gone, and then whole.

#include "results/resultsfile.h"
#include "support/testfolder.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <chrono>
#include <thread>

// Fills one results file, keeps each user's original bytes, then runs rounds on that same folder:
// start the helper, kill it, read from its last output line what it was doing, and compare the
// file with the originals. A round that lost a user puts the record back, so every round starts
// with the full set.
class KilledDeletionTest : public QObject {
    Q_OBJECT
private slots:
    void everyUserSurvivesAKill();
};

void KilledDeletionTest::everyUserSurvivesAKill()
{
    constexpr int kKills = 60;
    TestFolder folder;
    ResultsFile::setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 3)); });
    ResultsFile::CreateResultsFile();
    // Starts at 1 because Anonim already holds one place; the count below confirms the file is
    // then full.
    for (int i = 1; i < ResultsLayout::kMaxUsers; ++i) {
        const QString name = QStringLiteral("Uczeń %1").arg(i);
        ResultsFile::AddUser(name);
        ResultsFile::RecordResult(name, i, 1 + i % 3, QStringLiteral("ocena %1").arg(i), "90%", "100 zn/min");
    }
    QHash<QString, QByteArray> original;
    for (const UserRecord& record : ResultsFile::readAll())
        original.insert(record.userName(), record.bytes());
    QCOMPARE(original.size(), ResultsLayout::kMaxUsers);

    // Logged so that a failing run's delays can be drawn again, though process scheduling still
    // varies.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qInfo("kill moments drawn with seed %u", seed);
    QMap<QByteArray, int> killedDuring;

    for (int kill = 0; kill < kKills; ++kill) {
        QProcess loop;
        loop.start(QStringLiteral(ORBIKA_DELETE_LOOP), {folder.path()});
        QVERIFY(loop.waitForStarted());
        // The first output shows the loop is running, so start-up time does not use up the random
        // delay of 0 to 29999 µs.
        QVERIFY(loop.waitForReadyRead(10000));
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(30000)));
        loop.kill();
        QVERIFY(loop.waitForFinished());
        const QList<QByteArray> lines = loop.readAllStandardOutput().trimmed().split('\n');
        const QByteArray last = lines.last();
        // Cut at the first space only, since names contain spaces: "deleting Uczeń 7" gives step
        // "deleting" and user "Uczeń 7".
        const qsizetype space = last.indexOf(' ');
        const QByteArray step = space < 0 ? last : last.left(space);
        const QString inFlight = space < 0 ? QString() : QString::fromUtf8(last.mid(space + 1));
        ++killedDuring[step];

        // The next access.
        const QList<UserRecord> records = ResultsFile::readAll();
        // Checked only after readAll(), as a kill may leave the temporary file until the next
        // access.
        QVERIFY(!folder.exists("wyniki.tmp"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"wyniki.dat"});
        QCOMPARE(records.first().userName(), QStringLiteral("Anonim"));
        QSet<QString> present;
        for (const UserRecord& record : records) {
            const QString name = record.userName();
            QVERIFY2(!present.contains(name), qPrintable(name));
            present.insert(name);
            // Looked up by name, because a restored user moves to the end of the file. An unknown
            // name yields empty bytes and fails too.
            QVERIFY2(record.bytes() == original.value(name), qPrintable(QStringLiteral("%1 changed").arg(name)));
        }
        // With duplicates and unknown names ruled out above, a smaller count can only mean missing
        // users.
        if (present.size() < original.size()) {
            QCOMPARE(present.size(), original.size() - 1);
            QVERIFY2(step == "deleting" || step == "deleted",
                     qPrintable(QStringLiteral("a user missing after \"%1\"").arg(QString::fromUtf8(last))));
            QVERIFY2(!present.contains(inFlight), qPrintable(QString::fromUtf8(last)));
            // Put the deleted user back for the next round.
            folder.write("wyniki.dat", folder.read("wyniki.dat") + original.value(inFlight));
        }
    }
    QStringList counts;
    for (auto it = killedDuring.cbegin(); it != killedDuring.cend(); ++it)
        counts.append(QStringLiteral("%1 %2").arg(QString::fromUtf8(it.key())).arg(it.value()));
    qInfo("killed after: %s", qPrintable(counts.join(QStringLiteral(", "))));
}

QTEST_GUILESS_MAIN(KilledDeletionTest)
#include "tst_killeddeletion.moc"
