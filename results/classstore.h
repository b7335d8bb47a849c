#pragma once
// The class server as the program sees it. Its one implementation
// (ClassDatabase, results/classdatabase.h) links Qt Sql with its PostgreSQL
// driver and libpq, and lives in the module orbika-class.so beside the
// program; ClassAccess (results/classaccess.h) loads it only when a server is
// configured and a run is to be sent or the class to be read.
//
// Every call opens its own connection to `conninfo`, works and closes it, so
// any thread may call, and a server restarted between two calls is no
// matter. No call throws; a failure comes back as a message in Polish naming
// the server (never its password).

#include "results/classrun.h"
#include "results/classsummary.h"

#include <QList>
#include <QString>

class ClassStore {
public:
    virtual ~ClassStore() = default;

    struct Result {
        bool ok = false;
        QString message; // what went wrong, or what was done
    };

    // Creates the class's schema, tables and roles, or brings an older schema
    // forward. A newer schema than this program knows is refused untouched.
    virtual Result setup(const QString& conninfo) = 0;
    // Adds `runs` in one transaction; a run already there is left as it is.
    // Every wait on the server has a limit (the connection's connect_timeout,
    // the statement's time limit and some more), and when `stop` is a
    // descriptor (an eventfd) it ends as soon as that becomes readable: the
    // connection is dropped where it stands and the result is a failure. The
    // runs may then have arrived or not; sent again they are stored once.
    virtual Result send(const QString& conninfo, const QList<ClassRun>& runs, int stop = -1) = 0;
    // Every run of the class, by learner and then oldest first; each run's
    // moment in UTC.
    virtual Result read(const QString& conninfo, QList<ClassRun>* runs) = 0;
    // Per learner the number of runs, the last one, and per exercise the best
    // and the last grade, worked out by the server (the view "Klasa" opens
    // without moving every run); learners as ClassSummary::sortByName puts
    // them.
    virtual Result summary(const QString& conninfo, QList<ClassSummary::Learner>* learners) = 0;
    // The runs of one learner, oldest first; each run's moment in UTC.
    virtual Result readLearner(const QString& conninfo, const QString& learner, QList<ClassRun>* runs) = 0;
    // Whether the role may read the class's runs (a teacher's), without
    // reading them.
    virtual Result canRead(const QString& conninfo) = 0;
};

#define ORBIKA_CLASS_STORE_ENTRY "orbika_class_store"
extern "C" ClassStore* orbika_class_store(const char* programBuildId);
