/*
 * Shows one presentation at a time as a pair of pictures per page, with arrows to step through the
 * pages and a button for the page's film. The constructor builds and connects the controls, and
 * open() then picks the presentation and must run before a page can be shown. An arrow click goes
 * through nextClicked or previousClicked to step(), which closes the film, moves pageIndex_ and
 * loads the new pictures. The click handlers then grey the arrows at either end. pageIndex_ and
 * lastPage_ are the shared state that stepping, hovering and film lookup rely on.
 */
#include "presentation/presentationwindow.h"

#include "common/application.h"
#include "common/controls.h"
#include "common/hover.h"
#include "common/place.h"
#include "common/titlebar.h"
#include "common/windowsetup.h"
#include "media/cueplayer.h"
#include "media/cues.h"
#include "media/mediaplayer.h"
#include "presentation/pages.h"
#include "presentation/presentationlayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace L = PresentationLayout;

PresentationWindow::PresentationWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setUpCourseWindow(*this, {L::kWidth, L::kHeight}, {.paper = Qt::white, .tracksPointer = true});
    // The controls must exist before connectControls, which uses the pointers set here.
    createControls();
    connectControls();
}

PresentationWindow::~PresentationWindow() = default;

void PresentationWindow::createControls()
{
    // Created first because the title bar below is given a reference to it.
    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kPresentation);

    titleBarPicture_ = placeControl<Picture>(this, L::kTitleBar);
    titleBarPicture_->setDesign(QStringLiteral("presentation/title_bar.png"));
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
    titleBar_ = new TitleBar(this,
                             {L::kHelp, L::kHelpHighlight, L::kAbout, L::kAboutHighlight, L::kBackToMenu,
                              L::kBackToMenuHighlight},
                             QStringLiteral("presentation"), *cues_);
    filmButtonHighlight_ = highlight(L::kFilmButtonHighlight, "presentation/film_hi.png");
    previousHighlight_ = highlight(L::kPreviousHighlight, "presentation/prev_hi.png");
    nextHighlight_ = highlight(L::kNextHighlight, "presentation/next_hi.png");

    // Sibling widgets stack in creation order, so these hot spots lie above the highlights made
    // before them and below the greyed pictures made after them.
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

    films_ = new MediaPlayer(this, QStringLiteral("MediaPlayer2"));

    // Pointer over a control: highlights shown and hidden. The arrows show
    // their own highlight only where a step is possible (nextHovered,
    // previousHovered).
    QWidget* const menu = titleBar_->backHighlight();
    QWidget* const about = titleBar_->aboutHighlight();
    QWidget* const help = titleBar_->helpHighlight();
    QWidget* const previous = previousHighlight_;
    QWidget* const next = nextHighlight_;
    QWidget* const film = filmButtonHighlight_;
    const std::initializer_list<QWidget*> all{menu, about, help, previous, next, film};
    // Each row gives a control, the highlights it shows and the ones it hides. The arrows' rows
    // show nothing themselves, because whether an arrow lights up depends on the page. The plain
    // surfaces hide all six highlights, so a highlight goes out once the pointer leaves its button
    // for the background.
    hover_ = new HoverTable(this, {
        {titleBar_->back(), {menu}, {about, help, previous, next}},
        {titleBar_->about(), {about}, {menu, help, previous, next}},
        {titleBar_->help(), {help}, {menu, about, previous, next}},
        {filmButton_, {film}, {previous, next, menu}},
        {next_, {}, {previous, menu}},
        {previous_, {}, {next, menu}},
        {this, {}, all},
        {titleBarPicture_, {}, all},
        {title_, {}, all},
        {leftStrip_, {}, all},
        {illustration_, {}, all},
        {textPicture_, {}, all},
        {navigationPanel_, {}, all},
        {filmButtonOff_, {}, all},
        {previousOff_, {}, all},
        {nextOff_, {}, all},
    });
}

void PresentationWindow::connectControls()
{
    connect(next_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::nextClicked));
    connect(previous_, &HotSpot::clicked, this, guarded(this, &PresentationWindow::previousClicked));
    connect(filmButton_, &HotSpot::clicked, this, &PresentationWindow::filmClicked);
    connect(titleBar_, &TitleBar::backRequested, this, &PresentationWindow::backToMenuClicked);
    connect(titleBar_, &TitleBar::aboutRequested, this, &PresentationWindow::aboutRequested);
    // These two add what the hover table leaves out: the arrow's own highlight, if a step that way
    // exists.
    connect(next_, &HotSpot::hovered, this, &PresentationWindow::nextHovered);
    connect(previous_, &HotSpot::hovered, this, &PresentationWindow::previousHovered);
}

