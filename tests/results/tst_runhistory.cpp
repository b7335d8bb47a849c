// The run history through the windows: runs ended on the exercise screen of
// the course land in historia.sqlite after wyniki.dat, deleting a user and
// clearing the table remove rows, a history that cannot be written is told
// once and stops nothing, and the results table shows the progress chart and
// exports the history as CSV.

#include "app/course.h"
#include "app/coursewindows.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "engine/catalogue.h"
#include "common/qtpolish.h"
#include "engine/exerciselayout.h"
#include "engine/exercisewindow.h"
#include "engine/scoring.h"
#include "results/historyaccess.h"
#include "results/messagewindow.h"
#include "results/progresschart.h"
#include "results/resultsfile.h"
#include "results/resultslayout.h"
#include "results/resultswindow.h"
#include "results/stringgrid.h"
#include "settings/configdialog.h"
#include "settings/configdialogdriver.h"
#include "settings/settingsrecord.h"
#include "support/controlof.h"
#include "support/messageboxes.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace P = ResultsWindowLayout;

namespace {

const QStringList kAssets{"ed_3", "fx_key"};
const QString kAnonim = QStringLiteral("Anonim");
// Every test runs with this as the clock of the results file, so two wyniki.dat files made at
// different moments can be compared byte for byte. The history rows of real runs are not stamped
// from it: threeRunsThreeRows checks those against the system clock.
const QDateTime kRecorded(QDate(2026, 12, 14), QTime(10, 30, 0));


// The kernel's list of files mapped into this process names the Qt SQL library once it is loaded.
// Where /proc is absent the open fails and the answer is false.
bool sqlLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Sql");
}

// konfig.dat for "Anonim", wyniki.dat holding "Anonim" and `others`.
void prepareFiles(const QStringList& others = {})
{
    // Call this only while a TestFolder exists, as all the callers do.
    SettingsFile::create(SettingsRecord::defaults());
    ResultsFile::CreateResultsFile();
    // The added names follow "Anonim" in the list of users, so the first of them stands in row 1
    // of the user grid, the row that the deleting tests click.
    for (const QString& name : others)
        ResultsFile::AddUser(name);
}

// Errors, seconds and the per-key errors keep the defaults of HistoryRun. Without `minute` the
// runs share one time; minute 2 gives 10:32:00.
HistoryRun storedRun(const QString& user, int exercise, double speed, double precision, int minute = 0)
{
    HistoryRun run;
    run.userName = user;
    run.exercise = exercise;
    run.when = kRecorded.addSecs(60 * minute);
    run.speed = speed;
    run.precision = precision;
    run.grade = QStringLiteral("dobry");
    run.outcome = MessageMode::ExerciseFinished;
    return run;
}

