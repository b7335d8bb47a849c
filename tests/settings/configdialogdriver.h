#pragma once
// Drives "Konfiguracja" the way a user does: real clicks at the centres of the
// controls' rectangles from the dialog's layout table, real key events into
// the name field, and message boxes answered as they appear.

#include "settings/configdialog.h"

#include <QString>
#include <memory>

namespace ConfigDialogDriver {

// A control of the dialog by its name; a missing one ends the test run.
template <typename Control>
Control* find(ConfigDialog& form, const char* name)
{
    auto* widget = form.findChild<Control*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Prepares the dialog as the course does (ConfigDialog::open), shows it and
// waits until it is on screen.
void open(ConfigDialog& form);

// Clicks a control of the layout table (bringing its page to the front by a
// click on its tab first) or one of the buttons "OK", "Anuluj", "Zastosuj".
// Fails the test when something else lies at the control's centre.
void click(ConfigDialog& form, const char* name);

// Clicks the tab of page `index` (0 for "Dźwięki").
void clickTab(ConfigDialog& form, int index);

// Types the text into a widget, one key event per character.
void type(QWidget* widget, const QString& text);

} // namespace ConfigDialogDriver
