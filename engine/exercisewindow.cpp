#include "engine/exercisewindow.h"

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/help.h"
#include "common/hover.h"
#include "common/randomdraw.h"
#include "engine/catalogue.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "engine/keymissmarks.h"
#include "engine/polishletters.h"
#include "engine/scoring.h"
#include "engine/singlekeydrills.h"
#include "engine/textdrill.h"
#include "engine/typedkey.h"
#include "media/mediaplayer.h"

#include <QKeyEvent>
#include <QMovie>
#include <QTimer>

namespace L = ExerciseLayout;

namespace {
const QColor kMaroon(128, 0, 0);
const QColor kOutlineBlue(0, 0, 255);
const QColor kEnterRed(255, 0, 0);

const QString kClickCue = QStringLiteral("klik1");
} // namespace

ExerciseWindow::ExerciseWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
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
}

ExerciseWindow::~ExerciseWindow() = default;

void ExerciseWindow::createControls()
{
    Image1 = new Picture(this, QStringLiteral("Image1"), L::Image1);
    Image1->setDesign(QStringLiteral("exercise/background.png"));

    Label2 = new TextLabel(this, QStringLiteral("Label2"), L::Label2, 21, true);
    Label2->setStyleSheet(QStringLiteral("color: white;"));

    Label4 = new HotSpot(this, QStringLiteral("Label4"), L::Label4, QStringLiteral("Pomoc"));
    Label3 = new HotSpot(this, QStringLiteral("Label3"), L::Label3, QStringLiteral("O programie"));
    Label19 = new HotSpot(this, QStringLiteral("Label19"), L::Label19, QStringLiteral("Menu główne"));
    Image10 = new Picture(this, QStringLiteral("Image10"), L::Image10);
    Image2 = new Picture(this, QStringLiteral("Image2"), L::Image2);
    Image4 = new Picture(this, QStringLiteral("Image4"), L::Image4);
    Image10->setDesign(QStringLiteral("exercise/help_hi.png"));
    Image2->setDesign(QStringLiteral("exercise/about_hi.png"));
    Image4->setDesign(QStringLiteral("exercise/menu_hi.png"));

    Image3 = new Picture(this, QStringLiteral("Image3"), L::Image3);

    for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines) {
        auto* shape = new Shape(this, QStringLiteral("Shape%1").arg(o.shape), o.rect);
        shape->setRounded(true);
        if (o.shape == KeyboardGeometry::kEnter)
            shape->setPen(kEnterRed, 4);
        else
            shape->setPen(kOutlineBlue, 3);
        shape->hide();
        outlines_[static_cast<std::size_t>(o.shape)] = shape;
    }
    Image9 = new Picture(this, QStringLiteral("Image9"), L::Image9);
    Image9->setDesign(QStringLiteral("exercise/enter_outline.png"));
    Image9->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image9->hide();

    Shape68 = new Shape(this, QStringLiteral("Shape68"), L::Shape68);
    Shape68->setPen(Qt::black, 1);
    Shape68->setBrush(Qt::white, Qt::SolidPattern);
    Image13 = new Picture(this, QStringLiteral("Image13"), L::Image13);
    Image14 = new Picture(this, QStringLiteral("Image14"), L::Image14);
    Image13->setDesign(QStringLiteral("exercise/shadow_below.png"));
    Image14->setDesign(QStringLiteral("exercise/shadow_right.png"));

    Label17 = new TextLabel(this, QStringLiteral("Label17"), L::Label17, 64, true, QStringLiteral("Courier New"));
    Label17->setAlignment(Qt::AlignCenter);
    Label17->hide();

    for (int i = 0; i < 6; ++i) {
        auto* line = new TextLabel(this, QStringLiteral("Label%1").arg(10 + i), L::textLine(i), 16);
        line->setAlignment(Qt::AlignCenter);
        line->setTextFormat(Qt::PlainText);
        TextLines[static_cast<std::size_t>(i)] = line;
    }
    for (TextLabel* label : {Label17, TextLines[0], TextLines[1], TextLines[2], TextLines[3], TextLines[4], TextLines[5]}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, kMaroon);
        label->setPalette(pal);
    }

    LayoutNotice = new TextLabel(this, QStringLiteral("LayoutNotice"), L::LayoutNotice, 14, true);
    LayoutNotice->setAlignment(Qt::AlignCenter);
    LayoutNotice->setWordWrap(true);
    LayoutNotice->setTextFormat(Qt::PlainText);
    LayoutNotice->setStyleSheet(QStringLiteral("color: #b23a16;"));
    // The pointer passes through to the background, which ends the hover highlights.
    LayoutNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    LayoutNotice->hide();
    MissMarks = new KeyMissMarks(this, QStringLiteral("MissMarks"), L::Image3, L::MissLegend);

    Image5 = new Picture(this, QStringLiteral("Image5"), L::Image5, false);

    Gauge1 = new Gauge(this, QStringLiteral("Gauge1"), L::Gauge1, QColor(0, 0, 128));
    Gauge2 = new Gauge(this, QStringLiteral("Gauge2"), L::Gauge2, QColor(255, 0, 0));

    Label5 = new TextLabel(this, QStringLiteral("Label5"), L::Label5, 13);
    Label5->setText(QStringLiteral("0"));
    Label5->setStyleSheet(QStringLiteral("color: white;"));

    Label21 = new HotSpot(this, QStringLiteral("Label21"), L::Label21);
    Image8 = new Picture(this, QStringLiteral("Image8"), L::Image8);
    Image8->setDesign(QStringLiteral("exercise/start_hi.png"));
    Image6 = new Picture(this, QStringLiteral("Image6"), L::Image6);
    Image6->setDesign(QStringLiteral("exercise/results_hi.png"));

    Label7 = new TextLabel(this, QStringLiteral("Label7"), L::Label7, 13);
    Label8 = new TextLabel(this, QStringLiteral("Label8"), L::Label8, 13);
    Label9 = new TextLabel(this, QStringLiteral("Label9"), L::Label9, 13);
    for (TextLabel* label : {Label7, Label8, Label9})
        label->setStyleSheet(QStringLiteral("color: yellow;"));
    Label18 = new TextLabel(this, QStringLiteral("Label18"), L::Label18, 11);
    Label18->setStyleSheet(QStringLiteral("color: white;"));
    Label18->setWordWrap(true);
    Label18->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Image11 = new Picture(this, QStringLiteral("Image11"), L::Image11);
    Image11->setDesign(QStringLiteral("exercise/draw_panel.png"));
    Label1 = new TextLabel(this, QStringLiteral("Label1"), L::Label1, 27, true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setText(QStringLiteral("1"));
    Image7 = new Picture(this, QStringLiteral("Image7"), L::Image7);
    Image7Movie = new QMovie(QStringLiteral(":/design/exercise/draw_anim.gif"), QByteArray(), this);
    Image7->setMovie(Image7Movie);
    Label22 = new HotSpot(this, QStringLiteral("Label22"), L::Label22, QStringLiteral("Losuj zestaw tekstów"));
    Image12 = new Picture(this, QStringLiteral("Image12"), L::Image12);
    Image12->setDesign(QStringLiteral("exercise/draw_hi.png"));

    for (QWidget* hidden : std::initializer_list<QWidget*>{Image10, Image2, Image4, Image8, Image6, Image11, Label1,
                                                           Image7, Label22, Image12})
        hidden->hide();

    // Stacking: the board and its texts above the keyboard picture, the
    // outlines above the keyboard, the hot spots above everything.
    Image3->raise();
    MissMarks->raise();
    for (Shape* shape : outlines_)
        if (shape)
            shape->raise();
    Image9->raise();
    Shape68->raise();
    Label17->raise();
    for (TextLabel* line : TextLines)
        line->raise();
    LayoutNotice->raise();
    Image11->raise();
    Image7->raise();
    Label1->raise();
    for (QWidget* top : std::initializer_list<QWidget*>{Image10, Image2, Image4, Image8, Image12, Label4, Label3,
                                                        Label19, Label21, Label22})
        top->raise();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(20);
    MediaPlayer1 = new MediaPlayer(this, QStringLiteral("MediaPlayer1"));
    MediaPlayer2 = new MediaPlayer(this, QStringLiteral("MediaPlayer2"));

    // Pointer over a control: highlights shown and hidden.
    Hover = new HoverTable(this, {
        {"Label19", {"Image4"}, {"Image2", "Image10"}},
        {"Label3", {"Image2"}, {"Image4", "Image10"}},
        {"Label4", {"Image10"}, {"Image2", "Image4"}},
        {"Label21", {"Image8"}, {"Image12"}},
        {"Label22", {"Image12"}, {"Image4", "Image8"}},
        {"Image1", {}, {"Image2", "Image4", "Image8", "Image10", "Image12"}},
        {"Image11", {}, {"Image2", "Image4", "Image8", "Image10", "Image12"}},
        {"Image5", {}, {"Image4", "Image8", "Image12"}},
        {"Form4", {}, {"Image4", "Image8"}},
        {"Image3", {}, {"Image4", "Image8"}},
        {"Image6", {}, {"Image4", "Image8"}},
    });
}

