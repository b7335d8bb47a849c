/*
 * Turns a decoded frame's memory into an RGB32 QImage. imageOfFrame maps the frame and describes
 * its planes to imageOfPlanes, which takes one of two paths: formats listed in layoutOf are
 * computed pixel by pixel with a colour matrix, and formats QImage knows itself are copied by rows
 * and then converted. Both paths check the plane sizes before reading a pixel, because the loops
 * themselves check nothing. Failed checks and unhandled formats end in a null image.
 */
#include "media/videoframes.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// Where one component (Y, U or V) of pixel (x, y) lies: in plane `plane`, at
// row y >> rowShift, byte offset + (x >> columnShift) * step.
struct Component {
    int plane = 0;
    int rowShift = 0;
    int offset = 0;
    int step = 1;
    int columnShift = 0;
};

// Without chroma, u and v keep their defaults, which point at plane 0, so hasChroma has to be
// tested before they are used.
struct YuvLayout {
    Component y, u, v;
    bool hasChroma = true;
};

std::optional<YuvLayout> layoutOf(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    // The numbers follow Component's field order. In NV12, V of pixel (5, 3) lies in plane 1, row
    // 3 >> 1 = 1, byte 1 + (5 >> 1) * 2 = 5, with its U just before it at byte 4.
    switch (format) {
    case F::Format_YUV420P:
        return YuvLayout{{0, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {2, 1, 0, 1, 1}};
    case F::Format_YV12:
        return YuvLayout{{0, 0, 0, 1, 0}, {2, 1, 0, 1, 1}, {1, 1, 0, 1, 1}};
    case F::Format_YUV422P:
        return YuvLayout{{0, 0, 0, 1, 0}, {1, 0, 0, 1, 1}, {2, 0, 0, 1, 1}};
    case F::Format_NV12:
        return YuvLayout{{0, 0, 0, 1, 0}, {1, 1, 0, 2, 1}, {1, 1, 1, 2, 1}};
    case F::Format_NV21:
        return YuvLayout{{0, 0, 0, 1, 0}, {1, 1, 1, 2, 1}, {1, 1, 0, 2, 1}};
    case F::Format_YUYV:
        // Four bytes carry two pixels: luma is every second byte, and pixels 0 and 1 share the U
        // at byte 1 and the V at byte 3.
        return YuvLayout{{0, 0, 0, 2, 0}, {0, 0, 1, 4, 1}, {0, 0, 3, 4, 1}};
    case F::Format_UYVY:
        return YuvLayout{{0, 0, 1, 2, 0}, {0, 0, 0, 4, 1}, {0, 0, 2, 4, 1}};
    case F::Format_Y8:
        return YuvLayout{{0, 0, 0, 1, 0}, {}, {}, false};
    default:
        return std::nullopt;
    }
}

// Y'CbCr to R'G'B' in 16.16 fixed point, for 8-bit components.
struct Matrix {
    // yOffset is a plain byte value, the others are scaled by 65536. gU and gV are held positive
    // and subtracted in convertYuv.
    int yScale, yOffset, rV, gU, gV, bU;
};

Matrix matrixOf(QVideoFrameFormat::ColorSpace space, QVideoFrameFormat::ColorRange range)
{
    // Kept for every colour space not named below, an undefined one included.
    double kr = 0.299, kb = 0.114; // BT.601, also the JPEG matrix
    if (space == QVideoFrameFormat::ColorSpace_BT709) {
        kr = 0.2126;
        kb = 0.0722;
    } else if (space == QVideoFrameFormat::ColorSpace_BT2020) {
        kr = 0.2627;
        kb = 0.0593;
    }
    // JPEG frames (the course's films) use the whole 0..255 range.
    const bool full =
        range == QVideoFrameFormat::ColorRange_Full || space == QVideoFrameFormat::ColorSpace_AdobeRgb;
    // Limited range puts luma in 16..235 (219 steps) and chroma in 224 steps. The luma scale
    // becomes 76309, so a luma byte of 235 gives 219 * 76309, which rounds to 255.
    const double yScale = full ? 1.0 : 255.0 / 219.0;
    const double cScale = full ? 1.0 : 255.0 / 224.0;
    const double kg = 1.0 - kr - kb;
    const auto fixed = [](double value) { return static_cast<int>(std::lround(value * 65536.0)); };
    return {fixed(yScale),
            full ? 0 : 16,
            fixed(cScale * 2.0 * (1.0 - kr)),
            fixed(cScale * 2.0 * kb * (1.0 - kb) / kg),
            fixed(cScale * 2.0 * kr * (1.0 - kr) / kg),
            fixed(cScale * 2.0 * (1.0 - kb))};
}

// Adding 32768, half of 65536, rounds to nearest instead of down. The clamp is needed because
// valid bytes can combine to a colour outside 0..255.
inline int clampByte(int fixedValue)
{
    return std::clamp((fixedValue + 32768) >> 16, 0, 255);
}

QImage convertYuv(const FramePlanes& in, const YuvLayout& layout, const Matrix& m)
{
    const int width = in.size.width();
    const int height = in.size.height();
    QImage image(width, height, QImage::Format_RGB32);
    const auto rowOf = [&](const Component& c, int y) {
        const auto plane = static_cast<std::size_t>(c.plane);
        return in.bits[plane] + static_cast<qsizetype>(y >> c.rowShift) * in.bytesPerLine[plane] + c.offset;
    };
    for (int y = 0; y < height; ++y) {
        const uchar* yRow = rowOf(layout.y, y);
        // Grey frames leave u and v at 0 below, so red, green and blue all equal the scaled luma.
        const uchar* uRow = layout.hasChroma ? rowOf(layout.u, y) : nullptr;
        const uchar* vRow = layout.hasChroma ? rowOf(layout.v, y) : nullptr;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int luma = m.yScale * (yRow[(x >> layout.y.columnShift) * layout.y.step] - m.yOffset);
            int u = 0, v = 0;
            if (uRow) {
                u = uRow[(x >> layout.u.columnShift) * layout.u.step] - 128;
                v = vRow[(x >> layout.v.columnShift) * layout.v.step] - 128;
            }
            out[x] = qRgb(clampByte(luma + m.rV * v), clampByte(luma - m.gU * u - m.gV * v),
                          clampByte(luma + m.bU * u));
        }
    }
    return image;
}

