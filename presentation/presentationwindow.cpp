#include "presentation/presentationwindow.h"

#include "common/controls.h"
#include "common/help.h"
#include "common/hover.h"
#include "media/cues.h"
#include "media/mediaplayer.h"
#include "presentation/pages.h"
#include "presentation/presentationlayout.h"
#include "presentation/stringgrid.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace L = PresentationLayout;

PresentationWindow::PresentationWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(L::kWidth, L::kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setMouseTracking(true);
    createControls();
    connectControls();
}

PresentationWindow::~PresentationWindow() = default;

void PresentationWindow::createControls()
{
    Image1 = new Picture(this, QStringLiteral("Image1"), L::Image1);
    Image1->setDesign(QStringLiteral("presentation/title_bar.png"));
    Label4 = new TextLabel(this, QStringLiteral("Label4"), L::Label4, 21, true);
    Label4->setStyleSheet(QStringLiteral("color: white;"));
    Image15 = new Picture(this, QStringLiteral("Image15"), L::Image15);
    Image15->setDesign(QStringLiteral("presentation/left_strip.png"));

    Image8 = new Picture(this, QStringLiteral("Image8"), L::Image8, false);
    Image7 = new Picture(this, QStringLiteral("Image7"), L::Image7);

    Image16 = new Picture(this, QStringLiteral("Image16"), L::Image16);
    Image16->setDesign(QStringLiteral("presentation/nav_panel.png"));

    // Highlights lie under their hot spots and never take the pointer.
    const auto highlight = [this](const char* name, const QRect& rect, const char* design) {
        auto* picture = new Picture(this, QString::fromLatin1(name), rect);
        picture->setDesign(QString::fromLatin1(design));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->hide();
        return picture;
    };
    Image6 = highlight("Image6", L::Image6, "presentation/help_hi.png");
    Image3 = highlight("Image3", L::Image3, "presentation/about_hi.png");
    Image2 = highlight("Image2", L::Image2, "presentation/menu_hi.png");
    Image9 = highlight("Image9", L::Image9, "presentation/film_hi.png");
    Image4 = highlight("Image4", L::Image4, "presentation/prev_hi.png");
    Image5 = highlight("Image5", L::Image5, "presentation/next_hi.png");

    Label6 = new HotSpot(this, QStringLiteral("Label6"), L::Label6, QStringLiteral("Pomoc"));
    Label5 = new HotSpot(this, QStringLiteral("Label5"), L::Label5, QStringLiteral("O programie"));
    Label1 = new HotSpot(this, QStringLiteral("Label1"), L::Label1, QStringLiteral("Menu główne"));
    Label7 = new HotSpot(this, QStringLiteral("Label7"), L::Label7);
    Label2 = new HotSpot(this, QStringLiteral("Label2"), L::Label2);
    Label3 = new HotSpot(this, QStringLiteral("Label3"), L::Label3);

    // The greyed buttons cover their hot spots: a dead button shows no hand pointer.
    Image10 = new Picture(this, QStringLiteral("Image10"), L::Image10);
    Image10->setDesign(QStringLiteral("presentation/film_off.png"));
    Image11 = new Picture(this, QStringLiteral("Image11"), L::Image11);
    Image11->setDesign(QStringLiteral("presentation/prev_off.png"));
    Image12 = new Picture(this, QStringLiteral("Image12"), L::Image12);
    Image12->setDesign(QStringLiteral("presentation/next_off.png"));
    for (QWidget* hidden : {static_cast<QWidget*>(Image10), static_cast<QWidget*>(Image11),
                            static_cast<QWidget*>(Image12)})
        hidden->hide();

    createResultsControls();
    createProgressControls();

    MediaPlayer1 = new MediaPlayer(this, QStringLiteral("MediaPlayer1"));
    MediaPlayer2 = new MediaPlayer(this, QStringLiteral("MediaPlayer2"));

    // Pointer over a control: highlights shown and hidden. The arrows show
    // their own highlight only where a step is possible (Label2/3MouseMove).
    Hover = new HoverTable(this, {
        {"Label1", {"Image2"}, {"Image3", "Image6", "Image4", "Image5"}},
        {"Label5", {"Image3"}, {"Image2", "Image6", "Image4", "Image5"}},
        {"Label6", {"Image6"}, {"Image2", "Image3", "Image4", "Image5"}},
        {"Label7", {"Image9"}, {"Image4", "Image5", "Image2"}},
        {"Label3", {}, {"Image4", "Image2"}},
        {"Label2", {}, {"Image5", "Image2"}},
        {"Label8", {"Image14"}, {}},
        {"Label9", {"Image18"}, {"Image20"}},
        {"Label10", {"Image20"}, {"Image18"}},
        {"Form3", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image1", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Label4", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image15", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image7", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image8", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image16", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image10", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image11", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image12", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image13", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image17", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
        {"Image19", {}, {"Image2", "Image3", "Image6", "Image4", "Image5", "Image9", "Image14", "Image18", "Image20"}},
    });
}

void PresentationWindow::connectControls()
{
    connect(Label3, &HotSpot::clicked, this, &PresentationWindow::Label3Click);
    connect(Label2, &HotSpot::clicked, this, &PresentationWindow::Label2Click);
    connect(Label7, &HotSpot::clicked, this, &PresentationWindow::Label7Click);
    connect(Label1, &HotSpot::clicked, this, &PresentationWindow::Label1Click);
    connect(Label5, &HotSpot::clicked, this, &PresentationWindow::Label5Click);
    connect(Label6, &HotSpot::clicked, this, &PresentationWindow::Label6Click);
    connect(Label8, &HotSpot::clicked, this, &PresentationWindow::Label8Click);
    connect(Label9, &HotSpot::clicked, this, &PresentationWindow::Label9Click);
    connect(Label10, &HotSpot::clicked, this, &PresentationWindow::Label10Click);
    connect(Label3, &HotSpot::hovered, this, &PresentationWindow::Label3MouseMove);
    connect(Label2, &HotSpot::hovered, this, &PresentationWindow::Label2MouseMove);
    connect(MediaPlayer1, &MediaPlayer::notify, this, &PresentationWindow::MediaPlayer1Notify);
}

void PresentationWindow::Zacznij_m1()
{
    openPresentation(Presentations::kKeyboard);
}

void PresentationWindow::Zacznij_m2()
{
    openPresentation(Presentations::kWorkstation);
}

void PresentationWindow::openPresentation(const Presentations::Presentation& presentation)
{
    presentation_ = &presentation;
    PageIndex = 0;
    LastPage = presentation.lastPage();
    PageFolder = QString::fromLatin1(presentation.folder);
    const QString title = QString::fromUtf8(presentation.title);
    setWindowTitle(title);
    Label4->setText(title);

    setShown(Image4, false);
    setShown(Image5, false);
    setShown(Image2, false);
    setShown(Image7, true);
    setShown(Image8, true);
    setShown(Image11, true);
    setShown(Image12, false);
    setShown(StringGrid1, false);
    setShown(StringGrid2, false);
    setShown(Image9, false);
    setShown(Image10, false);
    // The first page of both presentations has a film.
    setShown(Label7, true);
    setShown(Label2, true);
    setShown(Label3, true);

    Image7->loadFile(Presentations::illustrationFile(PageFolder, 0));
    Image8->loadFile(Presentations::textPictureFile(PageFolder, 0));

    setShown(Shape1, false);
    setShown(Shape2, false);
    setShown(Image13, false);
    setShown(Image14, false);
    Label8->setEnabled(false);
    setShown(Label8, false);
    showResultsButtons(false);
}

void PresentationWindow::Label3Click()
{
    if (PageIndex < LastPage) {
        Prawa();
        setShown(Image12, false);
        if (PageIndex > 0 && PageIndex < LastPage)
            setShown(Image11, false);
    }
    if (PageIndex == LastPage) {
        setShown(Image5, false);
        setShown(Image12, true);
    }
}

void PresentationWindow::Label2Click()
{
    if (PageIndex > 0) {
        Lewa();
        setShown(Image11, false);
        if (PageIndex > 0 && PageIndex < LastPage)
            setShown(Image12, false);
    }
    if (PageIndex == 0) {
        setShown(Image4, false);
        setShown(Image11, true);
    }
}

void PresentationWindow::Prawa()
{
    step(+1);
}

void PresentationWindow::Lewa()
{
    step(-1);
}

void PresentationWindow::step(int delta)
{
    closeFilm();
    PageIndex += delta;
    Dzwiek1(QStringLiteral("klik1"));
    showFilmButton(presentation_ && !Presentations::filmOf(*presentation_, PageIndex).isEmpty());
    if (PageIndex < 0 || PageIndex > LastPage) {
        PageIndex = std::clamp(PageIndex, 0, LastPage);
        return;
    }
    Wstawka();
}

void PresentationWindow::Wstawka()
{
    Image7->loadFile(Presentations::illustrationFile(PageFolder, PageIndex));
    Image8->loadFile(Presentations::textPictureFile(PageFolder, PageIndex));
}

void PresentationWindow::showFilmButton(bool hasFilm)
{
    setShown(Image9, false);
    setShown(Image10, !hasFilm);
    setShown(Label7, hasFilm);
}

void PresentationWindow::Label7Click()
{
    if (!presentation_)
        return;
    const QString film = Presentations::filmOf(*presentation_, PageIndex);
    if (film.isEmpty())
        return;
    PlayFilm(*MediaPlayer2, film, this, L::kFilm.left(), L::kFilm.top(), L::kFilm.width(), L::kFilm.height());
}

void PresentationWindow::closeFilm()
{
    MediaPlayer2->close();
}

void PresentationWindow::Label1Click()
{
    closeFilm();
    Dzwiek1(QStringLiteral("klik1"));
    setShown(Shape1, true);
    setShown(Shape2, false);
    setShown(Image13, false);
    setShown(Image14, false);
    Label8->setEnabled(false);
    close();
}

void PresentationWindow::Label6Click()
{
    Dzwiek1(QStringLiteral("klik1"));
    OpenHelpContents();
}

void PresentationWindow::Label5Click()
{
    Dzwiek1(QStringLiteral("klik1"));
    emit aboutRequested();
}

void PresentationWindow::Label3MouseMove()
{
    if (PageIndex < LastPage)
        setShown(Image5, true);
}

void PresentationWindow::Label2MouseMove()
{
    if (PageIndex > 0)
        setShown(Image4, true);
}

void PresentationWindow::Dzwiek1(const QString& cue)
{
    playCue(*MediaPlayer1, Cues::kPresentation, cue);
}

void PresentationWindow::MediaPlayer1Notify()
{
    MediaPlayer1->close();
}

void PresentationWindow::showEvent(QShowEvent* event)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    QWidget::showEvent(event);
}

void PresentationWindow::hideEvent(QHideEvent* event)
{
    // However the window goes, a running film goes with it.
    closeFilm();
    QWidget::hideEvent(event);
}
