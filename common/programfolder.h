#pragma once
// Every data and asset file lives in the program folder: the folder of the
// running executable. The working directory plays no part.

#include <QString>
#include <QStringView>

namespace ProgramFolder {

// Absolute folder of the executable, without a trailing separator.
QString path();

// The folder joined with a relative name; names written with '\' are joined with '/'.
QString file(QStringView relative);

// Tests run the windows against a folder of their own.
void overrideForTests(const QString& folder);

} // namespace ProgramFolder
