/*
 * Builds a plain widget with the object name Form1.
 */
#include "app/tform1.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
}

