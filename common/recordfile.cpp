/*
 * Reads single records by position from fixed-size record files and turns each failure it detects
 * into an IoError with a Polish reason. No file stays open between calls, since the QFile is local
 * to the read.
 */
#include "common/recordfile.h"

#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/systemerror.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString fileName(const QString& path)
{
    return DataFolder::shownName(path);
}

[[noreturn]] void fail(const QString& path, const QString& reason, const QFileDevice& file)
{
    QString text = reason;
    // The device's own error is added in brackets only when it has one, so the reason can also
    // stand alone.
    if (file.error() != QFileDevice::NoError)
        text += QStringLiteral(" (") + SystemError::ofDevice(file) + QLatin1Char(')');
    throw IoError(fileName(path), text);
}

void openOrFail(QFile& file, const QString& path, QIODevice::OpenMode mode)
{
    // Checked before opening so that a folder gets its own message rather than a general open
    // failure.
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
    // A seek past the end can succeed, so the length read decides. With 100-byte records, index 2
    // starts at byte 200; a 250-byte file yields only 50 bytes and is refused.
    if (record.size() != recordSize)
        throw IoError(fileName(path), QStringLiteral("Plik jest za krótki: rekord %1 jest niepełny.").arg(index));
    return record;
}
