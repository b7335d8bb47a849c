#pragma once
// Which key presses type something into a drill. The exercise screen hands
// every key press here and passes on only what comes back: a press that types
// no character (Delete, function keys, arrows, a lone Shift, left Alt or
// Ctrl with a letter) is neither judged, counted nor sounded.

#include <QByteArray>
#include <QString>
#include <Qt>

namespace TypedKey {

// The Windows-1250 bytes a key press types, in order; empty when it types
// nothing. Enter, Backspace and Escape give 13, 8 and 27 whatever they carry,
// Tab its tab character; AltGr (Qt::GroupSwitchModifier) letters such as "ą"
// are typed characters.
QByteArray bytes(int key, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace TypedKey
