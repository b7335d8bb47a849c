#include "common/recordfile.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <unistd.h>

namespace {

QString fileName(const QString& path)
{
    return DataFolder::shownName(path);
}

[[noreturn]] void fail(const QString& path, const QString& reason, const QFileDevice& file)
{
    QString text = reason;
    if (file.error() != QFileDevice::NoError)
        text += QStringLiteral(" (") + SystemError::ofDevice(file) + QLatin1Char(')');
    throw IoError(fileName(path), text);
}

void openOrFail(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    if (QFileInfo(path).isDir())
        throw IoError(fileName(path), QStringLiteral("W miejscu pliku jest folder."));
    if (!file.open(mode))
        fail(path, QStringLiteral("Nie można otworzyć pliku."), file);
}

} // namespace

bool RecordFile::exists(const QString& path)
{
    return QFileInfo::exists(path);
}

qint64 RecordFile::size(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw IoError(fileName(path), QStringLiteral("Plik nie istnieje."));
    if (info.isDir())
        throw IoError(fileName(path), QStringLiteral("W miejscu pliku jest folder."));
    return info.size();
}

QByteArray RecordFile::readRecord(const QString& path, int recordSize, qint64 index)
{
    QFile file(path);
    openOrFail(file, path, QIODevice::ReadOnly);
    if (!file.seek(index * recordSize))
        fail(path, QStringLiteral("Nie można ustawić pozycji w pliku."), file);
    QByteArray record = file.read(recordSize);
    if (record.size() != recordSize)
        throw IoError(fileName(path), QStringLiteral("Plik jest za krótki: rekord %1 jest niepełny.").arg(index));
    return record;
}

QByteArray RecordFile::readAll(const QString& path)
{
    QFile file(path);
    openOrFail(file, path, QIODevice::ReadOnly);
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(path, QStringLiteral("Nie można odczytać pliku."), file);
    return content;
}

void RecordFile::writeRecord(const QString& path, int recordSize, qint64 index, const QByteArray& record)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        throw IoError(fileName(path), QStringLiteral("Plik nie istnieje."));
    openOrFail(file, path, QIODevice::ReadWrite);
    if (!file.seek(index * recordSize))
        fail(path, QStringLiteral("Nie można ustawić pozycji w pliku."), file);
    if (file.write(record) != record.size() || !file.flush())
        fail(path, QStringLiteral("Nie można zapisać pliku."), file);
}

void RecordFile::create(const QString& path, const QByteArray& content)
{
    QFile file(path);
    openOrFail(file, path, QIODevice::WriteOnly | QIODevice::Truncate);
    if (file.write(content) != content.size() || !file.flush())
        fail(path, QStringLiteral("Nie można zapisać pliku."), file);
}

void RecordFile::replace(const QString& path, const QByteArray& content, bool directInReadOnlyFolder)
{
    if (QFileInfo(path).isDir())
        throw IoError(fileName(path), QStringLiteral("W miejscu pliku jest folder."));
    QSaveFile file(path);
    file.setDirectWriteFallback(directInReadOnlyFolder);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, QStringLiteral("Nie można utworzyć pliku."), file);
    // commit() renames the copy over the file even when the last buffered
    // bytes could not be written (a full disk): flush and sync first, and
    // give up on the copy when either fails.
    if (file.write(content) != content.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const QString why = file.error() != QFileDevice::NoError ? SystemError::ofDevice(file)
                                                                 : SystemError::text(errno);
        const QString reason = QStringLiteral("Nie można zapisać pliku (%1). Plik pozostawiono bez zmian.").arg(why);
        file.cancelWriting();
        throw IoError(fileName(path), reason);
    }
    if (!file.commit())
        fail(path, QStringLiteral("Nie można zapisać pliku."), file);
}
