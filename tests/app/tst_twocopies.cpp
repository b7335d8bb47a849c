// Two copies of the course on one data folder, as two learners in a classroom
// use it: each logs in in its own copy, and each copy records its runs for its
// own learner, whoever the other copy has logged in since. konfig.dat keeps
// the last login for the next start.

#include "app/course.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "common/application.h"
#include "common/controls.h"
#include "engine/exerciselayout.h"
#include "engine/exercisewindow.h"
#include "results/messagelayout.h"
#include "results/messagewindow.h"
#include "results/resultsfile.h"
#include "results/resultswindow.h"
#include "settings/configdialog.h"
#include "settings/settingsrecord.h"
#include "support/controlof.h"
#include "support/testfolder.h"
#include "coursewindows.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString kAla = QStringLiteral("Ala");
const QString kBartek = QStringLiteral("Bartek");
const QString kAbandoned = QStringLiteral("przerwane przez użytkownika");

// One copy of the course, started from its intro with the login list.
struct Copy {
    Copy()
    {
        windows.course().intro()->show();
        if (!QTest::qWaitForWindowExposed(windows.course().intro()))
            qFatal("the intro was not exposed");
        QTest::sendKeyEvent(QTest::Click, windows.course().intro(), Qt::Key_Z, QStringLiteral("z"), Qt::NoModifier);
    }

    Course& course() const { return windows.course(); }

    // Clicks `name` in the login list and OK.
    void logIn(const QString& name) const
    {
        MessageWindow* login = course().message();
        QVERIFY(login->isVisible());
        auto* users = controlOf<QTableWidget>(*login, MessageLayout::kUsers);
        for (int row = 0; row < users->rowCount(); ++row) {
            QTableWidgetItem* item = users->item(row, 1);
            if (item && item->text() == name) {
                users->scrollToItem(item);
                clickAt(login, users->viewport()->mapTo(login, users->visualItemRect(item).center()));
            }
        }
        QCOMPARE(login->chosenUser(), name);
        clickAt(login, MessageLayout::kOk.rect.center());
        QTRY_VERIFY(!login->isVisible());
        QVERIFY(course().mainMenu()->isEnabled());
    }

    // Opens `exercise` from the menu, starts it, types a key and abandons it.
    void abandon(int exercise) const
    {
        emit course().mainMenu()->exerciseRequested(exercise);
        ExerciseWindow* screen = course().exercise();
        QVERIFY(screen->isVisible());
        screen->startStopClicked();
        screen->keyTyped('f');
        screen->startStopClicked();
        QTRY_VERIFY(course().message()->isVisible());
        course().message()->okClicked();
        QVERIFY(screen->isEnabled());
    }

    QString exerciseTitle() const
    {
        return controlOf<TextLabel>(*course().exercise(), ExerciseLayout::kTitle)->text();
    }

    CourseWindows windows;
};

QString statusOf(const QString& user, int exercise)
{
    const int index = static_cast<int>(ResultsFile::ListUsers().indexOf(user));
    return index >= 0 ? ResultsFile::ReadUserRecord(index).entry(exercise).Status : QStringLiteral("(no user)");
}

} // namespace

class TwoCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void eachCopyRecordsForItsOwnLearner_data();
    void eachCopyRecordsForItsOwnLearner();
};

void TwoCopiesTest::eachCopyRecordsForItsOwnLearner_data()
{
    QTest::addColumn<int>("rememberLastUser");
    QTest::newRow("last user remembered") << 1;
    // The second start resets konfig.dat's user to "Anonim" before its login.
    QTest::newRow("last user not remembered") << 0;
}

void TwoCopiesTest::eachCopyRecordsForItsOwnLearner()
{
    QFETCH(int, rememberLastUser);
    TestFolder folder({"fx_snd", "fx_mov", "fx_key", "ed_3"});
    SettingsRecord settings = SettingsRecord::defaults();
    settings.setShowLoginAtStart(1);
    settings.setRememberLastUser(static_cast<std::uint8_t>(rememberLastUser));
    SettingsFile::create(settings);
    ResultsFile::CreateResultsFile();
    ResultsFile::AddUser(kAla);
    ResultsFile::AddUser(kBartek);

    Copy alas;
    alas.logIn(kAla);
    Copy barteks;
    barteks.logIn(kBartek);
    QCOMPARE(SettingsFile::read().currentUser(), kBartek);

    // Ala's run, after Bartek's login rewrote konfig.dat: hers.
    alas.abandon(1);
    QCOMPARE(statusOf(kAla, 1), kAbandoned);
    QCOMPARE(statusOf(kBartek, 1), QString());
    QVERIFY2(alas.exerciseTitle().endsWith(QStringLiteral("(Ala)")), qPrintable(alas.exerciseTitle()));

    barteks.abandon(2);
    QCOMPARE(statusOf(kBartek, 2), kAbandoned);
    QCOMPARE(statusOf(kAla, 2), QString());
    QVERIFY2(barteks.exerciseTitle().endsWith(QStringLiteral("(Bartek)")), qPrintable(barteks.exerciseTitle()));

    // Whatever shows Ala's copy's user names her.
    emit alas.course().mainMenu()->screenRequested(MainMenuWindow::Screen::Results);
    QCOMPARE(alas.course().results()->tableUser(), kAla);
    emit alas.course().mainMenu()->screenRequested(MainMenuWindow::Screen::Config);
    QCOMPARE(alas.course().config()->findChild<QLabel*>(QStringLiteral("Label20"))->text(), kAla);
    alas.course().config()->close();

    // konfig.dat still says who logged in last, for the next start.
    QCOMPARE(SettingsFile::read().currentUser(), kBartek);
    alas.abandon(3);
    QCOMPARE(statusOf(kAla, 3), kAbandoned);
    QCOMPARE(SettingsFile::read().currentUser(), kBartek);

    // The next start takes the user konfig.dat remembers.
    const Copy next;
    QCOMPARE(next.course().learner().name(), rememberLastUser == 1 ? kBartek : SettingsFile::kAnonymousUser);
}

int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    TwoCopiesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twocopies.moc"
