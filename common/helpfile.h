#pragma once
// orbika.hlp, the course's help: UTF-8 text made of Markdown pages. Every page
// begins with a line "@@ <name>.md"; the first page is the contents page, and
// pages link to each other by these names.

#include <QByteArray>
#include <QString>
#include <vector>

namespace HelpFile {

constexpr const char* kFileName = "orbika.hlp";

struct Page {
    QString name;     // e.g. "spis.md"
    QString markdown;
};

// The pages in file order; empty when the text holds no page.
std::vector<Page> parse(const QByteArray& content);
QByteArray compose(const std::vector<Page>& pages);

// Targets of the Markdown links "[text](name.md)" of one page.
std::vector<QString> links(const QString& markdown);

} // namespace HelpFile
