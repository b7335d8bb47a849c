#pragma once
// Field access inside the fixed-size records of the data files: little-endian
// 32-bit integers, flag bytes and short strings (a length byte followed by a
// fixed field; only the first `length` bytes count). Offsets are explicit; no
// struct is ever copied over the bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace Record {

std::int32_t readInt32(const QByteArray& record, int offset);
void writeInt32(QByteArray& record, int offset, std::int32_t value);

std::uint8_t readByte(const QByteArray& record, int offset);
void writeByte(QByteArray& record, int offset, std::uint8_t value);

// Raw bytes of a short string whose field holds `capacity` characters. A length
// byte above the capacity is read as the capacity.
QByteArray readShortBytes(const QByteArray& record, int offset, int capacity);
// Stores the bytes cut to the capacity; the rest of the field is zeroed.
void writeShortBytes(QByteArray& record, int offset, int capacity, QByteArrayView bytes);

// The same, converted from and to Windows-1250.
QString readShortString(const QByteArray& record, int offset, int capacity);
void writeShortString(QByteArray& record, int offset, int capacity, QStringView text);

// A text cut to the bytes it would keep in a field of `capacity` characters.
QString cutToField(QStringView text, int capacity);

} // namespace Record
