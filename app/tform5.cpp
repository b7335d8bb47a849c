/*
 * Builds a plain widget with the object name Form5.
 */
#include "app/tform5.h"

TForm5::TForm5(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form5"));
}

