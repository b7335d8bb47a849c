#pragma once
// A window's control found by its designer name, as a reader of the window's
// layout table would find it: the tests reach a window's controls only so.

#include "common/place.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

template <typename Control = QObject>
Control* controlOf(const QObject& window, const QString& name)
{
    auto* found = window.findChild<Control*>(name);
    if (!found)
        qFatal("%s has no control %s", qPrintable(window.objectName()), qPrintable(name));
    return found;
}

template <typename Control = QObject>
Control* controlOf(const QObject& window, const Place& place)
{
    return controlOf<Control>(window, QString::fromLatin1(place.name));
}
