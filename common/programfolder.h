#pragma once
// Every asset file lives in the program folder: the folder of the running
// executable. The working directory plays no part. The files the course
// writes live in the data folder (common/datafolder.h), which is this folder
// only for a portable copy.

#include <QString>
#include <QStringView>

namespace ProgramFolder {

// Absolute folder of the executable, without a trailing separator.
QString path();

// The folder joined with a relative name; names written with '\' are joined with '/'.
QString file(QStringView relative);

// Tests run the windows against a folder of their own.
// The course then keeps its data files there too.
void overrideForTests(const QString& folder);
bool overriddenForTests();

} // namespace ProgramFolder
