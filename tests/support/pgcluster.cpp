/*
 * Drives initdb, pg_ctl and psql as child processes. start() has to come first: it creates the
 * folder, hands it to the server's account, runs initdb and picks the port. startServer() and
 * stopServer() then work on that same folder and port, and running_ tells the destructor whether a
 * server is left to stop.
 */
#include "support/pgcluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
constexpr uid_t kNobody = 65534;

// A subfolder, so that the log and the socket can lie beside the data: initdb refuses a folder
// that already has files in it.
QString data(const QTemporaryDir& dir)
{
    return dir.path() + QStringLiteral("/data");
}

} // namespace

int PgCluster::listenOnFreePort(int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(*port));
    socklen_t length = sizeof address;
    // Lets bind() take a port whose earlier connections are still in TIME_WAIT, such as one a
    // stopped server has just used.
    const int reuse = 1;
    if (fd >= 0)
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    // Asked for port 0, the kernel picks one and getsockname() reads it back: 0 may become 40123,
    // while 5433 stays 5433. On failure *port keeps its value.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

namespace {

// Gives the port up at once so that the server can bind it; 0 when no listening socket could be
// made.
int freePort()
{
    int port = 0;
    const int fd = PgCluster::listenOnFreePort(&port);
    if (fd >= 0)
        close(fd);
    return port;
}

} // namespace

PgCluster::~PgCluster()
{
    // This runs before dir_ is destroyed, so the server is down before its folder is deleted.
    if (running_)
        stopServer();
}

QString PgCluster::socketFolder() const
{
    return dir_ ? dir_->path() : QString();
}

QString PgCluster::socketConninfo(const QString& database, const QString& user) const
{
    // libpq takes a host that starts with a slash for a socket folder. The port is still needed,
    // as it is part of the socket's file name.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(socketFolder()).arg(port_).arg(database, user);
}

QString PgCluster::tcpConninfo(const QString& database, const QString& user, const QString& password) const
{
    // The last arg() fills its three places in one pass, so a "%1" inside a password is not taken
    // for a place marker.
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password=%4")
        .arg(port_)
        .arg(database, user, password);
}

// Goes through setpriv because initdb and pg_ctl refuse to run as root. It waits without a time
// limit, and needs dir_ to be set.
bool PgCluster::runAsServerAccount(const QStringList& command, QString* output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir_->path());
    QStringList arguments{QStringLiteral("--reuid=%1").arg(kNobody), QStringLiteral("--regid=%1").arg(kNobody),
                          QStringLiteral("--clear-groups")};
    arguments << command;
    process.start(QStringLiteral("setpriv"), arguments);
    const bool ended = process.waitForFinished(-1);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    // A setpriv that could not be started counts as a failure too, through `ended`.
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PgCluster::start(QString* why)
{
    if (geteuid() != 0) {
        *why = QStringLiteral("only root can run a PostgreSQL cluster as another account");
        return false;
    }
    if (!QFileInfo(kBin + QStringLiteral("initdb")).isExecutable()) {
        *why = QStringLiteral("PostgreSQL 15 is not installed (%1initdb)").arg(kBin);
        return false;
    }
    // In the build tree, which the server's account can reach.
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral(ORBIKA_TEST_BUILD_DIR "/pg-XXXXXX"));
    if (!dir_->isValid()) {
        *why = QStringLiteral("cannot create a folder for the cluster");
        return false;
    }
    // QTemporaryDir opens its folder to its owner alone. The new owner lets initdb create the data
    // folder, and 0755 lets other accounts reach the socket.
    const QByteArray folder = QFile::encodeName(dir_->path());
    if (chown(folder.constData(), kNobody, kNobody) != 0 || chmod(folder.constData(), 0755) != 0) {
        *why = QStringLiteral("cannot hand %1 to nobody").arg(dir_->path());
        return false;
    }
    QString output;
    if (!runAsServerAccount({kBin + QStringLiteral("initdb"), QStringLiteral("-D"), data(*dir_),
                             QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                             QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                             QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256")},
                            &output)) {
        *why = QStringLiteral("initdb failed: ") + output;
        return false;
    }
    port_ = freePort();
    if (!startServer()) {
        *why = QStringLiteral("the server did not start: ") + output;
        return false;
    }
    return true;
}

bool PgCluster::startServer()
{
    // Without fsync the tests run faster, and the data still survives a killed server, since the
    // system keeps what was written.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                                .arg(port_)
                                .arg(dir_->path());
    QString output;
    // -w returns once the server accepts connections, so callers can connect straight away.
    running_ = runAsServerAccount({kBin + QStringLiteral("pg_ctl"), QStringLiteral("start"), QStringLiteral("-w"),
                                   QStringLiteral("-D"), data(*dir_), QStringLiteral("-l"),
                                   dir_->path() + QStringLiteral("/server.log"), QStringLiteral("-o"), options},
                                  &output);
    if (!running_)
        qWarning("pg_ctl start: %s", qPrintable(output));
    return running_;
}

bool PgCluster::stopServer()
{
    QString output;
    // An immediate stop skips the shutdown checkpoint; the next start recovers from the
    // write-ahead log.
    const bool stopped =
        runAsServerAccount({kBin + QStringLiteral("pg_ctl"), QStringLiteral("stop"), QStringLiteral("-w"),
                            QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-D"), data(*dir_)},
                           &output);
    // After a failed stop the flag stays set, so the destructor tries again.
    if (stopped)
        running_ = false;
    else
        qWarning("pg_ctl stop: %s", qPrintable(output));
    return stopped;
}

bool PgCluster::psql(const QString& database, const QString& sql, QString* output, QString* error,
                     const QString& conninfo) const
{
    QProcess process;
    // ON_ERROR_STOP turns an SQL error into a non-zero exit code, and -X keeps a personal psqlrc
    // from changing the output.
    process.start(kBin + QStringLiteral("psql"),
                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                   QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql,
                   conninfo.isEmpty() ? socketConninfo(database) : conninfo});
    process.waitForFinished(-1);
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    const QString stderrText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (error)
        *error = stderrText;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
