#pragma once
// Finds a window's control by the designer name its layout table gives it, as
// the hover tables do: the tests need no window's members.

#include "common/place.h"

#include <QString>
#include <QWidget>

template <typename Control = QWidget>
Control* controlOf(const QWidget& window, const Place& place)
{
    auto* control = window.findChild<Control*>(QString::fromLatin1(place.name));
    if (!control)
        qFatal("%s has no control %s", qPrintable(window.objectName()), place.name);
    return control;
}
