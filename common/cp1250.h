#pragma once
// Windows-1250: the code page of every text in the data and lesson files and of
// the typed characters the drills compare. Conversion happens here only.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <optional>

namespace Cp1250 {

QString decode(QByteArrayView bytes);
QChar decodeByte(unsigned char byte);

// Characters outside the code page become '?'.
QByteArray encode(QStringView text);
// The byte of one character, or nothing when the code page lacks it.
std::optional<unsigned char> encodeChar(QChar ch);
// True when every character of the text exists in the code page.
bool canEncode(QStringView text);

} // namespace Cp1250
