/*
 * Finds the value of one key by asking a ranked list of files in turn. paths turns the environment
 * into that list, find reads each candidate within limits, and valueIn parses its text. A file
 * that cannot be used and one that lacks the key are treated alike: the search goes on. Nothing is
 * cached between calls.
 */
#include "common/conffile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList ConfFile::paths(const QString& xdgConfigHome, const QString& home, const QString& xdgConfigDirs)
{
    // Relative entries are invalid and ignored, as the base directory rules say.
    const QString own = QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : home + QStringLiteral("/.config");
    QStringList folders{own};
    QStringList system;
    for (const QString& folder : xdgConfigDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            system << folder;
    // The fallback also applies when the variable is set but holds only relative entries:
    // "etc:conf" gives /etc/xdg.
    folders << (system.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")} : system);

    QStringList files;
    for (const QString& folder : folders)
        files << QDir::cleanPath(folder + QLatin1Char('/') + QLatin1String(kRelativePath));
    return files;
}

QStringList ConfFile::paths()
{
    return paths(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_DIRS"));
}

std::optional<QString> ConfFile::valueIn(const QString& text, QStringView section, QStringView key)
{
    std::optional<QString> found;
    bool inSection = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed(); // a CR of a file written on Windows too
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.sliced(1, line.size() - 2).trimmed() == section;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0 || line.first(equals).trimmed() != key)
            continue;
        QStringView value = line.sliced(equals + 1).trimmed();
        // A lone quote mark both starts and ends the value; without the length test the cut would
        // ask for -1 characters.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.sliced(1, value.size() - 2);
        // No return yet, as a later line may replace it. "key =" counts as found with an empty
        // value, which also ends the search in find.
        found = value.toString();
    }
    return found;
}

std::optional<ConfFile::Entry> ConfFile::find(const QStringList& files, QStringView section, QStringView key)
{
    for (const QString& path : files) {
        const QFileInfo info(path);
        // A folder, a FIFO or a device in its place would block or hang the start.
        if (!info.isFile() || info.size() > kMaxSize)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The size may have changed since the test above, so one byte beyond the limit is asked
        // for: 65537 bytes read means too large.
        const QByteArray bytes = file.read(kMaxSize + 1);
        if (bytes.size() > kMaxSize)
            continue;
        if (auto value = valueIn(QString::fromUtf8(bytes), section, key))
            return Entry{*value, path};
    }
    return std::nullopt;
}