// The course over a fresh program folder, with exercise 1 open on its
// exercise screen (every draw gives "f").
struct CourseFixture {
    // The order matters: the data files exist first, `prepare` then adds rows or obstacles to the
    // folder, and only after that are the windows made, so the course meets the folder as the test
    // wants it.
    explicit CourseFixture(const std::function<void(TestFolder&)>& prepare = {}) : folder(kAssets)
    {
        prepareFiles();
        // An empty std::function throws when called, hence the check.
        if (prepare)
            prepare(folder);
        windows = std::make_unique<CourseWindows>();
        // Stopped so that the intro's timer cannot fire while the test waits in the event loop.
        course().intro()->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        course().message()->setSoundPlayer([](const QString&) {});
        form = course().exercise();
        // Set before the exercise is requested, so that no letter of it can come from another
        // source.
        form->setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int>{0}));
        emit course().mainMenu()->exerciseRequested(1);
        // A QVERIFY here would only leave the constructor, and the test would go on with a screen
        // that gets no input; qFatal ends the program instead.
        if (!QTest::qWaitForWindowExposed(form))
            qFatal("the exercise screen was not exposed");
    }
    Course& course() const { return windows->course(); }

    // The click goes to the native window, so the position is in window coordinates, the same ones
    // the layout rectangle is used in here.
    void start() { QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, ExerciseLayout::kStartStop.rect.center()); }
    void type(const QString& keys)
    {
        for (QChar key : keys)
            QTest::keyClick(form, key.toLatin1());
    }
    // Time is simulated: the real timer is stopped so that it adds nothing, and each direct call
    // counts as one second, so tick(75) puts 75 seconds on the run. The stop is repeated on each
    // call because a new run has been started in between.
    void tick(int seconds)
    {
        controlOf<QTimer>(*form, QStringLiteral("Timer1"))->stop();
        for (int i = 0; i < seconds; ++i)
            form->clockTicked();
    }
    void ok() { course().message()->okClicked(); }

    // A completed run (20 misses of "f", 75 s), one interrupted with Escape
    // after 4 keys and 10 s, one over the time limit after 2 keys.
    void threeRuns()
    {
        // 20 wrong keys and 130 right ones make the 150 of the exercise, since a miss also moves
        // on. The clock has to be advanced before the last "f", because that key ends the run: 150
        // keys in 75 s are 120 a minute, and 130 right out of 150 are 86.7%.
        start();
        type(QString(20, u'a'));
        tick(75);
        type(QString(130, u'f'));
        ok();
        start();
        // The third key is the single miss of this run.
        type(QStringLiteral("ffaf"));
        tick(10);
        QTest::keyClick(form, Qt::Key_Escape);
        ok();
        start();
        type(QStringLiteral("fa"));
        // The run ends from the ticks alone, with no further key, so it keeps 2 keys and 1 miss.
        tick(310);
        ok();
    }

    // Members are destroyed in reverse order, so the windows go first and the folder they work in
    // goes last. Keep `folder` declared above `windows`.
    TestFolder folder;
    std::unique_ptr<CourseWindows> windows;
    ExerciseWindow* form = nullptr;
};

// wyniki.dat as the three runs leave it when only the results file is written
// (in a folder of its own: made before the course's folder, which it would
// otherwise end).
QByteArray resultsWithoutHistory()
{
    TestFolder folder;
    prepareFiles();
    // The same three endings in the same order as threeRuns: completed, interrupted, over the time
    // limit. Only the completed one carries a grade, a precision and a speed; the other two are
    // still recorded, with empty texts.
    ResultsFile::RecordResult(kAnonim, 1, 2, QStringLiteral("mierny"), QStringLiteral("86.7%"),
                              QStringLiteral("120 zn/min"));
    ResultsFile::RecordResult(kAnonim, 1, 1, {}, {}, {});
    ResultsFile::RecordResult(kAnonim, 1, 3, {}, {}, {});
    return folder.read(QStringLiteral("wyniki.dat"));
}

// The results table of the course, opened from the menu and shown.
// Clicks "Eksportuj" on the results table and answers the scope question
// with the button `scope` (ExportOwn, ExportEveryone) once it is asked.
bool answerScopeAndClick(ResultsWindow* table, const QString& scope)
{
    // The answer is arranged before the click, because the click does not return until the
    // question has been closed. If the question never appears, `shown` stays false and the
    // caller's QVERIFY fails.
    const auto seen = MessageBoxes::answerNext(scope);
    clickAt(table, P::kExport.rect.center());
    return seen->shown;
}

ResultsWindow* openResults(CourseFixture& f)
{
    emit f.course().mainMenu()->screenRequested(MainMenuWindow::Screen::Results);
    ResultsWindow* table = f.course().results();
    // QVERIFY cannot be used in a function that returns a value, as it expands to a plain return.
    if (!QTest::qWaitForWindowExposed(table))
        qFatal("the results table was not exposed");
    return table;
}

} // namespace

class RunHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test runs the slots in the order they are declared, so this one has to stay first: a
    // library loaded by an earlier test would still be mapped, and the checks that it is absent
    // would fail.
    void loadedOnlyWhenAsked();
    void threeRunsThreeRows();
    void historyThatCannotBeWritten_data();
    void historyThatCannotBeWritten();
    void deleteUserAndClearResults();
    void newUserOfAnEarlierName();
    void progressView_data();
    void progressView();
    void exportFromTheTable_data();
    void exportFromTheTable();
    void exportThroughTheSaveDialog();
};

