#pragma once
// Decoded film frames turned into pictures on the CPU. The multimedia
// library's own conversion goes through a graphics context, which under a
// software renderer keeps a compiler of some fifty megabytes resident for the
// rest of the run; the course's films are small, and converting them here
// costs about a millisecond a frame.

#include <QImage>
#include <QVideoFrameFormat>
#include <array>

class QVideoFrame;

// The pixels of one frame as the decoder laid them out in memory.
struct FramePlanes {
    QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_Invalid;
    QSize size;
    int planeCount = 0;
    std::array<const uchar*, 4> bits{};
    std::array<qsizetype, 4> bytesPerLine{};
    std::array<qsizetype, 4> bytes{}; // of each plane, from its first byte
    QVideoFrameFormat::ColorSpace colorSpace = QVideoFrameFormat::ColorSpace_Undefined;
    QVideoFrameFormat::ColorRange colorRange = QVideoFrameFormat::ColorRange_Unknown;
};

// The frame as an RGB32 picture; a null image for a pixel format that is not
// handled (planar and packed YUV 4:2:0 and 4:2:2, grey, and the 32-bit RGB
// orders are) or for planes too small for the frame's size.
QImage imageOfPlanes(const FramePlanes& planes);

// The same for a frame from a media player: a null image when it holds no
// pixels in memory.
QImage imageOfFrame(const QVideoFrame& frame);
