#include "engine/tform4.h"

#include "common/randomdraw.h"
#include "engine/textdrill.h"

TForm4::TForm4(QWidget* parent) : QWidget(parent), random_(std::make_unique<ClockSeededRandom>())
{
    setObjectName(QStringLiteral("Form4"));
}

TForm4::~TForm4() = default;

void TForm4::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}
