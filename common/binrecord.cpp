/*
 * Reads and writes the fields of a fixed-layout binary record at offsets given by the caller, who
 * must size the record beforehand. Integers are little-endian on any host. A short string takes
 * one length byte plus `capacity` bytes, and its text passes through Cp1250.
 */
#include "common/binrecord.h"

#include "common/cp1250.h"

#include <QtEndian>
#include <algorithm>

std::int32_t Record::readInt32(const QByteArray& record, int offset)
{
    return qFromLittleEndian<std::int32_t>(record.constData() + offset);
}

void Record::writeInt32(QByteArray& record, int offset, std::int32_t value)
{
    qToLittleEndian<std::int32_t>(value, record.data() + offset);
}

std::uint8_t Record::readByte(const QByteArray& record, int offset)
{
    return static_cast<std::uint8_t>(record.at(offset));
}

void Record::writeByte(QByteArray& record, int offset, std::uint8_t value)
{
    record[offset] = static_cast<char>(value);
}

QByteArray Record::readShortBytes(const QByteArray& record, int offset, int capacity)
{
    // A stored length of 200 in a field of 20 yields 20 bytes, so the next field is never read as
    // text.
    const int length = std::min<int>(readByte(record, offset), capacity);
    return record.mid(offset + 1, length);
}

// Capacity may be at most 255, the limit of the length byte. "abc" in a field of 5 is stored as 3,
// a, b, c, 0, 0.
void Record::writeShortBytes(QByteArray& record, int offset, int capacity, QByteArrayView bytes)
{
    const int length = std::min<int>(bytes.size(), capacity);
    writeByte(record, offset, static_cast<std::uint8_t>(length));
    char* field = record.data() + offset + 1;
    std::copy_n(bytes.data(), length, field);
    std::fill(field + length, field + capacity, '\0');
}

QString Record::readShortString(const QByteArray& record, int offset, int capacity)
{
    return Cp1250::decode(readShortBytes(record, offset, capacity));
}

void Record::writeShortString(QByteArray& record, int offset, int capacity, QStringView text)
{
    writeShortBytes(record, offset, capacity, Cp1250::encode(text));
}

QString Record::cutToField(QStringView text, int capacity)
{
    // Counts UTF-16 units, not encoded bytes.
    return text.left(capacity).toString();
}
