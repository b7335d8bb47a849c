#pragma once
// Pictures for screens of twice the pixel density. Every generated picture has
// a sharp copy at twice the resolution, named after it; the windows show that
// copy only when the screen's device pixel ratio is above 1, so on an ordinary
// screen the copies are never read.

#include <QString>

namespace Hidpi {

// Whether a screen of this device pixel ratio shows the sharp copies.
bool wantsSharp(qreal devicePixelRatio);

// The sharp copy of a design picture: "menu/header.png" -> "menu/header@2x.png".
QString sharpDesign(const QString& name);

// The sharp copy of a picture of the program folder, a PNG beside it:
// "fx_key/klaw_tcr.bmp" -> "fx_key/klaw_tcr@2x.png".
QString sharpProgramFile(const QString& relativeName);

} // namespace Hidpi
