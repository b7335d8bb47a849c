#pragma once
// Which key presses type something into a drill. The exercise screen hands
// every key press here and passes on only what comes back: a press that types
// no character (Delete, function keys, arrows, a lone Shift, left Alt or
// Ctrl with a letter) is neither judged, counted nor sounded.

#include <QByteArray>
#include <QString>
#include <Qt>

#include <optional>

namespace TypedKey {

// Whether Caps Lock was on for a key press: as the window system says, or
// unknown where it says nothing.
enum class CapsLock { Off, On, Unknown };

// The Windows-1250 bytes a key press types, in order; empty when it types
// nothing. Enter, Backspace and Escape give 13, 8 and 27 whatever they carry,
// Tab its tab character; AltGr (Qt::GroupSwitchModifier) letters such as "ą"
// are typed characters.
//
// With Caps Lock on, a key counts as the key and Shift the learner pressed,
// as if Caps Lock were off: a letter is capital with Shift and small without
// ("A" typed without Shift is "a"; Shift+a under Caps Lock, which the system
// gives as "a", is "A"). Where the lock's state is unknown the same holds,
// since with Caps Lock off a letter's case always agrees with Shift.
QByteArray bytes(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                 CapsLock capsLock = CapsLock::Off);

// `text` as the key would have typed it with Caps Lock off: each letter that
// has two cases takes the one Shift asks for; other characters stay.
QString withoutCapsLock(const QString& text, Qt::KeyboardModifiers modifiers);

// What a typed text tells of Caps Lock where the window system does not say:
// on when a letter's case disagrees with Shift, off when it agrees, nothing
// when the text has no letter with two cases (a digit, Space, AltGr keys
// whose letter has no capital on the layout are all such).
std::optional<bool> capsLockFromText(const QString& text, Qt::KeyboardModifiers modifiers);

} // namespace TypedKey
