// The game window with real clicks at the hot-spot centres of its layout table
// and real key events: starting, typing, winning, interrupting, the explosion,
// levels, icons, hover highlights and the animations.

#include "game/gamelayout.h"
#include "game/gamewindow.h"
#include "media/mediaplayer.h"
#include "results/historyaccess.h"
#include "results/messagewindow.h"
#include "support/scriptedrandom.h"
#include "support/testfolder.h"
#include "support/helpicon.h"

#include "common/controls.h"

#include <QImageReader>
#include <QMovie>
#include <QTimer>
#include <QtTest>
#include <memory>

// Plays the game through its window: clicks and key events go in, and the outcome is read from the
// controls, the game object and the message window. Design resources are initialised once; then
// init() builds a fresh folder, message window, game window and scripted random source for each
// test, and looks up the controls in a Screen. The link from gameEnded to the message window is
// made here, so a finished game shows its message and blocks the game window until
// dismissMessage(). Most tests call clockTicked() instead of waiting for the timer, which keeps
// them fast and exact.
void initDesignResources();

namespace L = GameLayout;

namespace {

// 100 ms of silence: a sound file the cue player can really open.
QByteArray silentWav()
{
    // 800 samples at 8000 a second are the 100 ms.
    const quint32 samples = 800;
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 36 header bytes and 1600 bytes of samples,
    // 1636 in all.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk, 16 bytes long: PCM, one channel, 8000 samples a second, 16000 bytes a
    // second, 2 bytes a sample, 16 bits.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
    return wav;
}

// The window's controls, found by their designer names as a reader of the
// layout table would.
struct Screen {
    // The body runs after the member initialisers below and fills in the segments. Segment 1 has
    // the image number kFirstSegmentImage and goes to index 0, segment 2 has the next number, and
    // so on.
    explicit Screen(const GameWindow& window) : window(window)
    {
        for (int number = 1; number <= Burner::kSegments; ++number)
            segments[std::size_t(number - 1)] =
                find<Picture>(QStringLiteral("Image%1").arg(L::kFirstSegmentImage - 1 + number));
    }
    // Stops the whole run when no child has both this name and this type, so the pointers kept in
    // Screen are never null and need no checks in the tests.
    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    template <typename T = QWidget>
    T* at(const Place& place) const
    {
        return find<T>(QString::fromLatin1(place.name));
    }
    // isVisible() is true only when the parents are shown as well, so the count is 0 for a hidden
    // window whatever the thermometer says.
    int shownSegments() const
    {
        int shown = 0;
        for (const Picture* segment : segments)
            shown += segment->isVisible() ? 1 : 0;
        return shown;
    }

    // Members are initialised in the order they are declared. The window must stay first, because
    // the lookups below use it, and each picture must stay above the movie taken from it.
    const GameWindow& window;
    QWidget* instructionsBox = at(L::kInstructionsBox);
    TextLabel* instructions = at<TextLabel>(L::kInstructions);
    Picture* switchLight = at<Picture>(L::kSwitchLight);
    QMovie* switchLightMovie = switchLight->movie();
    Picture* flame = at<Picture>(L::kFlame);
    QMovie* flameMovie = flame->movie();
    Picture* explosion = at<Picture>(L::kExplosion);
    TextLabel* code = at<TextLabel>(L::kCode);
    Picture* amateurMark = at<Picture>(L::kAmateurMark);
    Picture* expertMark = at<Picture>(L::kExpertMark);
    QWidget* amateur = at(L::kAmateur);
    QWidget* expert = at(L::kExpert);
    // A timer is no widget, but it is found by name in the same way as a child object of the
    // window.
    QTimer* clock = find<QTimer>(QStringLiteral("Timer1"));
    MediaPlayer* cues = find<MediaPlayer>(QStringLiteral("MediaPlayer1"));
    std::array<Picture*, Burner::kSegments> segments{};
};

} // namespace

class GameWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensReady();
    void startClickRunsTheGame();
    void realKeysAreJudged_data();
    void realKeysAreJudged();
    void winShowsTheMessage_data();
    void winShowsTheMessage();
    void interruptShowsTheMessage_data();
    void interruptShowsTheMessage();
    void escapeWithoutAGameDoesNothing();
    void thermometerClimbsAndExplodes_data();
    void thermometerClimbsAndExplodes();
    void theRunningTimerDrivesTheThermometer();
    void backToTheMenuAbandonsSilently();
    void iconsOpenAboutAndHelp();
    void hoverShowsOneHighlight_data();
    void hoverShowsOneHighlight();
    void animationsRun_data();
    void animationsRun();
    void gamesNeverTouchTheResultsFile();

