// Deletes users from wyniki.dat in the given folder, over and over, until it is
// killed: the user at index 1 is deleted, then its record is put back at the
// end as it was. Each step is announced on standard output before and after it
// runs, unbuffered, so whoever kills the process knows which user was in
// flight.

#include "common/programfolder.h"
#include "common/datafilelock.h"
#include "results/resultsfile.h"

#include <QCoreApplication>
#include <QHash>

#include <unistd.h>

namespace {

void say(const QByteArray& what, const QString& name)
{
    const QByteArray line = what + ' ' + name.toUtf8() + '\n';
    (void)!::write(STDOUT_FILENO, line.constData(), size_t(line.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ProgramFolder::overrideForTests(QString::fromLocal8Bit(argv[1]));

    QHash<QString, QByteArray> original;
    for (const UserRecord& record : ResultsFile::readAll())
        original.insert(record.userName(), record.bytes());
    say("ready", {});
    for (;;) {
        const QString name = ResultsFile::ListUsers().value(1);
        say("deleting", name);
        ResultsFile::DeleteUser(1);
        say("deleted", name);
        QByteArray content;
        for (const UserRecord& record : ResultsFile::readAll())
            content += record.bytes();
        const DataFileLock lock(ResultsFile::path());
        lock.folder().replace(lock.fileName(), content + original.value(name), ResultsLayout::kMaxFileSize);
        say("restored", name);
    }
}