// Whether every plane the layout reads holds the rows and bytes it reads.
bool planesHold(const FramePlanes& in, const YuvLayout& layout)
{
    // Checking the last pixel of each component is enough, as no other lies further on. The shifts
    // cover odd sizes: a 4:2:0 frame 5 rows high has last chroma row 4 >> 1 = 2, so three rows are
    // required. The last row need only reach its last byte, not the full stride.
    const std::array<Component, 3> used{layout.y, layout.u, layout.v};
    for (int i = 0; i < (layout.hasChroma ? 3 : 1); ++i) {
        const Component& c = used[static_cast<std::size_t>(i)];
        const auto plane = static_cast<std::size_t>(c.plane);
        if (c.plane >= in.planeCount || !in.bits[plane])
            return false;
        const qsizetype lastRow = (in.size.height() - 1) >> c.rowShift;
        const qsizetype lastByte = c.offset + static_cast<qsizetype>((in.size.width() - 1) >> c.columnShift) * c.step;
        if (lastByte >= in.bytesPerLine[plane] || lastRow * in.bytesPerLine[plane] + lastByte >= in.bytes[plane])
            return false;
    }
    return true;
}

} // namespace

QImage imageOfPlanes(const FramePlanes& in)
{
    // An empty size must stop here, since the checks further down subtract 1 from width and
    // height.
    if (in.size.isEmpty() || in.planeCount < 1 || !in.bits[0])
        return {};
    // Tried before QImage's own formats, so Y8 also goes through the matrix and limited-range grey
    // is stretched.
    if (const std::optional<YuvLayout> layout = layoutOf(in.format)) {
        if (!planesHold(in, *layout))
            return {};
        return convertYuv(in, *layout, matrixOf(in.colorSpace, in.colorRange));
    }
    const QImage::Format rgb = QVideoFrameFormat::imageFormatFromPixelFormat(in.format);
    if (rgb == QImage::Format_Invalid)
        return {};
    const int width = in.size.width(), height = in.size.height();
    const qsizetype rowBytes = qsizetype(width) * QImage::toPixelFormat(rgb).bitsPerPixel() / 8;
    // The last row may lack its padding: 100 pixels of 32 bits in 3 rows with a stride of 448 need
    // 2 * 448 + 400 = 1296 bytes.
    if (in.bytesPerLine[0] < rowBytes || (height - 1) * in.bytesPerLine[0] + rowBytes > in.bytes[0])
        return {};
    // Copied row by row out of the decoder's memory, whatever its alignment.
    QImage image(width, height, rgb);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), in.bits[0] + y * in.bytesPerLine[0], std::size_t(rowBytes));
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage imageOfFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return {};
    // Mapping changes the frame object, so it is done on a copy, which shares the pixels.
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    FramePlanes planes;
    planes.format = mapped.pixelFormat();
    planes.size = mapped.size();
    // Capped at the four slots FramePlanes has, so the loop cannot write past its arrays.
    planes.planeCount = std::min(mapped.planeCount(), int(planes.bits.size()));
    for (int p = 0; p < planes.planeCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        planes.bits[i] = mapped.bits(p);
        planes.bytesPerLine[i] = mapped.bytesPerLine(p);
        planes.bytes[i] = mapped.mappedBytes(p);
    }
    planes.colorSpace = mapped.surfaceFormat().colorSpace();
    planes.colorRange = mapped.surfaceFormat().colorRange();
    // The plane pointers hold only while the frame is mapped. The image owns its pixels, so it
    // outlives the unmap, which is reached even when the conversion gives a null image.
    QImage image = imageOfPlanes(planes);
    mapped.unmap();
    return image;
}
