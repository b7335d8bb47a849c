#pragma once
// The eight windows of the course for one test, created in the program's
// order and reachable through forms(), plus the small helpers the window
// tests share: mouse events at a point of a window and answering the next
// message box.

#include <QMessageBox>
#include <QPoint>
#include <QString>

class QWidget;

class CourseWindows {
public:
    CourseWindows();
    ~CourseWindows();
    CourseWindows(const CourseWindows&) = delete;
    CourseWindows& operator=(const CourseWindows&) = delete;
};

// A pointer movement / left click at `pos` of `window`, delivered to the
// control that lies there, as the window system would.
void moveTo(QWidget* window, QPoint pos);
void clickAt(QWidget* window, QPoint pos);

struct MessageBoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Waits for the next message box, remembers what it said and presses `button`.
void answerNextMessageBox(QMessageBox::StandardButton button, MessageBoxSeen* seen = nullptr);