private:
    void click(const QRect& hotSpot);
    void start(int level);
    void type(char c);
    void verifyReadyScreen();
    // What OK on the message does for the game: the window is usable again.
    void dismissMessage();

    // Declared so that destruction in reverse order would match cleanup(): screen, window,
    // message, folder.
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<MessageWindow> message_;
    std::unique_ptr<GameWindow> form_;
    std::unique_ptr<Screen> screen_;
    // Owned by the game window after init(); usable only while form_ keeps that source.
    ScriptedRandom* random_ = nullptr;
};

void GameWindowTest::initTestCase()
{
    initDesignResources();
}

void GameWindowTest::init()
{
    folder_ = std::make_unique<TestFolder>();
    QDir().mkpath(folder_->file(QStringLiteral("fx_snd")));
    // The only sound file put in the folder. Tests for the other cues can check the file name, but
    // not that the player is open.
    folder_->write(QStringLiteral("fx_snd/key_ok.wav"), silentWav());
    message_ = std::make_unique<MessageWindow>();
    form_ = std::make_unique<GameWindow>();
    // The message window is the context object, so the connection ends with it and the lambda
    // cannot run on a deleted message_.
    connect(form_.get(), &GameWindow::gameEnded, message_.get(), [this](const Message& message) {
        message_->setMessage(message, form_.get());
        message_->show();
    });
    auto random = std::make_unique<ScriptedRandom>();
    random_ = random.get();
    // The source goes in before newGame(), and the window is shown after it, so no test sees a
    // game that draws from another source.
    form_->setRandomSource(std::move(random));
    form_->newGame();
    screen_ = std::make_unique<Screen>(*form_);
    form_->show();
    // Clicks and hover moves are sent to the native window, which has to be on the screen first. A
    // failure here fails the test without running its body.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void GameWindowTest::cleanup()
{
    // Screen holds pointers into the window and goes first. The folder goes last, because the
    // window's player may still have key_ok.wav open.
    screen_.reset();
    form_.reset();
    message_.reset();
    folder_.reset();
}

void GameWindowTest::click(const QRect& hotSpot)
{
    // Sent to the window and not to a control, so Qt itself finds what lies under the point. A
    // control covered by another, or disabled, behaves as it would for a user. The layout
    // rectangles must be in window coordinates for this.
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, Qt::NoModifier, hotSpot.center());
}

// Needs a ready and enabled game. Over an explosion the second click would only reset, and under a
// message both clicks would be lost.
void GameWindowTest::start(int level)
{
    click(level == 1 ? L::kAmateur.rect : L::kExpert.rect);
    click(L::kStartStop.rect);
    QCOMPARE(form_->game().state(), BurnerGame::State::Running);
}

void GameWindowTest::type(char c)
{
    QTest::keyClick(form_.get(), c);
}

void GameWindowTest::dismissMessage()
{
    // Hiding the message does not enable the game window again. Without the next line later clicks
    // and keys would go nowhere.
    message_->hide();
    form_->setEnabled(true);
}

// Can be used only while the window is shown, since the visibility checks fail for children of a
// hidden one. It expects the amator mark, so it does not fit a ready game with ekspert chosen.
void GameWindowTest::verifyReadyScreen()
{
    const Screen& f = *screen_;
    QVERIFY(f.instructionsBox->isVisible());
    QVERIFY(f.instructions->isVisible());
    QVERIFY(!f.explosion->isVisible());
    QVERIFY(!f.switchLight->isVisible());
    QVERIFY(!f.flame->isVisible());
    QCOMPARE(f.code->text(), QString());
    QCOMPARE(f.shownSegments(), 0);
    QVERIFY(f.amateurMark->isVisible());
    QVERIFY(!f.expertMark->isVisible());
    // Enabled as far as the game goes; the message window may hold the whole window.
    QVERIFY(f.amateur->isEnabledTo(form_.get()));
    QVERIFY(f.expert->isEnabledTo(form_.get()));
    QVERIFY(!f.clock->isActive());
}

