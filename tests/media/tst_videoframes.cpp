// Film frames to pictures: each handled pixel format, written here the way a
// decoder lays it out, comes back as the colours it was made from, in both
// colour ranges and both common matrices, at odd sizes and with padded rows.
// Frames that cannot be read give no picture.

#include "media/videoframes.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QtTest>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using F = QVideoFrameFormat;

// Uniform 2×2 blocks, so that subsampled chroma loses nothing: the colour of
// a pixel depends on its block only.
QColor sourceColour(int x, int y)
{
    // These colours have to stay short of full saturation. In full range a pure blue would give a
    // U of 128 + 0.5 * 255 = 255.5, which rounds to 256 and no longer fits the byte it is written
    // to.
    static const QColor palette[] = {QColor(230, 30, 40), QColor(20, 200, 60), QColor(30, 60, 220),
                                     QColor(250, 250, 250), QColor(0, 0, 0),     QColor(240, 200, 20),
                                     QColor(120, 120, 120), QColor(90, 20, 160)};
    // Neighbouring blocks never share a colour: one block to the right moves the index by 3, one
    // block down by 5, both modulo 8. The pixel at (2, 0) gets entry 3, the one at (0, 2) entry 5.
    // A chroma sample taken from the wrong block therefore shows up as a wrong colour.
    return palette[((x / 2) * 3 + (y / 2) * 5) % 8];
}

struct Yuv {
    int y, u, v;
};

Yuv encode(const QColor& c, bool full, bool bt709)
{
    // Green takes the remainder, so that the three weights add up to 1 and greys come out with no
    // chroma at all.
    const double kr = bt709 ? 0.2126 : 0.299, kb = bt709 ? 0.0722 : 0.114, kg = 1 - kr - kb;
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    const double luma = kr * r + kg * g + kb * b;
    // The divisors bring both differences into -0.5 to 0.5. For pure blue the luma equals kb, so
    // pb = (1 - kb) / (2 * (1 - kb)) = 0.5.
    const double pb = (b - luma) / (2 * (1 - kb)), pr = (r - luma) / (2 * (1 - kr));
    const auto round = [](double v) { return static_cast<int>(std::lround(v)); };
    if (full)
        return {round(luma * 255), round(128 + pb * 255), round(128 + pr * 255)};
    // Video range puts black at 16 and white at 235. The palette's grey of 120 becomes 16 + 120 /
    // 255 * 219, rounded to 119, where full range keeps 120.
    return {round(16 + luma * 219), round(128 + pb * 224), round(128 + pr * 224)};
}

// A frame laid out as a decoder lays it out: each row padded with bytes that
// are not part of the picture, odd sizes rounded up for the chroma.
struct Frame {
    // The planes point into these vectors, so the memory must live as long as they are read.
    // Moving a Frame keeps the buffers in place; a copy's planes would still point into the
    // original.
    std::array<std::vector<uchar>, 3> memory;
    FramePlanes planes;
};

