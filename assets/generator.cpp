/*
 * Gathers asset jobs while static objects are being initialised and provides the context through
 * which those jobs write their output. Pictures are checked for size, encoded in memory and handed
 * to writeIfChanged, which leaves identical files alone. Films and GIFs first become numbered
 * frames in a temporary folder, which ffmpeg then encodes. One context has to serve both passes,
 * the ordinary one first, because the sharp pass compares each picture with the size remembered
 * under the same name. Failures detected here end the process through assetFailure, so the methods
 * return no error codes.
 */
#include "assets/generator.h"

#include "art/style.h"
#include "common/hidpi.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

std::vector<RegisteredJob>& assetJobs()
{
    // Being local to the function, the list is built on the first call. Registrars in other source
    // files can therefore add to it during static initialisation, whichever file is initialised
    // first.
    static std::vector<RegisteredJob> jobs;
    return jobs;
}

AssetRegistrar::AssetRegistrar(const char* name, AssetJob job)
{
    // Only the name pointer is kept, so the string must outlive the list; the literal made by
    // ORBIKA_ASSETS does.
    assetJobs().push_back({name, job});
}

void assetFailure(const QString& message)
{
    std::fprintf(stderr, "orbika_assets: %s\n", qPrintable(message));
    std::exit(1);
}

AssetContext::AssetContext(QString programDir, QString designDir, QString sourceDir)
    : programDir_(std::move(programDir)), designDir_(std::move(designDir)), sourceDir_(std::move(sourceDir))
{
}

void AssetContext::writeIfChanged(const QString& path, const QByteArray& content)
{
    QFile existing(path);
    // Identical content returns before anything is opened for writing, so the file keeps its
    // modification time and is not counted in written_. A missing or unreadable file falls through
    // to the write.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, because the number of bytes accepted is compared with
    // the full size.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        assetFailure(QStringLiteral("cannot write %1").arg(path));
    ++written_;
}

void AssetContext::beginSharpPass()
{
    sharpPass_ = true;
}

bool AssetContext::resetWrotePicture()
{
    // Reading also clears the flag, so a call after each job reports on that job alone. Films and
    // GIFs do not set it.
    const bool wrote = wrotePicture_;
    wrotePicture_ = false;
    return wrote;
}

void AssetContext::checkSize(const QString& name, const QImage& image)
{
    if (!sharpPass_) {
        Style::nameRecordedTexts(name);
        ordinarySizes_.insert(name, image.size());
        return;
    }
    // A name not seen in the ordinary pass yields the invalid size -1 x -1, whose double matches
    // no image, so a picture that first appears in the sharp pass stops the build. A 64 x 64
    // picture must come back as 128 x 128 at ratio 2.
    const QSize ordinary = ordinarySizes_.value(name);
    if (image.size() != ordinary * 2 || image.devicePixelRatio() != 2)
        assetFailure(QStringLiteral("the sharp copy of %1 is %2x%3 pixels at ratio %4, not twice %5x%6")
                         .arg(name)
                         .arg(image.width())
                         .arg(image.height())
                         .arg(image.devicePixelRatio())
                         .arg(ordinary.width())
                         .arg(ordinary.height()));
}

void AssetContext::writeProgramFile(const QString& relative, const QByteArray& content)
{
    if (sharpPass_)
        return;
    writeIfChanged(programDir_ + QLatin1Char('/') + relative, content);
}

void AssetContext::writeDesktopFile(const QString& relative, const QByteArray& content)
{
    if (sharpPass_)
        return;
    writeIfChanged(designDir_ + QLatin1Char('/') + relative, content);
}

