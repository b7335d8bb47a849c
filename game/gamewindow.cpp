/*
 * Puts the burner game on screen: clicks, key presses and timer ticks go to game_, and showState()
 * then sets the controls from what game_ holds. The widgets keep no rules or counters of their
 * own, so a handler that changes game_ calls showState() before it plays a cue or opens a message.
 * The constructor builds the controls, then the connections, then the first state, as the later
 * steps use the earlier ones. Won and interrupted games are announced through gameEnded, while an
 * explosion only shows its picture and plays a cue.
 */
#include "game/gamewindow.h"

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/hover.h"
#include "common/place.h"
#include "common/titlebar.h"
#include "common/windowsetup.h"
#include "game/gamelayout.h"
#include "media/cueplayer.h"
#include "media/cues.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMovie>
#include <QTimer>

namespace L = GameLayout;

namespace {
const QColor kInstructionsFill(255, 236, 150);
const QColor kInstructionsBorder(240, 180, 30);
const QColor kInstructionsInk(43, 43, 43);
const QColor kCodeInk(255, 210, 63); // on the dark display of the code field

const QString kInstructionsText = QStringLiteral(
    "Spróbuj wyłączyć palnik pod kotłem wpisując kod elektronicznego wyłącznika, nim temperatura "
    "przekroczy krytyczną wartość. Kolejne litery kodu pojawiać się będą w małym polu na dole ekranu.");

// An animated picture runs only while it is on screen.
void showAnimation(Picture* picture, QMovie* movie, bool shown)
{
    setShown(picture, shown);
    // showState() comes here after ticks and key presses too, when often nothing has changed; a
    // movie already in the wanted state is left alone.
    if (shown && movie->state() != QMovie::Running)
        movie->start();
    else if (!shown && movie->state() != QMovie::NotRunning)
        movie->stop();
}
} // namespace

GameWindow::GameWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Wyłącz palnik"));
    setUpCourseWindow(*this, {L::kWidth, L::kHeight},
                      {.paper = Qt::white, .takesKeys = true, .tracksPointer = true, .centred = true});
    createControls();
    connectControls();
    newGame();
}

GameWindow::~GameWindow() = default;

