// Recording a run's end: the attempt in wyniki.dat for the current user, then
// the run in the history; a wyniki.dat that cannot be written stops it before
// the history; the history's problem comes back to be told; other messages
// record nothing and load nothing.

#include "common/ioerror.h"
#include "engine/scoring.h"
#include "results/historyaccess.h"
#include "results/resultsfile.h"
#include "results/runrecorder.h"
#include "robust/faults.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a RunRecorder against real data files in a temporary folder and an in-memory history, then
// compares what reached each of them. A fresh folder and a zeroed request count come before each
// test, and prepareFiles must fill that folder before a run is recorded. The history is handed
// over through a counting callback, which lets a test tell a history that was never asked for from
// one that was asked and got nothing. The last test leaves the fake aside and goes through
// HistoryAccess.
const QDateTime kRecordedAt(QDate(2026, 3, 9), QTime(8, 15, 0));
// One minute before the recorder's clock, so 08:14:00 in an entry can only come from the results
// file's clock and 08:15:00 in a history run only from the recorder's.
const QDateTime kWyniki(QDate(2026, 3, 9), QTime(8, 14, 0));

// A history in memory that sees what the recorder hands it, and when.
class FakeHistory final : public HistoryStore {
public:
    // Keeps the run even when `failure` is set, so `recorded` counts attempts, not successes. The
    // callback goes first and therefore sees the files as they are at the moment of the call.
    bool record(const HistoryRun& run) override
    {
        // Calling an empty std::function throws, and some tests leave this one unset.
        if (onRecord)
            onRecord(run);
        recorded << run;
        if (failure.isEmpty())
            return true;
        messages << failure;
        return false;
    }
    QList<HistoryRun> runs(const QString&, int) override { return recorded; }
    bool deleteUser(const QString&) override { return true; }
    bool clear(const QString&) override { return true; }
    bool exportCsv(const QString&, const QString&) override { return true; }
    // Hands out the oldest message and removes it, so each failure is told once; an empty string
    // means nothing is left.
    QString takeMessage() override { return messages.isEmpty() ? QString() : messages.takeFirst(); }
    void useFolders(const QString&, const QString&) override {}
    void resetForTests() override {}

    std::function<void(const HistoryRun&)> onRecord;
    QString failure; // left as the message of every record, when set
    QList<HistoryRun> recorded;
    QStringList messages;
};

// konfig.dat with `currentUser`, wyniki.dat with Anonim and Kasia.
void prepareFiles(const QString& currentUser)
{
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(currentUser);
    SettingsFile::create(settings);
    ResultsFile::CreateResultsFile();
    // Added after the file is created, Kasia gets index 1 behind Anonim at 0; the tests read the
    // records by these numbers.
    ResultsFile::AddUser(QStringLiteral("Kasia"));
}

// The verdict of a run of exercise 7: 40 keys, 4 of them missed, in 30 s.
const Scoring::Verdict kVerdict = Scoring::score({40, 30, 150, 4});

// That run, ended in `mode`, as the exercise screen hands it over.
Message endOf(MessageMode mode)
{
    Message message{MessageCaller::ExerciseScreen, mode, 7};
    // Only a finished run carries grade, precision and speed texts. The assignment replaces the
    // whole message, so the run's figures have to be filled in after it.
    if (mode == MessageMode::ExerciseFinished)
        message = {MessageCaller::ExerciseScreen, mode, 7, kVerdict.GradeText, kVerdict.PrecisionText,
                   kVerdict.SpeedText};
    message.run.ExerciseNumber = 7;
    message.run.TypedCount = 40;
    message.run.ErrorCount = 4;
    message.run.ElapsedSeconds = 30;
    message.run.PlannedLength = 150;
    message.run.MissedKeys.add(QStringLiteral("ł"), 4);
    return message;
}

} // namespace

class RunRecorderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void wynikiThenHistory_data();
    void wynikiThenHistory();
    void notARunRecordsNothing_data();
    void notARunRecordsNothing();
    void wynikiThatCannotBeWritten_data();
    void wynikiThatCannotBeWritten();
    void historyProblemComesBack();
    void historyModuleMissing();

private:
    // The recorder keeps a reference to `history` and to this object, so the history has to be
    // declared before the recorder and outlive it.
    RunRecorder recorderOver(FakeHistory& history)
    {
        return RunRecorder(
            [this, &history]() -> HistoryStore& {
                // Counts requests for the history, whether or not a run is then recorded.
                ++historyAsked_;
                return history;
            },
            [] { return kRecordedAt; });
    }

    std::unique_ptr<TestFolder> folder_;
    int historyAsked_ = 0;
};

void RunRecorderTest::initTestCase()
{
    ResultsFile::setClock([] { return kWyniki; });
}

void RunRecorderTest::cleanupTestCase()
{
    ResultsFile::setClock({});
}

