#pragma once
// The set-up every course screen shares, so the screens look and behave alike.

#include <QColor>
#include <QSize>

class QWidget;

struct WindowTraits {
    // The colour the window's background is filled with; none: not filled.
    QColor paper = {};
    // Key presses reach the window without a click into it first.
    bool takesKeys = false;
    // Hover tables follow the pointer also over the bare window.
    bool tracksPointer = false;
    // Placed in the middle of its screen at once.
    bool centred = false;
};

// A course screen: a frameless window of fixed size with the given traits.
void setUpCourseWindow(QWidget& window, QSize size, const WindowTraits& traits = {});

// A small framed window of fixed size with a title and only a close button
// (the About window, the configuration dialog).
void setUpFramedWindow(QWidget& window, QSize size);

// Fills the window's background with `colour` from now on.
void setPaper(QWidget& window, const QColor& colour);
