#include "common/datafolder.h"

#include "common/ioerror.h"
#include "common/programfolder.h"
#include "common/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

QString& chosen()
{
    static QString folder;
    return folder;
}

} // namespace

QString DataFolder::accountFolder(const QString& xdgDataHome, const QString& home)
{
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
    const QString base = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : home + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/orbika"));
}

void DataFolder::choose(const QString& folder)
{
    chosen() = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool DataFolder::isPortable()
{
    if (!chosen().isEmpty())
        return false;
    // Tests that run the course against a folder of their own keep its data there.
    return ProgramFolder::overriddenForTests() ||
           QFileInfo::exists(ProgramFolder::path() + QLatin1Char('/') + QLatin1String(kPortableMarker));
}

QString DataFolder::path()
{
    if (!chosen().isEmpty())
        return chosen();
    if (isPortable())
        return ProgramFolder::path();
    return accountFolder(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

QString DataFolder::file(QStringView name)
{
    const QString folder = path();
    const QString whole = folder + QLatin1Char('/') + name.toString();
    if (!QFileInfo(folder).isDir()) {
        std::error_code error;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), error);
        if (error)
            throw IoError(whole, QStringLiteral("Nie można utworzyć folderu danych (%1).")
                                     .arg(SystemError::text(error.value())));
        if (!QFileInfo(folder).isDir())
            throw IoError(whole, QStringLiteral("Nie można utworzyć folderu danych."));
    }
    return whole;
}

QString DataFolder::shownName(const QString& path)
{
    const QFileInfo info(path);
    if (!isPortable() && info.absolutePath() == DataFolder::path())
        return info.absoluteFilePath();
    return info.fileName();
}
