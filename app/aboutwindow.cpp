#include "app/aboutwindow.h"

#include "app/menulayout.h"
#include "common/controls.h"
#include "common/windowsetup.h"

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("O programie..."));
    setUpFramedWindow(*this, AboutLayout::kSize);
    picture_ = new Picture(this, QStringLiteral("Image1"), AboutLayout::Image1);
    picture_->setDesign(QStringLiteral("about/about.png"));
    centreOnScreen(this);
}
