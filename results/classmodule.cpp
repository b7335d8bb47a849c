// The entry of orbika-class.so: the class server (ClassDatabase) behind
// ClassStore, for the program it was built with.

#include "common/buildid.h"
#include "results/classdatabase.h"

#include <cstring>

extern "C" __attribute__((visibility("default"))) ClassStore* orbika_class_store(const char* programBuildId)
{
    if (!programBuildId || std::strcmp(programBuildId, kBuildId) != 0)
        return nullptr;
    static ClassDatabase store;
    return &store;
}