// Declared outside the unnamed namespace on purpose: inside it, the declaration would name a
// different function, local to this file.
void initDesignResources();

void RunHistoryTest::initTestCase()
{
    initDesignResources();
    QVERIFY(QtPolish::install());
}

void RunHistoryTest::init()
{
    // Runs before each test and each data row, so that the history is opened anew in that test's
    // own folder and not kept from the previous one.
    HistoryAccess::resetForTests();
    ResultsFile::setClock([] { return kRecorded; });
}

void RunHistoryTest::cleanup()
{
    // Also runs after a failed test. Both settings outlive the test, and the file chooser of
    // exportFromTheTable refers to that test's local variables, so it must not remain. The save
    // dialog test needs the real dialog back as well.
    ResultsFile::setClock({});
    ResultsWindow::setExportFileChooserForTests({});
}

// Runs first: nothing in this process has touched the history yet.
void RunHistoryTest::loadedOnlyWhenAsked()
{
    QVERIFY(!HistoryAccess::isLoaded());
    QVERIFY(!sqlLoaded());
    CourseFixture f;
    ResultsWindow* table = openResults(f);
    // Opening the results window shows the table without touching the history; only the switch to
    // the chart below loads it.
    QVERIFY(controlOf<StringGrid>(*table, P::kExerciseGrid)->isVisible());
    QVERIFY(!HistoryAccess::isLoaded());
    QVERIFY(!sqlLoaded());

    clickAt(table, P::kProgressToggle.rect.center());
    QVERIFY(controlOf<ProgressChart>(*table, P::kProgressChart)->isVisible());
    QVERIFY(HistoryAccess::isLoaded());
    QVERIFY(sqlLoaded());
}

void RunHistoryTest::threeRunsThreeRows()
{
    const QByteArray unchanged = resultsWithoutHistory();
    ErrorBoxes boxes;
    CourseFixture f;
    // One second of room on each side lets a time kept in whole seconds pass: a run ended at
    // 10:30:05.700 but stored as 10:30:05 would lie before a start of 10:30:05.500.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    f.threeRuns();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(f.course().message()->messageCount(), 3);

    const QList<HistoryRun> rows = HistoryAccess::store().runs(kAnonim);
    QCOMPARE(rows.size(), 3);
    struct Expected {
        MessageMode outcome;
        Scoring::Run counted;
        QString grade;
        int missedF;
    };
    // The counts are keys typed, seconds, length of the exercise and misses. The interrupted run
    // has 4 keys in 10 s with 1 miss, the last one 2 keys in 310 s with 1 miss. Both are still
    // expected to have a speed and a precision, but no grade.
    const Expected expected[] = {
        {MessageMode::ExerciseFinished, {150, 75, 150, 20}, QStringLiteral("mierny"), 20},
        {MessageMode::ExerciseAbandoned, {4, 10, 150, 1}, QString(), 1},
        {MessageMode::ExerciseOverTimeLimit, {2, 310, 150, 1}, QString(), 1},
    };
    for (int i = 0; i < 3; ++i) {
        const HistoryRun& row = rows[i];
        const Expected& e = expected[i];
        // The expected values come from the scoring itself, unrounded, so a history that stored
        // 86.7 in place of 86.666... would fail here.
        const Scoring::Verdict v = Scoring::score(e.counted);
        QCOMPARE(row.userName, kAnonim);
        QCOMPARE(row.exercise, 1);
        QCOMPARE(row.outcome, e.outcome);
        QCOMPARE(row.errors, e.counted.errorCount);
        QCOMPARE(row.seconds, e.counted.elapsedSeconds);
        QCOMPARE(row.speed, v.SpeedValue);
        QCOMPARE(row.precision, v.PrecisionValue);
        QCOMPARE(row.grade, e.grade);
        // A miss is counted under the key that was wanted, "f", not under the "a" that was typed,
        // and no other key may appear in the map.
        QCOMPARE(row.keyErrors.counts(), (QMap<QString, int>{{QStringLiteral("f"), e.missedF}}));
        QVERIFY2(row.when >= before && row.when <= after, qPrintable(row.when.toString(Qt::ISODate)));
    }
    // Fixed numbers beside the computed ones, so that a change in the scoring cannot pass by
    // altering both sides alike: 150 / 75 * 60 = 120 and (150 - 20) / 150 = 86.7%.
    QCOMPARE(rows[0].speed, 120.0);
    QCOMPARE(Scoring::oneDecimal(rows[0].precision), QStringLiteral("86.7"));

    QCOMPARE(f.folder.read(QStringLiteral("wyniki.dat")), unchanged);
    QCOMPARE(boxes.texts, QStringList());
}

