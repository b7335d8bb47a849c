#pragma once
// Whole-record reading of the fixed-size record files beside the program (the
// lesson files). Every call opens, works and closes the file; every failure
// throws IoError naming the file and what went wrong. The data files of the
// data folder are reached through OpenFolder instead.

#include <QByteArray>
#include <QString>

namespace RecordFile {

bool exists(const QString& path);

// Size in bytes of an existing file.
qint64 size(const QString& path);

// Record `index` of `recordSize` bytes; a file too short to hold it is an error.
QByteArray readRecord(const QString& path, int recordSize, qint64 index);

} // namespace RecordFile
