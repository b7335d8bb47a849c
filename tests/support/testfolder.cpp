/*
 * Points the program's folder lookup at a temporary folder for as long as the object lives; the
 * file helpers resolve names against that same folder.
 */
#include "support/testfolder.h"

#include "common/programfolder.h"
#include "results/historyaccess.h"

#include <QFile>
#include <QtTest>

TestFolder::TestFolder(const QStringList& assetFolders)
{
    if (!dir_.isValid())
        qFatal("cannot create a temporary folder");
    ProgramFolder::overrideForTests(dir_.path());
    for (const QString& name : assetFolders)
        linkAsset(name);
    // The run history's module stays in the built program folder.
    HistoryAccess::setModuleFolderForTests(builtProgramDir());
}

TestFolder::~TestFolder()
{
    // Runs before dir_ is destroyed, so the override is replaced while the folder still exists.
    ProgramFolder::overrideForTests(QString());
}

QByteArray TestFolder::read(const QString& name) const
{
    QFile f(file(name));
    // A file that cannot be opened reads like an empty one; exists() tells them apart.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void TestFolder::write(const QString& name, const QByteArray& content) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file(name)));
    f.write(content);
}

bool TestFolder::exists(const QString& name) const
{
    return QFile::exists(file(name));
}

void TestFolder::linkAsset(const QString& name) const
{
    // A link rather than a copy: writing through it would change the built program folder.
    QFile::link(builtProgramDir() + QLatin1Char('/') + name, file(name));
}

QString TestFolder::builtProgramDir()
{
    return QStringLiteral(ORBIKA_BUILT_PROGRAM_DIR);
}