void RunHistoryTest::historyThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("rowsKept");
    QTest::addColumn<QString>("told");
    // A folder cannot be opened as a database and is not moved away, so none of the three runs is
    // kept.
    QTest::newRow("a folder in the database's place") << "folder" << 0 << "historia.sqlite";
    // The unreadable file makes room for a new database before the first run is stored, so all
    // three rows are kept. The message has to contain the beginning of the name the old file was
    // given.
    QTest::newRow("not a database: set aside, a new one started") << "damaged" << 3 << "historia.sqlite.damaged-";
}

void RunHistoryTest::historyThatCannotBeWritten()
{
    QFETCH(QString, obstacle);
    QFETCH(int, rowsKept);
    QFETCH(QString, told);

    const QByteArray unchanged = resultsWithoutHistory();
    ErrorBoxes boxes;
    // The inner folder "x" keeps historia.sqlite from being empty, so a plain rmdir cannot clear
    // it away. The other obstacle is 1400 bytes of text (7 * 200), longer than the 100-byte header
    // of an SQLite file and without its signature.
    CourseFixture f([&](TestFolder& folder) {
        if (obstacle == QLatin1String("folder"))
            QDir().mkpath(folder.file(QStringLiteral("historia.sqlite/x")));
        else
            folder.write(QStringLiteral("historia.sqlite"), QByteArray("konfig\n").repeated(200));
    });
    f.threeRuns();

    // Every run ended with its message and gave the screen back.
    QCOMPARE(f.course().message()->messageCount(), 3);
    QVERIFY(f.form->isEnabled());
    QCOMPARE(f.folder.read(QStringLiteral("wyniki.dat")), unchanged);
    // Three runs met the obstacle, but one box is expected: the trouble is not told again for each
    // run.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(told), qPrintable(boxes.texts[0]));
    // With the folder in the way, reading gives an empty list and not a failure.
    QCOMPARE(HistoryAccess::store().runs(kAnonim).size(), rowsKept);
}

void RunHistoryTest::deleteUserAndClearResults()
{
    TestFolder folder;
    // The users are then Anonim, Kasia, Ola in rows 0, 1 and 2, with two runs each, so a deletion
    // that takes too much or too little shows in the counts.
    prepareFiles({QStringLiteral("Kasia"), QStringLiteral("Ola")});
    for (const QString& user : {kAnonim, QStringLiteral("Kasia"), QStringLiteral("Ola")})
        for (int exercise : {1, 2})
            QVERIFY(HistoryAccess::store().record(storedRun(user, exercise, 100, 95)));

    {
        ConfigDialog form;
        ConfigDialogDriver::open(form);
        ConfigDialogDriver::clickTab(form, 4);
        auto* grid = ConfigDialogDriver::find<QTableWidget>(form, "StringGrid1");
        // Item views take mouse events on their viewport, and visualRect is given in its
        // coordinates. Row 1 is Kasia, and the selected row decides whom Button6 deletes.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(1, 1)).center());
        ConfigDialogDriver::click(form, "Button6");
    }
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{kAnonim, QStringLiteral("Ola")}));
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Kasia")).size(), 0);
    QCOMPARE(HistoryAccess::store().runs(kAnonim).size(), 2);
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Ola")).size(), 2);

    // "Wyczyść zestawienie wyników" for the current user, "Anonim".
    ResultsWindow table;
    table.openForCurrentUser();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    // The chart is shown before the clearing, so that the check after it proves that an open chart
    // is refreshed too.
    clickAt(&table, P::kProgressToggle.rect.center());
    QCOMPARE(controlOf<ProgressChart>(table, P::kProgressChart)->runs().size(), 2);
    // Arranged before the click on the clear button, which waits for this answer.
    MessageBoxes::answerNext(QMessageBox::Yes);
    clickAt(&table, P::kClear.rect.center());
    QCOMPARE(HistoryAccess::store().runs(kAnonim).size(), 0);
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Ola")).size(), 2);
    QCOMPARE(controlOf<ProgressChart>(table, P::kProgressChart)->runs().size(), 0); // the chart shown follows
    // No trouble with the history is left waiting to be told.
    QCOMPARE(HistoryAccess::store().takeMessage(), QString());
}

