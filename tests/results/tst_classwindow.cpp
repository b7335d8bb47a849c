// The teacher's view "Klasa" against a real PostgreSQL server holding a class
// of 30 learners with 1,000 runs each: the results window offers it only to
// a role that may read, it lists every learner with their runs, the chosen
// learner's grades per exercise and chart, exports the class as CSV, and
// tells a role that may not read. Pictures of the view are kept.

#include "results/classaccess.h"
#include "results/classserver.h"
#include "results/classsummary.h"
#include "results/classwindow.h"
#include "results/progresschart.h"
#include "results/resultswindow.h"
#include "support/pgcluster.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

class TestClassWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void withoutAServerNothingOfItLoads();
    void theClassIsShownAndExported();
    void aRoleThatMayNotReadIsTold();

private:
    PgCluster cluster_;
    std::unique_ptr<TestFolder> folder_;
    QString teacher_, learner_;
};

void TestClassWindow::initTestCase()
{
    QString why;
    if (!cluster_.start(&why))
        QSKIP(qPrintable(why));
    folder_ = std::make_unique<TestFolder>(QStringList{QStringLiteral("fx_results")});
    ClassAccess::setModuleFolderForTests(TestFolder::builtProgramDir());
    QVERIFY(cluster_.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE klasa")));
    QProcess setup;
    setup.start(TestFolder::builtProgramDir() + QStringLiteral("/orbika"),
                {QStringLiteral("--class-setup"), cluster_.socketConninfo(QStringLiteral("klasa"))});
    QVERIFY(setup.waitForFinished(-1));
    QCOMPARE(setup.exitCode(), 0);
    QVERIFY(cluster_.psql(QStringLiteral("postgres"),
                          QStringLiteral("CREATE ROLE pani LOGIN PASSWORD 'pani-haslo' IN ROLE orbika_nauczyciel;"
                                         " CREATE ROLE sala LOGIN PASSWORD 'sala-haslo' IN ROLE orbika_uczen")));
    // 30 learners, 1,000 runs each, an hour apart, every grade in turn.
    QVERIFY(cluster_.psql(
        QStringLiteral("klasa"),
        QStringLiteral(
            "INSERT INTO orbika.runs (run_id, learner, computer, account, exercise, outcome, grade, precision, speed,"
            " seconds, errors, missed_keys, ended_at)"
            " SELECT gen_random_uuid(), 'Uczeń ' || lpad(l::text, 2, '0'), 'sala-' || l, 'konto' || l, r % 24 + 1,"
            " 'ćwiczenie zakończone',"
            " (ARRAY['niedostateczny','mierny','dostateczny','dobry','bardzo dobry','celujący'])[r % 6 + 1],"
            " 80 + r % 20, 100 + (r * 7 + l) % 150, 60, r % 10, '{}',"
            " timestamptz '2026-09-01 08:00+02' + r * interval '1 hour' + l * interval '1 minute'"
            " FROM generate_series(1, 30) l, generate_series(1, 1000) r")));
    // What the server's autovacuum does within a minute of such an insert:
    // the planner's figures and the visibility map the summary's index scan
    // relies on.
    QVERIFY(cluster_.psql(QStringLiteral("klasa"), QStringLiteral("VACUUM ANALYZE orbika.runs")));
    teacher_ = cluster_.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("pani"), QStringLiteral("pani-haslo"));
    learner_ = cluster_.tcpConninfo(QStringLiteral("klasa"), QStringLiteral("sala"), QStringLiteral("sala-haslo"));
    QVERIFY(QDir().mkpath(QStringLiteral(ORBIKA_SHOT_DIR)));
}

void TestClassWindow::cleanupTestCase()
{
    ClassServer::setConninfo({});
    ClassWindow::setFileChooserForTests({});
}