void GameWindow::createControls()
{
    // Made first because the title bar below is handed this player.
    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kGame);

    // Sibling widgets made later lie on top, so the scene comes first and the hot spots follow the
    // pictures they cover. The title is made after the explosion, whose area it overlaps, and so
    // stays readable.
    scene_ = placeControl<Picture>(this, L::kScene);
    scene_->setDesign(QStringLiteral("game/background.png"));

    instructionsBox_ = placeControl<Shape>(this, L::kInstructionsBox);
    instructionsBox_->setRounded(true);
    instructionsBox_->setBrush(kInstructionsFill, Qt::SolidPattern);
    instructionsBox_->setPen(kInstructionsBorder, 3);
    instructions_ = placeControl<TextLabel>(this, L::kInstructions, 11);
    instructions_->setWordWrap(true);
    instructions_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    instructions_->setText(kInstructionsText);
    QPalette ink = instructions_->palette();
    ink.setColor(QPalette::WindowText, kInstructionsInk);
    instructions_->setPalette(ink);

    switchLight_ = placeControl<Picture>(this, L::kSwitchLight);
    switchLightMovie_ = new QMovie(QStringLiteral(":/design/game/light.gif"), QByteArray(), this);
    switchLight_->setMovie(switchLightMovie_);
    flame_ = placeControl<Picture>(this, L::kFlame);
    flameMovie_ = new QMovie(QStringLiteral(":/design/game/flame.gif"), QByteArray(), this);
    flame_->setMovie(flameMovie_);

    for (int number = 1; number <= Burner::kSegments; ++number) {
        // Segment 1 is named Image11 and segment 9 Image19. The array counts from 0, so segment 1
        // sits at index 0, the bottom-to-top order showState() relies on.
        auto* segment = new Picture(this, QStringLiteral("Image%1").arg(L::kFirstSegmentImage - 1 + number),
                                    L::segment(number));
        segment->setDesign(QStringLiteral("game/segment%1.png").arg(number));
        segments_[static_cast<std::size_t>(number - 1)] = segment;
    }

    code_ = placeControl<TextLabel>(this, L::kCode, 32, true);
    code_->setAlignment(Qt::AlignCenter);
    code_->setTextFormat(Qt::PlainText);
    QPalette code = code_->palette();
    code.setColor(QPalette::WindowText, kCodeInk);
    code_->setPalette(code);

    amateurMark_ = placeControl<Picture>(this, L::kAmateurMark);
    expertMark_ = placeControl<Picture>(this, L::kExpertMark);
    amateurMark_->setDesign(QStringLiteral("game/level_mark.png"));
    expertMark_->setDesign(QStringLiteral("game/level_mark.png"));

    explosion_ = placeControl<Picture>(this, L::kExplosion);
    explosion_->setDesign(QStringLiteral("game/explosion.png"));

    title_ = placeControl<TextLabel>(this, L::kTitle, 21, true);
    title_->setText(QStringLiteral("Wyłącz palnik"));
    title_->setStyleSheet(QStringLiteral("color: white;"));

    startStopArrow_ = placeControl<Picture>(this, L::kStartStopArrow);
    startStopArrow_->setDesign(QStringLiteral("game/start_hi.png"));
    titleBar_ = new TitleBar(this,
                             {L::kHelp, L::kHelpHighlight, L::kAbout, L::kAboutHighlight, L::kBackToMenu,
                              L::kBackToMenuHighlight},
                             QStringLiteral("game"), *cues_);

    amateur_ = placeControl<HotSpot>(this, L::kAmateur);
    expert_ = placeControl<HotSpot>(this, L::kExpert);
    startStop_ = placeControl<HotSpot>(this, L::kStartStop);

    // Everything but the hot spots lets the pointer through to the scene, so
    // the scene's hover rule covers every place that is not a button.
    for (QWidget* decoration : std::initializer_list<QWidget*>{
             title_, instructions_, switchLight_, flame_, explosion_, code_, amateurMark_, expertMark_,
             startStopArrow_})
        decoration->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (Picture* segment : segments_)
        segment->setAttribute(Qt::WA_TransparentForMouseEvents);
    startStopArrow_->hide();

    // No interval is set yet: it depends on the level, which showState() reads when a game starts.
    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("Timer1"));

    QWidget* const help = titleBar_->helpHighlight();
    QWidget* const about = titleBar_->aboutHighlight();
    QWidget* const menu = titleBar_->backHighlight();
    QWidget* const start = startStopArrow_;
    // Each row splits the same four highlights between its two lists, so a new highlight has to be
    // added to every row.
    hover_ = new HoverTable(this, {
        {titleBar_->help(), {help}, {about, menu, start}},
        {titleBar_->about(), {about}, {help, menu, start}},
        {titleBar_->back(), {menu}, {help, about, start}},
        {startStop_, {start}, {help, about, menu}},
        {scene_, {}, {help, about, menu, start}},
        {amateur_, {}, {help, about, menu, start}},
        {expert_, {}, {help, about, menu, start}},
        {this, {}, {help, about, menu, start}},
    });
}

void GameWindow::connectControls()
{
    connect(startStop_, &HotSpot::clicked, this, &GameWindow::startStopClicked);
    connect(amateur_, &HotSpot::clicked, this, &GameWindow::amateurClicked);
    connect(expert_, &HotSpot::clicked, this, &GameWindow::expertClicked);
    connect(titleBar_, &TitleBar::backRequested, this, &GameWindow::backToMenuClicked);
    connect(titleBar_, &TitleBar::aboutRequested, this, &GameWindow::aboutRequested);
    connect(clock_, &QTimer::timeout, this, &GameWindow::clockTicked);
}

// The game takes ownership of the source. It must not be null, since the draws call it unchecked;
// startStop() reseeds it at the next start.
void GameWindow::setRandomSource(std::unique_ptr<RandomSource> random)
{
    game_.setRandomSource(std::move(random));
}

// Emits nothing, so a running game dropped this way brings up no message.
void GameWindow::newGame()
{
    game_.reset();
    showState();
}