// Kasia is deleted while the history cannot be opened, and the course is
// started again; a new Kasia added later does not get the earlier one's runs.
void RunHistoryTest::newUserOfAnEarlierName()
{
    TestFolder folder;
    prepareFiles({QStringLiteral("Kasia")});
    for (int exercise : {1, 2})
        QVERIFY(HistoryAccess::store().record(storedRun(QStringLiteral("Kasia"), exercise, 100, 95)));
    const QString database = folder.file(QStringLiteral("historia.sqlite"));
    const QString kept = folder.file(QStringLiteral("kept.sqlite"));

    ErrorBoxes boxes;
    ConfigDialog form;
    ConfigDialogDriver::open(form);
    ConfigDialogDriver::clickTab(form, 4);
    auto* grid = ConfigDialogDriver::find<QTableWidget>(form, "StringGrid1");
    // The real database is set aside under another name and an empty folder takes its place, so
    // the deletion reaches wyniki.dat but not the history. The folder is made only if the rename
    // succeeded.
    QVERIFY(QFile::rename(database, kept) && QDir().mkdir(database));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    ConfigDialogDriver::click(form, "Button6");
    QCOMPARE(ResultsFile::ListUsers(), QStringList{kAnonim});
    // The user is removed from the results all the same, and the failure on the history is told
    // once.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("historia.sqlite")), qPrintable(boxes.texts[0]));
    // rmdir succeeds only on an empty folder, so this also checks that nothing was written into
    // it.
    QVERIFY(QDir().rmdir(database) && QFile::rename(kept, database));
    HistoryAccess::resetForTests(); // the next start of the course
    // The two old rows are still there, and after the reset nothing held in memory can recall the
    // deletion. They therefore have to be removed when the name is added again.
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Kasia")).size(), 2);

    ConfigDialogDriver::find<QLineEdit>(form, "Edit1")->setText(QStringLiteral("Kasia"));
    ConfigDialogDriver::click(form, "Button5");
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{kAnonim, QStringLiteral("Kasia")}));
    // Adding the user cleared the rows left under that name. The run recorded next must be the
    // only one, which shows that the new Kasia's own runs are kept.
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Kasia")), QList<HistoryRun>{});
    const HistoryRun first = storedRun(QStringLiteral("Kasia"), 3, 120, 97);
    QVERIFY(HistoryAccess::store().record(first));
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Kasia")), QList<HistoryRun>{first});
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(HistoryAccess::store().takeMessage(), QString());
}

void RunHistoryTest::progressView_data()
{
    QTest::addColumn<int>("runs");
    QTest::newRow("no history") << 0;
    QTest::newRow("one run") << 1;
    QTest::newRow("200 runs") << 200;
}