namespace {

bool mapped(const QByteArray& library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

// Runs first: nothing in this process has asked for the server yet.
void TestClassWindow::withoutAServerNothingOfItLoads()
{
    ClassServer::setConninfo({});
    ResultsWindow results;
    results.openForCurrentUser();
    results.show();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QVERIFY(results.classButton()->isHidden());
    QVERIFY(!ClassAccess::isLoaded());
    QVERIFY(!mapped("orbika-class.so"));
    QVERIFY(!mapped("libqsqlpsql"));
    QVERIFY(!mapped("libpq.so"));
}

void TestClassWindow::theClassIsShownAndExported()
{
    ClassServer::setConninfo(teacher_);
    ResultsWindow results;
    results.openForCurrentUser();
    results.show();
    QTRY_VERIFY_WITH_TIMEOUT(results.classButton()->isVisible(), 30000);

    // Timed from the click to the learners listed, and to the first
    // learner's chart drawn.
    QElapsedTimer opening;
    opening.start();
    QTest::mouseClick(results.classButton(), Qt::LeftButton);
    ClassWindow* view = results.classWindow();
    QVERIFY(view);
    QSignalSpy loaded(view, &ClassWindow::loaded);
    QSignalSpy charted(view, &ClassWindow::chartLoaded);
    QVERIFY(loaded.wait(30000));
    const qint64 listed = opening.elapsed();
    QCOMPARE(loaded.first().first().toBool(), true);
    QVERIFY(charted.count() > 0 || charted.wait(30000));
    const qint64 drawn = opening.elapsed();
    QCOMPARE(charted.first().first().toBool(), true);
    QCOMPARE(view->chart()->runs().size(), 1000);
    QCOMPARE(view->chart()->runs().first().userName, QStringLiteral("Uczeń 01"));
    qInfo("Klasa with 30 learners x 1,000 runs: %lld ms from the click to the learners listed, %lld ms to the chart drawn",
          listed, drawn);
    QVERIFY(mapped("libqsqlpsql")); // the other test's counterpart
    {
        // Where the time goes: the server's summary, one learner's runs, the
        // view; and the whole class, which the view no longer reads.
        QElapsedTimer step;
        step.start();
        QList<ClassSummary::Learner> summary;
        QVERIFY(ClassAccess::store(nullptr)->summary(teacher_, &summary).ok);
        const qint64 summing = step.restart();
        QList<ClassRun> one;
        QVERIFY(ClassAccess::store(nullptr)->readLearner(teacher_, QStringLiteral("Uczeń 01"), &one).ok);
        const qint64 learner = step.restart();
        view->showSummary(summary);
        const qint64 showing = step.restart();
        QList<ClassRun> all;
        QVERIFY(ClassAccess::store(nullptr)->read(teacher_, &all).ok);
        qInfo("summary %lld ms, one learner's runs %lld ms, showing %lld ms (every run: %lld ms)", summing, learner,
              showing, step.elapsed());
        QCOMPARE(ClassSummary::learners(all).size(), summary.size());
    }

    QTableWidget* learners = view->learnerTable();
    QCOMPARE(learners->rowCount(), 30);
    QCOMPARE(learners->item(0, 0)->text(), QStringLiteral("Uczeń 01"));
    QCOMPARE(learners->item(29, 0)->text(), QStringLiteral("Uczeń 30"));
    QCOMPARE(learners->item(3, 1)->text(), QStringLiteral("1000"));
    // The last run of learner 4: run 1,000, an hour per run from 1 September 08:00 (+02) and 4 minutes.
    const QDateTime last = QDateTime::fromString(QStringLiteral("2026-09-01T08:04:00+02:00"), Qt::ISODate).addSecs(1000 * 3600);
    QCOMPARE(learners->item(3, 2)->text(), last.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));

    QSignalSpy chosen(view, &ClassWindow::chartLoaded);
    learners->selectRow(3);
    QTableWidget* exercises = view->exerciseTable();
    QCOMPARE(exercises->rowCount(), 24);
    // Exercise 1 is run r with r % 24 == 0: grades of r % 6 == 0, all "niedostateczny".
    QCOMPARE(exercises->item(0, 2)->text(), QStringLiteral("niedostateczny"));
    // Exercise 2 (r % 24 == 1, so r % 6 == 1: "mierny"); exercise 6: r % 6 == 5, "celujący".
    QCOMPARE(exercises->item(1, 3)->text(), QStringLiteral("mierny"));
    QCOMPARE(exercises->item(5, 2)->text(), QStringLiteral("celujący"));
    QVERIFY(chosen.wait(30000));
    QCOMPARE(view->chart()->runs().size(), 1000);
    for (const HistoryRun& run : view->chart()->runs())
        QCOMPARE(run.userName, QStringLiteral("Uczeń 04"));
    view->findChild<QComboBox*>(QStringLiteral("ClassChartExercise"))->setCurrentIndex(2);
    QCOMPARE(view->chart()->exercise(), 2);
    QCOMPARE(view->chart()->runs().size(), 42); // r = 1, 25, …, 985
    view->findChild<QComboBox*>(QStringLiteral("ClassChartExercise"))->setCurrentIndex(0);
    view->grab().save(QStringLiteral(ORBIKA_SHOT_DIR "/klasa.png"));
    results.grab().save(QStringLiteral(ORBIKA_SHOT_DIR "/results-with-klasa.png"));

    const QString file = QStringLiteral(ORBIKA_TEST_BUILD_DIR "/klasa-view.csv");
    QFile::remove(file);
    ClassWindow::setFileChooserForTests([&](QWidget*, const QString&) { return file; });
    QElapsedTimer writing;
    writing.start();
    QSignalSpy exported(view, &ClassWindow::exported);
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("ClassExport")), Qt::LeftButton);
    QVERIFY(exported.wait(30000));
    QCOMPARE(exported.first().first().toBool(), true);
    qInfo("its export: %lld ms", writing.elapsed());
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    QCOMPARE(bytes.count("\r\n"), 30001);
    QVERIFY(bytes.contains("\r\nUczeń 01;sala-1;konto1;2;"));
    csv.close();
    QFile::remove(file);

    // The same without a display.
    QProcess command;
    QElapsedTimer exporting;
    exporting.start();
    command.start(TestFolder::builtProgramDir() + QStringLiteral("/orbika"),
                  {QStringLiteral("--class-server"), teacher_, QStringLiteral("--class-export"), file});
    QVERIFY(command.waitForFinished(-1));
    qInfo("orbika --class-export of the class: %lld ms", exporting.elapsed());
    QCOMPARE(command.exitCode(), 0);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QCOMPARE(csv.readAll(), bytes);
    csv.close();
    QFile::remove(file);
}

void TestClassWindow::aRoleThatMayNotReadIsTold()
{
    // The learners' role: the button is not offered (its question answered
    // no), and the view, opened anyway, says why.
    ClassServer::setConninfo(learner_);
    ClassWindow view;
    QSignalSpy loaded(&view, &ClassWindow::loaded);
    view.reload();
    QVERIFY(loaded.wait(30000));
    QCOMPARE(loaded.first().first().toBool(), false);
    QVERIFY2(view.status().contains(QStringLiteral("ta rola nie może czytać wyników klasy")), qPrintable(view.status()));
    QVERIFY(!view.status().contains(QLatin1String("sala-haslo")));
    QCOMPARE(view.learnerTable()->rowCount(), 0);
}

QTEST_MAIN(TestClassWindow)
#include "tst_classwindow.moc"
