// One copy of the course working on a shared data folder: a few hundred mixed
// operations on wyniki.dat and konfig.dat, as fast as it can, on users of its
// own. Copy W keeps the user "Uczeń W" (made before it starts), adds, fills
// and deletes guests "GośćW-I-J" one at a time, and counts its settings
// changes in bytes 44 + 2W (little-endian) of konfig.dat's spare bytes.
//
// Every operation is announced on standard output before it runs ("begin"),
// after it succeeded ("done") or when it failed ("error"), unbuffered, so that
// whoever kills the process knows which operation was in flight.
//
// Usage: robust_shared_folder_worker FOLDER W INCARNATION OPERATIONS SEED
// It prints "ready" and starts on a line on standard input, so that all copies
// start together.

#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QtEndian>
#include <functional>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    (void)!::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

bool run(const QString& what, const std::function<QString()>& operation)
{
    say(QStringLiteral("begin ") + what);
    try {
        const QString outcome = operation();
        say(QStringLiteral("done ") + what + outcome);
        return true;
    } catch (const IoError& e) {
        say(QStringLiteral("error ") + what + QStringLiteral(" | ") + e.message().replace(QLatin1Char('\n'), u' '));
        return false;
    }
}

int counterOffset(int worker)
{
    return 44 + 2 * worker;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6)
        return 2;
    ProgramFolder::overrideForTests(QString::fromLocal8Bit(argv[1]));
    const int worker = std::atoi(argv[2]);
    const int incarnation = std::atoi(argv[3]);
    const int operations = std::atoi(argv[4]);
    QRandomGenerator random(quint32(std::strtoul(argv[5], nullptr, 10)));

    const QString own = QStringLiteral("Uczeń %1").arg(worker);
    const QString guestPrefix = QStringLiteral("Gość%1-").arg(worker);
    say(QStringLiteral("ready"));
    std::string go;
    std::getline(std::cin, go);

    // Guests an earlier incarnation left (it was killed) go first.
    QString guest;
    QStringList left;
    run(QStringLiteral("list"), [&] {
        for (const QString& name : ResultsFile::ListUsers())
            if (name.startsWith(guestPrefix))
                left.append(name);
        return QString();
    });
    for (const QString& name : left)
        run(QStringLiteral("del ") + name, [&] {
            const int index = int(ResultsFile::ListUsers().indexOf(name));
            return ResultsFile::DeleteUser(index, name) == name ? QString() : QStringLiteral(" | not deleted");
        });

    int guests = 0;
    for (int step = 0; step < operations; ++step) {
        const int choice = int(random.bounded(100));
        if (choice < 12 && guest.isEmpty()) {
            const QString name = guestPrefix + QStringLiteral("%1-%2").arg(incarnation).arg(++guests);
            if (run(QStringLiteral("add ") + name, [&] {
                    const ResultsFile::Added added = ResultsFile::AddUser(name);
                    return added == ResultsFile::Added::Yes ? QString() : QStringLiteral(" | refused");
                }))
                guest = name;
        } else if (choice < 20 && !guest.isEmpty()) {
            // As the user page does: the row the list shows, and its name.
            const QString name = guest;
            run(QStringLiteral("del ") + name, [&] {
                const int index = int(ResultsFile::ListUsers().indexOf(name));
                return ResultsFile::DeleteUser(index, name) == name ? QString() : QStringLiteral(" | not deleted");
            });
            guest.clear();
        } else if (choice < 27) {
            run(QStringLiteral("clr ") + own, [&] {
                return ResultsFile::ClearResults(own) ? QString() : QStringLiteral(" | no record");
            });
        } else if (choice < 42) {
            run(QStringLiteral("set %1").arg(worker), [&] {
                int value = 0;
                SettingsFile::update([&](SettingsRecord& record) {
                    QByteArray bytes = record.bytes();
                    value = qFromLittleEndian<quint16>(bytes.constData() + counterOffset(worker)) + 1;
                    qToLittleEndian<quint16>(quint16(value), bytes.data() + counterOffset(worker));
                    record = SettingsRecord::fromBytes(bytes);
                });
                return QStringLiteral(" %1").arg(value);
            });
        } else {
            const QString name = !guest.isEmpty() && random.bounded(2) ? guest : own;
            const int exercise = 1 + int(random.bounded(24));
            const int kind = random.bounded(10) < 7 ? 2 : 1 + 2 * int(random.bounded(2));
            const QString grade = kind == 2 ? QStringLiteral("g%1.%2").arg(incarnation).arg(step) : QString();
            run(QStringLiteral("rec %1|%2|%3|%4").arg(name).arg(exercise).arg(kind).arg(grade), [&] {
                ResultsFile::RecordResult(name, exercise, kind, grade, kind == 2 ? QStringLiteral("99,0%") : QString(),
                                          kind == 2 ? QStringLiteral("180 zn/min") : QString());
                return QString();
            });
        }
    }
    say(QStringLiteral("finished"));
    return 0;
}
