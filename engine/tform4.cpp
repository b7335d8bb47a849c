/*
 * Builds the exercise screen as a frameless window of fixed size whose parts are child widgets
 * owned by the form. Widgets are created first, then raised in a set order, and only then come the
 * timers, the media players and the hover table, which refers to widgets by name. Keyboard
 * outlines are kept in an array indexed by shape number, so drill code can turn a key hint into a
 * widget directly. The form also owns the random source used for draws, and that source can be
 * replaced from outside.
 */
#include "engine/tform4.h"

#include "common/controls.h"
#include "common/hover.h"
#include "common/randomdraw.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "engine/textdrill.h"
#include "media/mediaplayer.h"

#include <QKeyEvent>
#include <QMovie>
#include <QTimer>

namespace L = ExerciseLayout;

namespace {
const QColor kMaroon(128, 0, 0);
const QColor kOutlineBlue(0, 0, 255);
const QColor kEnterRed(255, 0, 0);
} // namespace

// The random source is set in the initializer list, so one exists before a draw can be asked for.
TForm4::TForm4(QWidget* parent) : QWidget(parent), random_(std::make_unique<ClockSeededRandom>())
{
    setObjectName(QStringLiteral("Form4"));
    // Qt::Window keeps the form a separate top-level window even when a parent is passed; the
    // parent still owns it.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(L::kWidth, L::kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Strong focus lets the form take the keyboard by click as well as by Tab, which key presses
    // need in order to arrive at keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, the form would get mouse moves only while a button is held down, too late
    // for hover highlights.
    setMouseTracking(true);
    createControls();
    connectControls();
}

// Defined here, where textdrill.h and randomdraw.h are included, because destroying a unique_ptr
// needs the complete type it points to.
TForm4::~TForm4() = default;

// A new child lies above its earlier siblings, so creation order gives a first stacking that the
// raise() calls near the end then correct. The object names must agree with the strings in the
// hover table.
void TForm4::createControls()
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
        // The rectangular Enter outline gets its own colour and a wider pen, setting it apart from
        // the other keys.
        if (o.shape == KeyboardGeometry::kEnter)
            shape->setPen(kEnterRed, 4);
        else
            shape->setPen(kOutlineBlue, 3);
        shape->hide();
        // Stored under the shape number, not the position in the geometry table, so numbers the
        // table skips leave gaps. outlines_ must be larger than the highest shape number.
        outlines_[static_cast<std::size_t>(o.shape)] = shape;
    }
    Image9 = new Picture(this, QStringLiteral("Image9"), L::Image9);
    Image9->setDesign(QStringLiteral("exercise/enter_outline.png"));
    // The Enter picture lies above the keyboard picture when shown; letting mouse events through
    // keeps it from taking moves and clicks meant for what is beneath.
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

    // Names run from Label10 (i = 0) to Label15 (i = 5). Slot 0 shows the rest of the line being
    // typed, the slots after it the lines still to come.
    for (int i = 0; i < 6; ++i) {
        auto* line = new TextLabel(this, QStringLiteral("Label%1").arg(10 + i), L::textLine(i), 16);
        line->setAlignment(Qt::AlignCenter);
        // The lines come from a lesson file; with automatic format detection, text that looks like
        // markup, such as "<b>", would be rendered instead of shown.
        line->setTextFormat(Qt::PlainText);
        TextLines[static_cast<std::size_t>(i)] = line;
    }
    for (TextLabel* label : {Label17, TextLines[0], TextLines[1], TextLines[2], TextLines[3], TextLines[4], TextLines[5]}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, kMaroon);
        label->setPalette(pal);
    }

    Image5 = new Picture(this, QStringLiteral("Image5"), L::Image5, false);

    Gauge1 = new Gauge(this, QStringLiteral("Gauge1"), L::Gauge1, QColor(0, 0, 128));
    Gauge2 = new Gauge(this, QStringLiteral("Gauge2"), L::Gauge2, QColor(255, 0, 0));

    Label5 = new TextLabel(this, QStringLiteral("Label5"), L::Label5, 13);
    // Matches an error count of zero; Czytam rewrites it after each miss.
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
    // Stands until the first draw, when Timer2Timer writes the drawn set number.
    Label1->setText(QStringLiteral("1"));
    Image7 = new Picture(this, QStringLiteral("Image7"), L::Image7);
    // The form is the movie's parent and deletes it. The pointer is kept because a draw starts the
    // animation and the end of the draw sound stops it.
    Image7Movie = new QMovie(QStringLiteral(":/design/exercise/draw_anim.gif"), QByteArray(), this);
    Image7->setMovie(Image7Movie);
    Label22 = new HotSpot(this, QStringLiteral("Label22"), L::Label22, QStringLiteral("Losuj zestaw tekstów"));
    Image12 = new Picture(this, QStringLiteral("Image12"), L::Image12);
    Image12->setDesign(QStringLiteral("exercise/draw_hi.png"));

    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type would be deduced.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Image10, Image2, Image4, Image8, Image6, Image11, Label1,
                                                           Image7, Label22, Image12})
        hidden->hide();

    // Stacking: the board and its texts above the keyboard picture, the
    // outlines above the keyboard, the hot spots above everything.
    Image3->raise();
    // Shape numbers without an outline have null slots, hence the test.
    for (Shape* shape : outlines_)
        if (shape)
            shape->raise();
    Image9->raise();
    Shape68->raise();
    Label17->raise();
    for (TextLabel* line : TextLines)
        line->raise();
    // Each raise() puts its widget on top of those raised before, so the panel goes first, then
    // the animation, then the number.
    Image11->raise();
    Image7->raise();
    Label1->raise();
    // Highlight pictures come before the hot spots: one raised over its hot spot could take the
    // pointer away from it.
    for (QWidget* top : std::initializer_list<QWidget*>{Image10, Image2, Image4, Image8, Image12, Label4, Label3,
                                                        Label19, Label21, Label22})
        top->raise();

    // Neither timer runs yet. Timer2's 20 ms are the short wait between a draw and the writing of
    // its number.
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

void TForm4::connectControls()
{
}

// Returns nullptr for a number outside the array and for a gap in the numbering, so callers must
// test the result before using it.
Shape* TForm4::outline(int shapeNumber) const
{
    if (shapeNumber < 0 || shapeNumber >= static_cast<int>(outlines_.size()))
        return nullptr;
    return outlines_[static_cast<std::size_t>(shapeNumber)];
}

// Takes ownership and destroys the previous source. The new one must not be null, since
// Label22Click draws through it without a test.
void TForm4::setRandomSource(std::unique_ptr<RandomSource> random)
{
    random_ = std::move(random);
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}
