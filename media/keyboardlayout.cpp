/*
 * Works out which Polish letters the active keymap cannot produce and keeps that answer current.
 * The constructor picks the X display, subscribes to XKB notifications, takes a first reading and
 * installs an event filter. The filter then triggers a new reading when the keymap or the group
 * changes, and a signal goes out only if the set of missing letters differs.
 */
#include "media/keyboardlayout.h"

#include "engine/polishletters.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <array>
#include <cstdint>

namespace {

// The keysym of each letter of PolishLetters::all(), in the same order.
constexpr std::array<KeySym, 9> kLetterKeysyms{XK_aogonek, XK_cacute, XK_eogonek, XK_lstroke, XK_nacute,
                                               XK_oacute,  XK_sacute, XK_zacute,  XK_zabovedot};

Display* xDisplay()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// The group a key uses while `group` is the keyboard's group: a key with fewer
// groups wraps, clamps or redirects as its own group info says.
int effectiveGroup(XkbDescPtr xkb, KeyCode key, int group)
{
    // With 2 groups on the key, group 2 clamps to 1 but wraps to 0 (2 % 2). Callers must skip keys
    // without groups, as the wrap would divide by zero.
    const int groups = XkbKeyNumGroups(xkb, key);
    if (group < groups)
        return group;
    const unsigned char info = XkbKeyGroupInfo(xkb, key);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int target = XkbOutOfRangeGroupNumber(info);
        // A redirect to a group the key lacks falls back to its first group.
        return target < groups ? target : 0;
    }
    default:
        return group % groups;
    }
}

// The letters no key gives in `group`.
QString missingIn(Display* display, int group)
{
    // The key types are requested along with the symbols because a group's width, its number of
    // levels, comes from its type.
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    // A failed read counts as nothing missing, so no letter is reported without evidence.
    if (!xkb)
        return {};
    std::array<bool, kLetterKeysyms.size()> found{};
    for (int key = xkb->min_key_code; key <= xkb->max_key_code; ++key) {
        const auto code = static_cast<KeyCode>(key);
        if (XkbKeyNumGroups(xkb, code) == 0)
            continue;
        const int keyGroup = effectiveGroup(xkb, code, group);
        const int levels = XkbKeyGroupWidth(xkb, code, keyGroup);
        for (int level = 0; level < levels; ++level) {
            const KeySym sym = XkbKeySymEntry(xkb, code, level, keyGroup);
            for (std::size_t i = 0; i < kLetterKeysyms.size(); ++i)
                if (sym == kLetterKeysyms[i])
                    found[i] = true;
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    const QString letters = PolishLetters::all();
    QString missing;
    // Positions in found match positions in the letter string, so the keysym table and
    // PolishLetters::all() must keep the same order and length.
    for (std::size_t i = 0; i < found.size(); ++i)
        if (!found[i])
            missing.append(letters.at(static_cast<qsizetype>(i)));
    return missing;
}

int currentGroup(Display* display)
{
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return 0;
    return state.group;
}

} // namespace

// The empty name stands for a run without a QGuiApplication and counts as having no keyboard. An
// xcb platform without XKB is unreadable, like any other display.
KeyboardLayoutCheck::Reach KeyboardLayoutCheck::reachOn(const QString& platformName, bool hasXkb)
{
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal") ||
        platformName.isEmpty())
        return Reach::NoKeyboard;
    return platformName == QLatin1String("xcb") && hasXkb ? Reach::Read : Reach::Unreadable;
}

QString KeyboardLayoutCheck::unreadableNotice()
{
    return QStringLiteral("Nie można sprawdzić układu klawiatury – jeśli nie ma w nim polskich liter, "
                          "wybierz układ „Polski” w ustawieniach klawiatury.");
}

KeyboardLayoutCheck::KeyboardLayoutCheck(QObject* parent) : QObject(parent)
{
    Display* display = xDisplay();
    int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // XKB assigns its event code at run time; the query stores it in xkbEventBase_ for the filter
    // to compare with.
    const bool xkb = display && XkbQueryExtension(display, &opcode, &xkbEventBase_, &errorBase, &major, &minor);
    unreadable_ = reachOn(qGuiApp ? QGuiApplication::platformName() : QString(), xkb) == Reach::Unreadable;
    if (!xkb)
        return;
    // Set only once XKB is confirmed, so a non-null display_ also tells the destructor that a
    // filter was installed.
    display_ = display;
    // A new keymap and a changed key map always; of the state, only the group.
    XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    // Events are selected before the first reading, so a layout change after that reading still
    // raises one.
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    XSync(display, False);
    group_ = currentGroup(display);
    missing_ = missingIn(display, group_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyboardLayoutCheck::~KeyboardLayoutCheck()
{
    // The application object may already be gone when this runs, hence the second test.
    if (display_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyboardLayoutCheck::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    // Every XKB event shares one event code; the second byte tells which it
    // is. A state notify carries the keyboard's group in byte 13.
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    // The top bit marks events sent by another client and is masked off before comparing.
    if ((bytes[0] & 0x7f) != xkbEventBase_)
        return false;
    switch (bytes[1]) {
    case XkbNewKeyboardNotify:
    case XkbMapNotify:
        reread();
        break;
    case XkbStateNotify:
        // A state notify with an unchanged group needs no new reading of the keymap.
        if (bytes[13] != group_)
            reread();
        break;
    default:
        break;
    }
    return false; // Qt reads the same events for its own keymap
}

void KeyboardLayoutCheck::reread()
{
    auto* display = static_cast<Display*>(display_);
    group_ = currentGroup(display);
    const QString missing = missingIn(display, group_);
    // Switching between two groups that lack the same letters updates group_ but emits nothing.
    if (missing == missing_)
        return;
    missing_ = missing;
    emit missingLettersChanged(missing_);
}
