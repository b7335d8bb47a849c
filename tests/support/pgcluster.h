#pragma once
// A throw-away PostgreSQL 15 cluster for one test program: made with initdb
// and run with pg_ctl as an unprivileged account (nobody), its data folder
// and Unix socket in a temporary folder of the build tree, listening on a
// free port of 127.0.0.1. Connections over the socket are trusted (the
// administrator's, as "postgres"); over TCP they need the role's password.
// The destructor stops the server and removes the folder, also when a test
// fails.
//
// Only root can run the server as another account: anywhere else, and where
// PostgreSQL is not installed, start() says why and the test skips.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class PgCluster {
public:
    PgCluster() = default;
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    // Makes and starts the cluster. False with the reason in `why`.
    bool start(QString* why);
    // Stops the server (immediately: a lost connection, as a crash) and
    // starts it again on the same port.
    bool stopServer();
    bool startServer();
    bool isRunning() const { return running_; }

    int port() const { return port_; }
    QString socketFolder() const;
    // A conninfo for `user` over the socket (trusted, no password).
    QString socketConninfo(const QString& database, const QString& user = QStringLiteral("postgres")) const;
    // A conninfo for `user` over TCP.
    QString tcpConninfo(const QString& database, const QString& user, const QString& password) const;

    // Runs `sql` with psql as the administrator in `database`: its output
    // (unaligned, tuples only), or an empty optional-like failure text in
    // `error`.
    bool psql(const QString& database, const QString& sql, QString* output = nullptr, QString* error = nullptr,
              const QString& conninfo = {}) const;

    // A socket listening on 127.0.0.1 that never accepts: a server that
    // takes the connection and then says nothing. On `*port`, or on a free
    // port (0), which is written back. Its descriptor (close it), or -1.
    static int listenOnFreePort(int* port);

private:
    bool runAsServerAccount(const QStringList& command, QString* output) const;

    std::unique_ptr<QTemporaryDir> dir_;
    int port_ = 0;
    bool running_ = false;
};
