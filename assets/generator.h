#pragma once
// The asset generator: every picture, sound, film, lesson file and the help of
// the course are made here from sources in the repository. Each subsystem adds
// its own jobs with ORBIKA_ASSETS; the program runs them all.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class AssetContext {
public:
    AssetContext(QString programDir, QString designDir, QString sourceDir);

    // Pictures are made twice: first as the program shows them on an ordinary
    // screen, then at twice the resolution for screens of twice the density
    // (see common/hidpi.h). In the second pass only pictures are written;
    // sounds, films, animations and text files are left to the first. The
    // pictures themselves are drawn at Style::scale().
    void beginSharpPass();
    bool sharpPass() const { return sharpPass_; }
    // Whether the job that just ran wrote any picture (it is run again in the
    // sharp pass).
    bool resetWrotePicture();

    // A file the program loads by name, relative to the program folder.
    void writeProgramFile(const QString& relative, const QByteArray& content);
    // A picture the program loads by name (.bmp, 24-bit). Its sharp copy is a
    // PNG beside it: "fx_key/klaw_tcr.bmp" -> "fx_key/klaw_tcr@2x.png".
    void writeBmp(const QString& relative, const QImage& image);
    // A picture that is part of a window's design, compiled into the program:
    // the window shows it as ":/design/<name>"; its sharp copy is
    // ":/design/<name without .png>@2x.png".
    void writeDesign(const QString& name, const QImage& image);
    // A file that is installed for the desktop rather than into the program
    // folder (the icon theme's pictures), relative to the design folder.
    void writeDesktopFile(const QString& relative, const QByteArray& content);
    // A film: frames encoded by ffmpeg as MJPEG in AVI.
    void writeFilm(const QString& relative, int frameCount, int framesPerSecond,
                   const std::function<QImage(int frame)>& frame);
    // An animated GIF (design picture or program file), looping.
    void writeGif(const QString& target, bool design, int frameCount, int delayMs,
                  const std::function<QImage(int frame)>& frame);

    // A file of the generator's sources (assets/ in the repository).
    QByteArray readSource(const QString& relative) const;
    QString sourcePath(const QString& relative) const;

    const QStringList& designFiles() const { return designFiles_; }
    int written() const { return written_; }

private:
    void writeIfChanged(const QString& path, const QByteArray& content);
    QString encodeFrames(int frameCount, const std::function<QImage(int)>& frame, QString& tempDir);
    // The picture's sharp copy must cover exactly the same area as the first.
    void checkSize(const QString& name, const QImage& image);

    QString programDir_;
    QString designDir_;
    QString sourceDir_;
    QStringList designFiles_;
    int written_ = 0;
    bool sharpPass_ = false;
    bool wrotePicture_ = false;
    QHash<QString, QSize> ordinarySizes_;
};

using AssetJob = void (*)(AssetContext&);

struct AssetRegistrar {
    AssetRegistrar(const char* name, AssetJob job);
};

struct RegisteredJob {
    const char* name;
    AssetJob job;
};
std::vector<RegisteredJob>& assetJobs();

// A job that the generator runs: ORBIKA_ASSETS(exerciseScreen) { ctx.writeDesign(...); }
#define ORBIKA_ASSETS(name)                                                                                \
    static void name(AssetContext& ctx);                                                                   \
    static const AssetRegistrar name##Registrar(#name, name);                                              \
    static void name([[maybe_unused]] AssetContext& ctx)

// Failures stop the build with a clear message.
[[noreturn]] void assetFailure(const QString& message);
