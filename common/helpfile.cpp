/*
 * Splits the help text into named pages, joins pages back into text and finds the links between
 * them. parse and compose share one page mark, so a change to it affects both.
 */
#include "common/helpfile.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString kPageMark = QStringLiteral("@@ ");
}

std::vector<HelpFile::Page> HelpFile::parse(const QByteArray& content)
{
    std::vector<Page> pages;
    QStringList textLines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    // Without this, the empty piece that split leaves after the final line break would add a blank
    // line to the last page.
    if (!textLines.isEmpty() && textLines.last().isEmpty())
        textLines.removeLast(); // the final line break ends the last line
    for (QString line : textLines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A mark with no name after it starts no page; the line stays as text of the current one.
        if (line.startsWith(kPageMark)) {
            const QString name = line.mid(kPageMark.size()).trimmed();
            if (!name.isEmpty()) {
                pages.push_back({name, QString()});
                continue;
            }
        }
        // Text before the first page mark belongs to no page.
        if (!pages.empty())
            pages.back().markdown += line + QLatin1Char('\n');
    }
    return pages;
}

QByteArray HelpFile::compose(const std::vector<Page>& pages)
{
    QString text;
    for (const Page& page : pages) {
        text += kPageMark + page.name + QLatin1Char('\n') + page.markdown;
        if (!page.markdown.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

std::vector<QString> HelpFile::links(const QString& markdown)
{
    // From [a](b.md#c) group 1 takes b.md without the anchor; [a](#c) does not match.
    static const QRegularExpression link(QStringLiteral(R"(\]\(([^)#\s]+\.md)(#[^)]*)?\))"));
    std::vector<QString> targets;
    for (auto it = link.globalMatch(markdown); it.hasNext();)
        targets.push_back(it.next().captured(1));
    return targets;
}