Frame makeFrame(F::PixelFormat format, QSize size, bool full, bool bt709)
{
    // The stride then differs from the width in each plane, so a reader that steps by the width
    // drifts into the wrong bytes.
    constexpr int kPadding = 5;
    const int w = size.width(), h = size.height();
    // Halved and rounded up: a width of 7 has 4 chroma columns, the last one serving a single
    // pixel column.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    struct Plane {
        int rowBytes, rows;
    };
    std::vector<Plane> shape;
    switch (format) {
    case F::Format_YUV420P:
    case F::Format_YV12:
        shape = {{w, h}, {cw, ch}, {cw, ch}};
        break;
    case F::Format_YUV422P:
        shape = {{w, h}, {cw, h}, {cw, h}};
        break;
    case F::Format_NV12:
    case F::Format_NV21:
        shape = {{w, h}, {2 * cw, ch}};
        break;
    case F::Format_YUYV:
    case F::Format_UYVY:
        // Two pixels share four bytes, so an odd width still needs a whole last group: 7 pixels
        // take 16 bytes.
        shape = {{4 * cw, h}};
        break;
    default:
        shape = {{4 * w, h}};
        break;
    }
    Frame frame;
    frame.planes.format = format;
    frame.planes.size = size;
    frame.planes.planeCount = int(shape.size());
    frame.planes.colorRange = full ? F::ColorRange_Full : F::ColorRange_Video;
    frame.planes.colorSpace = bt709 ? F::ColorSpace_BT709 : F::ColorSpace_BT601;
    for (std::size_t p = 0; p < shape.size(); ++p) {
        // For YUV420P at 7x5 the luma plane gets 5 rows of 12 bytes, 60 in all, and each chroma
        // plane 3 rows of 9, which is 27.
        const int stride = shape[p].rowBytes + kPadding;
        frame.memory[p].assign(std::size_t(stride) * std::size_t(shape[p].rows), 0x55);
        frame.planes.bits[p] = frame.memory[p].data();
        frame.planes.bytesPerLine[p] = stride;
        frame.planes.bytes[p] = qsizetype(frame.memory[p].size());
    }
    // Here x counts bytes, not pixels; the packed and interleaved formats multiply before they
    // call.
    const auto at = [&](int plane, int x, int y) {
        return frame.memory[std::size_t(plane)].data() + y * frame.planes.bytesPerLine[std::size_t(plane)] + x;
    };
    // A shared chroma sample is written once for each pixel of its block. The order does not
    // matter, because the whole block has one colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QColor colour = sourceColour(x, y);
            const Yuv c = encode(colour, full, bt709);
            const int cx = x / 2;
            switch (format) {
            case F::Format_YUV420P:
            case F::Format_YV12: {
                *at(0, x, y) = uchar(c.y);
                const bool swapped = format == F::Format_YV12;
                *at(swapped ? 2 : 1, cx, y / 2) = uchar(c.u);
                *at(swapped ? 1 : 2, cx, y / 2) = uchar(c.v);
                break;
            }
            // Chroma is halved across only, so the row is y and not y / 2.
            case F::Format_YUV422P:
                *at(0, x, y) = uchar(c.y);
                *at(1, cx, y) = uchar(c.u);
                *at(2, cx, y) = uchar(c.v);
                break;
            case F::Format_NV12:
            case F::Format_NV21: {
                *at(0, x, y) = uchar(c.y);
                const bool swapped = format == F::Format_NV21;
                *at(1, 2 * cx + (swapped ? 1 : 0), y / 2) = uchar(c.u);
                *at(1, 2 * cx + (swapped ? 0 : 1), y / 2) = uchar(c.v);
                break;
            }
            // For x = 3 the luma is byte 6, with U at 5 and V at 7. At an odd width the last
            // group's second luma keeps the filler value.
            case F::Format_YUYV:
                *at(0, 2 * x, y) = uchar(c.y);
                *at(0, 4 * cx + 1, y) = uchar(c.u);
                *at(0, 4 * cx + 3, y) = uchar(c.v);
                break;
            case F::Format_UYVY:
                *at(0, 2 * x + 1, y) = uchar(c.y);
                *at(0, 4 * cx, y) = uchar(c.u);
                *at(0, 4 * cx + 2, y) = uchar(c.v);
                break;
            case F::Format_BGRA8888: // bytes B, G, R, A
                at(0, 4 * x, y)[0] = uchar(colour.blue());
                at(0, 4 * x, y)[1] = uchar(colour.green());
                at(0, 4 * x, y)[2] = uchar(colour.red());
                at(0, 4 * x, y)[3] = 255;
                break;
            // The fourth byte keeps the filler 0x55; the test compares red, green and blue only.
            case F::Format_RGBX8888: // bytes R, G, B, X
                at(0, 4 * x, y)[0] = uchar(colour.red());
                at(0, 4 * x, y)[1] = uchar(colour.green());
                at(0, 4 * x, y)[2] = uchar(colour.blue());
                break;
            default:
                break;
            }
        }
    return frame;
}

} // namespace

class VideoFramesTest : public QObject {
    Q_OBJECT
private slots:
    void framesComeBackAsTheirColours_data();
    void framesComeBackAsTheirColours();
    void greyFrames();
    void unreadableFramesGiveNoPicture();
};

