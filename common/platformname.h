#pragma once
// Which kind of windowing platform Qt runs the course on, by the name it
// reports: Wayland's platform answers to "wayland" and to the names of its
// variants ("wayland-egl", ...) asked for by name.

#include <QStringView>

inline bool isWaylandPlatform(QStringView platformName)
{
    return platformName.startsWith(u"wayland");
}
