// A file that fails under a click never leaves the slot: the error box tells
// which file, and the window answers the next click. The application here is
// a plain QApplication, without the course's catch in its event dispatch: an
// IoError that crossed a signal would end the test with an unhandled
// exception.

#include "app/course.h"
#include "app/coursewindows.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "engine/exerciselayout.h"
#include "engine/exercisewindow.h"
#include "results/messagelayout.h"
#include "results/messagewindow.h"
#include "results/resultsfile.h"
#include "results/resultslayout.h"
#include "results/resultswindow.h"
#include "robust/faults.h"
#include "settings/configdialog.h"
#include "settings/configdialogdriver.h"
#include "settings/settingsrecord.h"
#include "support/controlof.h"
#include "support/messageboxes.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"

#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace D = ConfigDialogDriver;

void initDesignResources();

namespace {

// konfig.dat for `currentUser`, wyniki.dat holding Anonim and Kasia.
void prepareFiles(const QString& currentUser = QStringLiteral("Anonim"))
{
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setCurrentUser(currentUser);
    SettingsFile::create(settings);
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(QStringLiteral("Kasia"));
}

// Clicks once with the data folder and its files read-only: exactly one error
// box, naming `file`, and the click returns.
void clickInReadOnlyFolder(const TestFolder& folder, const std::function<void()>& click, const QString& file)
{
    ErrorBoxes boxes;
    {
        const QStringList files{folder.file(QStringLiteral("konfig.dat")), folder.file(QStringLiteral("wyniki.dat"))};
        for (const QString& name : files)
            QFile::setPermissions(name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        ReadOnlyFolder readOnly(folder.path());
        click();
        for (const QString& name : files)
            QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    }
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(QStringLiteral("Plik: ") + file), qPrintable(boxes.texts[0]));
}

} // namespace

class SlotGuardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initDesignResources(); }
    void addUserInAReadOnlyFolder();
    void loginOkInAReadOnlyFolder();
    void clearResultsInAReadOnlyFolder();
    void runEndWithAResultsFileThatCannotBeWritten();
};

// "Konfiguracja", "Logowanie": "Dodaj".
void SlotGuardTest::addUserInAReadOnlyFolder()
{
    TestFolder folder;
    prepareFiles();
    ConfigDialog form;
    D::open(form);
    D::clickTab(form, 4);
    auto* name = D::find<QLineEdit>(form, "Edit1");
    QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
    D::type(name, QStringLiteral("Ola"));

    clickInReadOnlyFolder(folder, [&] { D::click(form, "Button5"); }, QStringLiteral("wyniki.dat"));
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{"Anonim", "Kasia"}));
    QCOMPARE(name->text(), QStringLiteral("Ola"));

    D::click(form, "Button5");
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{"Anonim", "Kasia", "Ola"}));
    QCOMPARE(D::find<QTableWidget>(form, "StringGrid1")->rowCount(), 3);
}

// The login list's OK writes the chosen user to konfig.dat.
void SlotGuardTest::loginOkInAReadOnlyFolder()
{
    TestFolder folder;
    prepareFiles();
    QWidget menu;
    MessageWindow window;
    window.setSoundPlayer([](const QString&) {});
    window.setMessage({MessageCaller::MainMenu, MessageMode::Login}, &menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* users = controlOf<QTableWidget>(window, MessageLayout::kUsers);
    QTest::mouseClick(users->viewport(), Qt::LeftButton, {}, users->visualItemRect(users->item(1, 1)).center());
    QCOMPARE(window.chosenUser(), QStringLiteral("Kasia"));

    clickInReadOnlyFolder(folder, [&] { clickAt(&window, MessageLayout::kOk.rect.center()); },
                          QStringLiteral("konfig.dat"));
    QVERIFY(window.isVisible());
    QVERIFY(!menu.isEnabled());
    QCOMPARE(SettingsFile::currentUser(), QStringLiteral("Anonim"));

    clickAt(&window, MessageLayout::kOk.rect.center());
    QTRY_VERIFY(!window.isVisible());
    QVERIFY(menu.isEnabled());
    QCOMPARE(SettingsFile::currentUser(), QStringLiteral("Kasia"));
}

// "Wyczyść zestawienie wyników", answered "Tak".
void SlotGuardTest::clearResultsInAReadOnlyFolder()
{
    TestFolder folder;
    prepareFiles();
    ResultsFile::RecordResult(QStringLiteral("Anonim"), 3, 2, QStringLiteral("dobry"), QStringLiteral("95.0%"),
                              QStringLiteral("120 zn/min"));
    const QByteArray recorded = folder.read(QStringLiteral("wyniki.dat"));
    ResultsWindow table;
    table.openForCurrentUser();
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    clickInReadOnlyFolder(
        folder,
        [&] {
            MessageBoxes::answerNext(QMessageBox::Yes);
            clickAt(&table, ResultsWindowLayout::kClear.rect.center());
        },
        QStringLiteral("wyniki.dat"));
    QCOMPARE(folder.read(QStringLiteral("wyniki.dat")), recorded);

    MessageBoxes::answerNext(QMessageBox::Yes);
    clickAt(&table, ResultsWindowLayout::kClear.rect.center());
    QCOMPARE(ResultsFile::ReadUserRecord(0).entry(3).Grade, QString());
}

// The course records a run's end in the slot of the exercise screen's signal.
void SlotGuardTest::runEndWithAResultsFileThatCannotBeWritten()
{
    TestFolder folder({QStringLiteral("ed_3"), QStringLiteral("fx_key")});
    prepareFiles();
    QVERIFY(QFile::remove(folder.file(QStringLiteral("wyniki.dat"))));
    QVERIFY(QDir().mkpath(folder.file(QStringLiteral("wyniki.dat"))));
    CourseWindows windows;
    Course& course = windows.course();
    course.intro()->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    course.message()->setSoundPlayer([](const QString&) {});
    ExerciseWindow* form = course.exercise();
    form->setRandomSource(std::make_unique<ScriptedRandom>(std::vector<int>{0}));
    emit course.mainMenu()->exerciseRequested(1);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    const auto start = [&] {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, ExerciseLayout::kStartStop.rect.center());
    };

    start();
    controlOf<QTimer>(*form, QStringLiteral("Timer1"))->stop();
    for (int i = 0; i < 149; ++i)
        QTest::keyClick(form, 'f');
    {
        ErrorBoxes boxes;
        QTest::keyClick(form, 'f');
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(QStringLiteral("Plik: wyniki.dat")), qPrintable(boxes.texts[0]));
    }
    // No message is shown for a run that was not recorded; the screen is free.
    QVERIFY(!course.message()->isVisible());
    QVERIFY(form->isEnabled());
    QCOMPARE(course.message()->messageCount(), 0);

    start();
    QVERIFY(form->running());
}

QTEST_MAIN(SlotGuardTest)
#include "tst_slotguard.moc"
