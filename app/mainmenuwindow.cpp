#include "app/mainmenuwindow.h"

#include "app/panelanimation.h"
#include "app/starttrace.h"
#include "common/application.h"
#include "common/controls.h"
#include "common/help.h"
#include "common/place.h"
#include "common/pointer.h"
#include "common/windowsetup.h"
#include "engine/catalogue.h"
#include "media/cueplayer.h"
#include "media/cues.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace L = MenuLayout;

MainMenuWindow::MainMenuWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Orbika kurs MASZYNOPISANIA"));
    setUpCourseWindow(*this, {L::kWidth, L::kHeight}, {.takesKeys = true, .centred = true});
    createControls();
    connectControls();
}

void MainMenuWindow::createControls()
{
    background_ = placeControl<Picture>(this, L::kBackground);
    background_->setDesign(QStringLiteral("menu/background.png"));
    // The menu comes at a click on the intro; its background takes longer to
    // decode than all the rest of the menu takes to show, so it is decoded
    // on another thread while the intro is on screen.
    background_->decodeAhead();

    for (int i = 0; i < L::kItemCount; ++i) {
        const L::MenuItem& item = L::kItems[static_cast<std::size_t>(i)];
        auto* highlight = placeControl<Picture>(this, item.highlight);
        highlight->setDesign(QStringLiteral("menu/highlight_%1.png").arg(i + 1));
        highlight->hide();
        highlights_[static_cast<std::size_t>(i)] = highlight;
    }

    submenuHeader_ = placeControl<Picture>(this, L::kSubmenuHeader);
    submenuHeader_->setDesign(QStringLiteral("menu/header.png"));
    submenuHeader_->hide();
    lessonPanel_ = placeControl<Picture>(this, L::kLessonPanel);
    lessonPanel_->hide();
    panelCanvas_ = QImage(L::kLessonPanel.rect.size(), QImage::Format_RGB32);
    panelCanvas_.fill(Qt::black);
    lessonPanel_->setPixmap(QPixmap::fromImage(panelCanvas_));

    // The markers start out visible; start() hides them.
    for (int i = 0; i < L::kLineCount; ++i) {
        auto* marker = new Picture(this, QStringLiteral("Image%1").arg(L::kFirstMarkerImage + i), L::marker(i));
        marker->setDesign(QStringLiteral("menu/marker.png"));
        markers_[static_cast<std::size_t>(i)] = marker;
    }

    // The hot spots lie above every picture.
    for (int i = 0; i < L::kLineCount; ++i) {
        auto* line = new HotSpot(this, QStringLiteral("Label%1").arg(L::kFirstLineLabel + i), L::line(i));
        line->hide();
        lines_[static_cast<std::size_t>(i)] = line;
    }
    for (int i = 0; i < L::kItemCount; ++i) {
        const L::MenuItem& item = L::kItems[static_cast<std::size_t>(i)];
        items_[static_cast<std::size_t>(i)] =
            placeControl<HotSpot>(this, item.spot, item.isIcon ? QString::fromUtf8(item.caption) : QString());
    }

    // On a paper panel of its own: it lies over the background's own hint line.
    layoutNotice_ = placeControl<TextLabel>(this, L::kLayoutNotice, L::kLayoutNoticePixels);
    layoutNotice_->setWordWrap(true);
    layoutNotice_->setAlignment(Qt::AlignCenter);
    layoutNotice_->setStyleSheet(QStringLiteral("color: rgb(160, 52, 18); background: rgb(251, 248, 241);"
                                               "border: 1px solid rgb(240, 138, 36); border-radius: 6px;"));
    layoutNotice_->setAttribute(Qt::WA_TranslucentBackground, false);
    layoutNotice_->setAttribute(Qt::WA_NoSystemBackground, false);
    layoutNotice_->setAttribute(Qt::WA_StyledBackground);
    // The pointer passes through to the background, which ends the hover highlights.
    layoutNotice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutNotice_->setText(QStringLiteral(
        "Układ klawiatury bez polskich liter – wybierz układ „Polski” w ustawieniach klawiatury (lub: setxkbmap pl)."));
    layoutNotice_->hide();

    panelSlide_ = new QTimer(this);
    panelSlide_->setObjectName(QStringLiteral("Timer1"));
    panelSlide_->setInterval(L::kPanelTimerMs);
    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kMenu);
}

