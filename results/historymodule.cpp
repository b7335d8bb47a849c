// The entry of orbika-history.so: the run history behind HistoryModuleApi.

#include "results/historymodule.h"

#include "common/datafolder.h"
#include "common/programfolder.h"
#include "results/history.h"

namespace {

void useFolders(const QString& programFolderOverride, const QString& dataFolder)
{
    ProgramFolder::overrideForTests(programFolderOverride);
    DataFolder::choose(dataFolder);
}

const HistoryModuleApi kApi{
    HistoryModuleApi::kApiVersion,
    useFolders,
    History::record,
    [](const QString& userName, int exercise) { return History::runs(userName, exercise); },
    History::deleteUser,
    History::clear,
    History::exportCsv,
    History::takeMessage,
    History::resetForTesting,
};

} // namespace

extern "C" __attribute__((visibility("default"))) const HistoryModuleApi* orbika_history_module()
{
    return &kApi;
}
