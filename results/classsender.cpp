#include "results/classsender.h"

#include "results/classaccess.h"

#include <QAtomicInt>
#include <QMutex>
#include <QThread>

class ClassSender::Worker : public QObject {
public:
    Worker(QString conninfo, QString outboxFile, StoreSource store, ClassSender* sender)
        : conninfo_(std::move(conninfo)), outbox_(std::move(outboxFile)), store_(std::move(store)), sender_(sender)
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
        while (store) {
            const QList<ClassRun> runs = outbox_.waiting(ClassSender::kBatch);
            if (runs.isEmpty()) {
                tell([sent](ClassSender* s) { emit s->allSent(sent); });
                return;
            }
            const ClassStore::Result result = store->send(conninfo_, runs);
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
    QMutex senderMutex_;
    ClassSender* sender_;
    QAtomicInt asked_;
};

ClassSender::ClassSender(QString conninfo, QString outboxFile, QObject* parent)
    : ClassSender(std::move(conninfo), std::move(outboxFile), &ClassAccess::store, parent)
{
}

ClassSender::ClassSender(QString conninfo, QString outboxFile, StoreSource store, QObject* parent)
    : QObject(parent), conninfo_(std::move(conninfo)), outbox_(outboxFile), thread_(new QThread),
      worker_(new Worker(conninfo_, outboxFile, std::move(store), this))
{
    thread_->setObjectName(QStringLiteral("orbika-class-sender"));
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

ClassSender::~ClassSender()
{
    worker_->orphan();
    thread_->quit();
    // An attempt on its way ends within its time limits; the course does not
    // wait that long to close. Then the thread and its worker are left to the
    // end of the program (its signals go to no one: this object is gone).
    if (thread_->wait(QDeadlineTimer(2000)))
        delete thread_;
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