void GameWindowTest::opensReady()
{
    verifyReadyScreen();
    const Screen& f = *screen_;
    QCOMPARE(f.at<TextLabel>(L::kTitle)->text(), QStringLiteral("Wyłącz palnik"));
    QVERIFY(f.instructions->text().startsWith(QStringLiteral("Spróbuj wyłączyć palnik pod kotłem")));
    // Every picture of the design is there.
    for (const Place& place : {L::kScene, L::kExplosion, L::kAmateurMark, L::kExpertMark, L::kHelpHighlight,
                               L::kAboutHighlight, L::kBackToMenuHighlight, L::kStartStopArrow})
        QVERIFY2(!f.at<Picture>(place)->pixmap().isNull(), place.name);
    // Equal sizes mean that the segment pictures are neither cut nor padded by their controls.
    for (const Picture* segment : f.segments)
        QCOMPARE(segment->pixmap().size(), segment->size());
    // A movie whose file is missing or unreadable is not valid, and would otherwise show up only
    // as an empty place.
    QVERIFY(f.switchLightMovie->isValid());
    QVERIFY(f.flameMovie->isValid());
}

void GameWindowTest::startClickRunsTheGame()
{
    // Draw 1 of the four first characters is "u". No level is clicked, so the interval expected
    // below is amator's.
    random_->script({1});
    click(L::kStartStop.rect);
    const Screen& f = *screen_;
    QVERIFY(f.clock->isActive());
    QCOMPARE(f.clock->interval(), 2300);
    QCOMPARE(f.code->text(), QStringLiteral("u"));
    QVERIFY(!f.instructionsBox->isVisible());
    QVERIFY(!f.instructions->isVisible());
    QVERIFY(f.switchLight->isVisible());
    QVERIFY(f.flame->isVisible());
    QCOMPARE(f.switchLightMovie->state(), QMovie::Running);
    QCOMPARE(f.flameMovie->state(), QMovie::Running);
    QVERIFY(!f.amateur->isEnabled());
    QVERIFY(!f.expert->isEnabled());
    // No start sound, and the level cannot change during the game.
    QCOMPARE(f.cues->fileName(), QString());
    // The click lands on a disabled control, and the mark and the level must both stay as they
    // were.
    click(L::kExpert.rect);
    QVERIFY(f.amateurMark->isVisible());
    QVERIFY(!f.expertMark->isVisible());
    QCOMPARE(form_->game().level(), 1);
}

void GameWindowTest::realKeysAreJudged_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("correct");
    QTest::newRow("s against S is wrong") << 2 << "s" << false;
    QTest::newRow("S against S is right") << 2 << "S" << true;
    QTest::newRow("+ against + is right") << 3 << "+" << true;
    QTest::newRow("U against u is wrong") << 1 << "U" << false;
    QTest::newRow("\xc5\x84 against N is wrong") << 0 << QStringLiteral("ń") << false;
}

void GameWindowTest::realKeysAreJudged()
{
    QFETCH(int, draw);
    QFETCH(QString, typed);
    QFETCH(bool, correct);
    random_->script({draw, 9}); // the next code character is "c"
    click(L::kStartStop.rect);
    const QChar ch = typed.front();
    // Qt's codes for ASCII letters equal the capital's code: "s" becomes 0x53, Key_S, and "+"
    // stays 0x2B, Key_Plus. "ń" is beyond 127 and goes as an unknown key, so only its text tells
    // what was typed.
    QTest::sendKeyEvent(QTest::Click, form_.get(), ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown,
                        typed, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(form_->game().correctCount(), correct ? 1 : 0);
    // The folder differs from run to run, so only the end of the path is compared.
    QVERIFY(screen_->cues->fileName().endsWith(correct ? QStringLiteral("fx_snd/key_ok.wav")
                                                             : QStringLiteral("fx_snd/key_wr.wav")));
    // Right or wrong, the field shows the next character.
    QCOMPARE(screen_->code->text(), QStringLiteral("c"));
    QCOMPARE(form_->game().state(), BurnerGame::State::Running);
}

void GameWindowTest::winShowsTheMessage_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("needed");
    QTest::newRow("amator: 20 correct characters") << 1 << 20;
    QTest::newRow("ekspert: 25 correct characters") << 2 << 25;
}