void RunHistoryTest::progressView()
{
    QFETCH(int, runs);
    CourseFixture f([&](TestFolder&) {
        // A learner getting faster and more precise, over exercises 1..8.
        for (int i = 0; i < runs; ++i) {
            // A single run would divide by zero, so it counts as full progress. Of 200 runs the
            // first has speed 60 and precision 82; the last (i = 199) has exercise 8, speed 60 +
            // 140 + 18 = 218, precision 82 + 15 - 4 = 93, and a time 199 minutes after the first.
            const double progress = runs > 1 ? double(i) / (runs - 1) : 1;
            QVERIFY(HistoryAccess::store().record(storedRun(kAnonim, 1 + i % 8, 60 + 140 * progress + (i % 7) * 6,
                                                    82 + 15 * progress - (i % 5), i)));
        }
        // Another user's run, which must not be counted in the chart of Anonim.
        QVERIFY(HistoryAccess::store().record(storedRun(QStringLiteral("Kasia"), 1, 300, 99)));
    });
    ResultsWindow* table = openResults(f);
    QVERIFY(!controlOf<ProgressChart>(*table, P::kProgressChart)->isVisible());

    clickAt(table, P::kProgressToggle.rect.center());
    QVERIFY(controlOf<ProgressChart>(*table, P::kProgressChart)->isVisible());
    QVERIFY(!controlOf<StringGrid>(*table, P::kExerciseGrid)->isVisible());
    QVERIFY(controlOf<QComboBox>(*table, P::kChartExercise)->isVisible());
    QCOMPARE(controlOf<ProgressChart>(*table, P::kProgressChart)->runs().size(), runs);
    const QImage whole = table->grab().toImage();
    // ORBIKA_SHOT_DIR has to be a string literal, as it is joined to the name by the compiler.
    // QImage::save does not create folders, so that folder must exist.
    QVERIFY(whole.save(QStringLiteral(ORBIKA_SHOT_DIR "/progress-%1.png").arg(runs)));

    // One exercise: its runs alone, the exercise named as everywhere else.
    auto* exercises = controlOf<QComboBox>(*table, P::kChartExercise);
    // Entry 0 stands for all exercises, so an entry's index is the exercise number. With eight
    // exercises to a lesson, 24 is the eighth of lesson 3.
    QCOMPARE(exercises->itemText(24), QStringLiteral("Lekcja 3, ćw. 8 – przepisywanie pełnych zdań"));
    exercises->setCurrentIndex(1);
    // Rounded up, because exercise 1 is given to runs 0, 8, 16 and so on: 0 runs give 0, 1 gives
    // 1, and 200 give 25.
    QCOMPARE(controlOf<ProgressChart>(*table, P::kProgressChart)->runs().size(), (runs + 7) / 8);
    QCOMPARE(controlOf<ProgressChart>(*table, P::kProgressChart)->exercise(), 1);
    QVERIFY(table->grab().toImage().save(QStringLiteral(ORBIKA_SHOT_DIR "/progress-%1-exercise1.png").arg(runs)));
    controlOf<QComboBox>(*table, P::kChartExercise)->setCurrentIndex(0);

    // Back to the table; the next opening starts there too.
    clickAt(table, P::kProgressToggle.rect.center());
    QVERIFY(controlOf<StringGrid>(*table, P::kExerciseGrid)->isVisible());
    QVERIFY(!controlOf<ProgressChart>(*table, P::kProgressChart)->isVisible() && !controlOf<QComboBox>(*table, P::kChartExercise)->isVisible());
    // The window is left on the chart and asked for again from the menu, which has to bring it
    // back to the table.
    clickAt(table, P::kProgressToggle.rect.center());
    emit f.course().mainMenu()->screenRequested(MainMenuWindow::Screen::Results);
    QVERIFY(controlOf<StringGrid>(*table, P::kExerciseGrid)->isVisible() && !controlOf<ProgressChart>(*table, P::kProgressChart)->isVisible());
}

void RunHistoryTest::exportFromTheTable_data()
{
    // The users in the order their rows follow the header line; this is the order in which the
    // runs were recorded.
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QStringList>("users");
    QTest::newRow("the current user") << "ExportOwn" << QStringList{kAnonim, kAnonim};
    QTest::newRow("all users") << "ExportEveryone" << QStringList{kAnonim, QStringLiteral("Łucja"), kAnonim};
}

