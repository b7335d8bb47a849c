// Start-up: the intro screen with its film, the hand-over to the main menu on
// a key, a click or the end of the film, and the login settings applied by the
// menu's start().

#include "app/course.h"
#include "app/introlayout.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "common/application.h"
#include "common/controls.h"
#include "common/pointer.h"
#include "coursewindows.h"
#include "media/filmview.h"
#include "media/mediaplayer.h"
#include "results/messagewindow.h"
#include "settings/settingsrecord.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"

#include <QScreen>
#include <QTimer>
#include <QFileInfo>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The asset folders a test gets unless it asks for fewer; the test of the missing film leaves out
// fx_mov.
const QStringList kAssetFolders{"fx_snd", "fx_mov", "fx_key", "ed_3"};
const QColor kBackdropGrey(128, 128, 128);

// Brings a test to the moment the intro is on the screen and its start delay is running. The order
// is fixed: data folder, then the test's own files, then the course, then the intro, so that the
// course finds konfig.dat already prepared.
struct IntroFixture {
    explicit IntroFixture(const std::function<void(TestFolder&)>& prepare = {},
                          const QStringList& assets = kAssetFolders)
        : folder(assets)
    {
        if (prepare)
            prepare(folder);
        windows = std::make_unique<CourseWindows>();
        intro = windows->course().intro();
        menu = windows->course().mainMenu();
        intro->show();
        // QVERIFY would only return from this constructor and let the test go on with an intro
        // that is not ready; qFatal ends the run.
        if (!QTest::qWaitForWindowExposed(intro))
            qFatal("the intro was not exposed");
    }

    // The state after the hand-over: the intro is not hidden but stays behind the menu as a grey,
    // disabled window. All three signs must hold together, since the intro is visible before the
    // hand-over too.
    bool isBackdrop() const
    {
        return !intro->isEnabled() && intro->palette().color(QPalette::Window) == kBackdropGrey && intro->isVisible();
    }

    // The pause before the film and the film's player, by their designer names.
    QTimer* startDelay() const { return intro->findChild<QTimer*>(QStringLiteral("Timer1")); }
    MediaPlayer* film() const { return intro->findChild<MediaPlayer*>(QStringLiteral("MediaPlayer1")); }

    // Declared before the windows and therefore destroyed after them, so the course has its data
    // folder for as long as it lives.
    TestFolder folder;
    std::unique_ptr<CourseWindows> windows;
    IntroWindow* intro = nullptr;
    MainMenuWindow* menu = nullptr;
};

// The text is passed explicitly because the intro reacts to the character of a key: Shift, which
// has none, does not end it.
void sendCharacter(QWidget* window, Qt::Key key, const QString& text)
{
    QTest::sendKeyEvent(QTest::Click, window, key, text, Qt::NoModifier);
}

// Records the user name in konfig.dat at the moment a window is shown.
class UserAtShow : public QObject {
public:
    // Has to be created before the key that may show the window. The filter sees the event ahead
    // of the window itself, so the file is read before the window reacts to being shown.
    explicit UserAtShow(QWidget* window) { window->installEventFilter(this); }
    QString user;
    bool shown = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the first show counts; a later one must not overwrite the recorded name.
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            user = SettingsFile::read().currentUser();
        }
        // False passes the event on, so watching does not change how the window behaves.
        return false;
    }
};

} // namespace

class IntroTest : public QObject {
    Q_OBJECT
private slots:
    void introIsBlackFullScreenWithThePointerHidden();
    void keyInTheFirstSecondPreventsTheFilm();
    void filmPlaysInTheMiddleAndItsEndHandsOver();
    void keyDuringTheFilmStopsIt();
    void missingFilmWaitsOnABlackScreen();
    void handOverTriggers_data();
    void handOverTriggers();
    void handOverRunsOnce();
    void introCannotBeClosed();
    void firstStartCreatesTheSettings();
    void loginSettingsAtStart_data();
    void loginSettingsAtStart();
    void unreadableSettingsStillLeaveAUsableMenu();
};

