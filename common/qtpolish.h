#pragma once
// Qt's own words in the course's windows (the buttons of message boxes, the
// save dialog, the texts of Qt's errors) come from Debian's Polish
// translation of Qt, whatever the locale says: the course is Polish.

namespace QtPolish {

// Installs the translation in the running application. Returns false, and
// changes nothing, when the translation is not installed
// (qt6-translations-l10n): Qt's words then stay English.
bool install();

} // namespace QtPolish
