#include "app/mainmenuwindow.h"

#include "app/panelanimation.h"
#include "common/application.h"
#include "common/controls.h"
#include "common/help.h"
#include "common/pointer.h"
#include "engine/catalogue.h"
#include "media/cues.h"
#include "media/mediaplayer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace L = MenuLayout;

namespace {

QString name(const char* latin1)
{
    return QString::fromLatin1(latin1);
}
} // namespace

MainMenuWindow::MainMenuWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Orbika kurs MASZYNOPISANIA"));
    setFixedSize(L::kWidth, L::kHeight);
    setFocusPolicy(Qt::StrongFocus);
    if (const QScreen* s = screen())
        move(s->geometry().center() - rect().center());
    createControls();
    connectControls();
}

void MainMenuWindow::createControls()
{
    Image1 = new Picture(this, QStringLiteral("Image1"), L::Image1);
    Image1->setDesign(QStringLiteral("menu/background.png"));

    for (int i = 0; i < L::kItemCount; ++i) {
        const L::MenuItem& item = L::kItems[static_cast<std::size_t>(i)];
        auto* highlight = new Picture(this, name(item.highlight), item.highlightRect);
        highlight->setDesign(QStringLiteral("menu/highlight_%1.png").arg(i + 1));
        highlight->hide();
        highlights[static_cast<std::size_t>(i)] = highlight;
    }

    Image16 = new Picture(this, QStringLiteral("Image16"), L::Image16);
    Image16->setDesign(QStringLiteral("menu/header.png"));
    Image16->hide();
    Image20 = new Picture(this, QStringLiteral("Image20"), L::Image20);
    Image20->hide();
    panelCanvas_ = QImage(L::Image20.size(), QImage::Format_RGB32);
    panelCanvas_.fill(Qt::black);
    Image20->setPixmap(QPixmap::fromImage(panelCanvas_));

    // The markers start out visible; Start hides them through Wylacz_BMP.
    for (int i = 0; i < L::kLineCount; ++i) {
        auto* marker = new Picture(this, QStringLiteral("Image%1").arg(L::kFirstMarkerImage + i), L::marker(i));
        marker->setDesign(QStringLiteral("menu/marker.png"));
        markers[static_cast<std::size_t>(i)] = marker;
    }

    // The hot spots lie above every picture.
    for (int i = 0; i < L::kLineCount; ++i) {
        auto* line = new HotSpot(this, QStringLiteral("Label%1").arg(L::kFirstLineLabel + i), L::line(i));
        line->hide();
        lines[static_cast<std::size_t>(i)] = line;
    }
    for (int i = 0; i < L::kItemCount; ++i) {
        const L::MenuItem& item = L::kItems[static_cast<std::size_t>(i)];
        hotSpots[static_cast<std::size_t>(i)] =
            new HotSpot(this, name(item.hotSpot), item.spot, item.isIcon ? QString::fromUtf8(item.caption) : QString());
    }

    // On a paper panel of its own: it lies over the background's own hint line.
    LayoutNotice = new TextLabel(this, QStringLiteral("LayoutNotice"), L::LayoutNotice, 11);
    LayoutNotice->setWordWrap(true);
    LayoutNotice->setAlignment(Qt::AlignCenter);
    LayoutNotice->setStyleSheet(QStringLiteral("color: rgb(160, 52, 18); background: rgb(251, 248, 241);"
                                               "border: 1px solid rgb(240, 138, 36); border-radius: 6px;"));
    LayoutNotice->setAttribute(Qt::WA_TranslucentBackground, false);
    LayoutNotice->setAttribute(Qt::WA_NoSystemBackground, false);
    LayoutNotice->setAttribute(Qt::WA_StyledBackground);
    // The pointer passes through to the background, which ends the hover highlights.
    LayoutNotice->setAttribute(Qt::WA_TransparentForMouseEvents);
    LayoutNotice->setText(QStringLiteral(
        "Układ klawiatury bez polskich liter – wybierz układ „Polski” w ustawieniach klawiatury (lub: setxkbmap pl)."));
    LayoutNotice->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(L::kPanelTimerMs);
    MediaPlayer1 = new MediaPlayer(this, QStringLiteral("MediaPlayer1"));
}

void MainMenuWindow::connectControls()
{
    connect(Image1, &Picture::hovered, this, &MainMenuWindow::backgroundHovered);
    for (int i = 0; i < L::kItemCount; ++i) {
        HotSpot* spot = hotSpots[static_cast<std::size_t>(i)];
        connect(spot, &HotSpot::hovered, this, [this, i] { itemHovered(i); });
        connect(spot, &HotSpot::clicked, this, [this, i] { itemClicked(i); });
    }
    for (int i = 0; i < L::kLineCount; ++i) {
        HotSpot* line = lines[static_cast<std::size_t>(i)];
        connect(line, &HotSpot::hovered, this, [this, i] { lineHovered(i); });
        connect(line, &HotSpot::clicked, this, [this, i] { lineClicked(i); });
    }
    connect(Timer1, &QTimer::timeout, this, &MainMenuWindow::Timer1Timer);
    // A cue player is closed as soon as its sound has ended.
    connect(MediaPlayer1, &MediaPlayer::notify, MediaPlayer1, &MediaPlayer::close);
}

