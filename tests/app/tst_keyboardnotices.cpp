// The keyboard on a real X server, as the course runs: with a layout that has
// no Polish letters (setxkbmap us) the menu and an exercise that needs them
// say how to switch, an exercise without them says nothing, and switching to
// the Polish layout while the course runs takes both notices away by itself.
// Then a run of exercise 1 with known misses leaves its marks on the keyboard.
// The program runs at scale 1 and at scale 2 and keeps its grabs.

#include "app/course.h"
#include <QTimer>
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "app/menulayout.h"
#include "common/controls.h"
#include "coursewindows.h"
#include "engine/exerciselayout.h"
#include "engine/exercisewindow.h"
#include "engine/keymissmarks.h"
#include "media/keyboardlayout.h"
#include "results/messagewindow.h"
#include "support/exercisecontrols.h"
#include "support/headless.h"
#include "support/scriptedrandom.h"
#include "support/scriptedrun.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

namespace {

const QString kMenuNotice = QStringLiteral(
    "Układ klawiatury bez polskich liter – wybierz układ „Polski” w ustawieniach klawiatury (lub: setxkbmap pl).");

bool setLayout(const QString& layout)
{
    QProcess process;
    process.start(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void saveGrab(QWidget* window, const QString& name)
{
    QDir().mkpath(QStringLiteral(ORBIKA_SHOT_DIR));
    const QImage shot = window->grab().toImage();
    QVERIFY(shot.save(QStringLiteral(ORBIKA_SHOT_DIR "/scale%1-%2.png").arg(int(shot.devicePixelRatio())).arg(name)));
}

} // namespace

class KeyboardNoticesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void noticesFollowTheLayout();
    void missedKeysOnTheKeyboard();

private:
    void openExercise(int n);
    MainMenuWindow* menu() const { return course_->course().mainMenu(); }
    ExerciseWindow* exercise() const { return course_->course().exercise(); }
    TextLabel* exerciseNotice() const { return controlOf<TextLabel>(*exercise(), ExerciseLayout::kLayoutNotice); }

    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<CourseWindows> course_;
};

void KeyboardNoticesTest::initTestCase()
{
    ORBIKA_SKIP_WITHOUT_SERVERS();
    QVERIFY(setLayout(QStringLiteral("us")));
    folder_ = std::make_unique<TestFolder>(QStringList{"fx_snd", "fx_mov", "fx_key", "ed_1", "ed_2", "ed_3",
                                                       "ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas", "zdania.fas"});
    course_ = std::make_unique<CourseWindows>();
    course_->course().intro()->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    menu()->show();
    menu()->start();
    QVERIFY(QTest::qWaitForWindowExposed(menu()));
}

void KeyboardNoticesTest::cleanupTestCase()
{
    course_.reset();
    folder_.reset();
}

void KeyboardNoticesTest::openExercise(int n)
{
    emit menu()->exerciseRequested(n);
    QVERIFY(QTest::qWaitForWindowExposed(exercise()));
}

void KeyboardNoticesTest::noticesFollowTheLayout()
{
    QCOMPARE(course_->course().layoutCheck()->missingLetters(), QStringLiteral("ąćęłńóśźż"));
    const auto* menuNotice = controlOf<TextLabel>(*menu(), MenuLayout::kLayoutNotice);
    QVERIFY(menuNotice->isVisible());
    QCOMPARE(menuNotice->text(), kMenuNotice);
    QCOMPARE(menuNotice->geometry(), QRect(290, 470, 470, 50));
    // It lies over the background, which still takes the pointer and ends the highlights.
    QCOMPARE(menu()->childAt(menuNotice->geometry().center()), controlOf<Picture>(*menu(), MenuLayout::kBackground));
    saveGrab(menu(), QStringLiteral("menu-notice"));

    openExercise(24);
    QVERIFY(exerciseNotice()->isVisible());
    const QString notice = exerciseNotice()->text();
    for (const QString& part : {QStringLiteral("ą ć ę ł ń ó ś ź ż"), QStringLiteral("„Polski”"),
                                QStringLiteral("setxkbmap pl")})
        QVERIFY2(notice.contains(part), qPrintable(notice));
    QVERIFY(ExerciseLayout::kBoard.rect.contains(exerciseNotice()->geometry()));
    saveGrab(exercise(), QStringLiteral("exercise24-notice"));

    // START takes it away for the run; back to idle it returns.
    exercise()->startStopClicked();
    QVERIFY(exerciseNotice()->isHidden());
    exercise()->startStopClicked();
    course_->course().message()->okClicked();
    QVERIFY(exerciseNotice()->isVisible());

    // Exercise 1 has no Polish letters.
    exercise()->close();
    openExercise(1);
    QVERIFY(exerciseNotice()->isHidden());
    exercise()->close();

    openExercise(24);
    QVERIFY(exerciseNotice()->isVisible());
    QVERIFY(setLayout(QStringLiteral("pl")));
    QTRY_VERIFY(exerciseNotice()->isHidden());
    QTRY_VERIFY(menuNotice->isHidden());
    QCOMPARE(course_->course().layoutCheck()->missingLetters(), QString());

    // A layout with some of the letters: the exercise names only the rest.
    QVERIFY(setLayout(QStringLiteral("hu")));
    QTRY_VERIFY(exerciseNotice()->isVisible());
    QVERIFY(exerciseNotice()->text().contains(QStringLiteral("liter: ą ć ę ń ś ź ż.")));
    QVERIFY(menuNotice->isVisible());
    QVERIFY(setLayout(QStringLiteral("pl")));
    QTRY_VERIFY(exerciseNotice()->isHidden());
    exercise()->close();
}

void KeyboardNoticesTest::missedKeysOnTheKeyboard()
{
    const ScriptedRun run = exerciseOneRun({{u'a', 1}, {u's', 3}, {u' ', 5}});
    exercise()->setRandomSource(std::make_unique<ScriptedRandom>(run.draws));
    openExercise(1);
    exercise()->activateWindow();
    QTest::mouseClick(exercise()->windowHandle(), Qt::LeftButton, {}, ExerciseLayout::kStartStop.rect.center());
    for (const QChar ch : run.typed)
        QTest::sendKeyEvent(QTest::Click, exercise(), ch == u' ' ? Qt::Key_Space : Qt::Key(ch.toUpper().unicode()),
                            QString(ch), Qt::NoModifier);
    QVERIFY(controlOf<KeyMissMarks>(*exercise(), QStringLiteral("MissMarks"))->isVisible());
    QList<QPair<int, KeyMisses::Tint>> marked;
    for (const KeyMissMarks::Mark& mark : controlOf<KeyMissMarks>(*exercise(), QStringLiteral("MissMarks"))->marks())
        marked.append({mark.shape, mark.tint});
    const QList<QPair<int, KeyMisses::Tint>> expected{
        {36, KeyMisses::Tint::Once}, {37, KeyMisses::Tint::Few}, {61, KeyMisses::Tint::Many}};
    QCOMPARE(marked, expected);
    course_->course().message()->hide(); // the grab paints the exercise screen itself
    saveGrab(exercise(), QStringLiteral("exercise1-marks"));
    course_->course().message()->okClicked();

    exercise()->startStopClicked();
    QVERIFY(controlOf<KeyMissMarks>(*exercise(), QStringLiteral("MissMarks"))->isHidden());
    exercise()->startStopClicked();
    course_->course().message()->okClicked();
    exercise()->close();
}

ORBIKA_HEADLESS_MAIN(KeyboardNoticesTest, true, false)
#include "tst_keyboardnotices.moc"
