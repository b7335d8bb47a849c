#pragma once
// The course's films are AVI files of JPEG pictures without sound. Such a file
// plays without a media framework: its index (the frame rate and where each
// picture lies in the file) is read here, the pictures are decoded one by one
// as they are due. Any other film goes to the media player.

#include <QString>

#include <optional>
#include <vector>

namespace MjpegAvi {

struct Frame {
    qint64 offset; // of the picture's bytes in the file
    qint64 size;
};

struct Index {
    int frameMs = 40;
    std::vector<Frame> frames;
};

// The index of an AVI file holding one Motion-JPEG video stream and nothing
// else; nothing when the file is anything else or holds no picture.
std::optional<Index> read(const QString& path);

} // namespace MjpegAvi
