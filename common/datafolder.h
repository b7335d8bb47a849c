#pragma once
// Where the course keeps what it writes: konfig.dat, wyniki.dat and wyniki.tmp.
// - A portable program folder (one holding the marker file, as the build's
//   orbika/ folder does) keeps them beside the program.
// - An installed copy keeps each account's data in $XDG_DATA_HOME/orbika
//   (~/.local/share/orbika when the variable is unset or not absolute).
// - `--data-dir DIR` names a folder of the user's choice for either.
// Which one applies never depends on whether a folder can be written: root
// runs an installed copy too, and must not write under /usr.

#include <QString>
#include <QStringView>

namespace DataFolder {

// The file whose presence in the program folder makes the folder portable.
// The build writes it; installing leaves it out.
inline constexpr char kPortableMarker[] = "orbika.portable";

// The account's own data folder, given the values of XDG_DATA_HOME and HOME.
QString accountFolder(const QString& xdgDataHome, const QString& home);

// The folder given on the command line; empty returns to the default. A
// relative folder is taken against the working directory at this call.
void choose(const QString& folder);

// True when the data lives beside the program (and no folder was chosen).
bool isPortable();

// The folder of the data files, without a trailing separator.
QString path();

// The data file `name`. The folder is created, with its parents, when it is
// missing; when it cannot be, throws IoError naming the whole path of the file.
QString file(QStringView name);

// How an input/output error names a file: the whole path for a file of a data
// folder apart from the program folder (the learner must know which folder
// failed), otherwise the file's name, as the portable course always did.
QString shownName(const QString& path);

} // namespace DataFolder