void RunHistoryTest::exportFromTheTable()
{
    QFETCH(QString, scope);
    QFETCH(QStringList, users);
    CourseFixture f([](TestFolder&) {
        // The values are chosen for the format: 150.4 and 97.5 show the decimal comma, and the "Ł"
        // in the second name lies outside Latin-1.
        QVERIFY(HistoryAccess::store().record(storedRun(kAnonim, 3, 150.4, 97.5, 0)));
        QVERIFY(HistoryAccess::store().record(storedRun(QStringLiteral("Łucja"), 4, 90, 88, 1)));
        QVERIFY(HistoryAccess::store().record(storedRun(kAnonim, 5, 160, 99, 2)));
    });
    ResultsWindow* table = openResults(f);
    const QString target = f.folder.file(QStringLiteral("eksport.csv"));

    // The scope question, then the file chooser: the name it is offered is the
    // user's history (or everyone's) in the home folder.
    QString offered;
    ResultsWindow::setExportFileChooserForTests([&](QWidget* parent, const QString& suggested) {
        // QCOMPARE expands to a plain return, which a lambda giving back a QString cannot contain.
        // Inside this inner one a mismatch is recorded and the chooser still returns its target.
        [&] { QCOMPARE(parent, static_cast<QWidget*>(table)); }();
        offered = suggested;
        return target;
    });
    QVERIFY(answerScopeAndClick(table, scope));
    const QString expected = scope == QLatin1String("ExportOwn") ? QStringLiteral("historia-Anonim.csv")
                                                                 : QStringLiteral("historia.csv");
    QCOMPARE(offered, QDir::home().filePath(expected));
    // The file opens with the UTF-8 byte order mark.
    QVERIFY(f.folder.read(QStringLiteral("eksport.csv")).startsWith("\xEF\xBB\xBF"));

    // An independent CSV reader checks the file. "utf-8-sig" drops the byte order mark, newline=''
    // leaves the line ends to the csv module, and json.dumps writes plain ASCII, so the encoding
    // of the output pipe does not matter. The test needs python3 on the path.
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, target});
    // False if python3 could not be started or has not ended within 30 seconds.
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), users.size() + 1);
    QCOMPARE(rows[0].toArray()[0].toString(), QStringLiteral("Użytkownik"));
    for (int i = 0; i < users.size(); ++i)
        QCOMPARE(rows[i + 1].toArray()[0].toString(), users[i]);
    const QJsonArray first = rows[1].toArray();
    QCOMPARE(first[1].toString(), QStringLiteral("3"));
    QCOMPARE(first[2].toString(), QStringLiteral("Lekcja 1, ćw. 3 – ") + Catalogue::material(3));
    // Numbers have a decimal comma, which is why the fields are separated by semicolons.
    QCOMPARE(first[4].toString(), QStringLiteral("150,4"));
    QCOMPARE(first[5].toString(), QStringLiteral("97,5"));
    QCOMPARE(HistoryAccess::store().takeMessage(), QString());
}