void GameWindowTest::winShowsTheMessage()
{
    QFETCH(int, level);
    QFETCH(int, needed);
    random_->script({0}); // "N", then "T" for ever
    start(level);
    // A tick before the keys gives the win a lit segment to clear, which verifyReadyScreen()
    // checks at the end.
    form_->clockTicked();
    type('N');
    type('q');
    // "N" counted as 1 and the wrong "q" as nothing. For 20 needed characters the loop types 18
    // more, which makes 19.
    for (int typed = 1; typed < needed - 1; ++typed)
        type('T');
    QCOMPARE(form_->game().correctCount(), needed - 1);
    QCOMPARE(message_->messageCount(), 0);
    // Without this check the one after the win would prove nothing, as a player that never opened
    // is not open either.
    QVERIFY(screen_->cues->isOpen()); // the "ok" of a correct key

    type('T');
    QCOMPARE(message_->messageCount(), 1);
    QCOMPARE(message_->lastMessage().caller, MessageCaller::Game);
    QCOMPARE(message_->lastMessage().mode, MessageMode::GameWon);
    // A game is no exercise: the number stays 0 and the grade, precision and speed stay empty.
    QCOMPARE(message_->lastMessage().exerciseNumber, 0);
    QVERIFY(message_->lastMessage().gradeText.isEmpty());
    QVERIFY(message_->lastMessage().precisionText.isEmpty());
    QVERIFY(message_->lastMessage().speedText.isEmpty());
    QVERIFY(message_->isVisible());
    QVERIFY(!form_->isEnabled()); // until OK gives control back
    // The last "ok" is silenced before the message's fanfare.
    QVERIFY(!screen_->cues->isOpen());
    verifyReadyScreen();
}

void GameWindowTest::interruptShowsTheMessage_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("START / STOP") << false;
}

void GameWindowTest::interruptShowsTheMessage()
{
    QFETCH(bool, escape);
    start(2);
    // Two ticks and a correct key, so there are lit segments and a count to clear. With nothing
    // scripted the first draw is 0, and "N" is right.
    form_->clockTicked();
    form_->clockTicked();
    type('N');
    if (escape)
        QTest::keyClick(form_.get(), Qt::Key_Escape);
    else
        click(L::kStartStop.rect);
    QCOMPARE(message_->messageCount(), 1);
    QCOMPARE(message_->lastMessage().caller, MessageCaller::Game);
    QCOMPARE(message_->lastMessage().mode, MessageMode::GameAbandoned);
    QCOMPARE(message_->lastMessage().exerciseNumber, 0);
    QVERIFY(message_->isVisible());
    // The message blocks the window after an interruption as it does after a win.
    QVERIFY(!form_->isEnabled());
    verifyReadyScreen();
}

void GameWindowTest::escapeWithoutAGameDoesNothing()
{
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    verifyReadyScreen();
    start(1);
    for (int i = 0; i < 10; ++i)
        form_->clockTicked();
    QVERIFY(screen_->explosion->isVisible());
    // Neither Escape nor a letter may close the explosion or bring up a message.
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    QTest::keyClick(form_.get(), 'T');
    QVERIFY(screen_->explosion->isVisible());
    QCOMPARE(message_->messageCount(), 0);
}

void GameWindowTest::thermometerClimbsAndExplodes_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("interval");
    QTest::newRow("amator, 2300 ms") << 1 << 2300;
    QTest::newRow("ekspert, 1800 ms") << 2 << 1800;
}

void GameWindowTest::thermometerClimbsAndExplodes()
{
    QFETCH(int, level);
    QFETCH(int, interval);
    start(level);
    const Screen& f = *screen_;
    QCOMPARE(f.clock->interval(), interval);
    for (int tick = 1; tick <= 9; ++tick) {
        form_->clockTicked();
        QCOMPARE(f.shownSegments(), tick);
        // The count alone would also pass if the segments lit in the wrong order. This ties tick 1
        // to the first segment and tick 9 to the last one checked.
        QVERIFY(f.segments[static_cast<std::size_t>(tick - 1)]->isVisible());
    }
    form_->clockTicked();
    QVERIFY(f.explosion->isVisible());
    QVERIFY(!f.instructionsBox->isVisible());
    QVERIFY(!f.instructions->isVisible());
    QVERIFY(!f.switchLight->isVisible());
    QVERIFY(!f.flame->isVisible());
    QCOMPARE(f.shownSegments(), 0);
    QCOMPARE(f.code->text(), QString());
    QVERIFY(!f.clock->isActive());
    QVERIFY(f.cues->fileName().endsWith(QStringLiteral("fx_snd/key_wyb.wav")));
    // An explosion is shown in the window itself, with no message to dismiss, so the clicks below
    // still reach the controls.
    QCOMPARE(message_->messageCount(), 0);
    QVERIFY(f.amateurMark->isVisible());

    // A level can be picked over the explosion, but START / STOP only resets,
    // to "amator"; the second click starts.
    click(L::kExpert.rect);
    QVERIFY(f.expertMark->isVisible());
    click(L::kStartStop.rect);
    verifyReadyScreen();
    click(L::kStartStop.rect);
    QVERIFY(f.clock->isActive());
    // 2300 in the ekspert row too: the reset took back both the level played and the one picked
    // over the explosion.
    QCOMPARE(f.clock->interval(), 2300);
}

