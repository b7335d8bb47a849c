#pragma once
// Caps Lock, Num Lock and Scroll Lock of the keyboard the windows are shown on.
// Switched through XKB when the windows are on an X display; on any other
// platform (the offscreen one of the tests, Wayland) nothing is read or changed.

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace LockKeys {

enum class Key { CapsLock = 0, NumLock = 1, ScrollLock = 2 };

// The lock's state, or nothing when it cannot be read here.
std::optional<bool> isOn(Key key);

// Caps Lock as a key press carries it in its native modifiers: the X state's
// lock bit on an X display (XWayland too), the compositor's locked Lock
// modifier on Wayland, what the program put there on the offscreen platform;
// nothing where the platform does not say.
std::optional<bool> capsLockIn(quint32 nativeModifiers);
// The same on the platform of that name.
std::optional<bool> capsLockIn(QStringView platformName, quint32 nativeModifiers);

// Brings the lock into the wanted state. Reports nothing: when the platform
// refuses, the lock stays as it was.
void setOn(Key key, bool on);

} // namespace LockKeys
