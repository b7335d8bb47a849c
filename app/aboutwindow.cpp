#include "app/aboutwindow.h"

#include "app/aboutlayout.h"
#include "common/controls.h"
#include "common/place.h"
#include "common/windowsetup.h"

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("O programie..."));
    setUpFramedWindow(*this, AboutLayout::kSize);
    picture_ = placeControl<Picture>(this, AboutLayout::kPicture);
    picture_->setDesign(QStringLiteral("about/about.png"));
    centreOnScreen(this);
}
