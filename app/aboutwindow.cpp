#include "app/aboutwindow.h"

#include "app/menulayout.h"
#include "common/controls.h"

#include <QScreen>

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("O programie..."));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(AboutLayout::kSize);
    Image1 = new Picture(this, QStringLiteral("Image1"), AboutLayout::Image1);
    Image1->setDesign(QStringLiteral("about/about.png"));
    if (const QScreen* s = screen())
        move(s->geometry().center() - rect().center());
}
