#pragma once
// The set-up every course screen shares, so the screens look and behave alike.

#include <QColor>
#include <QSize>
#include <QStringView>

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

// Who draws a small dialog's title bar: the window system, or the course
// itself (DialogTitleRow), where Qt would draw one of its own with minimise
// and maximise buttons that no window flag takes away (its native Wayland
// platform, Qt 6.4).
enum class DialogTitle { System, Own };
DialogTitle dialogTitleOn(QStringView platformName);

// A small framed dialog with a title and only a close button, no minimise or
// maximise (the About window, the configuration dialog), its title bar drawn
// as dialogTitleOn says for this program's platform. Returns the widget the
// window's controls go on, `size` large, where they keep the places of the
// window's layout table: the window itself, or, below the course's own title
// row, a part of a window that is taller by the row.
QWidget* setUpFramedWindow(QWidget& window, QSize size);
QWidget* setUpFramedWindow(QWidget& window, QSize size, DialogTitle title);

// On an X display the title bar shows the window's title as it is: Qt would
// add the program's name after it. For a window on show.
void showTitleAsIs(QWidget& window);

// Keeps `window` over `below` wherever windows are stacked by someone else (a
// window manager, a Wayland compositor): `window` becomes a transient window
// of `below` (none: of nothing). Applies from the window's next showing: a
// window on show is hidden when its parent changes, for the caller to show.
void keepOver(QWidget& window, QWidget* below);

// Whether a window takes clicks. One that takes none lets them through to
// what lies beneath (at last the desktop), and a click there never brings it
// forward: the backdrop always, the main menu while a screen is over it.
void takeClicks(QWidget& window, bool takes);

// Fills the window's background with `colour` from now on.
void setPaper(QWidget& window, const QColor& colour);