void PresentationWindow::open(const Presentations::Presentation& presentation)
{
    // Only the address is kept, so the presentation must outlive its use by this window. kKeyboard
    // and kWorkstation do, being global constants.
    presentation_ = &presentation;
    pageIndex_ = 0;
    // The last index, not the count: 10 for the 11 keyboard pages.
    lastPage_ = presentation.lastPage();
    pageFolder_ = QString::fromLatin1(presentation.folder);
    const QString title = QString::fromUtf8(presentation.title);
    setWindowTitle(title);
    title_->setText(title);

    // The first page: nothing to go back to, and both presentations have a
    // film there.
    for (QWidget* hidden : std::initializer_list<QWidget*>{previousHighlight_, nextHighlight_, titleBar_->backHighlight(),
                                                           filmButtonHighlight_, filmButtonOff_, nextOff_})
        setShown(hidden, false);
    setShown(previousOff_, true);
    setShown(filmButton_, true);
    // The first page is loaded directly rather than through step(), so opening plays no click cue.
    loadPage();
}

void PresentationWindow::nextClicked()
{
    // The two conditions run one after the other, because a step may itself reach the end. On the
    // keyboard pages a click at index 9 moves to 10 and clears the greyed arrow, then the second
    // condition greys it again. A click already at 10 skips the step and only restores the greyed
    // state.
    if (pageIndex_ < lastPage_) {
        nextPage();
        setShown(nextOff_, false);
        // Moving from index 0 to 1 lifts the grey that open() put on the previous arrow.
        if (pageIndex_ > 0 && pageIndex_ < lastPage_)
            setShown(previousOff_, false);
    }
    if (pageIndex_ == lastPage_) {
        setShown(nextHighlight_, false);
        setShown(nextOff_, true);
    }
}

void PresentationWindow::previousClicked()
{
    // Mirror of nextClicked: a click at index 1 steps to 0, and the second condition then greys
    // the previous arrow.
    if (pageIndex_ > 0) {
        previousPage();
        setShown(previousOff_, false);
        if (pageIndex_ > 0 && pageIndex_ < lastPage_)
            setShown(nextOff_, false);
    }
    if (pageIndex_ == 0) {
        // The greyed picture is about to cover the hot spot, so the highlight lit by the pointer
        // is put out here.
        setShown(previousHighlight_, false);
        setShown(previousOff_, true);
    }
}

void PresentationWindow::nextPage()
{
    step(+1);
}

void PresentationWindow::previousPage()
{
    step(-1);
}

void PresentationWindow::step(int delta)
{
    // The film belongs to the page being left and plays over its illustration, so it goes before
    // the index changes.
    closeFilm();
    pageIndex_ += delta;
    cues_->play(QStringLiteral("klik1"));
    // Looked up with the new index. A page without a film gives an empty name, which greys the
    // button.
    showFilmButton(presentation_ && !Presentations::filmOf(*presentation_, pageIndex_).isEmpty());
    // Both click handlers check the bounds before stepping, so this is a second guard. It pulls
    // the index back into range and leaves the pictures as they are. The clamp needs lastPage_ to
    // be at least 0, that is, a presentation with one page or more.
    if (pageIndex_ < 0 || pageIndex_ > lastPage_) {
        pageIndex_ = std::clamp(pageIndex_, 0, lastPage_);
        return;
    }
    loadPage();
}

void PresentationWindow::loadPage()
{
    illustration_->loadFile(Presentations::illustrationFile(pageFolder_, pageIndex_));
    textPicture_->loadFile(Presentations::textPictureFile(pageFolder_, pageIndex_));
}

void PresentationWindow::showFilmButton(bool hasFilm)
{
    // Put out in both cases, since the button may vanish from under the pointer. The button and
    // its greyed picture are always opposites.
    setShown(filmButtonHighlight_, false);
    setShown(filmButtonOff_, !hasFilm);
    setShown(filmButton_, hasFilm);
}

void PresentationWindow::filmClicked()
{
    if (!presentation_)
        return;
    // Looked up afresh at each click, so there is no stored film name to keep in step with the
    // page. Workstation index 3, for instance, has no film and the click ends here.
    const QString film = Presentations::filmOf(*presentation_, pageIndex_);
    if (film.isEmpty())
        return;
    PlayFilm(*films_, film, this, L::kFilm.left(), L::kFilm.top(), L::kFilm.width(), L::kFilm.height());
}

void PresentationWindow::closeFilm()
{
    // Runs on every step and every hide, whether or not a film was started, so closing an idle
    // player has to be harmless.
    films_->close();
}

void PresentationWindow::backToMenuClicked()
{
    // close() hides the window, and hideEvent then calls closeFilm again.
    closeFilm();
    close();
}

void PresentationWindow::nextHovered()
{
    // On the last page the arrow stays dark, as no step forward is left.
    if (pageIndex_ < lastPage_)
        setShown(nextHighlight_, true);
}

void PresentationWindow::previousHovered()
{
    if (pageIndex_ > 0)
        setShown(previousHighlight_, true);
}

void PresentationWindow::showEvent(QShowEvent* event)
{
    // Centres the window each time it is shown. On a 1920 x 1080 screen at the origin the centres
    // are (959, 539) and (385, 269), so a 771 x 540 window moves to (574, 270). Without a primary
    // screen it stays where it is.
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