// The standard save dialog itself, driven to the end: it offers the user's
// history in the home folder and adds the suffix to a name typed without one.
// The dialog reads its folder in the background and, when that is done, may
// select its own suggestion again (late on a busy machine): the name is typed
// only once the dialog's folder model reports the folder loaded, and the
// dialog is accepted in the same step, so nothing can come in between.
void RunHistoryTest::exportThroughTheSaveDialog()
{
    CourseFixture f([](TestFolder&) { QVERIFY(HistoryAccess::store().record(storedRun(kAnonim, 3, 150.4, 97.5, 0))); });
    const QByteArray home = qgetenv("HOME");
    // QDir::home follows HOME on Unix, so the dialog starts in the test folder and nothing is
    // written to the real home. It has to be set before the export begins.
    qputenv("HOME", QFile::encodeName(f.folder.path()));
    // A failing check returns from the test early; the guard restores HOME in that case too.
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", home); });
    ResultsWindow* table = openResults(f);

    // Filled in while the dialog is open, as it is closed by the time the checks run. The defaults
    // are the opposite of what is expected, so a dialog that was never caught fails the test.
    struct Seen {
        QString title, directory, name, suffix, lookIn;
        QStringList filters;
        bool qtOwn = false;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        bool saved = false;
    } seen;
    // The dialog is caught when it is shown, before its event loop runs: the
    // model's report that the folder is loaded cannot have been delivered yet.
    class DialogWatch : public QObject {
    public:
        // A local class cannot have Q_OBJECT. None is needed: eventFilter is an ordinary virtual
        // function and the connection below uses a lambda.
        explicit DialogWatch(Seen& seen) : seen_(seen) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // Installed on the application, the filter sees the events of every object, so all but
            // the first showing of the export dialog are passed over; `model_` marks that it has
            // been caught. It returns false on each path, so no event is withheld.
            auto* dialog = qobject_cast<QFileDialog*>(watched);
            if (event->type() != QEvent::Show || !dialog || dialog->objectName() != QLatin1String("ExportDialog") || model_)
                return false;
            seen_.title = dialog->windowTitle();
            seen_.directory = dialog->directory().absolutePath();
            seen_.suffix = dialog->defaultSuffix();
            seen_.filters = dialog->nameFilters();
            seen_.mode = dialog->acceptMode();
            // Qt's own dialog, in the course's Polish whatever the desktop's language.
            seen_.qtOwn = dialog->testOption(QFileDialog::DontUseNativeDialog);
            // These object names belong to the inside of Qt's own dialog. A native dialog would
            // not have them, so the results are checked for null.
            auto* lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"));
            seen_.lookIn = lookIn ? lookIn->text() : QString();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen_.name = name ? name->text() : QString();
            model_ = dialog->findChild<QFileSystemModel*>();
            if (!model_ || !name)
                return false;
            // The model may report other folders too, and the same one more than once; only the
            // dialog's current folder counts, and only until the name has been saved. With the
            // dialog as context, the connection ends with it.
            connect(model_, &QFileSystemModel::directoryLoaded, dialog, [this, dialog, name](const QString& path) {
                if (QFileInfo(path) != QFileInfo(dialog->directory().absolutePath()) || seen_.saved)
                    return;
                // Queued: the dialog's own handling of the same report runs first.
                QMetaObject::invokeMethod(dialog, [this, dialog, name] {
                    seen_.saved = true;
                    name->setText(QStringLiteral("dla-nauczyciela"));
                    // accept() is protected in QFileDialog but public in QDialog. The call is
                    // virtual, so QFileDialog's own version still runs and adds the suffix.
                    static_cast<QDialog*>(dialog)->accept();
                }, Qt::QueuedConnection);
            });
            return false;
        }

    private:
        Seen& seen_;
        QFileSystemModel* model_ = nullptr;
    } watch(seen);
    // The filter has to be in place before the click, which returns only after the dialog has been
    // accepted.
    qApp->installEventFilter(&watch);
    QVERIFY(answerScopeAndClick(table, QStringLiteral("ExportOwn")));
    qApp->removeEventFilter(&watch);

    QVERIFY(seen.saved);
    QCOMPARE(seen.title, QStringLiteral("Eksportuj historię ćwiczeń"));
    QCOMPARE(seen.mode, QFileDialog::AcceptSave);
    QVERIFY(seen.qtOwn);
    QCOMPARE(seen.lookIn, QStringLiteral("Szukaj w:"));
    // Compared as files and not as texts, so a different spelling of the same folder passes.
    QCOMPARE(QFileInfo(seen.directory), QFileInfo(f.folder.path()));
    QCOMPARE(seen.name, QStringLiteral("historia-Anonim.csv"));
    QCOMPARE(seen.suffix, QStringLiteral("csv"));
    QCOMPARE(seen.filters, QStringList{QStringLiteral("Pliki CSV (*.csv)")});
    // The typed name had no suffix, so finding the file under this name proves it was added. The
    // next check proves that the suggested name was not used.
    QVERIFY(f.folder.read(QStringLiteral("dla-nauczyciela.csv")).startsWith("\xEF\xBB\xBF"));
    QVERIFY(!f.folder.exists(QStringLiteral("historia-Anonim.csv")));
    QCOMPARE(HistoryAccess::store().takeMessage(), QString());
}

QTEST_MAIN(RunHistoryTest)
#include "tst_runhistory.moc"