void MainMenuWindow::Start()
{
    SettingsFile::resetUserAtStart();
    menuCuePlayed_ = false;
    Pointer::show();
    Czytaj_Ustawienia();
    Wylacz_BMP();
    if (settings_.showLoginAtStart() == 1) {
        emit loginRequested();
    }
}

void MainMenuWindow::Czytaj_Ustawienia()
{
    settings_ = SettingsFile::loadOrCreate(settings_);
}

void MainMenuWindow::setMissingLetters(const QString& missing)
{
    setShown(LayoutNotice, !missing.isEmpty());
}

void MainMenuWindow::Wylacz_BMP()
{
    setShown(Image16, false);
    setShown(Image20, false);
    for (Picture* marker : markers)
        setShown(marker, false);
}

void MainMenuWindow::Dzwiek(const QString& cue)
{
    playCue(*MediaPlayer1, Cues::kMenu, cue);
    emit cueRequested(cue);
    menuCuePlayed_ = true;
}

void MainMenuWindow::itemHovered(int item)
{
    const L::MenuItem& rule = L::kItems[static_cast<std::size_t>(item)];
    setShown(highlights[static_cast<std::size_t>(item)], true);
    for (int other = 0; other < L::kItemCount; ++other)
        if (rule.hides & L::bit(other))
            setShown(highlights[static_cast<std::size_t>(other)], false);
    if (!rule.isIcon && !menuCuePlayed_ && settings_.menuHoverSound() == 1)
        Dzwiek(QStringLiteral("pyk"));
}

void MainMenuWindow::backgroundHovered()
{
    for (Picture* highlight : highlights)
        setShown(highlight, false);
    for (Picture* marker : markers)
        setShown(marker, false);
    menuCuePlayed_ = false;
}

void MainMenuWindow::lineHovered(int index)
{
    for (int i = 0; i < L::kLineCount; ++i)
        setShown(markers[static_cast<std::size_t>(i)], i == index);
}

void MainMenuWindow::leaveForScreen()
{
    Wylacz_BMP();
    menuCuePlayed_ = false;
    Dzwiek(QStringLiteral("klik1"));
    for (HotSpot* line : lines)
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
        menuCuePlayed_ = false;
        Dzwiek(QStringLiteral("klik1"));
        emit screenRequested(Screen::Config);
        break;
    case L::Pomoc:
        if (!menuCuePlayed_)
            Dzwiek(QStringLiteral("klik1"));
        OpenHelpContents();
        break;
    case L::OProgramie:
        if (!menuCuePlayed_)
            Dzwiek(QStringLiteral("klik1"));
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
    Wylacz_BMP();
    menuCuePlayed_ = false;
    Dzwiek(QStringLiteral("klik1"));
    selectedLesson_ = lesson;
    for (HotSpot* line : lines)
        setShown(line, true);
    setShown(Image16, true);
    setShown(Image20, true);
    Wyw_Menu(QString::fromLatin1(L::kPanelPictures[static_cast<std::size_t>(lesson - 1)]));
}

void MainMenuWindow::lineClicked(int index)
{
    emit exerciseRequested(Catalogue::exerciseOf(selectedLesson_, index + 1));
}

void MainMenuWindow::Wyw_Menu(const QString& fileName)
{
    // A new lesson replaces the slide under way; if its picture cannot be
    // loaded the panel stays empty and still.
    Timer1->stop();
    // Canvas and picture carry the screen's pixel ratio: on a screen of twice
    // the density both have twice the pixels, and the slide, counted in
    // logical pixels, is the same.
    const qreal ratio = devicePixelRatioF();
    if (panelCanvas_.devicePixelRatio() != ratio) {
        panelCanvas_ = QImage(L::Image20.size() * ratio, QImage::Format_RGB32);
        panelCanvas_.setDevicePixelRatio(ratio);
    }
    panelCanvas_.fill(Qt::black);
    Image20->setPixmap(QPixmap::fromImage(panelCanvas_));
    panelPicture_ = loadProgramImage(fileName, ratio);
    panelLeft_ = 0;
    panelTop_ = 0;
    Timer1->start();
    drawPanel(false);
}

void MainMenuWindow::Timer1Timer()
{
    // Logical pixels: the sharp copy of a picture is as high as the ordinary one.
    const int pictureHeight = panelPicture_.deviceIndependentSize().toSize().height();
    const PanelAnimation::Tick tick = PanelAnimation::tick(panelTop_, L::Image20.height(), pictureHeight);
    switch (tick.action) {
    case PanelAnimation::Action::Hold:
    case PanelAnimation::Action::Stop:
        // The picture stands still until the next lesson restarts the slide:
        // a timer left running would only wake the program 50 times a second.
        Timer1->stop();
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
    Image20->setPixmap(QPixmap::fromImage(panelCanvas_));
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
