#pragma once
// What the results table shows of a user's record: one row per exercise and
// the box with the most recent recording, as texts.

#include <QList>
#include <QString>
#include <array>
#include <optional>

class UserRecord;

namespace ResultsTable {

constexpr int kColumns = 9;  // lesson, exercise, material, grade, precision, speed, status, date, time
constexpr int kBoxRows = 6;  // lesson, exercise, material, date, time, grade

// Row n (1..24) of the table.
std::array<QString, kColumns> exerciseRow(const UserRecord& record, int n);
// The last-recording box; the precision and the speed are not shown.
std::array<QString, kBoxRows> lastRecording(const UserRecord& record);
// The record shown for `name`: the last one whose name matches exactly.
std::optional<UserRecord> recordOf(const QList<UserRecord>& records, const QString& name);

} // namespace ResultsTable
