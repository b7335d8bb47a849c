// orbika_assets_<job> --out <program folder> --design <design folder> --sources <assets folder>
//                     [--list <file>] [--texts <file>] [job...]
// Runs the jobs named (all it has when none is named) and writes their files;
// files whose content is unchanged are left alone, so rebuilds touch nothing.
// --list names the file that receives the design pictures written, one a line,
// from which the build makes the resource file of every job's pictures.
// --texts names the file that receives every text the pictures show, as drawn
// at scale 1, for the test that measures them (see writeTexts).

#include "assets/generator.h"

#include "art/style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

namespace {

// Every picture is drawn in these faces. Without one of them fontconfig lends
// another: the pictures still come out, in another face and other widths, so
// the build goes on, but says so once per font.
void warnOfMissingFonts()
{
    for (const QFont& font : {Style::sans(12), Style::mono(12)}) {
        const QString drawnWith = QFontInfo(font).family();
        if (drawnWith.compare(font.family(), Qt::CaseInsensitive) == 0)
            continue;
        const QString instead = drawnWith.isEmpty() ? QStringLiteral("no font at all")
                                                    : QStringLiteral("\"%1\"").arg(drawnWith);
        std::fprintf(stderr,
                     "orbika_assets: warning: the font \"%s\" is not installed; the pictures are drawn with %s "
                     "instead (install the Debian package fonts-liberation2)\n",
                     qPrintable(font.family()), qPrintable(instead));
    }
}

const char* roleName(Style::TextRole role)
{
    switch (role) {
    case Style::TextRole::Reading:
        return "reading";
    case Style::TextRole::KeyLabel:
        return "key";
    case Style::TextRole::Shape:
        break;
    }
    return "shape";
}

// One text a line, tab-separated: picture, role, font family, pixel size,
// bold (0/1), x, y, width, height (logical pixels), the text with its line
// breaks as "\n". A film repeats its texts frame after frame: each is written once.
QByteArray textList(const std::vector<Style::DrawnText>& texts)
{
    QStringList lines;
    for (const Style::DrawnText& t : texts) {
        const QRect r = t.rect.toAlignedRect();
        QString shown = t.text;
        shown.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\t'), QLatin1Char(' '));
        lines.append(QStringList{t.picture, QLatin1String(roleName(t.role)), t.font.family(),
                                 QString::number(t.font.pixelSize()), QString::number(t.font.bold() ? 1 : 0),
                                 QString::number(r.x()), QString::number(r.y()), QString::number(r.width()),
                                 QString::number(r.height()), shown}
                         .join(QLatin1Char('\t')));
    }
    lines.removeDuplicates();
    return lines.isEmpty() ? QByteArray() : lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

void writeTexts(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    const QByteArray content = textList(Style::recordedTexts());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        assetFailure(QStringLiteral("cannot write %1").arg(path));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    warnOfMissingFonts();
    QStringList args = app.arguments().mid(1);
    QString out, design, sources, list, texts;
    QStringList only;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("--design") && i + 1 < args.size())
            design = args[++i];
        else if (args[i] == QLatin1String("--sources") && i + 1 < args.size())
            sources = args[++i];
        else if (args[i] == QLatin1String("--list") && i + 1 < args.size())
            list = args[++i];
        else if (args[i] == QLatin1String("--texts") && i + 1 < args.size())
            texts = args[++i];
        else
            only.append(args[i]);
    }
    if (out.isEmpty() || design.isEmpty() || sources.isEmpty())
        assetFailure(QStringLiteral("usage: orbika_assets_JOB --out DIR --design DIR --sources DIR [--list FILE] [--texts FILE] [job...]"));
    QDir().mkpath(out);
    QDir().mkpath(design);

    AssetContext ctx(out, design, sources);
    auto jobs = assetJobs();
    std::sort(jobs.begin(), jobs.end(), [](const RegisteredJob& a, const RegisteredJob& b) {
        return qstrcmp(a.name, b.name) < 0;
    });
    for (const QString& name : only) {
        if (std::none_of(jobs.begin(), jobs.end(), [&](const RegisteredJob& job) { return name == QLatin1String(job.name); }))
            assetFailure(QStringLiteral("no job named %1 in this program").arg(name));
    }
    std::vector<AssetJob> withPictures;
    Style::startRecordingTexts();
    for (const RegisteredJob& job : jobs) {
        if (!only.isEmpty() && !only.contains(QLatin1String(job.name)))
            continue;
        job.job(ctx);
        if (ctx.resetWrotePicture())
            withPictures.push_back(job.job);
    }
    Style::stopRecordingTexts();
    if (!texts.isEmpty())
        writeTexts(texts);
    ctx.beginSharpPass();
    Style::setScale(2);
    for (AssetJob job : withPictures)
        job(ctx);

    if (!list.isEmpty()) {
        QStringList files = ctx.designFiles();
        files.sort();
        files.removeDuplicates();
        const QByteArray lines = files.isEmpty() ? QByteArray() : files.join(QLatin1Char('\n')).toUtf8() + '\n';
        QFile existing(list);
        if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != lines) {
            existing.close();
            QDir().mkpath(QFileInfo(list).path());
            QFile file(list);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(lines) != lines.size())
                assetFailure(QStringLiteral("cannot write %1").arg(list));
        }
    }
    std::printf("orbika_assets: %d file(s) written\n", ctx.written());
    return 0;
}