void GameWindow::showState()
{
    using State = BurnerGame::State;
    const State state = game_.state();

    setShown(amateurMark_, game_.level() == 1);
    setShown(expertMark_, game_.level() == 2);
    amateur_->setEnabled(game_.levelChoiceEnabled());
    expert_->setEnabled(game_.levelChoiceEnabled());

    // An active clock is left running. Setting it again on every call would restart the interval
    // at each key press, and a fast typist could hold the thermometer still.
    if (!game_.timerOn()) {
        clock_->stop();
    } else if (!clock_->isActive()) {
        // The level cannot change while a game runs, so one setting lasts the whole game. At 2300
        // ms the tenth tick, the explosion, comes after about 23 seconds; at 1800 ms, after about
        // 18.
        clock_->setInterval(game_.levelRules().timerMs);
        clock_->start();
    }

    setShown(instructionsBox_, state == State::Ready);
    setShown(instructions_, state == State::Ready);
    setShown(explosion_, state == State::Exploded);
    showAnimation(switchLight_, switchLightMovie_, state == State::Running);
    showAnimation(flame_, flameMovie_, state == State::Running);

    // codeChar() is 0 outside a running game, which empties the field. The code characters are
    // ASCII, so the Latin-1 conversion keeps them as they are.
    code_->setText(game_.codeChar() ? QString(QChar::fromLatin1(game_.codeChar())) : QString());
    // With thermoStep() at 3, indices 0 to 2 are shown, which are segments 1 to 3. After an
    // explosion the step is 0 again, so the thermometer is empty behind the picture.
    for (int i = 0; i < Burner::kSegments; ++i)
        setShown(segments_[static_cast<std::size_t>(i)], i < game_.thermoStep());
}

void GameWindow::openMessage(MessageMode mode)
{
    emit gameEnded({MessageCaller::Game, mode});
}

void GameWindow::startStopClicked()
{
    const BurnerGame::Outcome outcome = game_.startStop();
    // The clock is stopped and the window back at Ready before the message is announced, so no
    // tick can arrive from the ended game.
    showState();
    if (outcome == BurnerGame::Outcome::Interrupted)
        openMessage(MessageMode::GameAbandoned);
}

void GameWindow::clockTicked()
{
    const BurnerGame::Outcome outcome = game_.tick();
    // On an explosion this also stops the clock, so the cue is played once.
    showState();
    if (outcome == BurnerGame::Outcome::Exploded)
        cues_->play(QStringLiteral("wybuch"));
}

void GameWindow::keyTyped(unsigned char c)
{
    using Outcome = BurnerGame::Outcome;
    const Outcome outcome = game_.keyPress(c);
    // Outside a running game a key changes nothing, so there is neither a redraw nor a sound.
    if (outcome == Outcome::Ignored)
        return;
    showState();
    switch (outcome) {
    case Outcome::Correct:
        cues_->play(QStringLiteral("ok"));
        break;
    case Outcome::Wrong:
        cues_->play(QStringLiteral("zle"));
        break;
    case Outcome::Won:
        // The last "ok" is cut off at once: the fanfare of the message follows.
        cues_->play(QStringLiteral("ok"));
        cues_->close();
        openMessage(MessageMode::GameWon);
        break;
    case Outcome::Interrupted:
        openMessage(MessageMode::GameAbandoned);
        break;
    default:
        break;
    }
}

void GameWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is recognised by its key code, before the text is looked at. It is taken even when no
    // game runs, and keyPress() then ignores it.
    if (event->key() == Qt::Key_Escape) {
        keyTyped(Burner::kEscape);
        return;
    }
    const QString text = event->text();
    // Shift, arrows and other keys without text go to the base class and are not counted as wrong.
    // Enter and Backspace do carry text, so in a running game they are wrong keys.
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A character outside the code page can never be a code character: it
    // counts as a wrong key.
    keyTyped(Cp1250::encodeChar(text.front()).value_or('?'));
}

void GameWindow::amateurClicked()
{
    // A refused choice has changed nothing, so the window is left as it is.
    if (game_.chooseLevel(1))
        showState();
}

void GameWindow::expertClicked()
{
    // The clock needs no new interval here: a level can be chosen only while it is stopped.
    if (game_.chooseLevel(2))
        showState();
}

void GameWindow::backToMenuClicked()
{
    // closeEvent() resets the game as well; a second reset changes nothing.
    newGame();
    close();
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // However the window goes, a running game must not go on ticking unseen.
    newGame();
    QWidget::closeEvent(event);
}

void GameWindow::showEvent(QShowEvent* event)
{
    // The code is typed straight away, without a click into the window first.
    QWidget::showEvent(event);
    // Keys reach only the focus widget of the active window, so both calls are needed.
    activateWindow();
    setFocus();
}
