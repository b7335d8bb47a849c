/*
 * Finds the film factory by its symbol name at run time and wraps what it returns in an owning
 * pointer, so this code needs no link to the module.
 */
#include "media/foreignfilm.h"

#include "common/buildid.h"

#include <QCoreApplication>

#include <dlfcn.h>

namespace {

using Create = ForeignFilm* (*)(const char*, ForeignFilm::Events*);

Create findCreate()
{
    // Linked in already (the tests are), or the module beside the program.
    if (auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "orbika_create_foreign_film")))
        return create;
    const QByteArray module = (QCoreApplication::applicationDirPath() + QStringLiteral("/orbika-films.so")).toLocal8Bit();
    // RTLD_NOW makes a module with unresolved symbols fail here, not in a later call.
    void* handle = dlopen(module.constData(), RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<Create>(dlsym(handle, "orbika_create_foreign_film")) : nullptr;
}

} // namespace

std::unique_ptr<ForeignFilm> ForeignFilm::create(Events events)
{
    // The lookup runs once per process, and a null result is kept as well.
    static const Create create = findCreate();
    return std::unique_ptr<ForeignFilm>(create ? create(kBuildId, &events) : nullptr);
}
