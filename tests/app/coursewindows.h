#pragma once
// The course with its nine windows for one test, created as the program
// creates it, plus the small helpers the window tests share: mouse events at
// a point of a window. Message boxes are answered by support/messageboxes.h.

#include <QPoint>
#include <QString>
#include <memory>

class Course;
class QWidget;

class CourseWindows {
public:
    CourseWindows();
    ~CourseWindows();
    CourseWindows(const CourseWindows&) = delete;
    CourseWindows& operator=(const CourseWindows&) = delete;

    Course& course() const { return *course_; }

private:
    std::unique_ptr<Course> course_;
};

// A pointer movement / left click at `pos` of `window`, delivered to the
// control that lies there, as the window system would.
void moveTo(QWidget* window, QPoint pos);
void clickAt(QWidget* window, QPoint pos);
