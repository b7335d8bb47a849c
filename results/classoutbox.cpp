#include "results/classoutbox.h"

#include "common/datafolder.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>

#include <limits>

namespace {

constexpr int kLockWaitMs = 10000;

QString lockName(const QString& file)
{
    QString lock = file;
    if (lock.endsWith(QLatin1String(".jsonl")))
        lock.chop(6);
    return lock + QStringLiteral(".lock");
}

QList<QByteArray> lines(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> all = in.readAll().split('\n');
    all.removeIf([](const QByteArray& line) { return line.trimmed().isEmpty(); });
    return all;
}

} // namespace

QString ClassOutbox::defaultFile()
{
    return DataFolder::file(QString::fromLatin1(kFileName));
}

bool ClassOutbox::add(const ClassRun& run, QString* error)
{
    QLockFile lock(lockName(file_));
    if (!lock.tryLock(kLockWaitMs)) {
        *error = QStringLiteral("%1 jest zajęty").arg(lockName(file_));
        return false;
    }
    QFile out(file_);
    // A line cut short by a crash before this one stays a line of its own.
    const bool needsBreak = out.size() > 0 && [&] {
        QFile tail(file_);
        return tail.open(QIODevice::ReadOnly) && tail.seek(tail.size() - 1) && tail.read(1) != "\n";
    }();
    const QByteArray line = (needsBreak ? QByteArray("\n") : QByteArray()) + encodeClassRun(run) + '\n';
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append) || out.write(line) != line.size() || !out.flush()) {
        *error = QStringLiteral("%1: %2").arg(DataFolder::shownName(file_), out.errorString());
        return false;
    }
    return true;
}

QList<ClassRun> ClassOutbox::waiting(int limit) const
{
    QList<ClassRun> runs;
    for (const QByteArray& line : lines(file_)) {
        if (runs.size() >= limit)
            break;
        ClassRun run;
        if (decodeClassRun(line, &run))
            runs << run;
    }
    return runs;
}

int ClassOutbox::count() const
{
    return waiting(std::numeric_limits<int>::max()).size();
}

bool ClassOutbox::remove(const QSet<QUuid>& sent, QString* error)
{
    QLockFile lock(lockName(file_));
    if (!lock.tryLock(kLockWaitMs)) {
        *error = QStringLiteral("%1 jest zajęty").arg(lockName(file_));
        return false;
    }
    QByteArray kept;
    for (const QByteArray& line : lines(file_)) {
        ClassRun run;
        if (decodeClassRun(line, &run) && sent.contains(run.id))
            continue;
        kept += line + '\n';
    }
    if (kept.isEmpty()) {
        if (QFile::exists(file_) && !QFile::remove(file_)) {
            *error = QStringLiteral("%1 nie został usunięty").arg(DataFolder::shownName(file_));
            return false;
        }
        return true;
    }
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit()) {
        *error = QStringLiteral("%1: %2").arg(DataFolder::shownName(file_), out.errorString());
        return false;
    }
    return true;
}
