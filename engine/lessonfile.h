#pragma once
// The lesson files of the text drills (ciagi.fas, k_wyrazy.fas, d_wyrazy.fas,
// zdania.fas): records of 1266 bytes without a header, record k at byte
// 1266 * k. A record is one text set: six slots of 211 bytes, each a length
// byte (0..210) followed by that many Windows-1250 characters and padding.

#include <QByteArray>
#include <QString>
#include <array>

namespace LessonFile {

constexpr int kLineCount = 6;
constexpr int kSlotSize = 211;
constexpr int kMaxLineLength = kSlotSize - 1;
constexpr int kRecordSize = kLineCount * kSlotSize; // 1266
constexpr int kSetCount = 29;                        // the draw picks a set 0..28

constexpr int slotOffset(int line) { return line * kSlotSize; } // line 0..5

using Lines = std::array<QString, kLineCount>;
using LineBytes = std::array<QByteArray, kLineCount>;

enum class Outcome {
    Loaded,
    CannotOpen, // missing, a folder, or not readable
    Damaged,    // opened, but the chosen set is not there whole and valid
};

struct ReadResult {
    Outcome outcome = Outcome::CannotOpen;
    Lines lines;     // when Loaded
    QString problem; // when Damaged: what is wrong, in Polish, for the learner
};

// Text set `setNumber` of the lesson file at `path`. Only that record has to
// be whole and valid; the rest of the file is not looked at.
ReadResult read(const QString& path, int setNumber);

// The six lines of one record. A length byte above 210 is a damaged record:
// the result is Damaged and names the line.
ReadResult decodeRecord(const QByteArray& record, const QString& fileName, int setNumber);

// One record from six lines already in Windows-1250, each at most 210 bytes;
// the padding is zero.
QByteArray encodeRecord(const LineBytes& lines);

} // namespace LessonFile
