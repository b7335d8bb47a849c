#pragma once
// The class on a PostgreSQL server (module orbika-class.so). Everything lives
// in the schema "orbika" of the class's database:
// - orbika.schema_version: one row, the version of the schema;
// - orbika.runs: one row per run, unique by its run id;
// - orbika.add_run(...): the one way in for the learners' computers, a
//   SECURITY DEFINER function that adds a run (a run already there is left
//   alone) and notes the login role that sent it;
// and two roles without login, granted to the login roles the administrator
// makes: orbika_uczen (the learners' computers: may call orbika.add_run and
// read the schema's version, nothing else) and orbika_nauczyciel (teachers:
// may read the runs too).
//
// The connection string is parsed with libpq (a key=value string or a
// postgresql:// URI, service=… included) and handed to Qt's PostgreSQL driver
// key by key; unless the string says otherwise, a connection gives up after
// kConnectTimeoutSeconds, a statement after kStatementTimeoutMs (when the
// server sets no limit of its own), and a connection that stops answering is
// found by TCP keepalives. Sending runs speaks libpq itself, without Qt's
// driver, so that its every wait has a limit kept by the program too (a
// server that stops answering mid-statement) and can be cut short at once.
// Everything else goes through Qt Sql.

#include "results/classstore.h"

class ClassDatabase final : public ClassStore {
public:
    // The schema this build knows.
    static constexpr int kSchemaVersion = 2;
    static constexpr int kConnectTimeoutSeconds = 10;
    static constexpr int kStatementTimeoutMs = 20000;
    // How much longer than the statement's own limit a send waits for the
    // server's answer before giving up on it.
    static constexpr int kAnswerGraceMs = 10000;

    Result setup(const QString& conninfo) override;
    Result send(const QString& conninfo, const QList<ClassRun>& runs, int stop = -1) override;
    Result read(const QString& conninfo, QList<ClassRun>* runs) override;
    Result summary(const QString& conninfo, QList<ClassSummary::Learner>* learners) override;
    Result readLearner(const QString& conninfo, const QString& learner, QList<ClassRun>* runs) override;
    Result canRead(const QString& conninfo) override;
};
