#include "coursewindows.h"

#include "app/course.h"
#include "common/pointer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtTest>

CourseWindows::CourseWindows()
{
    Pointer::resetForTests();
    course_ = std::make_unique<Course>();
}

CourseWindows::~CourseWindows()
{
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

void answerNextMessageBox(QMessageBox::StandardButton button, MessageBoxSeen* seen)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    // A box that never comes must not be answered in a later test: the poll
    // ends with the test function (and data row) that armed it.
    const QByteArray armedIn = QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, seen, armedIn] {
        if (QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag() != armedIn) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (seen) {
            seen->shown = true;
            seen->caption = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
        }
        poll->deleteLater();
        poll->stop();
        if (QAbstractButton* b = box->button(button))
            b->click();
    });
    poll->start();
}