void MainMenuWindow::connectControls()
{
    connect(background_, &Picture::hovered, this, &MainMenuWindow::backgroundHovered);
    for (int i = 0; i < L::kItemCount; ++i) {
        HotSpot* spot = items_[static_cast<std::size_t>(i)];
        connect(spot, &HotSpot::hovered, this, [this, i] { itemHovered(i); });
        connect(spot, &HotSpot::clicked, this, guarded([this, i] { itemClicked(i); }));
    }
    for (int i = 0; i < L::kLineCount; ++i) {
        HotSpot* line = lines_[static_cast<std::size_t>(i)];
        connect(line, &HotSpot::hovered, this, [this, i] { lineHovered(i); });
        connect(line, &HotSpot::clicked, this, guarded([this, i] { lineClicked(i); }));
    }
    connect(panelSlide_, &QTimer::timeout, this, &MainMenuWindow::panelSlideTicked);
}

void MainMenuWindow::start()
{
    SettingsFile::resetUserAtStart();
    traceStart("user reset");
    hoverCuePlayed_ = false;
    Pointer::show();
    traceStart("pointer shown");
    readSettings();
    traceStart("settings read");
    hideSubmenuDecoration();
    if (settings_.showLoginAtStart() == 1) {
        emit loginRequested();
    }
}

void MainMenuWindow::readSettings()
{
    settings_ = SettingsFile::loadOrCreate(settings_);
}

void MainMenuWindow::setMissingLetters(const QString& missing)
{
    setShown(layoutNotice_, !missing.isEmpty());
}

void MainMenuWindow::showLayoutUnchecked(const QString& notice)
{
    layoutNotice_->setText(notice);
    setShown(layoutNotice_, true);
}

void MainMenuWindow::hideSubmenuDecoration()
{
    setShown(submenuHeader_, false);
    setShown(lessonPanel_, false);
    for (Picture* marker : markers_)
        setShown(marker, false);
}

void MainMenuWindow::playCue(const QString& cue)
{
    cues_->play(cue);
    emit cueRequested(cue);
    hoverCuePlayed_ = true;
}

void MainMenuWindow::itemHovered(int item)
{
    const L::MenuItem& rule = L::kItems[static_cast<std::size_t>(item)];
    setShown(highlights_[static_cast<std::size_t>(item)], true);
    for (int other = 0; other < L::kItemCount; ++other)
        if (rule.hides & L::bit(other))
            setShown(highlights_[static_cast<std::size_t>(other)], false);
    if (!rule.isIcon && !hoverCuePlayed_ && settings_.menuHoverSound() == 1)
        playCue(QStringLiteral("pyk"));
}

void MainMenuWindow::backgroundHovered()
{
    for (Picture* highlight : highlights_)
        setShown(highlight, false);
    for (Picture* marker : markers_)
        setShown(marker, false);
    hoverCuePlayed_ = false;
}

void MainMenuWindow::lineHovered(int index)
{
    for (int i = 0; i < L::kLineCount; ++i)
        setShown(markers_[static_cast<std::size_t>(i)], i == index);
}

void MainMenuWindow::leaveForScreen()
{
    hideSubmenuDecoration();
    hoverCuePlayed_ = false;
    playCue(QStringLiteral("klik1"));
    for (HotSpot* line : lines_)
        setShown(line, false);
}

