/*
 * Sizes the window and its picture from the same AboutLayout constants, so the picture covers the
 * content area exactly.
 */
#include "app/aboutwindow.h"

#include "app/aboutlayout.h"
#include "common/controls.h"
#include "common/place.h"
#include "common/windowsetup.h"

#include <QKeyEvent>

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("O programie..."));
    QWidget* content = setUpFramedWindow(*this, AboutLayout::kSize);
    picture_ = placeControl<Picture>(content, AboutLayout::kPicture);
    picture_->setDesign(QStringLiteral("about/about.png"));
    centreOnScreen(this);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape held with Shift, Ctrl or Alt does not count; it goes on to QWidget like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
