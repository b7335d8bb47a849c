#pragma once
// What the option controls of "Konfiguracja" edit: which check box holds which
// flag and which radio button stands for which value. Loading the controls from
// a record and storing them back both read these tables, so the dialog, its
// tests and the record can never disagree about a control's field.

#include "settings/settingsrecord.h"

#include <array>
#include <cstdint>
#include <optional>

namespace DialogOptions {

// A check box ticked exactly when its flag is 1; storing writes 1 or 0.
struct FlagBox {
    const char* checkBox;
    std::uint8_t (SettingsRecord::*get)() const;
    void (SettingsRecord::*set)(std::uint8_t);
};

inline constexpr std::array<FlagBox, 10> kFlagBoxes{{
    {"CheckBox1", &SettingsRecord::menuHoverSound, &SettingsRecord::setMenuHoverSound},
    {"CheckBox2", &SettingsRecord::keyClickSound, &SettingsRecord::setKeyClickSound},
    {"CheckBox3", &SettingsRecord::errorSound, &SettingsRecord::setErrorSound},
    {"CheckBox4", &SettingsRecord::capsLockOff, &SettingsRecord::setCapsLockOff},
    {"CheckBox5", &SettingsRecord::numLockOff, &SettingsRecord::setNumLockOff},
    {"CheckBox6", &SettingsRecord::scrollLockOff, &SettingsRecord::setScrollLockOff},
    {"CheckBox7", &SettingsRecord::keyboardPreview, &SettingsRecord::setKeyboardPreview},
    {"CheckBox8", &SettingsRecord::handsView, &SettingsRecord::setHandsView},
    {"CheckBox10", &SettingsRecord::showLoginAtStart, &SettingsRecord::setShowLoginAtStart},
    {"CheckBox9", &SettingsRecord::rememberLastUser, &SettingsRecord::setRememberLastUser},
}};

// The four groups of radio buttons; one button of a group stands for one value.
enum class Group { KeyboardLayout, KeyboardShade, LetterColour, BoardColour };
constexpr int kGroupCount = 4;

struct Choice {
    const char* radioButton;
    Group group;
    int value;
};

inline constexpr std::array<Choice, 15> kChoices{{
    {"RadioButton1", Group::KeyboardLayout, 1},
    {"RadioButton2", Group::KeyboardLayout, 2},
    {"RadioButton3", Group::KeyboardLayout, 3},
    {"RadioButton15", Group::KeyboardLayout, 4},
    {"RadioButton4", Group::KeyboardShade, 1},
    {"RadioButton5", Group::KeyboardShade, 0},
    {"RadioButton6", Group::LetterColour, 1},
    {"RadioButton7", Group::LetterColour, 2},
    {"RadioButton8", Group::LetterColour, 3},
    {"RadioButton9", Group::LetterColour, 4},
    {"RadioButton10", Group::LetterColour, 5},
    {"RadioButton11", Group::BoardColour, 1},
    {"RadioButton12", Group::BoardColour, 2},
    {"RadioButton13", Group::BoardColour, 3},
    {"RadioButton14", Group::BoardColour, 4},
}};

// The state of the option controls: the ticks in the order of kFlagBoxes and
// the value selected in each group (none when no button of it is selected).
struct Options {
    std::array<bool, kFlagBoxes.size()> ticked{};
    std::array<std::optional<int>, kGroupCount> selected{};

    std::optional<int>& operator[](Group group) { return selected[static_cast<std::size_t>(group)]; }
    const std::optional<int>& operator[](Group group) const { return selected[static_cast<std::size_t>(group)]; }
    friend bool operator==(const Options&, const Options&) = default;
};

// What the controls show for a record. A value outside its group's range
// selects nothing; the shade selects "jasna " only for exactly 1.
Options load(const SettingsRecord& record);

// The record "Zastosuj" writes: the ticks as 1 or 0, the selected values, the
// spare numbers 1, 2, 3, 3; a group with nothing selected and every other
// byte (the user's name, the spare bytes) keep what `record` holds.
SettingsRecord store(SettingsRecord record, const Options& options);

// "zapamiętaj ostatniego użytkownika" is usable only while the login window
// is not shown at start: with it, the user chooses a name at every start anyway.
constexpr bool rememberLastUserEnabled(bool showLoginAtStartTicked)
{
    return !showLoginAtStartTicked;
}

} // namespace DialogOptions