void RunRecorderTest::init()
{
    folder_ = std::make_unique<TestFolder>();
    historyAsked_ = 0;
}

void RunRecorderTest::cleanup()
{
    // Destroyed here because the assignment in init() would build the new folder while the old one
    // still existed.
    folder_.reset();
}

void RunRecorderTest::wynikiThenHistory_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("grade");
    // The grade is spelled out instead of taken from kVerdict, so a scoring change that grades 4
    // misses in 40 keys differently fails this row.
    QTest::newRow("finished") << int(MessageMode::ExerciseFinished) << "ćwiczenie zakończone" << "dostateczny";
    QTest::newRow("abandoned") << int(MessageMode::ExerciseAbandoned) << "przerwane przez użytkownika" << "";
    QTest::newRow("over the time limit") << int(MessageMode::ExerciseOverTimeLimit) << "przekroczony limit czasu"
                                         << "";
}

void RunRecorderTest::wynikiThenHistory()
{
    QFETCH(int, mode);
    QFETCH(QString, status);
    QFETCH(QString, grade);
    prepareFiles(QStringLiteral("Kasia"));
    // The first record is Anonim's; comparing it again later shows that writing Kasia's record
    // left its neighbour untouched.
    const QByteArray anonimBefore = folder_->read(QStringLiteral("wyniki.dat")).left(ResultsLayout::kRecordSize);

    FakeHistory history;
    QString statusWhenHistoryWritten;
    history.onRecord = [&](const HistoryRun&) {
        // Read from the file inside the history's own call: with the order reversed, entry 7 would
        // not have its new status yet.
        statusWhenHistoryWritten = ResultsFile::ReadUserRecord(1).entry(7).Status;
    };
    RunRecorder recorder = recorderOver(history);
    QCOMPARE(recorder.record(endOf(MessageMode(mode))), QString());

    // wyniki.dat was written before the history: the history saw it there.
    QCOMPARE(statusWhenHistoryWritten, status);
    const ExerciseEntry entry = ResultsFile::ReadUserRecord(1).entry(7);
    QCOMPARE(entry.Grade, grade);
    QCOMPARE(entry.DoneTime, QStringLiteral("08:14:00"));
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")).left(ResultsLayout::kRecordSize), anonimBefore);

    // Checked before constFirst(), which needs a list that is not empty.
    QCOMPARE(history.recorded.size(), 1);
    const HistoryRun& run = history.recorded.constFirst();
    QCOMPARE(run.userName, QStringLiteral("Kasia"));
    QCOMPARE(run.exercise, 7);
    QCOMPARE(run.outcome, MessageMode(mode));
    QCOMPARE(run.when, kRecordedAt);
    QCOMPARE(run.grade, grade);
    // Unfinished runs bring no speed text, so the number has to be worked out from the counts and
    // seconds in message.run.
    QCOMPARE(run.speed, kVerdict.SpeedValue);
    QCOMPARE(run.errors, 4);
    QCOMPARE(run.seconds, 30);
    QCOMPARE(run.keyErrors.count(QStringLiteral("ł")), 4);
}

void RunRecorderTest::notARunRecordsNothing_data()
{
    QTest::addColumn<int>("caller");
    QTest::addColumn<int>("mode");
    QTest::newRow("game abandoned") << int(MessageCaller::Game) << int(MessageMode::GameAbandoned);
    QTest::newRow("game won") << int(MessageCaller::Game) << int(MessageMode::GameWon);
    QTest::newRow("login") << int(MessageCaller::MainMenu) << int(MessageMode::Login);
}

void RunRecorderTest::notARunRecordsNothing()
{
    QFETCH(int, caller);
    QFETCH(int, mode);
    const Message message{MessageCaller(caller), MessageMode(mode)};
    prepareFiles(QStringLiteral("Kasia"));
    const QByteArray before = folder_->read(QStringLiteral("wyniki.dat"));
    FakeHistory history;
    RunRecorder recorder = recorderOver(history);
    QCOMPARE(recorder.record(message), QString());
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), before);
    // Even asking would count here, as that is the point where the real history would be loaded.
    QCOMPARE(historyAsked_, 0);
}

void RunRecorderTest::wynikiThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    QTest::newRow("a folder in its place")
        << "folder" << QStringLiteral("Błąd wejścia/wyjścia.\nPlik: wyniki.dat\nW miejscu pliku jest folder.");
    // Two records make 9048 bytes; cutting 2000 leaves 7048, one whole record of 4524 and 2524
    // bytes of the second.
    QTest::newRow("cut in the middle of a record")
        << "cut"
        << QStringLiteral("Błąd wejścia/wyjścia.\nPlik: wyniki.dat\nDługość pliku (7048 B) nie jest wielokrotnością "
                          "długości rekordu (4524 B): ostatni rekord jest niepełny. Plik pozostawiono bez zmian.");
    // %1 is filled in by the test, since this table is built before init() creates the row's
    // folder.
    QTest::newRow("a read-only data folder")
        << "read-only"
        << QStringLiteral("Błąd wejścia/wyjścia.\nPlik: wyniki.dat\nFolder danych %1 nie przyjmuje nowych plików "
                          "(brak uprawnień): dane można tylko odczytać, żadna zmiana nie zostanie zapisana.");
}