void VideoFramesTest::framesComeBackAsTheirColours_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("bt709");
    struct Case {
        const char* name;
        F::PixelFormat format;
    };
    const Case formats[] = {{"YUV420P", F::Format_YUV420P}, {"YV12", F::Format_YV12}, {"YUV422P", F::Format_YUV422P},
                            {"NV12", F::Format_NV12},       {"NV21", F::Format_NV21}, {"YUYV", F::Format_YUYV},
                            {"UYVY", F::Format_UYVY},       {"BGRA", F::Format_BGRA8888},
                            {"RGBX", F::Format_RGBX8888}};
    // Nine formats with three rows each give 27 cases. The format travels as an int and is cast
    // back in the test.
    for (const Case& c : formats) {
        // The course's films: JPEG frames, full range, BT.601.
        QTest::addRow("%s full 601 10x8", c.name) << int(c.format) << QSize(10, 8) << true << false;
        // Odd sizes: the last column and row have chroma of their own.
        QTest::addRow("%s video 601 7x5", c.name) << int(c.format) << QSize(7, 5) << false << false;
        QTest::addRow("%s video 709 13x9", c.name) << int(c.format) << QSize(13, 9) << false << true;
    }
}

void VideoFramesTest::framesComeBackAsTheirColours()
{
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(bool, full);
    QFETCH(bool, bt709);
    const Frame frame = makeFrame(F::PixelFormat(format), size, full, bt709);
    const QImage image = imageOfPlanes(frame.planes);
    // A null image has size 0x0 and ends the test here, before any pixel is asked for.
    QCOMPARE(image.size(), size);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor want = sourceColour(x, y), got = image.pixelColor(x, y);
            const int error = std::max({std::abs(want.red() - got.red()), std::abs(want.green() - got.green()),
                                        std::abs(want.blue() - got.blue())});
            // Rounding to bytes costs a little. In video range blue can be off by about 0.6 from
            // luma and 1.1 from chroma before it is rounded itself, so 3 allows for that but not
            // for a wrong matrix or range.
            QVERIFY2(error <= 3, qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                                .arg(x)
                                                .arg(y)
                                                .arg(got.name(), want.name())));
        }
}

void VideoFramesTest::greyFrames()
{
    // Two rows of three pixels; the 9 that ends each row is padding. Pixel (2, 1) is byte 1 * 4 +
    // 2 = 6, which is 200, while stepping by the width would find 160 at byte 5.
    const uchar grey[] = {0, 40, 80, 9, 120, 160, 200, 9};
    FramePlanes planes;
    planes.format = F::Format_Y8;
    planes.size = QSize(3, 2);
    planes.planeCount = 1;
    planes.bits[0] = grey;
    planes.bytesPerLine[0] = 4;
    planes.bytes[0] = sizeof grey;
    planes.colorRange = F::ColorRange_Full;
    const QImage image = imageOfPlanes(planes);
    QCOMPARE(image.pixel(2, 1), qRgb(200, 200, 200));
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
}

void VideoFramesTest::unreadableFramesGiveNoPicture()
{
    QVERIFY(imageOfFrame(QVideoFrame()).isNull());
    // A format this conversion does not handle.
    Frame frame = makeFrame(F::Format_YUV420P, QSize(8, 6), true, false);
    frame.planes.format = F::Format_P010;
    QVERIFY(imageOfPlanes(frame.planes).isNull());
    // Planes shorter than the size says: the last chroma row, a whole row,
    // a plane missing. Nothing is read beyond them.
    const auto shortened = [](F::PixelFormat format, QSize size, const std::function<void(FramePlanes&)>& damage) {
        // Only the description is damaged; the memory behind it keeps its full size.
        Frame f = makeFrame(format, size, true, false);
        damage(f.planes);
        return imageOfPlanes(f.planes);
    };
    QVERIFY(shortened(F::Format_YUV420P, QSize(7, 5), [](FramePlanes& p) { p.bytes[1] -= p.bytesPerLine[1]; })
                .isNull());
    // Seven pixels need 16 bytes a row, and 12 hold only six of them.
    QVERIFY(shortened(F::Format_YUYV, QSize(7, 5), [](FramePlanes& p) { p.bytesPerLine[0] = 12; }).isNull());
    QVERIFY(shortened(F::Format_NV12, QSize(8, 6), [](FramePlanes& p) { p.planeCount = 1; }).isNull());
    QVERIFY(shortened(F::Format_BGRA8888, QSize(8, 6), [](FramePlanes& p) { p.bytes[0] -= p.bytesPerLine[0]; }).isNull());
    // The counterpart without damage, at the size of the first case: it shows that the damage is
    // what makes the others null.
    QVERIFY(!shortened(F::Format_YUV420P, QSize(7, 5), [](FramePlanes&) {}).isNull());
}

QTEST_GUILESS_MAIN(VideoFramesTest)
#include "tst_videoframes.moc"
