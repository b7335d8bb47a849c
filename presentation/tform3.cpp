/*
 * Constructs a bare QWidget subclass and gives it the object name Form3.
 */
#include "presentation/tform3.h"

TForm3::TForm3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form3"));
}

void TForm3::Zacznij_m1()
{
}

void TForm3::Zacznij_m2()
{
}

void TForm3::Zacznij_m3()
{
}