void ExerciseWindow::connectControls()
{
    connect(Label21, &HotSpot::clicked, this, &ExerciseWindow::Label21Click);
    connect(Label19, &HotSpot::clicked, this, &ExerciseWindow::Label19Click);
    connect(Label3, &HotSpot::clicked, this, &ExerciseWindow::Label3Click);
    connect(Label4, &HotSpot::clicked, this, &ExerciseWindow::Label4Click);
    connect(Label22, &HotSpot::clicked, this, &ExerciseWindow::Label22Click);
    connect(Timer1, &QTimer::timeout, this, &ExerciseWindow::Timer1Timer);
    connect(Timer2, &QTimer::timeout, this, &ExerciseWindow::Timer2Timer);
    connect(MediaPlayer1, &MediaPlayer::notify, this, &ExerciseWindow::MediaPlayer1Notify);
    connect(MediaPlayer2, &MediaPlayer::notify, this, &ExerciseWindow::MediaPlayer2Notify);
    // With a buddy the label reads "&&" as one "&", as the ampersand target shows it.
    Label17->setBuddy(Label17);
}

Shape* ExerciseWindow::outline(int shapeNumber) const
{
    if (shapeNumber < 0 || shapeNumber >= static_cast<int>(outlines_.size()))
        return nullptr;
    return outlines_[static_cast<std::size_t>(shapeNumber)];
}

