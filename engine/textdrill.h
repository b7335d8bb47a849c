#pragma once
// Text drills of exercises 21..24: six lines from a lesson file, typed
// character by character with Enter at the end of every line.

class TextDrill {
};
