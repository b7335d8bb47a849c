/*
 * Runs the class server's set-up and export and turns each result into an exit code with text for
 * standard output or standard error. Both get the store from ClassAccess and stop at the first
 * failure, which failed() reports with exit code 1.
 */
#include "results/classcommand.h"

#include "results/classaccess.h"
#include "results/classserver.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ClassCommand {

namespace {

Outcome failed(const QString& message)
{
    return {1, {}, QStringLiteral("orbika: ") + message + QLatin1Char('\n')};
}

} // namespace

Outcome setup(const QString& conninfo)
{
    QString failure;
    ClassStore* store = ClassAccess::store(&failure);
    if (!store)
        return failed(failure);
    const ClassStore::Result result = store->setup(conninfo);
    if (!result.ok)
        return failed(result.message);
    return {0, result.message + QLatin1Char('\n'), {}};
}

Outcome exportCsv(const QString& file)
{
    // Checked first, so that a missing server setting ends the command without loading the module.
    if (!ClassServer::isConfigured())
        return failed(QStringLiteral("nie wskazano serwera klasy (--class-server POŁĄCZENIE lub wpis \"server\" "
                                     "w sekcji [class] pliku orbika.conf)."));
    QString failure;
    ClassStore* store = ClassAccess::store(&failure);
    if (!store)
        return failed(failure);
    QList<ClassRun> runs;
    const ClassStore::Result result = store->read(ClassServer::conninfo(), &runs);
    if (!result.ok)
        return failed(result.message);
    QSaveFile out(file);
    // QSaveFile replaces the target only in commit(), which is not reached after a failed open or
    // write, so an earlier export then stays as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(ClassCsv::write(runs)) < 0 || !out.commit())
        return failed(QStringLiteral("nie można zapisać pliku %1: %2")
                          .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()), out.errorString()));
    return {0, QStringLiteral("Zapisano %1 wyników klasy do %2.\n").arg(runs.size()).arg(file), {}};
}

} // namespace ClassCommand
