#pragma once
// Why a file operation failed, in Polish. The system's own error texts are
// English wherever its Polish locale is not installed, and Qt writes a few of
// them in English on every system ("Permission denied"); the error boxes say
// the common ones in the course's own words.

#include <QFileDevice>
#include <QString>

namespace SystemError {

// The text of an errno value: the course's words for the common ones, else
// the system's Polish text when the Polish locale is installed, else
// "błąd systemowy" with the value's name (ENOSYS).
QString text(int errorNumber);

// The reason a QFile, QSaveFile or other file device gives: its
// errorString() names the system error in the C locale's words, which are
// turned back into the error and said in Polish; a text that is no system
// error (Qt's own, already translated) is kept; with no text at all the kind
// of failure is said.
QString ofDevice(QFileDevice::FileError error, const QString& errorString);
QString ofDevice(const QFileDevice& device);

} // namespace SystemError
