// Preparing the exercise screen from the settings: keyboard picture, outline
// placement, lock keys and colours.

#include "engine/exercisewindow.h"

#include "common/controls.h"
#include "engine/keyboardgeometry.h"
#include "media/lockkeys.h"
#include "settings/exerciseappearance.h"

#include <QKeyEvent>

namespace {
QColor toColor(const ExerciseAppearance::Rgb& rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}
} // namespace

void ExerciseWindow::applySettings()
{
    keyboardPreviewOn_ = true;
    if (const auto record = SettingsFile::readIfExists())
        settings_ = *record;
    else if (settings_ == SettingsRecord())
        settings_ = SettingsRecord::defaults(); // nothing was ever read: the course's defaults

    // Lock keys are only ever switched off here, in this order. Caps Lock
    // again once the screen has the keyboard.
    capsLockOffPending_ = settings_.capsLockOff() == 1;
    if (capsLockOffPending_)
        LockKeys::setOn(LockKeys::Key::CapsLock, false);
    if (settings_.numLockOff() == 1)
        LockKeys::setOn(LockKeys::Key::NumLock, false);
    if (settings_.scrollLockOff() == 1)
        LockKeys::setOn(LockKeys::Key::ScrollLock, false);
    readCapsLock();

    // The layout's picture is loaded even when the preview is off: a missing
    // picture stops the opening with the error box before anything else changes.
    const std::int32_t layout = settings_.keyboardLayout();
    if (const auto picture = ExerciseAppearance::keyboardPicture(layout, settings_.lightKeyboard() == 1,
                                                                 settings_.handsView() == 1)) {
        keyboard_->loadFile(*picture);
        const KeyboardGeometry::LayoutPlacement placement = *KeyboardGeometry::placement(layout);
        outline(KeyboardGeometry::kBackslash)->setGeometry(placement.backslash);
        outline(KeyboardGeometry::kRightShift)->setGeometry(placement.rightShift);
        outline(KeyboardGeometry::kBackspace)->setGeometry(placement.backspace);
    }
    if (settings_.keyboardPreview() == 0) {
        keyboard_->loadFile(ExerciseAppearance::kKeyboardPlaceholder);
        keyboardPreviewOn_ = false;
    }

    if (const auto colour = ExerciseAppearance::letterColour(settings_.letterColour())) {
        for (TextLabel* label : {target_, textLines_[0], textLines_[1], textLines_[2], textLines_[3], textLines_[4],
                                 textLines_[5]}) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, toColor(*colour));
            label->setPalette(pal);
        }
    }
    if (const auto fill = ExerciseAppearance::boardFill(settings_.boardColour()))
        board_->setBrush(toColor(fill->colour), fill->crossHatch ? Qt::CrossPattern : Qt::SolidPattern);
}

void ExerciseWindow::switchCapsLockOff()
{
    if (!capsLockOffPending_)
        return;
    capsLockOffPending_ = false;
    LockKeys::setOn(LockKeys::Key::CapsLock, false);
}

void ExerciseWindow::readCapsLock()
{
    if (const std::optional<bool> on = LockKeys::isOn(LockKeys::Key::CapsLock))
        setCapsLockOn(*on);
}

TypedKey::CapsLock ExerciseWindow::capsLockOf(const QKeyEvent& event)
{
    if (const std::optional<bool> on = LockKeys::capsLockIn(event.nativeModifiers())) {
        setCapsLockOn(*on);
        return *on ? TypedKey::CapsLock::On : TypedKey::CapsLock::Off;
    }
    // A display that does not say: a letter's case against Shift tells.
    if (const std::optional<bool> on = TypedKey::capsLockFromText(event.text(), event.modifiers()))
        setCapsLockOn(*on);
    return TypedKey::CapsLock::Unknown;
}

void ExerciseWindow::setCapsLockOn(bool on)
{
    capsLockOn_ = on;
    setShown(capsLockNotice_, on);
}

QString ExerciseWindow::capsLockNotice()
{
    return QStringLiteral("Caps Lock jest włączony — wyłącz go");
}
