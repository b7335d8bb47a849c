#include "media/lockkeys.h"

#include "common/platformname.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// The X display of the windows, only when Qt itself draws on X: with the
// offscreen platform a DISPLAY variable may still point at someone's desktop.
Display* xDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

KeySym keySymOf(LockKeys::Key key)
{
    switch (key) {
    case LockKeys::Key::CapsLock:
        return XK_Caps_Lock;
    case LockKeys::Key::NumLock:
        return XK_Num_Lock;
    case LockKeys::Key::ScrollLock:
        return XK_Scroll_Lock;
    }
    return NoSymbol;
}

// The modifier the lock latches; Caps Lock is always Lock, the others depend
// on the server's keymap (Scroll Lock usually has none).
unsigned modifierOf(Display* display, LockKeys::Key key)
{
    if (key == LockKeys::Key::CapsLock)
        return LockMask;
    return XkbKeysymToModifiers(display, keySymOf(key));
}

// Scroll Lock lives only in its indicator on most servers.
Atom indicatorOf(Display* display, LockKeys::Key key)
{
    if (key != LockKeys::Key::ScrollLock)
        return None;
    return XInternAtom(display, "Scroll Lock", False);
}

} // namespace

std::optional<bool> LockKeys::isOn(Key key)
{
    Display* display = xDisplay();
    if (!display)
        return std::nullopt;
    if (const unsigned mask = modifierOf(display, key)) {
        XkbStateRec state{};
        if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
            return std::nullopt;
        return (state.locked_mods & mask) != 0;
    }
    if (const Atom indicator = indicatorOf(display, key)) {
        Bool on = False;
        if (XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr))
            return on != False;
    }
    return std::nullopt;
}

std::optional<bool> LockKeys::capsLockIn(quint32 nativeModifiers)
{
    if (!qGuiApp)
        return std::nullopt;
    return capsLockIn(QGuiApplication::platformName(), nativeModifiers);
}

std::optional<bool> LockKeys::capsLockIn(QStringView platformName, quint32 nativeModifiers)
{
    // X and Wayland carry the keyboard's modifier state with every key, in
    // the same bit order (Shift, Lock, Control, ...); the offscreen platform
    // carries what the program put in its key presses.
    if (platformName == u"xcb" || isWaylandPlatform(platformName) || platformName == u"offscreen")
        return (nativeModifiers & LockMask) != 0;
    return std::nullopt;
}

void LockKeys::setOn(Key key, bool on)
{
    Display* display = xDisplay();
    if (!display)
        return;
    if (const unsigned mask = modifierOf(display, key))
        XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
    if (const Atom indicator = indicatorOf(display, key)) {
        Bool current = False;
        if (XkbGetNamedIndicator(display, indicator, nullptr, &current, nullptr, nullptr) && (current != False) != on)
            XkbSetNamedIndicator(display, indicator, True, on ? True : False, False, nullptr);
    }
    XSync(display, False);
}
