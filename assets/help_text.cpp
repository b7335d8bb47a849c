// The course's help, orbika.hlp: the Markdown pages of assets/text/help put
// together into one file, the contents page first. A link to a page that does
// not exist stops the build.

#include "assets/generator.h"
#include "common/helpfile.h"

#include <QDir>
#include <QSet>

namespace {
const QString kHelpFolder = QStringLiteral("text/help");
const QString kContentsPage = QStringLiteral("spis.md");
} // namespace

ORBIKA_ASSETS(helpFile)
{
    const QDir folder(ctx.sourcePath(kHelpFolder));
    QStringList names = folder.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
    if (!names.removeOne(kContentsPage))
        assetFailure(QStringLiteral("the help has no contents page %1").arg(kContentsPage));
    names.prepend(kContentsPage);

    std::vector<HelpFile::Page> pages;
    for (const QString& name : names)
        pages.push_back({name, QString::fromUtf8(ctx.readSource(kHelpFolder + QLatin1Char('/') + name))});

    const QSet<QString> known(names.cbegin(), names.cend());
    for (const HelpFile::Page& page : pages)
        for (const QString& target : HelpFile::links(page.markdown))
            if (!known.contains(target))
                assetFailure(QStringLiteral("help page %1 links to a missing page %2").arg(page.name, target));

    ctx.writeProgramFile(QString::fromLatin1(HelpFile::kFileName), HelpFile::compose(pages));
}
