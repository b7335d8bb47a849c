// The entry of orbika-history.so: the run history (History) behind
// HistoryStore, for the program it was built with.

#include "common/buildid.h"
#include "results/history.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) HistoryStore* orbika_history_store(const char* programBuildId)
{
    if (!programBuildId || std::strcmp(programBuildId, kBuildId) != 0)
        return nullptr;
    static History store;
    return &store;
}
