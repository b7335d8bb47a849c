#include "results/historyaccess.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/programfolder.h"
#include "results/historymodule.h"

#include <QLibrary>
#include <QMutex>

namespace HistoryAccess {

namespace {

struct Loaded {
    QMutex mutex;
    bool tried = false;
    const HistoryModuleApi* api = nullptr;
    QString failure; // why the module could not be loaded, until handed out
    bool failureReported = false;
    QString moduleFolder; // a test's; empty: the program folder
};

Loaded& loaded()
{
    static Loaded l;
    return l;
}

// The module, loaded on the first call; null when it cannot be (the reason
// is kept for takeMessage, once per run of the program).
const HistoryModuleApi* module()
{
    Loaded& l = loaded();
    QMutexLocker lock(&l.mutex);
    if (!l.tried) {
        l.tried = true;
        // Kept loaded for the rest of the program's run.
        const QString folder = l.moduleFolder.isEmpty() ? ProgramFolder::path() : l.moduleFolder;
        auto* library = new QLibrary(folder + QLatin1Char('/') + QString::fromLatin1(kModuleName));
        using Entry = const HistoryModuleApi* (*)();
        const auto entry = reinterpret_cast<Entry>(library->resolve(ORBIKA_HISTORY_MODULE_ENTRY));
        const HistoryModuleApi* api = entry ? entry() : nullptr;
        if (api && api->apiVersion == HistoryModuleApi::kApiVersion) {
            l.api = api;
        } else {
            const QString reason = entry ? QStringLiteral("moduł pochodzi z innej wersji programu")
                                         : library->errorString();
            l.failure = IoError(QString::fromLatin1(kModuleName),
                                QStringLiteral("Historia ćwiczeń nie została odczytana ani zapisana (%1).")
                                    .arg(reason))
                            .message();
        }
    }
    if (l.api)
        l.api->useFolders(ProgramFolder::overriddenForTests() ? ProgramFolder::path() : QString(),
                          DataFolder::isPortable() ? QString() : DataFolder::path());
    return l.api;
}

} // namespace

bool record(const HistoryRun& run)
{
    const HistoryModuleApi* api = module();
    return api && api->record(run);
}

QList<HistoryRun> runs(const QString& userName, int exercise)
{
    const HistoryModuleApi* api = module();
    return api ? api->runs(userName, exercise) : QList<HistoryRun>();
}

bool deleteUser(const QString& userName)
{
    const HistoryModuleApi* api = module();
    return api && api->deleteUser(userName);
}

bool clear(const QString& userName)
{
    const HistoryModuleApi* api = module();
    return api && api->clear(userName);
}

bool exportCsv(const QString& file, const QString& userName)
{
    const HistoryModuleApi* api = module();
    return api && api->exportCsv(file, userName);
}

QString takeMessage()
{
    Loaded& l = loaded();
    {
        QMutexLocker lock(&l.mutex);
        if (!l.api) {
            if (l.failure.isEmpty() || l.failureReported)
                return {};
            l.failureReported = true;
            return l.failure;
        }
    }
    return l.api->takeMessage();
}

bool isLoaded()
{
    QMutexLocker lock(&loaded().mutex);
    return loaded().api != nullptr;
}

void setModuleFolderForTests(const QString& folder)
{
    QMutexLocker lock(&loaded().mutex);
    loaded().moduleFolder = folder;
}

void resetForTesting()
{
    Loaded& l = loaded();
    QMutexLocker lock(&l.mutex);
    l.failureReported = false;
    if (l.api)
        l.api->resetForTesting();
}

} // namespace HistoryAccess
