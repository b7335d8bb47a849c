/*
 * Turns a user's record into texts, ordered as the window's column headings and box labels, and
 * finds that record in a list by exact name.
 */
#include "results/resultstable.h"

#include "results/resultsfile.h"

namespace ResultsTable {

std::array<QString, kColumns> exerciseRow(const UserRecord& record, int n)
{
    const ExerciseEntry e = record.entry(n);
    return {QString::number(e.Lesson), QString::number(e.ExerciseInLesson), e.Material, e.Grade, e.Precision,
            e.Speed, e.Status, e.DoneDate, e.DoneTime};
}

std::array<QString, kBoxRows> lastRecording(const UserRecord& record)
{
    return {QString::number(record.lastLesson()), QString::number(record.lastExerciseInLesson()),
            record.lastMaterial(), record.lastDate(), record.lastTime(), record.lastGrade()};
}

std::optional<UserRecord> recordOf(const QList<UserRecord>& records, const QString& name)
{
    // The loop has no early exit: a later match overwrites this copy, and without a match it stays
    // empty.
    std::optional<UserRecord> found;
    for (const UserRecord& record : records)
        if (record.userName() == name)
            found = record;
    return found;
}

} // namespace ResultsTable