void GameWindowTest::theRunningTimerDrivesTheThermometer()
{
    start(1);
    // The window's own timer, sped up: ten ticks end in the explosion.
    screen_->clock->setInterval(5);
    // Runs the event loop while it waits. Ten ticks of 5 ms take about 50 ms, well within the
    // macro's default wait of five seconds; at 2300 ms they would need 23 s.
    QTRY_VERIFY(screen_->explosion->isVisible());
    QVERIFY(!screen_->clock->isActive());
}

void GameWindowTest::backToTheMenuAbandonsSilently()
{
    start(2);
    form_->clockTicked();
    type('N');
    click(L::kBackToMenu.rect);
    QVERIFY(!form_->isVisible());
    // START / STOP and Escape announce an interrupted game; going back to the menu must not,
    // though the game was running here as well.
    QCOMPARE(message_->messageCount(), 0);
    QVERIFY(screen_->cues->fileName().endsWith(QStringLiteral("fx_snd/key_kli1.wav")));
    QVERIFY(!screen_->clock->isActive());

    // The same window is used again, so newGame() has to clear what the abandoned game left: its
    // level, its lit segment and its character.
    form_->newGame();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    verifyReadyScreen();
}

void GameWindowTest::iconsOpenAboutAndHelp()
{
    // The spy must exist before the click, as it records only signals sent after its creation.
    QSignalSpy about(form_.get(), &GameWindow::aboutRequested);
    click(L::kAbout.rect);
    QCOMPARE(about.count(), 1);
    QVERIFY(screen_->cues->fileName().endsWith(QStringLiteral("fx_snd/key_kli1.wav")));
    // Both icons play the same sound. Clearing the name keeps the check after the help click from
    // passing on what the About click left.
    screen_->cues->setFileName(QString());
    verifyHelpIcon(*folder_, [&] { click(L::kHelp.rect); });
    QVERIFY(screen_->cues->fileName().endsWith(QStringLiteral("fx_snd/key_kli1.wav")));
    QVERIFY(form_->isVisible());
}

void GameWindowTest::hoverShowsOneHighlight_data()
{
    QTest::addColumn<QRect>("hotSpot");
    // The highlights are looked up by designer name, so a renamed control breaks these rows and
    // the list in the test.
    QTest::addColumn<QString>("highlight");
    QTest::newRow("help") << L::kHelp.rect << "Image5";
    QTest::newRow("About") << L::kAbout.rect << "Image6";
    QTest::newRow("back to the menu") << L::kBackToMenu.rect << "Image7";
    QTest::newRow("START / STOP") << L::kStartStop.rect << "Image8";
}

void GameWindowTest::hoverShowsOneHighlight()
{
    QFETCH(QRect, hotSpot);
    QFETCH(QString, highlight);
    const QStringList all{"Image5", "Image6", "Image7", "Image8"};
    // Compares all four, so it finds a highlight left on as well as one missing. An empty name
    // matches none of them and thus demands that all are hidden.
    const auto verifyShown = [&](const QString& shown) {
        for (const QString& name : all)
            QCOMPARE(form_->findChild<QWidget*>(name)->isVisible(), name == shown);
    };
    // From another highlighted hot spot, so the others must be hidden too.
    const QRect other = hotSpot == L::kStartStop.rect ? L::kHelp.rect : L::kStartStop.rect;
    QTest::mouseMove(form_->windowHandle(), other.center());
    QTest::mouseMove(form_->windowHandle(), hotSpot.center());
    verifyShown(highlight);
    // Over the level choice and over the scene, no highlight.
    QTest::mouseMove(form_->windowHandle(), L::kAmateur.rect.center());
    verifyShown(QString());
    // Back to the hot spot first, so the move to the scene has a highlight to put out. The point
    // (560, 200) must stay clear of all hot spots if the layout changes.
    QTest::mouseMove(form_->windowHandle(), hotSpot.center());
    QTest::mouseMove(form_->windowHandle(), QPoint(560, 200));
    verifyShown(QString());
}

