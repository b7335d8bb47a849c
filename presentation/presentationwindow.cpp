#include "presentation/presentationwindow.h"

#include "common/controls.h"
#include "common/help.h"
#include "common/hover.h"
#include "common/place.h"
#include "common/windowsetup.h"
#include "media/cueplayer.h"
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
    setUpCourseWindow(*this, {L::kWidth, L::kHeight}, {.paper = Qt::white, .tracksPointer = true});
    createControls();
    connectControls();
}

PresentationWindow::~PresentationWindow() = default;

void PresentationWindow::createControls()
{
    titleBar_ = placeControl<Picture>(this, L::kTitleBar);
    titleBar_->setDesign(QStringLiteral("presentation/title_bar.png"));
    Label4 = placeControl<TextLabel>(this, L::kTitle, 21, true);
    Label4->setStyleSheet(QStringLiteral("color: white;"));
    leftStrip_ = placeControl<Picture>(this, L::kLeftStrip);
    leftStrip_->setDesign(QStringLiteral("presentation/left_strip.png"));

    Image8 = placeControl<Picture>(this, L::kTextPicture, false);
    Image7 = placeControl<Picture>(this, L::kIllustration);

    navigationPanel_ = placeControl<Picture>(this, L::kNavigationPanel);
    navigationPanel_->setDesign(QStringLiteral("presentation/nav_panel.png"));

    // Highlights lie under their hot spots and never take the pointer.
    const auto highlight = [this](const Place& place, const char* design) {
        auto* picture = placeControl<Picture>(this, place);
        picture->setDesign(QString::fromLatin1(design));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->hide();
        return picture;
    };
    helpHighlight_ = highlight(L::kHelpHighlight, "presentation/help_hi.png");
    aboutHighlight_ = highlight(L::kAboutHighlight, "presentation/about_hi.png");
    Image2 = highlight(L::kBackToMenuHighlight, "presentation/menu_hi.png");
    Image9 = highlight(L::kFilmButtonHighlight, "presentation/film_hi.png");
    Image4 = highlight(L::kPreviousHighlight, "presentation/prev_hi.png");
    Image5 = highlight(L::kNextHighlight, "presentation/next_hi.png");

    help_ = placeControl<HotSpot>(this, L::kHelp, QStringLiteral("Pomoc"));
    about_ = placeControl<HotSpot>(this, L::kAbout, QStringLiteral("O programie"));
    backToMenu_ = placeControl<HotSpot>(this, L::kBackToMenu, QStringLiteral("Menu główne"));
    Label7 = placeControl<HotSpot>(this, L::kFilmButton);
    Label2 = placeControl<HotSpot>(this, L::kPrevious);
    Label3 = placeControl<HotSpot>(this, L::kNext);

    // The greyed buttons cover their hot spots: a dead button shows no hand pointer.
    Image10 = placeControl<Picture>(this, L::kFilmButtonOff);
    Image10->setDesign(QStringLiteral("presentation/film_off.png"));
    Image11 = placeControl<Picture>(this, L::kPreviousOff);
    Image11->setDesign(QStringLiteral("presentation/prev_off.png"));
    Image12 = placeControl<Picture>(this, L::kNextOff);
    Image12->setDesign(QStringLiteral("presentation/next_off.png"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{Image10, Image11, Image12})
        hidden->hide();

    createResultsControls();
    createProgressControls();

    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kPresentation);
    films_ = new MediaPlayer(this, QStringLiteral("MediaPlayer2"));

    // Pointer over a control: highlights shown and hidden. The arrows show
    // their own highlight only where a step is possible (nextHovered,
    // previousHovered).
    const char* const menu = L::kBackToMenuHighlight.name;
    const char* const about = L::kAboutHighlight.name;
    const char* const help = L::kHelpHighlight.name;
    const char* const previous = L::kPreviousHighlight.name;
    const char* const next = L::kNextHighlight.name;
    const char* const film = L::kFilmButtonHighlight.name;
    const char* const clear = "Image14"; // the results mode's clear arrow
    const char* const progress = "Image18"; // the results mode's "Postępy" arrow
    const char* const exportArrow = "Image20"; // the results mode's "Eksportuj" arrow
    hover_ = new HoverTable(this, {
        {L::kBackToMenu.name, {menu}, {about, help, previous, next}},
        {L::kAbout.name, {about}, {menu, help, previous, next}},
        {L::kHelp.name, {help}, {menu, about, previous, next}},
        {L::kFilmButton.name, {film}, {previous, next, menu}},
        {L::kNext.name, {}, {previous, menu}},
        {L::kPrevious.name, {}, {next, menu}},
        {"Label8", {clear}, {}},
        {"Label9", {progress}, {exportArrow}},
        {"Label10", {exportArrow}, {progress}},
        {"Form3", {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kTitleBar.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kTitle.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kLeftStrip.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kIllustration.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kTextPicture.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kNavigationPanel.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kFilmButtonOff.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kPreviousOff.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {L::kNextOff.name, {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {"Image13", {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {"Image17", {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
        {"Image19", {}, {menu, about, help, previous, next, film, clear, progress, exportArrow}},
    });
}

void PresentationWindow::connectControls()
{
    connect(Label3, &HotSpot::clicked, this, &PresentationWindow::nextClicked);
    connect(Label2, &HotSpot::clicked, this, &PresentationWindow::previousClicked);
    connect(Label7, &HotSpot::clicked, this, &PresentationWindow::filmClicked);
    connect(backToMenu_, &HotSpot::clicked, this, &PresentationWindow::backToMenuClicked);
    connect(about_, &HotSpot::clicked, this, &PresentationWindow::aboutClicked);
    connect(help_, &HotSpot::clicked, this, &PresentationWindow::helpClicked);
    connect(Label8, &HotSpot::clicked, this, &PresentationWindow::Label8Click);
    connect(Label3, &HotSpot::hovered, this, &PresentationWindow::nextHovered);
    connect(Label2, &HotSpot::hovered, this, &PresentationWindow::previousHovered);
    connect(Label9, &HotSpot::clicked, this, &PresentationWindow::Label9Click);
    connect(Label10, &HotSpot::clicked, this, &PresentationWindow::Label10Click);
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

void PresentationWindow::nextClicked()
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

void PresentationWindow::previousClicked()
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
    cues_->play(QStringLiteral("klik1"));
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

void PresentationWindow::filmClicked()
{
    if (!presentation_)
        return;
    const QString film = Presentations::filmOf(*presentation_, PageIndex);
    if (film.isEmpty())
        return;
    PlayFilm(*films_, film, this, L::kFilm.left(), L::kFilm.top(), L::kFilm.width(), L::kFilm.height());
}

void PresentationWindow::closeFilm()
{
    films_->close();
}

void PresentationWindow::backToMenuClicked()
{
    closeFilm();
    cues_->play(QStringLiteral("klik1"));
    setShown(Shape1, true);
    setShown(Shape2, false);
    setShown(Image13, false);
    setShown(Image14, false);
    Label8->setEnabled(false);
    close();
}

void PresentationWindow::helpClicked()
{
    cues_->play(QStringLiteral("klik1"));
    OpenHelpContents();
}

void PresentationWindow::aboutClicked()
{
    cues_->play(QStringLiteral("klik1"));
    emit aboutRequested();
}

void PresentationWindow::nextHovered()
{
    if (PageIndex < LastPage)
        setShown(Image5, true);
}

void PresentationWindow::previousHovered()
{
    if (PageIndex > 0)
        setShown(Image4, true);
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
