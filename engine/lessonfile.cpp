/*
 * Fetches one text set from a file of fixed-size records and converts between a record's bytes and
 * its six lines. read() first makes sure the set lies whole within the file, then decodeRecord()
 * checks the length byte of each slot. Failures come back as an Outcome, and only damaged data
 * carries a message for the learner.
 */
#include "engine/lessonfile.h"

#include "common/binrecord.h"
#include "common/ioerror.h"
#include "common/recordfile.h"

#include <QFileInfo>

namespace {

QString damagedPrefix(const QString& fileName)
{
    return QStringLiteral("Plik z tekstami ćwiczenia „%1” jest uszkodzony: ").arg(fileName);
}

const QString kNoRun = QStringLiteral("\nĆwiczenie nie może się rozpocząć.");

LessonFile::ReadResult damaged(const QString& fileName, const QString& what)
{
    return {LessonFile::Outcome::Damaged, {}, damagedPrefix(fileName) + what + kNoRun};
}

} // namespace

LessonFile::ReadResult LessonFile::decodeRecord(const QByteArray& record, const QString& fileName, int setNumber)
{
    Q_ASSERT(record.size() == kRecordSize);
    ReadResult result{Outcome::Loaded, {}, {}};
    for (int line = 0; line < kLineCount; ++line) {
        const int length = Record::readByte(record, slotOffset(line));
        if (length > kMaxLineLength)
            return damaged(fileName, QStringLiteral("wiersz %1 zestawu tekstów nr %2 ma długość %3, "
                                                    "a wiersz może mieć najwyżej %4 znaków.")
                                         .arg(line + 1)
                                         .arg(setNumber)
                                         .arg(length)
                                         .arg(kMaxLineLength));
        result.lines[static_cast<std::size_t>(line)] = Record::readShortString(record, slotOffset(line), kMaxLineLength);
    }
    return result;
}

LessonFile::ReadResult LessonFile::read(const QString& path, int setNumber)
{
    const QString fileName = QFileInfo(path).fileName();
    if (!RecordFile::exists(path))
        return {Outcome::CannotOpen, {}, {}};
    try {
        const qint64 size = RecordFile::size(path);
        // Widened before multiplying, so a large set number cannot overflow int.
        const qint64 start = qint64(setNumber) * kRecordSize;
        // In a file of 3000 bytes, set 3 would start at 3798 and is absent, with 2 full sets
        // reported; set 2 starts at 2532 but needs 3798 bytes, so the next check calls it
        // incomplete. A negative number needs its own test because its start lies below any size.
        if (setNumber < 0 || size <= start)
            return damaged(fileName, QStringLiteral("brak w nim zestawu tekstów nr %1 "
                                                    "(pełnych zestawów w pliku: %2).")
                                         .arg(setNumber)
                                         .arg(size / kRecordSize));
        if (size < start + kRecordSize)
            return damaged(fileName, QStringLiteral("zestaw tekstów nr %1 jest niepełny, "
                                                    "bo plik urywa się w jego środku.")
                                         .arg(setNumber));
        return decodeRecord(RecordFile::readRecord(path, kRecordSize, setNumber), fileName, setNumber);
    } catch (const IoError&) {
        // The file is there but cannot be opened or read (a folder, no permission).
        return {Outcome::CannotOpen, {}, {}};
    }
}

QByteArray LessonFile::encodeRecord(const LineBytes& lines)
{
    QByteArray record(kRecordSize, '\0');
    for (int line = 0; line < kLineCount; ++line) {
        const QByteArray& bytes = lines[static_cast<std::size_t>(line)];
        // Callers must keep to this limit themselves: the assertion is gone in release builds.
        Q_ASSERT(bytes.size() <= kMaxLineLength);
        Record::writeShortBytes(record, slotOffset(line), kMaxLineLength, bytes);
    }
    return record;
}
