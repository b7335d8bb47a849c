// Any bytes as a film: either nothing (the media player takes the file) or an
// index whose frame time lies between 1 ms and 1 s and whose pictures are
// non-empty, in file order, and lie wholly inside the file; never a crash,
// a hang or undefined behaviour.

#include "media/mjpegavi.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/film.avi");
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const auto index = MjpegAvi::read(path);
    if (!index)
        return 0;
    check(index->frameMs >= 1 && index->frameMs <= 1000);
    check(!index->frames.empty());
    qint64 previous = 0;
    for (const MjpegAvi::Frame& frame : index->frames) {
        check(frame.size > 0 && frame.offset >= 12 + 8 && frame.offset >= previous);
        check(frame.offset + frame.size <= qint64(size));
        previous = frame.offset;
    }
    return 0;
}
