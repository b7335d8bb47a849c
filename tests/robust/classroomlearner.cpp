// One learner's session on a classroom's data folder, each step as the
// windows take it: the start, the login list, adding and logging in a user,
// a finished exercise, the results table cleared, the user deleted, the
// configuration dialog applied and cancelled. Each step prints one line on
// standard output: "done STEP MS" or "error STEP MS | TEXT OF THE ERROR BOX",
// MS being how long it took.
//
// Usage: robust_classroom_learner FOLDER

#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include <unistd.h>

namespace {

void step(const char* name, const std::function<void()>& operation)
{
    QElapsedTimer clock;
    clock.start();
    QString line;
    try {
        operation();
        line = QStringLiteral("done %1 %2").arg(QLatin1String(name)).arg(clock.elapsed());
    } catch (const IoError& e) {
        line = QStringLiteral("error %1 %2 | %3")
                   .arg(QLatin1String(name))
                   .arg(clock.elapsed())
                   .arg(e.message().replace(QLatin1Char('\n'), u' '));
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    (void)!::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    ProgramFolder::overrideForTests(QString::fromLocal8Bit(argv[1]));
    const QString ala = QStringLiteral("Ala");

    step("start", [] {
        SettingsFile::resetUserAtStart();
        SettingsFile::loadOrCreate(SettingsRecord());
    });
    step("list", [] {
        ResultsFile::CreateIfMissing();
        ResultsFile::ListUsers();
    });
    step("add", [&] { ResultsFile::AddUser(ala); });
    step("login", [&] { SettingsFile::storeCurrentUser(ala); });
    step("record", [] {
        ResultsFile::RecordResult(SettingsFile::currentUser(), 5, 2, QStringLiteral("dobry"), QStringLiteral("95,0%"),
                                  QStringLiteral("150 zn/min"));
    });
    step("clear", [&] { ResultsFile::ClearResults(ala); });
    step("delete", [&] { ResultsFile::DeleteUser(int(ResultsFile::ListUsers().indexOf(ala)), ala); });
    step("apply", [] { SettingsFile::apply(SettingsFile::read()); });
    step("cancel", [] { SettingsFile::restore(SettingsRecord::defaults()); });
    return 0;
}