void IntroTest::introIsBlackFullScreenWithThePointerHidden()
{
    IntroFixture f;
    QCOMPARE(f.intro->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(f.intro->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(f.intro->size(), f.intro->screen()->geometry().size());
    QVERIFY(f.startDelay()->isActive());
    QCOMPARE(f.startDelay()->interval(), IntroLayout::kStartDelayMs);
    QVERIFY(!Pointer::visible());
    // Nothing is drawn over the black before the film starts.
    for (const QWidget* child : f.intro->findChildren<QWidget*>())
        QVERIFY2(!child->isVisible(), qPrintable(child->objectName()));
    QVERIFY(!f.menu->isVisible());
}

void IntroTest::keyInTheFirstSecondPreventsTheFilm()
{
    IntroFixture f;
    sendCharacter(f.intro, Qt::Key_A, QStringLiteral("a"));
    QVERIFY(f.menu->isVisible());
    QVERIFY(!f.startDelay()->isActive()); // the only way to the film
    QVERIFY(!f.film()->isOpen());
    // An empty name means the film was never asked for. A film that was tried and failed keeps its
    // name, as the test of the missing film shows.
    QVERIFY(f.film()->fileName().isEmpty());
    QVERIFY(f.isBackdrop());
    QVERIFY(Pointer::visible());
}

void IntroTest::filmPlaysInTheMiddleAndItsEndHandsOver()
{
    IntroFixture f;
    // QTRY_VERIFY keeps the event loop running while it waits, which lets the start delay run out
    // and open the film.
    QTRY_VERIFY(f.film()->isOpen());
    QVERIFY(!f.startDelay()->isActive());
    QCOMPARE(f.film()->fileName(), f.folder.file(QStringLiteral("fx_mov/start.avi")));
    auto* video = f.intro->findChild<FilmView*>();
    QVERIFY(video);
    QCOMPARE(video->geometry(), IntroLayout::filmRect(f.intro->width(), f.intro->height()));
    // Checks filmRect() against plain numbers, since the comparison above would accept whatever it
    // returns. On a screen 768 high the film starts at 384 - 169 = 215.
    QCOMPARE(video->geometry().top(), f.intro->height() / 2 - 169);
    QVERIFY(!Pointer::visible());
    QVERIFY(!f.menu->isVisible());

    // No key or click is sent, so only the end of the film can bring up the menu; the long limit
    // leaves time for the film to play through.
    QTRY_VERIFY_WITH_TIMEOUT(f.menu->isVisible(), 20000);
    QVERIFY(!f.film()->isOpen());
    QVERIFY(f.isBackdrop());
    QVERIFY(Pointer::visible());
}

void IntroTest::keyDuringTheFilmStopsIt()
{
    IntroFixture f;
    QTRY_VERIFY(f.film()->isOpen());
    QVERIFY(!Pointer::visible());
    sendCharacter(f.intro, Qt::Key_Space, QStringLiteral(" "));
    QVERIFY(!f.film()->isOpen());
    QVERIFY(f.menu->isVisible());
    QVERIFY(Pointer::visible());
}

void IntroTest::missingFilmWaitsOnABlackScreen()
{
    IntroFixture f({}, {"fx_snd", "fx_key", "ed_3"});
    QVERIFY(!f.folder.exists(QStringLiteral("fx_mov/start.avi")));
    // The start delay runs out and the film is tried; its failure is no
    // completion notice, so the intro keeps waiting, black.
    QTRY_VERIFY_WITH_TIMEOUT(!f.startDelay()->isActive(), 20000);
    // The film was asked for and could not be opened; nothing is left that
    // could still end the intro: no film is open to report an end, and none
    // of the intro's timers runs.
    QCOMPARE(QFileInfo(f.film()->fileName()), QFileInfo(f.folder.file(QStringLiteral("fx_mov/start.avi"))));
    QVERIFY(!f.film()->isOpen());
    for (const QTimer* timer : f.intro->findChildren<QTimer*>())
        QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
    QVERIFY(!f.menu->isVisible());
    QVERIFY(!f.intro->introEnded());
    QVERIFY(!Pointer::visible());
    // grab() paints the window and its children into a picture. Sampling every seventh pixel both
    // ways is quicker than reading them all, and still hits a solid spot of 7 by 7 pixels or more
    // wherever it lies.
    const QImage screen = f.intro->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); y += 7)
        for (int x = 0; x < screen.width(); x += 7)
            if (screen.pixelColor(x, y) != QColor(Qt::black))
                QFAIL(qPrintable(QStringLiteral("not black at %1,%2").arg(x).arg(y)));
    // A key still hands over.
    sendCharacter(f.intro, Qt::Key_A, QStringLiteral("a"));
    QVERIFY(f.menu->isVisible());
    QVERIFY(f.isBackdrop());
}

