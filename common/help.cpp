#include "common/help.h"

#include "common/helpwindow.h"

void OpenHelpContents()
{
    // Help is a convenience: a missing or damaged file simply shows nothing.
    try {
        HelpWindow::instance()->openContents();
    } catch (...) {
    }
}
