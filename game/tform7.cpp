/*
 * Sets up a plain widget under the object name Form7.
 */
#include "game/tform7.h"

TForm7::TForm7(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form7"));
}

void TForm7::Gra()
{
}
