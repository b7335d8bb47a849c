#pragma once
// Where the class server is: `--class-server CONNINFO` on the command line,
// otherwise the key `server` in section [class] of orbika.conf
// (common/conffile.h). CONNINFO is a libpq connection string
// ("host=sala dbname=klasa user=sala1", "service=klasa") or a
// postgresql:// URI, handed to the server's library as it is written. No
// server named: the course records locally only and never loads the
// module that talks to the server.

#include <QString>
#include <QStringList>

namespace ClassServer {

// The start's choice: `commandLine` when given, otherwise the first of
// `confFiles` naming one, otherwise empty.
void chooseAtStart(const QString& commandLine, const QStringList& confFiles);
// The server chosen (empty: none).
QString conninfo();
bool isConfigured();
// A test's or a command's server, directly.
void setConninfo(const QString& conninfo);

// How messages name the server: `conninfo` with any password left out
// (password=… in a connection string, user:password@ and ?password= in a URI).
QString shownName(const QString& conninfo);

} // namespace ClassServer
