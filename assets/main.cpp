// orbika_assets --out <program folder> --design <design folder> --sources <assets folder> [job...]
// Writes every generated file of the course; files whose content is unchanged
// are left alone, so rebuilds touch nothing.

#include "assets/generator.h"

#include "art/style.h"

#include <QDir>
#include <QFile>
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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    warnOfMissingFonts();
    QStringList args = app.arguments().mid(1);
    QString out, design, sources;
    QStringList only;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            out = args[++i];
        else if (args[i] == QLatin1String("--design") && i + 1 < args.size())
            design = args[++i];
        else if (args[i] == QLatin1String("--sources") && i + 1 < args.size())
            sources = args[++i];
        else
            only.append(args[i]);
    }
    if (out.isEmpty() || design.isEmpty() || sources.isEmpty())
        assetFailure(QStringLiteral("usage: orbika_assets --out DIR --design DIR --sources DIR [job...]"));
    QDir().mkpath(out);
    QDir().mkpath(design);

    AssetContext ctx(out, design, sources);
    auto jobs = assetJobs();
    std::sort(jobs.begin(), jobs.end(), [](const RegisteredJob& a, const RegisteredJob& b) {
        return qstrcmp(a.name, b.name) < 0;
    });
    std::vector<AssetJob> withPictures;
    for (const RegisteredJob& job : jobs) {
        if (!only.isEmpty() && !only.contains(QLatin1String(job.name)))
            continue;
        job.job(ctx);
        if (ctx.resetWrotePicture())
            withPictures.push_back(job.job);
    }
    ctx.beginSharpPass();
    Style::setScale(2);
    for (AssetJob job : withPictures)
        job(ctx);

    if (only.isEmpty()) {
        QStringList files = ctx.designFiles();
        files.sort();
        QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/design\">\n";
        for (const QString& file : files)
            qrc += "  <file>" + file.toUtf8() + "</file>\n";
        qrc += "</qresource>\n</RCC>\n";
        QFile existing(design + QStringLiteral("/design.qrc"));
        if (!existing.open(QIODevice::ReadOnly) || existing.readAll() != qrc) {
            existing.close();
            QFile file(design + QStringLiteral("/design.qrc"));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                assetFailure(QStringLiteral("cannot write design.qrc"));
            file.write(qrc);
        }
    }
    std::printf("orbika_assets: %d file(s) written\n", ctx.written());
    return 0;
}