void ExerciseWindow::setRandomSource(std::unique_ptr<RandomSource> random)
{
    run_.setRandomSource(std::move(random));
}

void ExerciseWindow::cwiczenie(int n)
{
    run_.select(n);
    exerciseLetters_ = PolishLetters::usedIn(PolishLetters::exerciseText(n), PolishLetters::all());
    updateLayoutNotice();
    Label2->setText(Catalogue::title(n));
    Image6->hide();
    Image5->loadFile(Catalogue::boardPicture(n));
}

void ExerciseWindow::Ruszaj1()
{
    run_.reset();
    resetScreen();
}

void ExerciseWindow::resetScreen()
{
    Gauge1->setProgress(0);
    Gauge2->setProgress(0);
    Label1->hide();
    Image6->hide();
    Timer1->stop();
    Kwadraty_Wyl();
    MissMarks->clear();
    updateLayoutNotice();
    for (TextLabel* line : TextLines)
        line->clear();

    const bool text = run_.isTextDrill();
    if (!text) {
        Label5->setText(QStringLiteral("0"));
        Label5->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Label22, Image7, Image11, Image12})
            w->hide();
        Gauge1->show();
        Gauge2->show();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{Image7, Gauge1, Gauge2, Image12, Label5})
            w->hide();
        Image11->show();
        Label1->show();
        Label22->show();
    }
    for (TextLabel* line : TextLines)
        line->setVisible(text);
    Label17->setVisible(!text);
    Shape68->show();

    for (TextLabel* label : {Label17, Label7, Label8, Label9, Label18})
        label->clear();
}

void ExerciseWindow::Kwadraty_Wyl()
{
    for (Shape* shape : outlines_)
        if (shape)
            shape->hide();
    Image9->hide();
}

void ExerciseWindow::Label21Click()
{
    Image6->hide();
    // Before any draw the display shows its initial "1": that set is the one used.
    if (Label1->text() == QLatin1String("1"))
        run_.chooseTextSet(1);
    if (!run_.running())
        resetScreen();
    Label22->hide();
    if (!run_.isTextDrill())
        Label5->show();

    const ExerciseRun::Answer answer = run_.startStop();
    updateLayoutNotice();
    if (answer.end == ExerciseRun::End::Abandoned) {
        endRunEarly(MessageMode::ExerciseAbandoned);
    } else if (run_.isTextDrill()) {
        prepareTextDrill();
    } else if (answer.target) {
        Gauge1->setMaxValue(Catalogue::kSingleKeyPlannedLength);
        Gauge2->setMaxValue(run_.state().PlannedLength);
        applyAnswer(answer);
    }
}

void ExerciseWindow::endRunEarly(MessageMode mode)
{
    resetScreen();
    Label17->clear();
    Label5->setText(QStringLiteral("0"));
    openMessageWindow(mode, {}, {}, {});
}

