/*
 * Builds a plain widget with the object name Form2.
 */
#include "app/tform2.h"

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
}

void TForm2::Start()
{
}
