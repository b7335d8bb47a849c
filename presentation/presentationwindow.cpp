#include "presentation/presentationwindow.h"

#include "common/application.h"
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
    title_ = placeControl<TextLabel>(this, L::kTitle, 21, true);
    title_->setStyleSheet(QStringLiteral("color: white;"));
    leftStrip_ = placeControl<Picture>(this, L::kLeftStrip);
    leftStrip_->setDesign(QStringLiteral("presentation/left_strip.png"));

    textPicture_ = placeControl<Picture>(this, L::kTextPicture, false);
    illustration_ = placeControl<Picture>(this, L::kIllustration);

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
    backToMenuHighlight_ = highlight(L::kBackToMenuHighlight, "presentation/menu_hi.png");
    filmButtonHighlight_ = highlight(L::kFilmButtonHighlight, "presentation/film_hi.png");
    previousHighlight_ = highlight(L::kPreviousHighlight, "presentation/prev_hi.png");
    nextHighlight_ = highlight(L::kNextHighlight, "presentation/next_hi.png");

    help_ = placeControl<HotSpot>(this, L::kHelp, QStringLiteral("Pomoc"));
    about_ = placeControl<HotSpot>(this, L::kAbout, QStringLiteral("O programie"));
    backToMenu_ = placeControl<HotSpot>(this, L::kBackToMenu, QStringLiteral("Menu główne"));
    filmButton_ = placeControl<HotSpot>(this, L::kFilmButton);
    previous_ = placeControl<HotSpot>(this, L::kPrevious);
    next_ = placeControl<HotSpot>(this, L::kNext);

    // The greyed buttons cover their hot spots: a dead button shows no hand pointer.
    filmButtonOff_ = placeControl<Picture>(this, L::kFilmButtonOff);
    filmButtonOff_->setDesign(QStringLiteral("presentation/film_off.png"));
    previousOff_ = placeControl<Picture>(this, L::kPreviousOff);
    previousOff_->setDesign(QStringLiteral("presentation/prev_off.png"));
    nextOff_ = placeControl<Picture>(this, L::kNextOff);
    nextOff_->setDesign(QStringLiteral("presentation/next_off.png"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{filmButtonOff_, previousOff_, nextOff_})
        hidden->hide();

    createResultsControls();
    createProgressControls();

    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kPresentation);
    films_ = new MediaPlayer(this, QStringLiteral("MediaPlayer2"));

    // Pointer over a control: highlights shown and hidden. The arrows show
    // their own highlight only where a step is possible (nextHovered,
    // previousHovered).
    QWidget* const menu = backToMenuHighlight_;
    QWidget* const about = aboutHighlight_;
    QWidget* const help = helpHighlight_;
    QWidget* const previous = previousHighlight_;
    QWidget* const next = nextHighlight_;
    QWidget* const film = filmButtonHighlight_;
    QWidget* const clear = clearArrow_;
    QWidget* const progress = progressArrow_;
    QWidget* const exportArrow = exportArrow_;
    const std::initializer_list<QWidget*> all{menu, about, help, previous, next, film, clear, progress, exportArrow};
    hover_ = new HoverTable(this, {
        {backToMenu_, {menu}, {about, help, previous, next}},
        {about_, {about}, {menu, help, previous, next}},
        {help_, {help}, {menu, about, previous, next}},
        {filmButton_, {film}, {previous, next, menu}},
        {next_, {}, {previous, menu}},
        {previous_, {}, {next, menu}},
        {clear_, {clear}, {}},
        {progressToggle_, {progress}, {exportArrow}},
        {export_, {exportArrow}, {progress}},
        {this, {}, all},
        {titleBar_, {}, all},
        {title_, {}, all},
        {leftStrip_, {}, all},
        {illustration_, {}, all},
        {textPicture_, {}, all},
        {navigationPanel_, {}, all},
        {filmButtonOff_, {}, all},
        {previousOff_, {}, all},
        {nextOff_, {}, all},
        {clearButton_, {}, all},
        {progressButton_, {}, all},
        {exportButton_, {}, all},
    });
}

void PresentationWindow::connectControls()
{
    connect(next_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::nextClicked));
    connect(previous_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::previousClicked));
    connect(filmButton_, &HotSpot::clicked, this, &PresentationWindow::filmClicked);
    connect(backToMenu_, &HotSpot::clicked, this, &PresentationWindow::backToMenuClicked);
    connect(about_, &HotSpot::clicked, this, &PresentationWindow::aboutClicked);
    connect(help_, &HotSpot::clicked, this, &PresentationWindow::helpClicked);
    connect(clear_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::clearClicked));
    connect(next_, &HotSpot::hovered, this, &PresentationWindow::nextHovered);
    connect(previous_, &HotSpot::hovered, this, &PresentationWindow::previousHovered);
    connect(progressToggle_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::progressToggleClicked));
    connect(export_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::exportClicked));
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
    title_->setText(title);

    setShown(previousHighlight_, false);
    setShown(nextHighlight_, false);
    setShown(backToMenuHighlight_, false);
    setShown(illustration_, true);
    setShown(textPicture_, true);
    setShown(previousOff_, true);
    setShown(nextOff_, false);
    setShown(exerciseGrid_, false);
    setShown(lastExerciseBox_, false);
    setShown(filmButtonHighlight_, false);
    setShown(filmButtonOff_, false);
    // The first page of both presentations has a film.
    setShown(filmButton_, true);
    setShown(previous_, true);
    setShown(next_, true);

    illustration_->loadFile(Presentations::illustrationFile(PageFolder, 0));
    textPicture_->loadFile(Presentations::textPictureFile(PageFolder, 0));

    setShown(navigationCover_, false);
    setShown(lastExerciseBackdrop_, false);
    setShown(clearButton_, false);
    setShown(clearArrow_, false);
    clear_->setEnabled(false);
    setShown(clear_, false);
    showResultsButtons(false);
}

void PresentationWindow::nextClicked()
{
    if (PageIndex < LastPage) {
        Prawa();
        setShown(nextOff_, false);
        if (PageIndex > 0 && PageIndex < LastPage)
            setShown(previousOff_, false);
    }
    if (PageIndex == LastPage) {
        setShown(nextHighlight_, false);
        setShown(nextOff_, true);
    }
}

void PresentationWindow::previousClicked()
{
    if (PageIndex > 0) {
        Lewa();
        setShown(previousOff_, false);
        if (PageIndex > 0 && PageIndex < LastPage)
            setShown(nextOff_, false);
    }
    if (PageIndex == 0) {
        setShown(previousHighlight_, false);
        setShown(previousOff_, true);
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
    illustration_->loadFile(Presentations::illustrationFile(PageFolder, PageIndex));
    textPicture_->loadFile(Presentations::textPictureFile(PageFolder, PageIndex));
}

void PresentationWindow::showFilmButton(bool hasFilm)
{
    setShown(filmButtonHighlight_, false);
    setShown(filmButtonOff_, !hasFilm);
    setShown(filmButton_, hasFilm);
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
    setShown(navigationCover_, true);
    setShown(lastExerciseBackdrop_, false);
    setShown(clearButton_, false);
    setShown(clearArrow_, false);
    clear_->setEnabled(false);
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
        setShown(nextHighlight_, true);
}

void PresentationWindow::previousHovered()
{
    if (PageIndex > 0)
        setShown(previousHighlight_, true);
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
