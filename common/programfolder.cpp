/*
 * Builds absolute paths from the test override when one is set, otherwise from the executable's
 * folder.
 */
#include "common/programfolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString& overridden()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder::path()
{
    if (!overridden().isEmpty())
        return overridden();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot give its folder, so the kernel's link is resolved
    // and the last part dropped: /a/b/c gives /a/b.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

QString ProgramFolder::file(QStringView relative)
{
    QString name = relative.toString();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path() + QLatin1Char('/') + name;
}

void ProgramFolder::overrideForTests(const QString& folder)
{
    overridden() = folder;
}

bool ProgramFolder::overriddenForTests()
{
    return !overridden().isEmpty();
}
