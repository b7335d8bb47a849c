/*
 * Translates between the stored record and the state of the option controls, in both directions.
 * Flags go through the member pointers of kFlagBoxes, while radio groups go through two switches
 * that map a group to its field; a new group needs a case in both, plus a higher kGroupCount.
 */
#include "settings/dialogoptions.h"

namespace DialogOptions {

namespace {

std::optional<int> recordValue(const SettingsRecord& record, Group group)
{
    switch (group) {
    case Group::KeyboardLayout:
        return record.keyboardLayout();
    case Group::KeyboardShade:
        // Any byte other than 1 becomes 0, so this group always has a selection: a stored 7 loads
        // as dark and is stored back as 0.
        return record.lightKeyboard() == 1 ? 1 : 0;
    case Group::LetterColour:
        return record.letterColour();
    case Group::BoardColour:
        return record.boardColour();
    }
    return std::nullopt;
}

void setRecordValue(SettingsRecord& record, Group group, int value)
{
    switch (group) {
    case Group::KeyboardLayout:
        record.setKeyboardLayout(value);
        break;
    case Group::KeyboardShade:
        record.setLightKeyboard(static_cast<std::uint8_t>(value));
        break;
    case Group::LetterColour:
        record.setLetterColour(value);
        break;
    case Group::BoardColour:
        record.setBoardColour(value);
        break;
    }
}

} // namespace

Options load(const SettingsRecord& record)
{
    Options options;
    for (std::size_t i = 0; i < kFlagBoxes.size(); ++i)
        options.ticked[i] = (record.*kFlagBoxes[i].get)() == 1;
    // An unknown value matches no choice: letter colour 9 leaves the group empty, and store() then
    // keeps the 9.
    for (const Choice& choice : kChoices)
        if (recordValue(record, choice.group) == choice.value)
            options[choice.group] = choice.value;
    return options;
}

SettingsRecord store(SettingsRecord record, const Options& options)
{
    for (std::size_t i = 0; i < kFlagBoxes.size(); ++i)
        (record.*kFlagBoxes[i].set)(options.ticked[i] ? 1 : 0);
    for (int g = 0; g < kGroupCount; ++g) {
        const Group group = static_cast<Group>(g);
        if (const std::optional<int> value = options[group])
            setRecordValue(record, group, *value);
    }
    record.setSpareNumbers();
    return record;
}

} // namespace DialogOptions
