#include "game/gamewindow.h"

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/help.h"
#include "common/hover.h"
#include "game/gamelayout.h"
#include "media/cues.h"
#include "media/mediaplayer.h"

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

const QString kInstructions = QStringLiteral(
    "Spróbuj wyłączyć palnik pod kotłem wpisując kod elektronicznego wyłącznika, nim temperatura "
    "przekroczy krytyczną wartość. Kolejne litery kodu pojawiać się będą w małym polu na dole ekranu.");


// An animated picture runs only while it is on screen.
void showAnimation(Picture* picture, QMovie* movie, bool shown)
{
    setShown(picture, shown);
    if (shown && movie->state() != QMovie::Running)
        movie->start();
    else if (!shown && movie->state() != QMovie::NotRunning)
        movie->stop();
}
} // namespace

GameWindow::GameWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Wyłącz palnik"));
    setFixedSize(L::kWidth, L::kHeight);
    centreOnScreen(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    createControls();
    connectControls();
    Gra();
}

GameWindow::~GameWindow() = default;

void GameWindow::createControls()
{
    Image1 = new Picture(this, QStringLiteral("Image1"), L::Image1);
    Image1->setDesign(QStringLiteral("game/background.png"));

    Shape1 = new Shape(this, QStringLiteral("Shape1"), L::Shape1);
    Shape1->setRounded(true);
    Shape1->setBrush(kInstructionsFill, Qt::SolidPattern);
    Shape1->setPen(kInstructionsBorder, 3);
    Label9 = new TextLabel(this, QStringLiteral("Label9"), L::Label9, 11);
    Label9->setWordWrap(true);
    Label9->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label9->setText(kInstructions);
    QPalette ink = Label9->palette();
    ink.setColor(QPalette::WindowText, kInstructionsInk);
    Label9->setPalette(ink);

    Image3 = new Picture(this, QStringLiteral("Image3"), L::Image3);
    Image3Movie = new QMovie(QStringLiteral(":/design/game/light.gif"), QByteArray(), this);
    Image3->setMovie(Image3Movie);
    Image9 = new Picture(this, QStringLiteral("Image9"), L::Image9);
    Image9Movie = new QMovie(QStringLiteral(":/design/game/flame.gif"), QByteArray(), this);
    Image9->setMovie(Image9Movie);

    for (int number = 1; number <= Burner::kSegments; ++number) {
        auto* segment = new Picture(this, QStringLiteral("Image%1").arg(10 + number), L::segment(number));
        segment->setDesign(QStringLiteral("game/segment%1.png").arg(number));
        Segments[static_cast<std::size_t>(number - 1)] = segment;
    }

    Label6 = new TextLabel(this, QStringLiteral("Label6"), L::Label6, 32, true);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setTextFormat(Qt::PlainText);
    QPalette code = Label6->palette();
    code.setColor(QPalette::WindowText, kCodeInk);
    Label6->setPalette(code);

    Image20 = new Picture(this, QStringLiteral("Image20"), L::Image20);
    Image21 = new Picture(this, QStringLiteral("Image21"), L::Image21);
    Image20->setDesign(QStringLiteral("game/level_mark.png"));
    Image21->setDesign(QStringLiteral("game/level_mark.png"));

    Image10 = new Picture(this, QStringLiteral("Image10"), L::Image10);
    Image10->setDesign(QStringLiteral("game/explosion.png"));

    Label1 = new TextLabel(this, QStringLiteral("Label1"), L::Label1, 21, true);
    Label1->setText(QStringLiteral("Wyłącz palnik"));
    Label1->setStyleSheet(QStringLiteral("color: white;"));

    Image8 = new Picture(this, QStringLiteral("Image8"), L::Image8);
    Image5 = new Picture(this, QStringLiteral("Image5"), L::Image5);
    Image6 = new Picture(this, QStringLiteral("Image6"), L::Image6);
    Image7 = new Picture(this, QStringLiteral("Image7"), L::Image7);
    Image8->setDesign(QStringLiteral("game/start_hi.png"));
    Image5->setDesign(QStringLiteral("game/help_hi.png"));
    Image6->setDesign(QStringLiteral("game/about_hi.png"));
    Image7->setDesign(QStringLiteral("game/menu_hi.png"));

    Label7 = new HotSpot(this, QStringLiteral("Label7"), L::Label7);
    Label8 = new HotSpot(this, QStringLiteral("Label8"), L::Label8);
    Label5 = new HotSpot(this, QStringLiteral("Label5"), L::Label5);
    Label2 = new HotSpot(this, QStringLiteral("Label2"), L::Label2, QStringLiteral("Pomoc"));
    Label3 = new HotSpot(this, QStringLiteral("Label3"), L::Label3, QStringLiteral("O programie"));
    Label4 = new HotSpot(this, QStringLiteral("Label4"), L::Label4, QStringLiteral("Menu główne"));

    // Everything but the hot spots lets the pointer through to the scene, so
    // the scene's hover rule covers every place that is not a button.
    for (QWidget* decoration : std::initializer_list<QWidget*>{Label1, Label9, Image3, Image9, Image10, Label6,
                                                               Image20, Image21, Image5, Image6, Image7, Image8})
        decoration->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (Picture* segment : Segments)
        segment->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QWidget* highlight : std::initializer_list<QWidget*>{Image5, Image6, Image7, Image8})
        highlight->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    MediaPlayer1 = new MediaPlayer(this, QStringLiteral("MediaPlayer1"));

    Hover = new HoverTable(this, {
        {"Label2", {"Image5"}, {"Image6", "Image7", "Image8"}},
        {"Label3", {"Image6"}, {"Image5", "Image7", "Image8"}},
        {"Label4", {"Image7"}, {"Image5", "Image6", "Image8"}},
        {"Label5", {"Image8"}, {"Image5", "Image6", "Image7"}},
        {"Image1", {}, {"Image5", "Image6", "Image7", "Image8"}},
        {"Label7", {}, {"Image5", "Image6", "Image7", "Image8"}},
        {"Label8", {}, {"Image5", "Image6", "Image7", "Image8"}},
        {"Form7", {}, {"Image5", "Image6", "Image7", "Image8"}},
    });
}

