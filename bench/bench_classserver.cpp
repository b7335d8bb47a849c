// A run's end with a class server: how long the window thread spends on it
// (the run appended to the outbox; the network is the sender's thread's)
// and how long until the server holds the row. Runs `count` runs one after
// another, each after the previous one has arrived, as a learner's runs
// follow each other.
//   build/bench/bench_classserver CONNINFO [count] [folder]
// CONNINFO names a database set up with --class-setup and a role that may
// add runs; the outbox goes to `folder` (default: a temporary folder).

#include "results/classdatabase.h"
#include "results/classsender.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: bench_classserver CONNINFO [count] [folder]\n", stderr);
        return 2;
    }
    const int count = args.size() > 2 ? args.at(2).toInt() : 200;
    QTemporaryDir temporary;
    const QString folder = args.size() > 3 ? args.at(3) : temporary.path();
    ClassDatabase database;
    ClassSender sender(args.at(1), folder + QStringLiteral("/klasa-do-wyslania.jsonl"),
                       [&database](QString*) { return &database; });
    QList<double> windowThread, endToEnd;
    QElapsedTimer sinceAdd;
    int added = 0;
    const auto addOne = [&] {
        HistoryRun run;
        run.userName = QStringLiteral("Pomiar");
        run.exercise = added % 24 + 1;
        run.when = QDateTime::currentDateTime();
        run.grade = QStringLiteral("dobry");
        QElapsedTimer adding;
        adding.start();
        sinceAdd.start();
        QString error;
        if (!sender.add(classRunOf(run), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            QCoreApplication::exit(1);
        }
        windowThread << adding.nsecsElapsed() / 1e6;
        ++added;
    };
    QObject::connect(&sender, &ClassSender::allSent, [&] {
        endToEnd << sinceAdd.nsecsElapsed() / 1e6;
        if (added < count)
            addOne();
        else
            QCoreApplication::quit();
    });
    QObject::connect(&sender, &ClassSender::attemptFailed, [](const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        QCoreApplication::exit(1);
    });
    addOne();
    if (app.exec() != 0)
        return 1;
    std::printf("%d runs\nwindow thread per run (outbox): median %.3f ms, max %.3f ms\n"
                "end of run to the row on the server: median %.2f ms, max %.2f ms\n",
                count, median(windowThread), *std::max_element(windowThread.cbegin(), windowThread.cend()),
                median(endToEnd), *std::max_element(endToEnd.cbegin(), endToEnd.cend()));
    return 0;
}
