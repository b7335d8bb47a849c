/*
 * Builds a course between two resets of the shared pointer state, and turns a point of a window
 * into a mouse event on the child found there.
 */
#include "coursewindows.h"

#include "app/course.h"
#include "common/pointer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

CourseWindows::CourseWindows()
{
    Pointer::resetForTests();
    course_ = std::make_unique<Course>();
}

CourseWindows::~CourseWindows()
{
    // Destroyed by hand: as a member it would outlive this body, and the reset would run before
    // the windows are gone.
    course_.reset();
    Pointer::resetForTests();
}

namespace {
QWidget* controlAt(QWidget* window, QPoint pos)
{
    QWidget* child = window->childAt(pos);
    return child ? child : window;
}
} // namespace

void moveTo(QWidget* window, QPoint pos)
{
    QWidget* target = controlAt(window, pos);
    const QPoint local = target->mapFrom(window, pos);
    QMouseEvent move(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

void clickAt(QWidget* window, QPoint pos)
{
    QWidget* target = controlAt(window, pos);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(window, pos));
}
