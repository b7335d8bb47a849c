#include "results/classsender.h"

#include "common/datafilelock.h"
#include "results/classaccess.h"

#include <QAtomicInt>
#include <QMutex>
#include <QThread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

class ClassSender::Worker : public QObject {
public:
    Worker(QString conninfo, QString outboxFile, StoreSource store, int stop, ClassSender* sender)
        : conninfo_(std::move(conninfo)), outbox_(std::move(outboxFile)), store_(std::move(store)), stop_(stop),
          sender_(sender)
    {
    }

    // The sender is going away: nothing more is said to it.
    void orphan()
    {
        QMutexLocker lock(&senderMutex_);
        sender_ = nullptr;
    }

    // Called on any thread: one attempt more after the one on its way.
    void ask()
    {
        if (asked_.fetchAndStoreOrdered(1) == 0)
            QMetaObject::invokeMethod(this, [this] { attempt(); }, Qt::QueuedConnection);
    }

private:
    void attempt()
    {
        asked_.storeRelease(0);
        // Nothing waiting (the usual start): the module is not even loaded.
        if (outbox_.waiting(1).isEmpty()) {
            tell([](ClassSender* s) { emit s->allSent(0); });
            return;
        }
        QString failure;
        ClassStore* store = store_(&failure);
        int sent = 0;
        while (store && !stopped()) {
            const QList<ClassRun> runs = outbox_.waiting(ClassSender::kBatch);
            if (runs.isEmpty()) {
                tell([sent](ClassSender* s) { emit s->allSent(sent); });
                return;
            }
            const ClassStore::Result result = store->send(conninfo_, runs, stop_);
            if (!result.ok) {
                failure = result.message;
                break;
            }
            QSet<QUuid> ids;
            for (const ClassRun& run : runs)
                ids.insert(run.id);
            if (!outbox_.remove(ids, &failure))
                break;
            sent += runs.size();
        }
        tell([failure](ClassSender* s) { emit s->attemptFailed(failure); });
    }

    bool stopped() const
    {
        pollfd raised{stop_, POLLIN, 0};
        return ::poll(&raised, 1, 0) == 1;
    }

    template <typename Signal>
    void tell(Signal signal)
    {
        QMutexLocker lock(&senderMutex_);
        if (sender_)
            QMetaObject::invokeMethod(sender_, [s = sender_, signal] { signal(s); }, Qt::QueuedConnection);
    }

    const QString conninfo_;
    ClassOutbox outbox_;
    StoreSource store_;
    const int stop_;
    QMutex senderMutex_;
    ClassSender* sender_;
    QAtomicInt asked_;
};

ClassSender::ClassSender(QString conninfo, QString outboxFile, QObject* parent)
    : ClassSender(std::move(conninfo), std::move(outboxFile), &ClassAccess::store, parent)
{
}

ClassSender::ClassSender(QString conninfo, QString outboxFile, StoreSource store, QObject* parent)
    : QObject(parent), conninfo_(std::move(conninfo)), outbox_(outboxFile), stop_(::eventfd(0, EFD_CLOEXEC)),
      thread_(new QThread), worker_(new Worker(conninfo_, outboxFile, std::move(store), stop_, this))
{
    thread_->setObjectName(QStringLiteral("orbika-class-sender"));
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

ClassSender::~ClassSender()
{
    worker_->orphan();
    // An attempt on its way gives up its connection at once; the runs it was
    // sending stay in the outbox for the next start.
    const quint64 one = 1;
    if (stop_ < 0 || ::write(stop_, &one, sizeof one) != sizeof one)
        qWarning("The class sender could not be told to stop.");
    thread_->quit();
    // What is left is the outbox's lock, waited for at most its patience.
    // Should even that not end (a data folder on a network that went away),
    // the thread and its worker are left to the end of the program rather
    // than destroyed while they run.
    if (!thread_->wait(QDeadlineTimer(DataFileLock::patience() + std::chrono::seconds(5)))) {
        qWarning("The class sender's thread did not end; it is left to the end of the program.");
        return;
    }
    delete thread_;
    if (stop_ >= 0)
        ::close(stop_);
}

bool ClassSender::add(const ClassRun& run, QString* error)
{
    if (!outbox_.add(run, error))
        return false;
    worker_->ask();
    return true;
}

void ClassSender::sendWaiting()
{
    worker_->ask();
}
