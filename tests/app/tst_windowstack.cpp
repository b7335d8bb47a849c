// How the course's windows hang together for whoever stacks them (a window
// manager, a Wayland compositor): every screen a transient window of the grey
// backdrop, the message window modal over the screen it ends, the About
// window and the dialog small dialogs with only a close box.

#include "app/aboutwindow.h"
#include "app/course.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "common/application.h"
#include "coursewindows.h"
#include "engine/exercisewindow.h"
#include "results/messagewindow.h"
#include "settings/configdialog.h"
#include "support/testfolder.h"

#include <QWindow>
#include <QtTest>

namespace {

QWindow* transientParentOf(const QWidget* window)
{
    return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

bool takesClicks(const QWidget* window)
{
    return !window->windowHandle()->flags().testFlag(Qt::WindowTransparentForInput);
}

} // namespace

class WindowStackTest : public QObject {
    Q_OBJECT
private slots:
    void screensHangFromTheBackdrop();
    void smallDialogsHaveOnlyACloseBox();
};

void WindowStackTest::screensHangFromTheBackdrop()
{
    TestFolder folder({"fx_snd", "fx_mov", "fx_key", "ed_3"});
    CourseWindows windows;
    Course& course = windows.course();
    course.intro()->show();
    QVERIFY(QTest::qWaitForWindowExposed(course.intro()));
    course.intro()->endIntro();
    QWindow* const backdrop = course.intro()->windowHandle();

    // The backdrop takes no clicks: one on it lands on the desktop.
    QVERIFY(!takesClicks(course.intro()));
    QCOMPARE(transientParentOf(course.mainMenu()), backdrop);
    QVERIFY(takesClicks(course.mainMenu()));

    emit course.mainMenu()->exerciseRequested(1);
    ExerciseWindow* exercise = course.exercise();
    QVERIFY(exercise->isVisible());
    QCOMPARE(transientParentOf(exercise), backdrop);
    QVERIFY(exercise->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The menu under a screen takes no clicks, wherever it was put.
    QVERIFY(!takesClicks(course.mainMenu()));

    // A run abandoned: the message is modal over the screen it ends.
    exercise->startStopClicked();
    exercise->startStopClicked();
    MessageWindow* message = course.message();
    QVERIFY(message->isVisible());
    QCOMPARE(transientParentOf(message), exercise->windowHandle());
    QCOMPARE(message->windowModality(), Qt::WindowModal);
    QVERIFY(!exercise->isEnabled());
    message->okClicked();
    QVERIFY(exercise->isEnabled());

    // About over the screen that asked for it, Escape closes it.
    emit exercise->aboutRequested();
    AboutWindow* about = course.about();
    QVERIFY(about->isVisible());
    QCOMPARE(transientParentOf(about), exercise->windowHandle());
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());

    // Back at the menu it takes clicks again; its About hangs from it.
    exercise->hide();
    QVERIFY(takesClicks(course.mainMenu()));
    emit course.mainMenu()->screenRequested(MainMenuWindow::Screen::About);
    QVERIFY(about->isVisible());
    QCOMPARE(transientParentOf(about), course.mainMenu()->windowHandle());
}

void WindowStackTest::smallDialogsHaveOnlyACloseBox()
{
    TestFolder folder({"fx_snd"});
    AboutWindow about;
    ConfigDialog config;
    QCOMPARE(about.windowTitle(), QStringLiteral("O programie..."));
    for (const QWidget* dialog : std::initializer_list<const QWidget*>{&about, &config}) {
        const Qt::WindowFlags flags = dialog->windowFlags();
        QCOMPARE(dialog->windowType(), Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    }
}

int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    WindowStackTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowstack.moc"
