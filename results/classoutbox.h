#pragma once
// The runs waiting for the class server: klasa-do-wyslania.jsonl in the data
// folder, one run per line (encodeClassRun), oldest first. A run goes in when
// it ends, before any attempt to send it, and leaves only when the server has
// taken it; a run sent again after a lost answer is stored once (its id).
//
// Copies of the course sharing a data folder share its outbox: every change
// is made under the data files' lock (DataFileLock, klasa-do-wyslania.jsonl.lock)
// through the folder's careful access (OpenFolder: no link followed, nothing
// over kMaxSize read or written, group-writable in a group's folder). A run
// is added at the end of the file (synced; a write that fails is taken back);
// only removing sent runs replaces the file whole (a temporary renamed over
// it). A line that cannot be read (a write cut short) is passed over, and
// dropped at the next removal.

#include "results/classrun.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

class ClassOutbox {
public:
    static constexpr char kFileName[] = "klasa-do-wyslania.jsonl";
    // Far more than a year of a room's runs waiting (some 100,000).
    static constexpr qint64 kMaxSize = 32 * 1024 * 1024;

    // The outbox at `file`.
    explicit ClassOutbox(QString file) : file_(std::move(file)) {}
    // The data folder's outbox (DataFolder); throws IoError as DataFolder::file.
    static QString defaultFile();

    const QString& file() const { return file_; }

    // Adds `run` at the end. Something the course did not make in the
    // outbox's place (a link, a FIFO, a folder, a hard link, an oversize
    // file) is moved aside, unopened, and a new outbox begun. False with the
    // reason in `error` (among them an outbox that would grow past kMaxSize:
    // it is left as it is).
    bool add(const ClassRun& run, QString* error);
    // The first `limit` runs waiting, oldest first.
    QList<ClassRun> waiting(int limit) const;
    int count() const;
    // Takes the runs with the ids `sent` out. False with the reason.
    bool remove(const QSet<QUuid>& sent, QString* error);

private:
    QString file_;
};
