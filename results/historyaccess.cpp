/*
 * Loads the run history's module on first demand and hands out one HistoryStore for the whole
 * process. store() builds the path, openModule() resolves the entry and lets the module compare
 * build ids, and a null result is replaced by an UnavailableHistory carrying the reason, so
 * callers get a usable reference either way. The choice sits in one Loaded object behind its mutex
 * and is not revisited; later calls only pass the folders on again.
 */
#include "results/historyaccess.h"

#include "common/buildid.h"
#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/programfolder.h"

#include <QLibrary>
#include <QMutex>

#include <memory>
#include <vector>

namespace HistoryAccess {

namespace {

// The history when its module could not be loaded: every call fails, and
// the first message tells why.
class UnavailableHistory final : public HistoryStore {
public:
    explicit UnavailableHistory(QString failure) : failure_(std::move(failure)) {}

    bool record(const HistoryRun&) override { return false; }
    QList<HistoryRun> runs(const QString&, int) override { return {}; }
    bool deleteUser(const QString&) override { return false; }
    bool clear(const QString&) override { return false; }
    bool exportCsv(const QString&, const QString&) override { return false; }
    QString takeMessage() override
    {
        // Testing and setting reported_ under one lock keeps two threads from both getting the
        // message.
        QMutexLocker lock(&mutex_);
        if (reported_)
            return {};
        reported_ = true;
        return failure_;
    }
    void useFolders(const QString&, const QString&) override {}
    void resetForTests() override
    {
        QMutexLocker lock(&mutex_);
        reported_ = false;
    }

private:
    QMutex mutex_;
    const QString failure_;
    bool reported_ = false;
};

struct Loaded {
    QMutex mutex;
    HistoryStore* store = nullptr; // the module's or an UnavailableHistory; kept to the end
    bool fromModule = false;
    QString moduleFolder; // a test's; empty: the program folder
};

Loaded& loaded()
{
    static Loaded l;
    return l;
}

} // namespace

HistoryStore* openModule(const QString& file, const char* programBuildId, QString* failure)
{
    auto library = std::make_unique<QLibrary>(file);
    using Entry = HistoryStore* (*)(const char*);
    // resolve() loads the library itself if needed; a file that does not load and a missing symbol
    // both give a null entry.
    const auto entry = reinterpret_cast<Entry>(library->resolve(ORBIKA_HISTORY_STORE_ENTRY));
    HistoryStore* store = entry ? entry(programBuildId) : nullptr;
    if (!store) {
        if (failure)
            *failure = entry ? QStringLiteral("moduł pochodzi z innej wersji programu") : library->errorString();
        // A file can load and still be refused, for lack of the entry or for its build id.
        if (library->isLoaded())
            library->unload();
        return nullptr;
    }
    // The module stays loaded for the rest of the program's run: its handle is
    // kept here (a QLibrary going away does not unload what it loaded).
    static QMutex keptMutex;
    static std::vector<std::unique_ptr<QLibrary>> kept;
    QMutexLocker lock(&keptMutex);
    kept.push_back(std::move(library));
    return store;
}

HistoryStore& store()
{
    Loaded& l = loaded();
    // Held through the load, so threads arriving together wait for one attempt and share its
    // result.
    QMutexLocker lock(&l.mutex);
    if (!l.store) {
        const QString folder = l.moduleFolder.isEmpty() ? ProgramFolder::path() : l.moduleFolder;
        QString reason;
        l.store = openModule(folder + QLatin1Char('/') + QString::fromLatin1(kModuleName), kBuildId, &reason);
        // Set before the fallback fills l.store, or isLoaded() would be true for an
        // UnavailableHistory too.
        l.fromModule = l.store != nullptr;
        if (!l.store)
            l.store = new UnavailableHistory(
                IoError(QString::fromLatin1(kModuleName),
                        QStringLiteral("Historia ćwiczeń nie została odczytana ani zapisana (%1).").arg(reason))
                    .message());
    }
    // Repeated on each call, so folders changed since the last one still reach the store.
    l.store->useFolders(ProgramFolder::overriddenForTests() ? ProgramFolder::path() : QString(),
                        DataFolder::isPortable() ? QString() : DataFolder::path());
    return *l.store;
}

bool isLoaded()
{
    QMutexLocker lock(&loaded().mutex);
    return loaded().fromModule;
}

void setModuleFolderForTests(const QString& folder)
{
    // Takes effect only before the first store(): a store once chosen, even the fallback, stays.
    QMutexLocker lock(&loaded().mutex);
    loaded().moduleFolder = folder;
}

void resetForTests()
{
    Loaded& l = loaded();
    QMutexLocker lock(&l.mutex);
    if (l.store)
        l.store->resetForTests();
}

} // namespace HistoryAccess
