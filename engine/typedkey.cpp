#include "engine/typedkey.h"

#include "common/cp1250.h"
#include "engine/exercisestate.h"

#include <algorithm>

namespace {

// Tab is the one control character a drill sees as typed: it is judged as a
// wrong key like any other character that is not the target.
bool isTyped(QChar ch)
{
    return ch == QLatin1Char('\t') || ch.category() != QChar::Other_Control;
}

bool hasTwoCases(QChar ch)
{
    return ch.isLetter() && ch.toUpper() != ch.toLower();
}

} // namespace

QString TypedKey::withoutCapsLock(const QString& text, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    QString meant = text;
    for (QChar& ch : meant)
        if (hasTwoCases(ch))
            ch = shift ? ch.toUpper() : ch.toLower();
    return meant;
}

std::optional<bool> TypedKey::capsLockFromText(const QString& text, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    for (QChar ch : text)
        if (hasTwoCases(ch))
            return ch.isUpper() != shift;
    return std::nullopt;
}

QByteArray TypedKey::bytes(int key, Qt::KeyboardModifiers modifiers, const QString& text, CapsLock capsLock)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QByteArray(1, static_cast<char>(KeyCode::Enter));
    case Qt::Key_Backspace:
        return QByteArray(1, static_cast<char>(KeyCode::Backspace));
    case Qt::Key_Escape:
        return QByteArray(1, static_cast<char>(KeyCode::Escape));
    default:
        break;
    }
    // Left Alt, Ctrl and the logo key with a letter are commands, not
    // typing; AltGr arrives as the group switch and types its letter.
    if (!modifiers.testFlag(Qt::GroupSwitchModifier) &&
        (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    // Delete carries the text 0x7F; other keys without a character, none.
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), isTyped))
        return {};
    return Cp1250::encode(capsLock == CapsLock::Off ? text : withoutCapsLock(text, modifiers));
}
