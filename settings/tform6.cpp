/*
 * Passes the parent to QWidget and sets the object name.
 */
#include "settings/tform6.h"

TForm6::TForm6(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form6"));
}

void TForm6::Start_Z()
{
}
