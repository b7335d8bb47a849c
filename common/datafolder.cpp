/*
 * Settles which folder holds the program's data and creates it when a file in it is asked for.
 * chooseAtStart stores its decision in one process-wide record; path reads that record on each
 * call and falls back to the program folder or the account's folder when it is empty, so the
 * choice has to be made before the first file is requested. file joins a name to path and calls
 * create when the folder is not there. A bad choice comes back as text, a failed creation as an
 * IoError.
 */
#include "common/datafolder.h"

#include "common/conffile.h"
#include "common/ioerror.h"
#include "common/programfolder.h"
#include "common/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Choice {
    // Empty means that nothing was chosen, which is what path and isPortable test.
    QString folder;
    DataFolder::Source source = DataFolder::Source::Default;
    QString confFile;
};

Choice& chosenChoice()
{
    static Choice choice;
    return choice;
}

const QString& chosen()
{
    return chosenChoice().folder;
}

QString systemError(int error)
{
    return SystemError::text(error);
}

[[noreturn]] void cannotCreate(const QString& shownAs, int error)
{
    throw IoError(shownAs, QStringLiteral("Nie można utworzyć folderu danych (%1).").arg(systemError(error)));
}

// A folder just made in a setgid parent: the kernel gave it the parent's group
// and setgid bit, but the umask may have taken the group's write permission.
// Opened without following a link, so that nothing planted in its place in a
// group-writable parent has its permissions changed.
void shareLikeParent(const QByteArray& folder, const struct stat& parent)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat made {};
    // Ownership is read from the opened descriptor, so group and mode are changed only on a folder
    // that belongs to the effective user.
    if (::fstat(fd, &made) == 0 && made.st_uid == ::geteuid()) {
        // Mask 02777 keeps setgid and the nine permission bits: a parent of 3775 gives the new
        // folder 2775, without the sticky bit.
        if (made.st_gid != parent.st_gid)
            (void)!::fchown(fd, static_cast<uid_t>(-1), parent.st_gid);
        (void)::fchmod(fd, parent.st_mode & 02777);
    }
    ::close(fd);
}

} // namespace

QString DataFolder::accountFolder(const QString& xdgDataHome, const QString& home)
{
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base directory rules say.
    const QString base = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome : home + QStringLiteral("/.local/share");
    // With no usable XDG_DATA_HOME and /home/u as home this gives /home/u/.local/share/orbika;
    // cleanPath removes the doubled slash that a base such as /data/ would cause.
    return QDir::cleanPath(base + QStringLiteral("/orbika"));
}

void DataFolder::choose(const QString& folder)
{
    // Both branches replace the whole record, so source and confFile cannot go on describing a
    // folder that is no longer chosen.
    if (folder.isEmpty())
        chosenChoice() = {};
    else
        chosenChoice() = {QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), Source::CommandLine, {}};
}

DataFolder::Source DataFolder::source()
{
    return chosenChoice().source;
}

QString DataFolder::confFile()
{
    return chosenChoice().confFile;
}

QString DataFolder::chooseAtStart(const QString& commandLine, const QStringList& confFiles)
{
    // Drops an earlier choice first, because isPortable below answers false while a folder is
    // chosen.
    choose({});
    if (!commandLine.isEmpty()) {
        const QFileInfo info(commandLine);
        // A folder that does not exist yet passes, since file creates it later.
        if (info.exists() && !info.isDir())
            return QStringLiteral("„%1” (--data-dir) nie jest folderem.").arg(info.absoluteFilePath());
        choose(commandLine);
        return {};
    }
    // A portable copy keeps its data beside itself wherever it is started.
    if (isPortable())
        return {};
    // No entry and an empty value both leave the default in force; neither is an error.
    const std::optional<ConfFile::Entry> entry = ConfFile::find(confFiles, u"data", u"folder");
    if (!entry || entry->value.isEmpty())
        return {};
    const QString named = QStringLiteral("wskazany w %1 (sekcja [data], klucz folder)").arg(entry->file);
    if (!QDir::isAbsolutePath(entry->value))
        return QStringLiteral("Folder danych „%1”, %2, nie jest ścieżką bezwzględną.").arg(entry->value, named);
    const QFileInfo info(entry->value);
    if (!info.exists())
        return QStringLiteral("Folder danych „%1”, %2, nie istnieje. Kurs go nie zakłada: "
                              "poproś nauczyciela o założenie go dla grupy klasy.")
            .arg(entry->value, named);
    if (!info.isDir())
        return QStringLiteral("„%1”, %2, nie jest folderem.").arg(entry->value, named);
    choose(entry->value);
    // choose marks the folder as coming from the command line and clears confFile, so both are set
    // after it.
    chosenChoice().source = Source::Conf;
    chosenChoice().confFile = entry->file;
    return {};
}

bool DataFolder::isPortable()
{
    // A chosen folder outranks the marker file: a portable copy started with --data-dir does not
    // count as portable.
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
    // Looked at on each call, so a folder deleted while the program runs is made again.
    if (!QFileInfo(folder).isDir())
        create(folder, whole);
    return whole;
}

void DataFolder::create(const QString& folder, const QString& shownAs)
{
    // The missing levels, from the folder up to the nearest one that exists.
    std::vector<QByteArray> missing;
    QByteArray level = QFile::encodeName(QDir::cleanPath(folder));
    struct stat st {};
    // For /a/b/c with only /a present, missing becomes /a/b/c, /a/b and the loop stops with st
    // describing /a. A relative name with no slash left ends it by the break.
    while (::stat(level.constData(), &st) != 0) {
        if (errno != ENOENT)
            cannotCreate(shownAs, errno);
        missing.push_back(level);
        const qsizetype slash = level.lastIndexOf('/');
        if (slash < 0)
            break;
        level = slash == 0 ? QByteArray("/") : level.left(slash);
    }
    // st describes the folder itself only when nothing is missing, hence the test for empty comes
    // first.
    if (missing.empty() && !S_ISDIR(st.st_mode))
        cannotCreate(shownAs, ENOTDIR);
    // Backwards, so that parents come before children: /a/b, then /a/b/c. Each parent is looked at
    // anew, because a level just made may have taken setgid from its own parent and has to pass it
    // on.
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        const qsizetype slash = made->lastIndexOf('/');
        const QByteArray parentPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : made->left(slash);
        struct stat parent {};
        if (::stat(parentPath.constData(), &parent) != 0)
            cannotCreate(shownAs, errno);
        if (::mkdir(made->constData(), 0777) != 0) {
            if (errno != EEXIST)
                cannotCreate(shownAs, errno);
            continue; // another copy made it first
        }
        if (parent.st_mode & S_ISGID)
            shareLikeParent(*made, parent);
    }
    // EEXIST is passed over above whatever the existing entry is, so this last look catches a file
    // standing in the folder's place.
    if (!QFileInfo(folder).isDir())
        throw IoError(shownAs, QStringLiteral("Nie można utworzyć folderu danych."));
}

QString DataFolder::shownName(const QString& path)
{
    const QFileInfo info(path);
    // absolutePath is the parent of the file, so the whole path is given only for entries directly
    // in the data folder.
    if (!isPortable() && info.absolutePath() == DataFolder::path())
        return info.absoluteFilePath();
    return info.fileName();
}
