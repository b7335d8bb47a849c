// One copy of the course writing runs into a shared history:
//   history_writer DATA_FOLDER USER COUNT
// Exits 1, with the store's message, when any run is not written.
#include "common/datafolder.h"
#include "results/history.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    DataFolder::choose(QString::fromLocal8Bit(argv[1]));
    const QString user = QString::fromLocal8Bit(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    History history;
    for (int i = 1; i <= count; ++i) {
        HistoryRun run;
        run.userName = user;
        run.exercise = (i - 1) % 24 + 1;
        run.when = QDateTime::currentDateTime();
        run.speed = 100 + i;
        run.precision = 95;
        run.grade = QStringLiteral("dobry");
        run.seconds = i; // the run's number, to find every one
        run.keyErrors.add(QStringLiteral("ś"), i);
        if (!history.record(run)) {
            std::fprintf(stderr, "%s\n", qPrintable(history.takeMessage()));
            return 1;
        }
    }
    return 0;
}
