// One learner's computer for the class sender's test: records `count` runs
// for `learner` one after another through a ClassSender (its outbox at
// `outbox`), the next as soon as the previous attempt has ended, as runs
// follow each other in the course. A failed attempt is tried again until
// everything is sent. Prints "sent" or "failed" after each attempt and ends
// when the outbox is empty.
//     class_writer CONNINFO OUTBOX LEARNER COUNT
// Or only adds `count` runs to the outbox, as fast as it takes them:
//     class_writer --add OUTBOX LEARNER COUNT
// Or adds one run, has it sent, and closes as the course does when a line
// comes on its input (or the input ends), the send perhaps still on its
// way; then says how many threads the process still has ("threads N"):
//     class_writer --close CONNINFO OUTBOX LEARNER

#include "results/classdatabase.h"
#include "results/classsender.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--close")) {
        ClassDatabase database;
        {
            ClassSender sender(args.at(2), args.at(3), [&database](QString*) { return &database; });
            HistoryRun run;
            run.userName = args.at(4);
            run.exercise = 1;
            run.when = QDateTime::currentDateTime();
            QString error;
            if (!sender.add(classRunOf(run), &error))
                return 1;
            QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
            QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
            std::puts("added");
            std::fflush(stdout);
            app.exec();
        }
        // A thread that has ended its work may take a moment more to leave
        // the system's list.
        const auto threads = [] {
            QStringList names;
            for (const QString& task :
                 QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
                if (comm.open(QIODevice::ReadOnly))
                    names << QString::fromUtf8(comm.readAll().trimmed());
            }
            return names;
        };
        QStringList left = threads();
        for (QDeadlineTimer patience(30000); left.size() > 1 && !patience.hasExpired(); left = threads())
            QThread::yieldCurrentThread();
        std::printf("threads %lld %s\n", qlonglong(left.size()), qPrintable(left.join(QLatin1Char(','))));
        return 0;
    }
    if (args.size() != 5)
        return 2;
    const QString learner = args.at(3);
    const int count = args.at(4).toInt();
    if (args.at(1) == QLatin1String("--add")) {
        ClassOutbox outbox(args.at(2));
        for (int i = 0; i < count; ++i) {
            HistoryRun run;
            run.userName = learner;
            run.exercise = i % 24 + 1;
            run.when = QDateTime::currentDateTime();
            QString error;
            if (!outbox.add(classRunOf(run), &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        return 0;
    }
    ClassDatabase database;
    ClassSender sender(args.at(1), args.at(2), [&database](QString*) { return &database; });
    int added = 0;
    const auto addNext = [&] {
        HistoryRun run;
        run.userName = learner;
        run.exercise = added % 24 + 1;
        run.when = QDateTime::currentDateTime();
        run.speed = 100 + added;
        run.precision = 90;
        run.grade = QStringLiteral("dobry");
        run.outcome = MessageMode::ExerciseFinished;
        QString error;
        if (!sender.add(classRunOf(run), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            QCoreApplication::exit(1);
        }
        ++added;
    };
    QObject::connect(&sender, &ClassSender::allSent, [&] {
        std::puts("sent");
        std::fflush(stdout);
        if (added < count)
            addNext();
        else
            QCoreApplication::quit();
    });
    QObject::connect(&sender, &ClassSender::attemptFailed, [&](const QString& message) {
        std::printf("failed %s\n", qPrintable(message));
        std::fflush(stdout);
        if (added < count)
            addNext();
        else
            QTimer::singleShot(50, &sender, &ClassSender::sendWaiting);
    });
    addNext();
    return app.exec();
}