// The error is the results file's own, unchanged; the history is not asked.
void RunRecorderTest::wynikiThatCannotBeWritten()
{
    QFETCH(QString, fault);
    QFETCH(QString, text);
    prepareFiles(QStringLiteral("Kasia"));
    if (fault == QLatin1String("folder")) {
        // mkpath cannot make a folder while a file holds the name.
        QVERIFY(QFile::remove(folder_->file(QStringLiteral("wyniki.dat"))));
        QVERIFY(QDir().mkpath(folder_->file(QStringLiteral("wyniki.dat"))));
    } else if (fault == QLatin1String("cut")) {
        folder_->write(QStringLiteral("wyniki.dat"), folder_->read(QStringLiteral("wyniki.dat")).chopped(2000));
    }
    // Taken after the fault is in place, so the final comparison covers only what the recorder
    // did.
    const QByteArray before = folder_->read(QStringLiteral("wyniki.dat"));

    FakeHistory history;
    RunRecorder recorder = recorderOver(history);
    // Stays empty if nothing is thrown, which then fails the comparison with the expected text.
    QString thrown;
    {
        // Null for the other faults. The inner block ends its life early, giving write permission
        // back before the checks and before the test folder is removed.
        std::unique_ptr<ReadOnlyFolder> readOnly(fault == QLatin1String("read-only") ? new ReadOnlyFolder(folder_->path())
                                                                                     : nullptr);
        try {
            (void)recorder.record(endOf(MessageMode::ExerciseFinished));
        } catch (const IoError& error) {
            thrown = error.message();
        }
    }
    // arg() warns when the text has no placeholder, hence the test for %1.
    QCOMPARE(thrown, text.contains(QLatin1String("%1")) ? text.arg(folder_->path()) : text);
    QCOMPARE(historyAsked_, 0);
    QCOMPARE(history.recorded.size(), 0);
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), before);
}

void RunRecorderTest::historyProblemComesBack()
{
    prepareFiles(QStringLiteral("Anonim"));
    FakeHistory history;
    history.failure = QStringLiteral("Błąd wejścia/wyjścia.\nPlik: historia.sqlite\nHistoria ćwiczeń nie została "
                                     "odczytana ani zapisana (disk I/O error).");
    RunRecorder recorder = recorderOver(history);
    // The abandoned run is still written at index 0, so a history failure comes back as text and
    // not as an exception.
    QCOMPARE(recorder.record(endOf(MessageMode::ExerciseAbandoned)), history.failure);
    // The run itself is in wyniki.dat.
    QCOMPARE(ResultsFile::ReadUserRecord(0).entry(7).Status, QStringLiteral("przerwane przez użytkownika"));
}

// Without its module the history still answers: the run is in wyniki.dat and
// the module's absence is told once, as any other failure of the history.
void RunRecorderTest::historyModuleMissing()
{
    QTemporaryDir empty;
    HistoryAccess::setModuleFolderForTests(empty.path());
    prepareFiles(QStringLiteral("Anonim"));
    // Built without arguments, it uses HistoryAccess, so historyAsked_ plays no part here.
    RunRecorder recorder;
    const QString told = recorder.record(endOf(MessageMode::ExerciseFinished));
    QVERIFY2(told.startsWith(QStringLiteral("Błąd wejścia/wyjścia.\nPlik: orbika-history.so\nHistoria ćwiczeń nie "
                                            "została odczytana ani zapisana (")),
             qPrintable(told));
    QVERIFY2(told.contains(empty.path() + QStringLiteral("/orbika-history.so")), qPrintable(told));
    QCOMPARE(ResultsFile::ReadUserRecord(0).entry(7).Status, QStringLiteral("ćwiczenie zakończone"));
    QVERIFY(!HistoryAccess::isLoaded());
    // Same recorder, same missing module: the second run returns nothing to tell.
    QCOMPARE(recorder.record(endOf(MessageMode::ExerciseFinished)), QString());
    // The stand-by history accepts the call and returns an empty list, although two runs were
    // handed over.
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Anonim")), QList<HistoryRun>{});
    // The module folder is a static setting that outlasts this test, while `empty` is deleted on
    // return.
    HistoryAccess::setModuleFolderForTests(TestFolder::builtProgramDir());
}

QTEST_GUILESS_MAIN(RunRecorderTest)
#include "tst_runrecorder.moc"
