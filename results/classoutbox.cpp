#include "results/classoutbox.h"

#include "common/datafilelock.h"
#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/openfolder.h"

#include <QFileInfo>

#include <limits>

namespace {

QList<QByteArray> lines(const QByteArray& content)
{
    QList<QByteArray> all = content.split('\n');
    all.removeIf([](const QByteArray& line) { return line.trimmed().isEmpty(); });
    return all;
}

// The outbox as it stands; a missing one is empty. Throws IoError for
// anything but a plain file of the course's (a link, a FIFO, an oversize file).
QByteArray contentOf(const OpenFolder& folder, const QString& name)
{
    return folder.read(name, ClassOutbox::kMaxSize).value_or(QByteArray());
}

} // namespace

QString ClassOutbox::defaultFile()
{
    return DataFolder::file(QString::fromLatin1(kFileName));
}

bool ClassOutbox::add(const ClassRun& run, QString* error)
{
    try {
        // Added at the end: the runs already waiting are neither read nor
        // written again. A line cut short before (a copy killed while adding
        // it) is ended first and stays a line of its own.
        const DataFileLock lock(file_);
        lock.folder().appendLines(lock.fileName(), encodeClassRun(run) + '\n', kMaxSize);
        return true;
    } catch (const IoError& failure) {
        *error = failure.message();
        return false;
    }
}

QList<ClassRun> ClassOutbox::waiting(int limit) const
{
    QList<ClassRun> runs;
    try {
        // Read without the lock: a run being added meanwhile may show as a
        // line cut short, which is passed over here and read the next time.
        const OpenFolder folder(QFileInfo(file_).absolutePath());
        for (const QByteArray& line : lines(contentOf(folder, QFileInfo(file_).fileName()))) {
            if (runs.size() >= limit)
                break;
            ClassRun run;
            if (decodeClassRun(line, &run))
                runs << run;
        }
    } catch (const IoError&) {
        // Nothing that can be read waits; the next add() says why.
    }
    return runs;
}

int ClassOutbox::count() const
{
    return static_cast<int>(waiting(std::numeric_limits<int>::max()).size());
}

bool ClassOutbox::remove(const QSet<QUuid>& sent, QString* error)
{
    try {
        const DataFileLock lock(file_);
        QByteArray kept;
        for (const QByteArray& line : lines(contentOf(lock.folder(), lock.fileName()))) {
            // A damaged line (a write cut short) goes with the sent ones.
            ClassRun run;
            if (!decodeClassRun(line, &run) || sent.contains(run.id))
                continue;
            kept += line + '\n';
        }
        if (kept.isEmpty())
            lock.folder().remove(lock.fileName());
        else
            lock.folder().replace(lock.fileName(), kept, kMaxSize);
        return true;
    } catch (const IoError& failure) {
        *error = failure.message();
        return false;
    }
}
