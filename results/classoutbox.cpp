#include "results/classoutbox.h"

#include "common/datafilelock.h"
#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/openfolder.h"

#include <QDate>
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

// When what stands in the outbox's place is not a file the course made (a
// link, a FIFO, a folder, a second name of another file, more than an outbox
// ever holds), it is moved aside as NAME.damaged-DATE, never opened: the runs
// go on into a new outbox instead of all being refused from then on. False
// when the outbox is a plain file of the course's (or missing), or cannot be
// moved.
bool setAsideIfForeign(const OpenFolder& folder, const QString& name)
{
    try {
        folder.check(name, ClassOutbox::kMaxSize);
        return false;
    } catch (const IoError&) {
    }
    const QString stem = name + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    QString aside = stem;
    for (int n = 2; folder.contains(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    try {
        folder.rename(name, aside);
    } catch (const IoError&) {
        return false;
    }
    qWarning("orbika: %s was not a file of the course's; it was moved aside as %s",
             qUtf8Printable(folder.filePath(name)), qUtf8Printable(aside));
    return true;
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
        const QByteArray line = encodeClassRun(run) + '\n';
        try {
            lock.folder().appendLines(lock.fileName(), line, kMaxSize);
        } catch (const IoError&) {
            if (!setAsideIfForeign(lock.folder(), lock.fileName()))
                throw;
            lock.folder().appendLines(lock.fileName(), line, kMaxSize);
        }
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