void GameWindowTest::animationsRun_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRect>("place");
    QTest::newRow("blinking light") << ":/design/game/light.gif" << L::kSwitchLight.rect;
    QTest::newRow("burner flame") << ":/design/game/flame.gif" << L::kFlame.rect;
}

void GameWindowTest::animationsRun()
{
    QFETCH(QString, file);
    QFETCH(QRect, place);
    // The first half reads the file directly, without the window, so a bad animation file can be
    // told from a movie that is not started.
    QImageReader reader(file);
    QVERIFY(reader.supportsAnimation());
    QSet<QByteArray> distinct;
    int frames = 0;
    // Each read() gives the next frame, and a null image ends the loop. A damaged frame ends it
    // too, which the minimum of four frames may reveal.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
        QCOMPARE(frame.size(), place.size());
        // At four bytes a pixel the lines need no padding, so equal bytes mean equal pictures.
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        // The constructor copies the pixels, as it must: rgb is gone at the end of the pass. The
        // set then keeps one entry for each different picture.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(rgb.constBits()), rgb.sizeInBytes()));
        ++frames;
    }
    QVERIFY2(frames >= 4, qPrintable(QString::number(frames)));
    // Fewer than the frames required above, because an animation may show the same picture more
    // than once.
    QVERIFY2(distinct.size() >= 3, qPrintable(QString::number(distinct.size())));
    QCOMPARE(reader.loopCount(), -1); // for ever

    // On the window the movie really moves while a game runs.
    start(1);
    QMovie* movie = file.contains(QLatin1String("light")) ? screen_->switchLightMovie : screen_->flameMovie;
    const int first = movie->currentFrameNumber();
    // Waits in the event loop, where the movie advances. It is enough that the frame number leaves
    // its first value once.
    QTRY_VERIFY(movie->currentFrameNumber() != first);
}

// Goes through the four ways a game can end here, by a win, Escape, START / STOP and an explosion,
// and then looks at the files once for all of them.
void GameWindowTest::gamesNeverTouchTheResultsFile()
{
    QByteArray results(4524, '\0');
    results[0] = 6;
    // Six bytes take the place of six, so the file keeps its 4524 bytes.
    results.replace(1, 6, "Anonim");
    folder_->write(QStringLiteral("wyniki.dat"), results);

    random_->script({0});
    start(1);
    type('N');
    // "N" and 19 times "T" are amator's 20 characters.
    for (int i = 1; i < 20; ++i)
        type('T');
    QCOMPARE(message_->lastMessage().mode, MessageMode::GameWon);
    // Needed before the next start(): the window is disabled under the message and would not take
    // the clicks.
    dismissMessage();
    start(2);
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    QCOMPARE(message_->lastMessage().mode, MessageMode::GameAbandoned);
    dismissMessage();
    start(1);
    click(L::kStartStop.rect);
    QCOMPARE(message_->lastMessage().mode, MessageMode::GameAbandoned);
    dismissMessage();
    start(1);
    for (int i = 0; i < 10; ++i)
        form_->clockTicked();

    // Compared byte for byte, so a rewrite that changed even one byte would fail.
    QCOMPARE(folder_->read(QStringLiteral("wyniki.dat")), results);
    // A temporary file left behind would betray a save that was begun, even with the results
    // unchanged.
    QVERIFY(!folder_->exists(QStringLiteral("wyniki.tmp")));
    // Nor the run history: a game recorded there would show only as a row.
    QVERIFY(!folder_->exists(QStringLiteral("historia.sqlite")));
    // The check that no history file exists stands before the first use of the store, so it speaks
    // of the games alone.
    HistoryAccess::resetForTests();
    QCOMPARE(HistoryAccess::store().runs(QStringLiteral("Anonim")).size(), 0);
    QCOMPARE(HistoryAccess::store().takeMessage(), QString());
}

// Creates a full application object, which widgets, native windows and timers need.
QTEST_MAIN(GameWindowTest)
#include "tst_gamewindow.moc"
