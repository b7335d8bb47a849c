#pragma once
// The mouse pointer's display counter: every hide() lowers it, every show()
// raises it, and the pointer is visible while the counter is 0 or more. The
// intro hides the pointer while its film runs; the menu shows it again.

namespace Pointer {

void hide();
void show();
int counter();
bool visible();

// Tests start every window from a visible pointer with the counter at 0.
void resetForTests();

} // namespace Pointer