void AssetContext::writeBmp(const QString& relative, const QImage& image)
{
    wrotePicture_ = true;
    checkSize(relative, image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 has no alpha channel, so both the BMP and its sharp PNG are stored as plain 24-bit
    // colour.
    const QImage opaque = image.convertToFormat(QImage::Format_RGB888);
    if (sharpPass_) {
        if (!opaque.save(&buffer, "PNG"))
            assetFailure(QStringLiteral("cannot encode %1").arg(relative));
        // This calls writeIfChanged directly because writeProgramFile does nothing in the sharp
        // pass.
        writeIfChanged(programDir_ + QLatin1Char('/') + Hidpi::sharpProgramFile(relative), bytes);
        return;
    }
    if (!opaque.save(&buffer, "BMP"))
        assetFailure(QStringLiteral("cannot encode %1").arg(relative));
    writeProgramFile(relative, bytes);
}

void AssetContext::writeDesign(const QString& name, const QImage& image)
{
    wrotePicture_ = true;
    checkSize(name, image);
    const QString file = sharpPass_ ? Hidpi::sharpDesign(name) : name;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Unlike writeBmp, this saves the image in its own format, so transparency survives.
    if (!image.save(&buffer, "PNG"))
        assetFailure(QStringLiteral("cannot encode %1").arg(file));
    writeIfChanged(designDir_ + QLatin1Char('/') + file, bytes);
    // The name is listed even when the file on disk was already up to date, so designFiles_
    // describes the whole set and not just what changed.
    designFiles_.append(file);
}

QString AssetContext::encodeFrames(int frameCount, const std::function<QImage(int)>& frame, QString& tempDir)
{
    QString pattern = tempDir + QStringLiteral("/frame%04d.png");
    for (int i = 0; i < frameCount; ++i) {
        // Zero-padding to four digits matches the %04d in the returned pattern: frame 7 becomes
        // frame0007.png.
        const QString name = tempDir + QStringLiteral("/frame%1.png").arg(i, 4, 10, QLatin1Char('0'));
        if (!frame(i).convertToFormat(QImage::Format_RGB888).save(name, "PNG"))
            assetFailure(QStringLiteral("cannot write frame %1").arg(name));
    }
    return pattern;
}

namespace {
void runFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    // Merging the channels lets readAll below pick up the error text that ffmpeg prints on stderr.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    // The build passes the ffmpeg its configure step found.
    const QString program = qEnvironmentVariable("ORBIKA_FFMPEG", QStringLiteral("ffmpeg"));
    ffmpeg.start(program, QStringList{QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-loglevel"),
                                      QStringLiteral("error")} +
                              arguments);
    // The limit is in milliseconds, so ffmpeg gets five minutes. A program that cannot be started
    // also makes waitForFinished return false and ends up here.
    if (!ffmpeg.waitForFinished(300000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        assetFailure(QStringLiteral("ffmpeg failed (%1): %2")
                         .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(ffmpeg.readAll())));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        assetFailure(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}
} // namespace

void AssetContext::writeFilm(const QString& relative, int frameCount, int framesPerSecond,
                             const std::function<QImage(int)>& frame)
{
    // Returning before encodeFrames spares the sharp pass from drawing every frame.
    if (sharpPass_)
        return;
    QTemporaryDir temp;
    QString dir = temp.path();
    const QString pattern = encodeFrames(frameCount, frame, dir);
    Style::nameRecordedTexts(relative);
    const QString out = dir + QStringLiteral("/film.avi");
    // The bitexact flags keep version-dependent data out of the file, which helps unchanged frames
    // give unchanged bytes for writeIfChanged to recognise.
    runFfmpeg({QStringLiteral("-framerate"), QString::number(framesPerSecond), QStringLiteral("-i"), pattern,
               QStringLiteral("-c:v"), QStringLiteral("mjpeg"), QStringLiteral("-q:v"), QStringLiteral("3"),
               QStringLiteral("-pix_fmt"), QStringLiteral("yuvj420p"), QStringLiteral("-an"),
               QStringLiteral("-fflags"), QStringLiteral("+bitexact"), QStringLiteral("-flags:v"),
               QStringLiteral("+bitexact"), out});
    // The film must be read before this method returns, since the temporary folder is deleted
    // together with temp.
    writeProgramFile(relative, readFile(out));
}

void AssetContext::writeGif(const QString& target, bool design, int frameCount, int delayMs,
                            const std::function<QImage(int)>& frame)
{
    // Animations stay at the ordinary resolution, like the films.
    if (sharpPass_)
        return;
    QTemporaryDir temp;
    QString dir = temp.path();
    const QString pattern = encodeFrames(frameCount, frame, dir);
    Style::nameRecordedTexts(target);
    // The rate is the inverse of the delay after rounding down to hundredths: 80 ms gives 100/8,
    // or 12.5 frames a second. Delays under 10 ms are raised to one hundredth, which avoids a zero
    // divisor.
    const QString out = dir + QStringLiteral("/anim.gif");
    // GIF delays are in hundredths of a second.
    const QString rate = QStringLiteral("100/%1").arg(std::max(1, delayMs / 10));
    // The frames are split in two: one copy yields a single palette for the whole animation, the
    // other is drawn with it. No entry is reserved for transparency, and loop 0 repeats for ever.
    runFfmpeg({QStringLiteral("-framerate"), rate, QStringLiteral("-i"), pattern, QStringLiteral("-filter_complex"),
               QStringLiteral("split[a][b];[a]palettegen=reserve_transparent=0:stats_mode=full[p];[b][p]paletteuse=dither=none"),
               QStringLiteral("-loop"), QStringLiteral("0"), QStringLiteral("-fflags"), QStringLiteral("+bitexact"),
               out});
    if (design) {
        writeIfChanged(designDir_ + QLatin1Char('/') + target, readFile(out));
        designFiles_.append(target);
    } else {
        writeProgramFile(target, readFile(out));
    }
}

QString AssetContext::sourcePath(const QString& relative) const
{
    return sourceDir_ + QLatin1Char('/') + relative;
}

QByteArray AssetContext::readSource(const QString& relative) const
{
    return readFile(sourcePath(relative));
}
