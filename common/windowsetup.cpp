#include "common/windowsetup.h"

#include "common/controls.h"

#include <QPalette>
#include <QWidget>

void setUpCourseWindow(QWidget& window, QSize size, const WindowTraits& traits)
{
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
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

void setUpFramedWindow(QWidget& window, QSize size)
{
    window.setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(size);
}

void setPaper(QWidget& window, const QColor& colour)
{
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}
