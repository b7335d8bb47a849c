#include "app/introwindow.h"

#include "app/introlayout.h"
#include "app/starttrace.h"
#include "common/application.h"
#include "common/controls.h"
#include "common/pointer.h"
#include "common/windowsetup.h"
#include "media/mediaplayer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>

namespace L = IntroLayout;

namespace {
const QColor kBackdropGrey(128, 128, 128);
} // namespace

IntroWindow::IntroWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orbika kurs MASZYNOPISANIA"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPaper(*this, Qt::black);
    setFocusPolicy(Qt::StrongFocus);
    if (const QScreen* s = screen())
        setGeometry(s->geometry());
    setWindowState(Qt::WindowMaximized);

    film_ = new MediaPlayer(this, QStringLiteral("MediaPlayer1"));
    startDelay_ = new QTimer(this);
    startDelay_->setObjectName(QStringLiteral("Timer1"));
    startDelay_->setInterval(L::kStartDelayMs);

    connect(startDelay_, &QTimer::timeout, this, &IntroWindow::startDelayEnded);
    connect(film_, &MediaPlayer::notify, this, &IntroWindow::endIntro);

    Pointer::hide();
    startDelay_->start();
}

bool IntroWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        activated();
    return QWidget::event(event);
}

void IntroWindow::activated()
{
    // The pointer is hidden once more on the first activation, so the timer's
    // show still leaves it hidden while the film runs. Later activations
    // leave the counter alone: otherwise each would push the pointer further
    // below zero and the menu would open with an invisible pointer.
    if (introEnded_) {
        // A click on the backdrop may bring it forward under a window
        // manager; it belongs behind the menu.
        lower();
        return;
    }
    if (activationHidPointer_)
        return;
    activationHidPointer_ = true;
    Pointer::hide();
}

void IntroWindow::startDelayEnded()
{
    startDelay_->stop();
    Pointer::show();
    playFilm();
}

void IntroWindow::playFilm()
{
    traceStart("film starts");
    const QRect film = L::filmRect(width(), height());
    PlayFilm(*film_, QString::fromLatin1(L::kFilm), this, film.left(), film.top(), film.width(),
             film.height());
}

void IntroWindow::keyPressEvent(QKeyEvent* event)
{
    // Alt+F4, Alt combinations and keys without a character do nothing here.
    if (event->text().isEmpty() || event->modifiers().testFlag(Qt::AltModifier))
        return;
    endIntro();
}

void IntroWindow::mousePressEvent(QMouseEvent*)
{
    traceStart("click received");
    endIntro();
}

void IntroWindow::closeEvent(QCloseEvent* event)
{
    // Only the main menu ends the program.
    event->ignore();
}

void IntroWindow::endIntro()
{
    // The player may still report the end of the film it was told to close.
    if (introEnded_)
        return;
    introEnded_ = true;
    startDelay_->stop();
    film_->close();
    traceStart("film closed");
    // Grey before the menu shows: a window created anew comes up on top.
    becomeBackdrop();
    traceStart("backdrop");
    emit ended();
    lower();
}

QPaintEngine* IntroWindow::paintEngine() const
{
    return paintedByServer_ ? nullptr : QWidget::paintEngine();
}

void IntroWindow::becomeBackdrop()
{
    setPaper(*this, kBackdropGrey);
    setEnabled(false);
    // The backdrop stays for the whole run. Painted by Qt it keeps a surface
    // of the whole screen (5 MB at 1280 x 1024, 33 MB at 3840 x 2160) for one
    // flat colour, so on X the window is created afresh without one and the
    // server fills it with its background colour, also wherever another
    // window uncovers it.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->display())
        return;
    Display* display = x11->display();
    const QRect place = geometry();
    paintedByServer_ = true;
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(false);
    destroy();
    setGeometry(place);
    show();
    XColor grey{};
    grey.red = grey.green = grey.blue = static_cast<unsigned short>(kBackdropGrey.red() * 257);
    grey.flags = DoRed | DoGreen | DoBlue;
    const int screen = DefaultScreen(display);
    if (!XAllocColor(display, DefaultColormap(display, screen), &grey))
        grey.pixel = 0x808080;
    XSetWindowBackground(display, winId(), grey.pixel);
    XClearWindow(display, winId());
    XFlush(display);
}