void ExerciseWindow::openMessageWindow(MessageMode mode, const QString& grade, const QString& precision,
                               const QString& speed)
{
    emit runEnded(
        {MessageCaller::ExerciseScreen, mode, run_.state().ExerciseNumber, grade, precision, speed, run_.endedRun()});
}

void ExerciseWindow::FormKeyPress(unsigned char c)
{
    const ExerciseRun::Answer answer = run_.keyPress(c);
    if (!answer.taken)
        return;
    if (answer.end == ExerciseRun::End::Abandoned) {
        endRunEarly(MessageMode::ExerciseAbandoned);
        return;
    }
    if (answer.startClock)
        Timer1->start();
    applyAnswer(answer);
    if (!Gauge1->isHidden())
        Gauge1->setProgress(answer.typedCount);
    if (!Gauge2->isHidden())
        Gauge2->setProgress(answer.errorCount);

    if (answer.end == ExerciseRun::End::Finished) {
        showVerdict(answer.verdict);
        markMissedKeys();
        updateLayoutNotice();
        openMessageWindow(MessageMode::ExerciseFinished, Label9->text(), Label8->text(), Label7->text());
    }
}

void ExerciseWindow::applyAnswer(const ExerciseRun::Answer& answer)
{
    if (answer.hideAllOutlines)
        Kwadraty_Wyl();
    for (std::uint8_t shape : answer.hide)
        showOutline(shape, false);
    if (answer.sound == ExerciseRun::Sound::Correct)
        PlayCorrectKeySound();
    else if (answer.sound == ExerciseRun::Sound::Wrong)
        PlayWrongKeySound();
    if (answer.judged && !answer.correct)
        Label5->setText(QString::number(answer.errorCount));
    if (answer.target)
        Label17->setText(SingleKeyDrills::shownText(*answer.target));
    if (const TextDrill* text = run_.text())
        for (std::size_t i = 0; i < TextLines.size(); ++i)
            TextLines[i]->setText(text->labels()[i]);
    for (std::uint8_t shape : answer.show)
        showOutline(shape, true);
}

void ExerciseWindow::Timer1Timer()
{
    if (run_.tick() == ExerciseRun::End::OverTimeLimit) {
        resetScreen();
        Label17->clear();
        openMessageWindow(MessageMode::ExerciseOverTimeLimit, {}, {}, {});
    }
}

void ExerciseWindow::showVerdict(const Scoring::Verdict& verdict)
{
    Label7->setText(verdict.SpeedText);
    Label8->setText(verdict.PrecisionText);
    Label9->setText(verdict.GradeText);
    Label18->setText(verdict.Comment);

    Timer1->stop();
    Kwadraty_Wyl();
    Label17->clear();
    Image6->show();
    if (run_.isTextDrill()) {
        Label22->show();
        Label5->hide();
    }
}

void ExerciseWindow::showOutline(int shapeNumber, bool shown)
{
    if (shown && !keyboardPreviewOn_)
        return;
    if (shapeNumber == KeyboardGeometry::kEnter) {
        if (shown) {
            showEnterOutline();
        } else {
            setShown(outline(KeyboardGeometry::kEnter), false);
            setShown(Image9, false);
        }
        return;
    }
    if (Shape* shape = outline(shapeNumber))
        shape->setVisible(shown);
}

void ExerciseWindow::showEnterOutline()
{
    if (!keyboardPreviewOn_)
        return;
    if (outline(KeyboardGeometry::kBackslash)->width() == KeyboardGeometry::kWideBackslashWidth)
        outline(KeyboardGeometry::kEnter)->show();
    else
        Image9->show();
}

void ExerciseWindow::Label19Click()
{
    Dzwiek2(kClickCue);
    hide();
    leave();
    close();
}

void ExerciseWindow::leave()
{
    MediaPlayer1->close();
    Timer1->stop();
    Kwadraty_Wyl();
    MissMarks->clear();
    Label1->hide();
    for (TextLabel* line : TextLines)
        line->hide();
    Label5->hide();
    Label17->hide();
}

void ExerciseWindow::Label3Click()
{
    Dzwiek2(kClickCue);
    emit aboutRequested();
}

void ExerciseWindow::Label4Click()
{
    Dzwiek2(kClickCue);
    OpenHelpContents();
}

void ExerciseWindow::keyPressEvent(QKeyEvent* event)
{
    const QByteArray typed = TypedKey::bytes(event->key(), event->modifiers(), event->text());
    if (typed.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    for (char c : typed)
        FormKeyPress(static_cast<unsigned char>(c));
}

void ExerciseWindow::closeEvent(QCloseEvent* event)
{
    leave();
    QWidget::closeEvent(event);
}
