// Any bytes as a lesson file, read at several text sets: either six lines,
// each at most 210 characters, taken from a record that is whole in the file,
// or a "damaged" answer naming the file; never a crash or undefined behaviour.

#include "engine/lessonfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace LessonFile;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool lengthsValid(const QByteArray& content, qint64 start)
{
    for (int line = 0; line < kLineCount; ++line)
        if (static_cast<unsigned char>(content.at(start + slotOffset(line))) > kMaxLineLength)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/zdania.fas");
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(content) == content.size());
    }
    const int derived = size > 0 ? data[size - 1] % (kSetCount + 2) - 1 : -1;
    for (int set : {0, 1, kSetCount - 1, derived}) {
        const ReadResult result = read(path, set);
        const qint64 start = qint64(set) * kRecordSize;
        const bool whole = set >= 0 && content.size() >= start + kRecordSize;
        check(result.outcome != Outcome::CannotOpen);
        if (result.outcome == Outcome::Loaded) {
            check(whole && lengthsValid(content, start));
            for (const QString& line : result.lines)
                check(line.size() <= kMaxLineLength);
            check(result.problem.isEmpty());
        } else {
            check(!whole || !lengthsValid(content, start));
            check(result.problem.contains(QStringLiteral("zdania.fas")));
        }
    }
    return 0;
}