void MainMenuWindow::itemClicked(int item)
{
    switch (item) {
    case L::KlawiaturaPc:
        leaveForScreen();
        emit screenRequested(Screen::KeyboardPresentation);
        break;
    case L::StanowiskoPracy:
        leaveForScreen();
        emit screenRequested(Screen::WorkstationPresentation);
        break;
    case L::Lekcja1:
    case L::Lekcja2:
    case L::Lekcja3:
        openLesson(item - L::Lekcja1 + 1);
        break;
    case L::Gra:
        leaveForScreen();
        emit screenRequested(Screen::Game);
        break;
    case L::ZestawienieWynikow:
        leaveForScreen();
        emit screenRequested(Screen::Results);
        break;
    case L::Konfiguracja:
        hoverCuePlayed_ = false;
        playCue(QStringLiteral("klik1"));
        emit screenRequested(Screen::Config);
        break;
    case L::Pomoc:
        if (!hoverCuePlayed_)
            playCue(QStringLiteral("klik1"));
        OpenHelpContents();
        break;
    case L::OProgramie:
        if (!hoverCuePlayed_)
            playCue(QStringLiteral("klik1"));
        emit screenRequested(Screen::About);
        break;
    case L::Zamknij:
        emit ending();
        endApplication();
        break;
    default:
        break;
    }
}

void MainMenuWindow::openLesson(int lesson)
{
    hideSubmenuDecoration();
    hoverCuePlayed_ = false;
    playCue(QStringLiteral("klik1"));
    selectedLesson_ = lesson;
    for (HotSpot* line : lines_)
        setShown(line, true);
    setShown(submenuHeader_, true);
    setShown(lessonPanel_, true);
    slidePanelIn(QString::fromLatin1(L::kPanelPictures[static_cast<std::size_t>(lesson - 1)]));
}

void MainMenuWindow::lineClicked(int index)
{
    emit exerciseRequested(Catalogue::exerciseOf(selectedLesson_, index + 1));
}

void MainMenuWindow::slidePanelIn(const QString& fileName)
{
    // A new lesson replaces the slide under way; if its picture cannot be
    // loaded the panel stays empty and still.
    panelSlide_->stop();
    // Canvas and picture carry the screen's pixel ratio: on a screen of twice
    // the density both have twice the pixels, and the slide, counted in
    // logical pixels, is the same.
    const qreal ratio = devicePixelRatioF();
    if (panelCanvas_.devicePixelRatio() != ratio) {
        panelCanvas_ = QImage(L::kLessonPanel.rect.size() * ratio, QImage::Format_RGB32);
        panelCanvas_.setDevicePixelRatio(ratio);
    }
    panelCanvas_.fill(Qt::black);
    lessonPanel_->setPixmap(QPixmap::fromImage(panelCanvas_));
    panelPicture_ = loadProgramImage(fileName, ratio);
    panelLeft_ = 0;
    panelTop_ = 0;
    panelSlide_->start();
    drawPanel(false);
}

void MainMenuWindow::panelSlideTicked()
{
    // Logical pixels: the sharp copy of a picture is as high as the ordinary one.
    const int pictureHeight = panelPicture_.deviceIndependentSize().toSize().height();
    const PanelAnimation::Tick tick = PanelAnimation::tick(panelTop_, L::kLessonPanel.rect.height(), pictureHeight);
    switch (tick.action) {
    case PanelAnimation::Action::Hold:
    case PanelAnimation::Action::Stop:
        // The picture stands still until the next lesson restarts the slide:
        // a timer left running would only wake the program 50 times a second.
        panelSlide_->stop();
        break;
    case PanelAnimation::Action::Move:
        panelTop_ = tick.top;
        drawPanel(true);
        break;
    }
}

void MainMenuWindow::drawPanel(bool fill)
{
    {
        QPainter painter(&panelCanvas_);
        if (fill)
            painter.fillRect(panelCanvas_.rect(), Qt::black);
        painter.drawImage(panelLeft_, panelTop_, panelPicture_);
    }
    lessonPanel_->setPixmap(QPixmap::fromImage(panelCanvas_));
}

void MainMenuWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    if (askYesNo(this, QStringLiteral("KONIEC"), QStringLiteral("Czy rzeczywiście chcesz wyjść z programu?")))
        endApplication();
}

void MainMenuWindow::closeEvent(QCloseEvent* event)
{
    // The menu lives until the program ends; closing it from outside would
    // leave only the disabled intro screen behind.
    event->ignore();
}

void MainMenuWindow::endApplication()
{
    // exit() ends the event loop without asking the windows, which refuse
    // to be closed one by one.
    QCoreApplication::exit(0);
}
