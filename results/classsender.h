#pragma once
// Sends the outbox (ClassOutbox) to the class server on a thread of its own,
// so that the window thread never waits on the network: add() writes the run
// to the outbox and returns; the thread then sends whatever waits, oldest
// first, in batches, each in one transaction on a connection of its own.
// sendWaiting() asks for the same without a new run (the start of the
// course). Attempts asked for while one is on its way make one more attempt.
//
// A failed attempt leaves the runs in the outbox for the next one and says
// so (attemptFailed, on the thread that made the sender). The store comes
// from the class's module (ClassAccess), which the thread loads on its first
// attempt.

#include "results/classoutbox.h"
#include "results/classstore.h"

#include <QObject>
#include <QString>
#include <functional>

class QThread;

class ClassSender : public QObject {
    Q_OBJECT
public:
    // Where the store comes from: the module's, or a test's.
    using StoreSource = std::function<ClassStore*(QString* failure)>;

    ClassSender(QString conninfo, QString outboxFile, QObject* parent = nullptr);
    ClassSender(QString conninfo, QString outboxFile, StoreSource store, QObject* parent = nullptr);
    // Cuts an attempt on its way short (its runs stay in the outbox) and
    // waits for the thread to end.
    ~ClassSender() override;

    // Puts `run` in the outbox and has it sent. False (with the reason in
    // `error`) when even the outbox could not take it.
    bool add(const ClassRun& run, QString* error);
    // Has the waiting runs sent.
    void sendWaiting();

    const QString& conninfo() const { return conninfo_; }

    // How many runs one transaction carries.
    static constexpr int kBatch = 200;

signals:
    // After an attempt that sent everything waiting (`sent` runs this time).
    void allSent(int sent);
    // After an attempt that could not send: the message names the server.
    void attemptFailed(const QString& message);

private:
    class Worker;

    const QString conninfo_;
    ClassOutbox outbox_;
    // An eventfd, raised when the sender goes: ends a send on its way.
    int stop_ = -1;
    QThread* thread_ = nullptr;
    Worker* worker_ = nullptr;
};