void IntroTest::handOverTriggers_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("handsOver");
    QTest::newRow("a letter key") << "letter" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("a click on the screen") << "click" << true;
    QTest::newRow("the end of the film") << "filmEnd" << true;
    QTest::newRow("Shift alone has no character") << "shift" << false;
    QTest::newRow("Alt+F4 is swallowed") << "altF4" << false;
}

// Sends one trigger while the start delay is still running and checks the result at once, without
// waiting. The menu, the ended flag, the stopped delay and the grey backdrop must change together
// or not at all.
void IntroTest::handOverTriggers()
{
    QFETCH(QString, trigger);
    QFETCH(bool, handsOver);
    IntroFixture f;
    if (trigger == "letter")
        sendCharacter(f.intro, Qt::Key_Z, QStringLiteral("z"));
    else if (trigger == "enter")
        sendCharacter(f.intro, Qt::Key_Return, QStringLiteral("\r"));
    else if (trigger == "click")
        QTest::mouseClick(f.intro, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    else if (trigger == "filmEnd")
        emit f.film()->notify();
    else if (trigger == "shift")
        QTest::keyClick(f.intro, Qt::Key_Shift);
    else
        QTest::keyClick(f.intro, Qt::Key_F4, Qt::AltModifier);

    QCOMPARE(f.menu->isVisible(), handsOver);
    QCOMPARE(f.intro->introEnded(), handsOver);
    QCOMPARE(f.startDelay()->isActive(), !handsOver);
    QCOMPARE(f.isBackdrop(), handsOver);
    // Holds in every row: the hand-over keeps the intro on the screen, and Alt+F4 must not close
    // it.
    QVERIFY(f.intro->isVisible());
}

void IntroTest::handOverRunsOnce()
{
    IntroFixture f;
    QTest::mouseClick(f.intro, Qt::LeftButton);
    // The counter is kept because visible() only answers yes or no and could miss a second run of
    // start() that shows the pointer once more.
    const int counter = Pointer::counter();
    QVERIFY(Pointer::visible());
    // A completion notice that still arrives for the closed film, or a direct
    // call, must not run the menu's start() a second time.
    emit f.film()->notify();
    f.intro->endIntro();
    QCOMPARE(Pointer::counter(), counter);
}

void IntroTest::introCannotBeClosed()
{
    IntroFixture f;
    // close() returns false when the window ignores its close event.
    QVERIFY(!f.intro->close());
    QVERIFY(f.intro->isVisible());
    QVERIFY(!f.intro->introEnded());
}

void IntroTest::firstStartCreatesTheSettings()
{
    IntroFixture f;
    QVERIFY(!f.folder.exists(QStringLiteral("konfig.dat")));
    UserAtShow login(f.windows->course().message());
    sendCharacter(f.intro, Qt::Key_A, QStringLiteral("a"));
    QCOMPARE(f.folder.read(QStringLiteral("konfig.dat")), SettingsRecord::defaults().bytes());
    QCOMPARE(f.menu->settings(), SettingsRecord::defaults());
    // The flag also catches a login window that was opened and closed again, which the visibility
    // check below would miss.
    QVERIFY(!login.shown);
    QVERIFY(!f.windows->course().message()->isVisible());
}

// The four combinations of the two settings. The file names Kasia before each start, so "Anonim"
// can only come from the reset, which must depend on RememberLastUser and not on the login list.
void IntroTest::loginSettingsAtStart_data()
{
    QTest::addColumn<int>("rememberLastUser");
    QTest::addColumn<int>("showLogin");
    QTest::addColumn<QString>("userAfterStart");
    QTest::newRow("RememberLastUser 0 resets the user before the login list opens") << 0 << 1 << "Anonim";
    QTest::newRow("RememberLastUser 1 keeps the user, login list") << 1 << 1 << "Kasia";
    QTest::newRow("RememberLastUser 0 resets the user, no login list") << 0 << 0 << "Anonim";
    QTest::newRow("RememberLastUser 1 keeps the user, no login list") << 1 << 0 << "Kasia";
}

void IntroTest::loginSettingsAtStart()
{
    QFETCH(int, rememberLastUser);
    QFETCH(int, showLogin);
    QFETCH(QString, userAfterStart);
    SettingsRecord stored = SettingsRecord::defaults();
    stored.setRememberLastUser(static_cast<std::uint8_t>(rememberLastUser));
    stored.setShowLoginAtStart(static_cast<std::uint8_t>(showLogin));
    stored.setCurrentUser(QStringLiteral("Kasia"));
    QByteArray bytes = stored.bytes();
    // Offset 50 lies in the spare range, which runs from 44 to 84 (44 + 41 = 85 is the next
    // field).
    bytes[50] = 'x'; // spare bytes survive the reset

    IntroFixture f([&](TestFolder& folder) { folder.write(QStringLiteral("konfig.dat"), bytes); });
    UserAtShow login(f.windows->course().message());
    sendCharacter(f.intro, Qt::Key_A, QStringLiteral("a"));

    // Starts from the same bytes and changes only the name, so the comparison covers the whole
    // record: a start that touched another setting would fail here.
    SettingsRecord expected = SettingsRecord::fromBytes(bytes);
    expected.setCurrentUser(userAfterStart);
    QCOMPARE(f.folder.read(QStringLiteral("konfig.dat")), expected.bytes());
    QCOMPARE(login.shown, showLogin == 1);
    QCOMPARE(f.windows->course().message()->isVisible(), showLogin == 1);
    // The login window holds the menu until a user is chosen.
    QCOMPARE(f.menu->isEnabled(), showLogin != 1);
    // The name was read from the file as the login window was being shown, which proves that the
    // reset had been written by then, not merely by the end of the start.
    if (showLogin == 1)
        QCOMPARE(login.user, userAfterStart);
}

// An empty file is not a missing one: a missing konfig.dat is created with the defaults, while 0
// bytes instead of 104 is an IoError, reported in a message box that names the file.
void IntroTest::unreadableSettingsStillLeaveAUsableMenu()
{
    IntroFixture f([](TestFolder& folder) { folder.write(QStringLiteral("konfig.dat"), QByteArray()); });
    // Set up before the key is sent, because the box appears while the key is being handled and
    // needs an answer for the start to go on.
    const auto error = MessageBoxes::answerNext(QMessageBox::Ok);
    sendCharacter(f.intro, Qt::Key_A, QStringLiteral("a"));
    QVERIFY(error->shown);
    QVERIFY(error->text.contains(QStringLiteral("konfig.dat")));
    // The file is not recreated.
    QCOMPARE(f.folder.read(QStringLiteral("konfig.dat")), QByteArray());
    QVERIFY(f.menu->isVisible());
    QVERIFY(f.isBackdrop());
    QVERIFY(Pointer::visible());
}

// Written out instead of QTEST_MAIN, which would create a plain QApplication; these tests run
// under the program's own application class, and it has to exist before the first window.
int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    IntroTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_intro.moc"
