/*
 * Walks the chunks of an AVI file and notes the picture interval and where each picture lies,
 * without reading the pictures. read() keeps a stack of byte ranges: readChunk() takes a header
 * within a range, next() steps past it, and a list that matters becomes a range of its own.
 * Whether the film is accepted is decided only after the walk.
 */
#include "media/mjpegavi.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace MjpegAvi {

namespace {

struct Chunk {
    QByteArray id;
    qint64 size = 0;
    qint64 body = 0; // offset of the chunk's contents
};

// Leaves the file at the chunk's contents, where read() goes on reading. A chunk reaching past the
// range ends the walk, except a LIST, so a film cut short still yields its complete pictures.
bool readChunk(QFile& file, qint64 at, qint64 end, Chunk& chunk)
{
    if (at + 8 > end || !file.seek(at))
        return false;
    const QByteArray head = file.read(8);
    if (head.size() != 8)
        return false;
    chunk.id = head.left(4);
    chunk.size = qFromLittleEndian<quint32>(head.constData() + 4);
    chunk.body = at + 8;
    return chunk.body + chunk.size <= end || chunk.id == "LIST";
}

qint64 next(const Chunk& chunk)
{
    // Odd chunks are padded to even length: contents at 20 of size 5 put the next chunk at 26.
    return chunk.body + chunk.size + (chunk.size & 1);
}

} // namespace

std::optional<Index> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray riff = file.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "AVI ")
        return std::nullopt;
    // The size field does not count the first 8 bytes.
    const qint64 end = std::min<qint64>(file.size(), 8 + qint64(qFromLittleEndian<quint32>(riff.constData() + 4)));

    Index index;
    int streams = 0;
    bool mjpeg = false;
    // The top level, then the lists inside it that matter: hdrl (with strl
    // inside) and movi.
    std::vector<std::pair<qint64, qint64>> ranges{{12, end}};
    while (!ranges.empty()) {
        auto [at, until] = ranges.back();
        ranges.pop_back();
        Chunk chunk;
        while (readChunk(file, at, until, chunk)) {
            const qint64 chunkEnd = std::min(until, chunk.body + chunk.size);
            if (chunk.id == "LIST") {
                const QByteArray kind = file.read(4);
                if (kind == "hdrl" || kind == "strl" || kind == "movi" || kind == "rec ")
                    ranges.emplace_back(chunk.body + 4, chunkEnd);
            } else if (chunk.id == "avih" && chunk.size >= 4) {
                const QByteArray body = file.read(4);
                const quint32 microseconds = qFromLittleEndian<quint32>(body.constData());
                // 41667 microseconds become 42 ms; a value outside 1 ms to 1 s leaves the default
                // of 40.
                if (microseconds >= 1000 && microseconds <= 1000000)
                    index.frameMs = static_cast<int>((microseconds + 500) / 1000);
            } else if (chunk.id == "strh" && chunk.size >= 8) {
                const QByteArray body = file.read(8);
                ++streams;
                // Each stream header overwrites this, but a second one fails the count below.
                mjpeg = body.left(4) == "vids" && body.mid(4, 4).toUpper() == "MJPG";
            } else if (chunk.id.size() == 4 && chunk.id.startsWith("00") &&
                       (chunk.id.endsWith("dc") || chunk.id.endsWith("db")) && chunk.size > 0) {
                index.frames.push_back({chunk.body, chunk.size});
            }
            at = next(chunk);
        }
    }
    if (streams != 1 || !mjpeg || index.frames.empty())
        return std::nullopt;
    // Ranges are taken last in, first out, so pictures from several lists may be gathered out of
    // order.
    std::sort(index.frames.begin(), index.frames.end(),
              [](const Frame& a, const Frame& b) { return a.offset < b.offset; });
    return index;
}

} // namespace MjpegAvi
