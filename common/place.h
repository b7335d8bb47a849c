#pragma once
// A control's place in its window's layout table: the designer name, which
// stays its objectName so tests find it, beside its geometry.

#include <QRect>
#include <QString>
#include <utility>

class QWidget;

struct Place {
    const char* name;
    QRect rect;
};

// Creates a control of the painted screens (Picture, HotSpot, TextLabel,
// Shape, ...) at its place, named by its designer name; `args` follow the
// geometry in the control's constructor.
template <typename Control, typename... Args>
Control* placeControl(QWidget* window, const Place& place, Args&&... args)
{
    return new Control(window, QString::fromLatin1(place.name), place.rect, std::forward<Args>(args)...);
}
