#include "common/windowsetup.h"

#include "common/controls.h"
#include "common/platformname.h"
#include "common/titlebar.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

void setUpCourseWindow(QWidget& window, QSize size, const WindowTraits& traits)
{
    // A dialog, frameless: on X only a dialog carries the transient parent
    // that keeps it over the backdrop (keepOver).
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window.setFixedSize(size);
    if (traits.centred)
        centreOnScreen(&window);
    if (traits.paper.isValid())
        setPaper(window, traits.paper);
    if (traits.takesKeys)
        window.setFocusPolicy(Qt::StrongFocus);
    if (traits.tracksPointer)
        window.setMouseTracking(true);
}

DialogTitle dialogTitleOn(QStringView platformName)
{
    // Qt's Wayland decorations draw all three buttons whatever the hints say;
    // only a frameless window goes without them.
    return isWaylandPlatform(platformName) ? DialogTitle::Own : DialogTitle::System;
}

QWidget* setUpFramedWindow(QWidget& window, QSize size)
{
    return setUpFramedWindow(window, size, dialogTitleOn(QGuiApplication::platformName()));
}

QWidget* setUpFramedWindow(QWidget& window, QSize size, DialogTitle title)
{
    if (title == DialogTitle::System) {
        // The system menu hint too: some window managers draw the close box only with it.
        window.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        window.setFixedSize(size);
        return &window;
    }
    window.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window.setFixedSize(size.width(), DialogTitleLayout::kHeight + size.height());
    new DialogTitleRow(window);
    auto* content = new QWidget(&window);
    content->setObjectName(QStringLiteral("DialogContent"));
    content->setGeometry(0, DialogTitleLayout::kHeight, size.width(), size.height());
    return content;
}

void showTitleAsIs(QWidget& window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    const QByteArray title = window.windowTitle().toUtf8();
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (const Atom name : {XInternAtom(display, "_NET_WM_NAME", False), Atom(XA_WM_NAME)})
        XChangeProperty(display, window.winId(), name, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.constData()), int(title.size()));
    XFlush(display);
}

void keepOver(QWidget& window, QWidget* below)
{
    // The native windows are made here if they were not yet: the link is theirs.
    window.winId();
    QWindow* parent = nullptr;
    if (below) {
        below->winId();
        parent = below->windowHandle();
    }
    QWindow* handle = window.windowHandle();
    if (!handle || handle->transientParent() == parent)
        return;
    // A window on show is told its new parent only when it is shown again.
    if (window.isVisible())
        window.hide();
    handle->setTransientParent(parent);
}

void takeClicks(QWidget& window, bool takes)
{
    // On the native window only: the widget's own flags would have it made
    // anew, and hidden.
    window.winId();
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    if (isWaylandPlatform(QGuiApplication::platformName())) {
        // Qt's Wayland windows ignore the flag here; their mask is only the
        // part that takes input, and one wholly outside the window takes none.
        handle->setMask(takes ? QRegion() : QRegion(-1, -1, 1, 1));
        return;
    }
    if (handle->flags().testFlag(Qt::WindowTransparentForInput) == takes)
        handle->setFlag(Qt::WindowTransparentForInput, !takes);
}

void setPaper(QWidget& window, const QColor& colour)
{
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}
