#pragma once
// orbika.conf: what a computer (or an account) tells every copy of the course
// started on it, for example where a classroom keeps its data. A small INI
// file in UTF-8, looked for in the XDG configuration folders: the account's
// own ($XDG_CONFIG_HOME, ~/.config when that is unset or not absolute) first,
// then each folder of $XDG_CONFIG_DIRS (/etc/xdg when unset), each followed by
// orbika/orbika.conf. The first file that holds a key gives its value.
//
//     # comment (also ;)
//     [data]
//     folder = /srv/orbika
//
// Section and key names are matched exactly; spaces around them and around
// the value are dropped, and a value in double quotes is taken as it stands
// between them. Nothing is escaped: a path is written as it is. A file that is
// missing, unreadable, not a regular file or larger than kMaxSize is passed
// over as if it were not there.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace ConfFile {

inline constexpr char kRelativePath[] = "orbika/orbika.conf";
inline constexpr qint64 kMaxSize = 64 * 1024;

// The files in the order they are asked, given the values of
// XDG_CONFIG_HOME, HOME and XDG_CONFIG_DIRS.
QStringList paths(const QString& xdgConfigHome, const QString& home, const QString& xdgConfigDirs);
// The same, from the environment.
QStringList paths();

struct Entry {
    QString value;
    QString file; // the file that gave it
};

// The value of `key` in section `section` of `text` (the last one, when the
// section names it twice).
std::optional<QString> valueIn(const QString& text, QStringView section, QStringView key);

// The first of `files` that holds `key` in `section`.
std::optional<Entry> find(const QStringList& files, QStringView section, QStringView key);

} // namespace ConfFile
