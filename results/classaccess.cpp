/*
 * Loads the class module at most once per process and hands out the store its entry function
 * returns. The first store() call settles the outcome, a pointer or a failure text, in one
 * mutex-guarded state that later calls read.
 */
#include "results/classaccess.h"

#include "common/buildid.h"
#include "common/programfolder.h"

#include <QLibrary>
#include <QMutex>

#include <memory>

namespace ClassAccess {

namespace {

struct Loaded {
    QMutex mutex;
    bool tried = false;
    ClassStore* store = nullptr;
    // Kept (reachable) to the end of the program: a QLibrary going away does
    // not unload what it loaded.
    std::unique_ptr<QLibrary> library;
    QString failure;
    QString moduleFolder;
};

Loaded& loaded()
{
    static Loaded l;
    return l;
}

} // namespace

ClassStore* store(QString* failure)
{
    Loaded& l = loaded();
    QMutexLocker lock(&l.mutex);
    if (!l.tried) {
        // Set before the attempt, so a failure is final too: later calls skip loading and get the
        // same text from l.failure.
        l.tried = true;
        const QString folder = l.moduleFolder.isEmpty() ? ProgramFolder::path() : l.moduleFolder;
        l.library = std::make_unique<QLibrary>(folder + QLatin1Char('/') + QString::fromLatin1(kModuleName));
        QLibrary* library = l.library.get();
        using Entry = ClassStore* (*)(const char*);
        const auto entry = reinterpret_cast<Entry>(library->resolve(ORBIKA_CLASS_STORE_ENTRY));
        // The entry function receives this build's id; a null from it is reported as a version
        // mismatch, a missing entry with the library's own error.
        l.store = entry ? entry(kBuildId) : nullptr;
        if (!l.store)
            l.failure = QStringLiteral("Moduł serwera klasy nie został wczytany (%1).")
                            .arg(entry ? QStringLiteral("moduł pochodzi z innej wersji programu")
                                       : library->errorString());
    }
    if (!l.store && failure)
        *failure = l.failure;
    return l.store;
}

bool isLoaded()
{
    QMutexLocker lock(&loaded().mutex);
    return loaded().store != nullptr;
}

void setModuleFolderForTests(const QString& folder)
{
    // Takes effect only before the first store() call, which reads the folder once.
    QMutexLocker lock(&loaded().mutex);
    loaded().moduleFolder = folder;
}

} // namespace ClassAccess
