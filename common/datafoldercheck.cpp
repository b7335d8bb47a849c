/*
 * Writes a Polish text report on the data folder in use and decides whether the current account
 * can work in it. run asks DataFolder for the path and for who named it, then looks at the folder
 * and at a fixed list of files in it, without creating or changing anything. DataFolder must have
 * made its choice beforehand; if it refused, the refusal is the whole report. Report.ok starts
 * false, and for a missing folder it says whether the account could create it.
 */
#include "common/datafoldercheck.h"

#include "common/datafolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kDataFiles[] = {"konfig.dat", "wyniki.dat", "historia.sqlite"};

QString userName(uid_t uid)
{
    // getpwuid returns storage that a later call may overwrite, so the name is copied into a
    // QString at once. An account without an entry is shown by its number.
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// 2775 (rwxrwsr-x)
QString modeText(mode_t mode)
{
    // 0400 is the owner's read bit, and shifting it right walks the nine permissions from left to
    // right: 0640 gives rw-r-----.
    QString letters = QStringLiteral("rwxrwxrwx");
    for (int bit = 0; bit < 9; ++bit)
        if (!(mode & (0400 >> bit)))
            letters[bit] = QLatin1Char('-');
    // Position 5 is the group's execute letter. A small s means setgid with execute, a capital S
    // setgid alone: 02664 gives rw-rwSr--.
    if (mode & S_ISGID)
        letters[5] = (mode & S_IXGRP) ? QLatin1Char('s') : QLatin1Char('S');
    return QStringLiteral("%1 (%2)").arg(mode & 07777, 4, 8, QLatin1Char('0')).arg(letters);
}

bool canWrite(const QByteArray& path, int how)
{
    // AT_EACCESS tests the effective user and group, which opening a file would use; without it
    // the real ones are tested.
    return ::faccessat(AT_FDCWD, path.constData(), how, AT_EACCESS) == 0;
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("tak") : QStringLiteral("NIE");
}

QString namedBy()
{
    switch (DataFolder::source()) {
    case DataFolder::Source::Conf:
        return DataFolder::confFile() + QStringLiteral(" (sekcja [data], klucz folder)");
    case DataFolder::Source::CommandLine:
        return QStringLiteral("opcja --data-dir");
    case DataFolder::Source::Default:
        break;
    }
    return DataFolder::isPortable() ? QStringLiteral("kopia przenośna (folder programu)")
                                    : QStringLiteral("domyślny folder konta ($XDG_DATA_HOME/orbika)");
}

} // namespace

DataFolderCheck::Report DataFolderCheck::run(const QString& problem)
{
    Report report;
    QString& out = report.text;
    if (!problem.isEmpty()) {
        out += problem + QLatin1Char('\n');
        return report;
    }
    const QString folder = DataFolder::path();
    const QByteArray encoded = QFile::encodeName(folder);
    out += QStringLiteral("Folder danych: %1\n").arg(folder);
    out += QStringLiteral("Wskazany przez: %1\n").arg(namedBy());
    // A folder named by option or by orbika.conf is treated as shared by a group, which turns on
    // the group remarks below.
    const bool shared = DataFolder::source() != DataFolder::Source::Default;

    struct stat st {};
    if (::stat(encoded.constData(), &st) != 0) {
        // The course makes it at its first start: can this account?
        QString existing = folder;
        // Climbs to the nearest level that exists: for /home/u/.local/share/orbika with only
        // /home/u present it stops at /home/u.
        while (!QFileInfo::exists(existing) && existing != QDir::rootPath())
            existing = QFileInfo(existing).absolutePath();
        // Making an entry in a folder takes both write and search permission.
        report.ok = QFileInfo(existing).isDir() && canWrite(QFile::encodeName(existing), W_OK | X_OK);
        out += QStringLiteral("Folder jeszcze nie istnieje; kurs założy go przy pierwszym starcie.\n");
        out += QStringLiteral("To konto (%1) może go założyć w %2: %3\n")
                   .arg(userName(::geteuid()), existing, yesNo(report.ok));
        return report;
    }
    if (!S_ISDIR(st.st_mode)) {
        out += QStringLiteral("To nie jest folder.\n");
        return report;
    }
    out += QStringLiteral("Właściciel: %1, grupa: %2\n").arg(userName(st.st_uid), groupName(st.st_gid));
    out += QStringLiteral("Uprawnienia: %1\n").arg(modeText(st.st_mode));
    report.ok = canWrite(encoded, W_OK | X_OK);
    out += QStringLiteral("To konto (%1) może w nim zapisywać: %2\n").arg(userName(::geteuid()), yesNo(report.ok));

    for (const char* name : kDataFiles) {
        const QByteArray path = encoded + '/' + name;
        struct stat file {};
        // lstat does not follow a symbolic link, so a link is reported as not being a plain file.
        // A missing file is simply left out of the report.
        if (::lstat(path.constData(), &file) != 0)
            continue;
        QString line = QStringLiteral("%1: grupa %2, %3").arg(QLatin1String(name), groupName(file.st_gid),
                                                                modeText(file.st_mode));
        // Only the first remark that applies is added. Missing group permission leaves ok as it
        // is, because this account can still write the file.
        if (!S_ISREG(file.st_mode)) {
            line += QStringLiteral(" — to nie jest zwykły plik");
            report.ok = false;
        } else if (!canWrite(path, R_OK | W_OK)) {
            line += QStringLiteral(" — to konto nie może go zapisywać");
            report.ok = false;
        } else if (shared && !(file.st_mode & S_IWGRP)) {
            line += QStringLiteral(" — grupa nie może go zapisywać");
        }
        out += line + QLatin1Char('\n');
    }

    if (shared) {
        // These remarks do not change ok: they concern the rest of the group, not this account.
        if (!(st.st_mode & S_ISGID))
            out += QStringLiteral("Uwaga: folder nie ma bitu setgid (chmod g+s): pliki, które zakłada kurs, "
                                  "nie dostaną jego grupy.\n");
        if (!(st.st_mode & S_IWGRP))
            out += QStringLiteral("Uwaga: grupa folderu nie może w nim zapisywać (chmod g+w).\n");
    }
    return report;
}
