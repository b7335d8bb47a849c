#pragma once
// Whole-record access to the fixed-size record files (konfig.dat, wyniki.dat,
// the lesson files). Every call opens, works and closes the file; every failure
// throws IoError naming the file and what went wrong.

#include <QByteArray>
#include <QString>

namespace RecordFile {

bool exists(const QString& path);

// Size in bytes of an existing file.
qint64 size(const QString& path);

// Record `index` of `recordSize` bytes; a file too short to hold it is an error.
QByteArray readRecord(const QString& path, int recordSize, qint64 index);

// The whole file.
QByteArray readAll(const QString& path);

// Overwrites record `index` of an existing file in place (or appends it at the end).
void writeRecord(const QString& path, int recordSize, qint64 index, const QByteArray& record);

// Creates the file, or truncates it, and writes `content` as its whole content.
void create(const QString& path, const QByteArray& content);

// Replaces the file's content in one step: written beside it, flushed, then
// renamed over it, so a crash or a full disk leaves either the old or the new
// file. `directInReadOnlyFolder`: where the folder takes no copy beside the
// file, write the file itself instead of failing.
void replace(const QString& path, const QByteArray& content, bool directInReadOnlyFolder = false);

} // namespace RecordFile
