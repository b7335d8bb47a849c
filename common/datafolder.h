#pragma once
// Where the course keeps what it writes: konfig.dat, wyniki.dat and wyniki.tmp.
// - A portable program folder (one holding the marker file, as the build's
//   orbika/ folder does) keeps them beside the program.
// - An installed copy keeps each account's data in $XDG_DATA_HOME/orbika
//   (~/.local/share/orbika when the variable is unset or not absolute).
// - `--data-dir DIR` names a folder of the user's choice for either.
// - Without it, `folder` in section [data] of orbika.conf (common/conffile.h)
//   names a computer's classroom folder for every account and every start of
//   an installed copy, from the desktop menu too.
// Which one applies never depends on whether a folder can be written: root
// runs an installed copy too, and must not write under /usr.

#include <QString>
#include <QStringList>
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

// Where the folder in use was named.
enum class Source { Default, CommandLine, Conf };
Source source();
// The orbika.conf that named it (Source::Conf), else empty.
QString confFile();

// The start's choice: `commandLine` (--data-dir) when given, otherwise (for
// an installed copy) the [data] folder of the first of `confFiles` that names
// one, otherwise the default. Returns what is wrong, in Polish, when the named folder is an
// existing file that is not a folder, or when a folder named by orbika.conf
// is not an absolute path or does not exist (the course does not create a
// classroom's folder: whoever sets the classroom up does, with its group);
// nothing is chosen then and the course must not start.
QString chooseAtStart(const QString& commandLine, const QStringList& confFiles);

// True when the data lives beside the program (and no folder was chosen).
bool isPortable();

// The folder of the data files, without a trailing separator.
QString path();

// The data file `name`. The folder is created, with its parents, when it is
// missing; when it cannot be, throws IoError naming the whole path of the file.
// A folder created inside a setgid folder (a classroom's, shared by a group)
// gets its parent's group, setgid bit and permissions whatever the umask, so
// that every member of the group can write in it.
QString file(QStringView name);

// Creates `folder` and its missing parents as file() does. Throws IoError
// naming `shownAs` when it cannot.
void create(const QString& folder, const QString& shownAs);

// How an input/output error names a file: the whole path for a file of a data
// folder apart from the program folder (the learner must know which folder
// failed), otherwise the file's name, as the portable course always did.
QString shownName(const QString& path);

} // namespace DataFolder