void GameWindow::connectControls()
{
    connect(Label5, &HotSpot::clicked, this, &GameWindow::Label5Click);
    connect(Label7, &HotSpot::clicked, this, &GameWindow::Label7Click);
    connect(Label8, &HotSpot::clicked, this, &GameWindow::Label8Click);
    connect(Label2, &HotSpot::clicked, this, &GameWindow::Label2Click);
    connect(Label3, &HotSpot::clicked, this, &GameWindow::Label3Click);
    connect(Label4, &HotSpot::clicked, this, &GameWindow::Label4Click);
    connect(Timer1, &QTimer::timeout, this, &GameWindow::Timer1Timer);
    connect(MediaPlayer1, &MediaPlayer::notify, this, &GameWindow::MediaPlayer1Notify);
}

void GameWindow::setRandomSource(std::unique_ptr<RandomSource> random)
{
    game_.setRandomSource(std::move(random));
}

void GameWindow::Gra()
{
    game_.reset();
    showState();
}

void GameWindow::showState()
{
    using State = BurnerGame::State;
    const State state = game_.state();

    setShown(Image20, game_.level() == 1);
    setShown(Image21, game_.level() == 2);
    Label7->setEnabled(game_.levelChoiceEnabled());
    Label8->setEnabled(game_.levelChoiceEnabled());

    if (!game_.timerOn()) {
        Timer1->stop();
    } else if (!Timer1->isActive()) {
        Timer1->setInterval(game_.levelRules().timerMs);
        Timer1->start();
    }

    setShown(Shape1, state == State::Ready);
    setShown(Label9, state == State::Ready);
    setShown(Image10, state == State::Exploded);
    showAnimation(Image3, Image3Movie, state == State::Running);
    showAnimation(Image9, Image9Movie, state == State::Running);

    Label6->setText(game_.codeChar() ? QString(QChar::fromLatin1(game_.codeChar())) : QString());
    for (int i = 0; i < Burner::kSegments; ++i)
        setShown(Segments[static_cast<std::size_t>(i)], i < game_.thermoStep());
}

void GameWindow::openMessage(MessageMode mode)
{
    emit gameEnded({MessageCaller::Game, mode});
}

void GameWindow::Label5Click()
{
    const BurnerGame::Outcome outcome = game_.startStop();
    showState();
    if (outcome == BurnerGame::Outcome::Interrupted)
        openMessage(MessageMode::GameAbandoned);
}

void GameWindow::Timer1Timer()
{
    const BurnerGame::Outcome outcome = game_.tick();
    showState();
    if (outcome == BurnerGame::Outcome::Exploded)
        Dzwiek_Gra(QStringLiteral("wybuch"));
}

void GameWindow::FormKeyPress(unsigned char c)
{
    using Outcome = BurnerGame::Outcome;
    const Outcome outcome = game_.keyPress(c);
    if (outcome == Outcome::Ignored)
        return;
    showState();
    switch (outcome) {
    case Outcome::Correct:
        Dzwiek_Gra(QStringLiteral("ok"));
        break;
    case Outcome::Wrong:
        Dzwiek_Gra(QStringLiteral("zle"));
        break;
    case Outcome::Won:
        // The last "ok" is cut off at once: the fanfare of the message follows.
        Dzwiek_Gra(QStringLiteral("ok"));
        MediaPlayer1->stop();
        MediaPlayer1->close();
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
    if (event->key() == Qt::Key_Escape) {
        FormKeyPress(Burner::kEscape);
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A character outside the code page can never be a code character: it
    // counts as a wrong key.
    FormKeyPress(Cp1250::encodeChar(text.front()).value_or('?'));
}

void GameWindow::Label7Click()
{
    if (game_.chooseLevel(1))
        showState();
}

void GameWindow::Label8Click()
{
    if (game_.chooseLevel(2))
        showState();
}

void GameWindow::Label2Click()
{
    Dzwiek_Gra(QStringLiteral("klik1"));
    OpenHelpContents();
}

void GameWindow::Label3Click()
{
    Dzwiek_Gra(QStringLiteral("klik1"));
    emit aboutRequested();
}

void GameWindow::Label4Click()
{
    Gra();
    Dzwiek_Gra(QStringLiteral("klik1"));
    close();
}

void GameWindow::closeEvent(QCloseEvent* event)
{
    // However the window goes, a running game must not go on ticking unseen.
    Gra();
    QWidget::closeEvent(event);
}

void GameWindow::showEvent(QShowEvent* event)
{
    // The code is typed straight away, without a click into the window first.
    QWidget::showEvent(event);
    activateWindow();
    setFocus();
}

void GameWindow::Dzwiek_Gra(const QString& cue)
{
    playCue(*MediaPlayer1, Cues::kGame, cue);
}

void GameWindow::MediaPlayer1Notify()
{
    MediaPlayer1->close();
}
