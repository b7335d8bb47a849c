/*
 * Turns the balance of hide and show calls into at most one blank override cursor on Qt's stack.
 */
#include "common/pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int displayCounter = 0;
bool blanked = false;

// A blank override cursor covers every window while the counter is below 0.
void apply()
{
    const bool hidden = displayCounter < 0;
    // Only a change of state may push or pop: two hides push one cursor, and the first show (-2 to
    // -1) pops nothing.
    if (hidden == blanked || !qGuiApp)
        return;
    if (hidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    blanked = hidden;
}
} // namespace

void Pointer::hide()
{
    --displayCounter;
    apply();
}

void Pointer::show()
{
    ++displayCounter;
    apply();
}

int Pointer::counter()
{
    return displayCounter;
}

bool Pointer::visible()
{
    return displayCounter >= 0;
}

void Pointer::resetForTests()
{
    displayCounter = 0;
    apply();
}
