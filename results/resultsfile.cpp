/*
 * Keeps every user's results in one file of fixed-size records, changed by reading the whole file,
 * editing the bytes in memory and writing the whole file back. UserRecord gives typed access to
 * one record's bytes, and the ResultsFile functions find records by index or by stored name. An
 * operation first takes the DataFileLock, then calls load() or present(), which settle an
 * interrupted deletion before looking at the file. Additions, recordings and clearings are written
 * with RecordFile::replace, while a deletion goes through wyniki.tmp. ListUsers and FindUser take
 * no lock themselves because readAll holds it for them.
 */
#include "results/resultsfile.h"

#include "common/binrecord.h"
#include "common/datafilelock.h"
#include "common/datafolder.h"
#include "common/ioerror.h"
#include "common/recordfile.h"
#include "common/systemerror.h"
#include "engine/catalogue.h"
#include "results/message.h"
#include "settings/settingsrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

using namespace ResultsLayout;

namespace {


QString fileLabel(const QString& path)
{
    return DataFolder::shownName(path);
}

} // namespace

// The empty result for an unlisted value doubles as the validity test: RecordResult stores nothing
// when it gets one. The longest text has 27 characters, so all three fit the 45-character status
// field.
QString statusText(int endKind)
{
    switch (static_cast<MessageMode>(endKind)) {
    case MessageMode::ExerciseAbandoned:
        return QStringLiteral("przerwane przez użytkownika");
    case MessageMode::ExerciseFinished:
        return QStringLiteral("ćwiczenie zakończone");
    case MessageMode::ExerciseOverTimeLimit:
        return QStringLiteral("przekroczony limit czasu");
    default:
        return {};
    }
}

// The results stay at their empty defaults. n must be a valid exercise number, as it goes to the
// catalogue unchecked.
ExerciseEntry ExerciseEntry::fresh(int n)
{
    ExerciseEntry entry;
    entry.Lesson = Catalogue::lessonOf(n);
    entry.ExerciseInLesson = Catalogue::numberInLesson(n);
    entry.Material = Catalogue::material(n);
    return entry;
}

UserRecord::UserRecord() : bytes_(kRecordSize, '\0') {}

UserRecord UserRecord::fromBytes(const QByteArray& bytes)
{
    // Q_ASSERT disappears in release builds, so the caller must guarantee the length. recordAt
    // does so as long as its index is below recordCount and the content came from load().
    Q_ASSERT(bytes.size() == kRecordSize);
    UserRecord record;
    record.bytes_ = bytes;
    return record;
}

// Decodes a copy: changing the returned entry alters nothing until it is passed to setEntry. Entry
// 2 starts at 180, so its grade is read at 180 + 54 = 234; entry 24 starts at 4140 and ends just
// before the summary at 4320.
ExerciseEntry UserRecord::entry(int n) const
{
    const int base = entryOffset(n);
    ExerciseEntry e;
    e.Lesson = Record::readInt32(bytes_, base + kLesson);
    e.ExerciseInLesson = Record::readInt32(bytes_, base + kExerciseInLesson);
    e.Material = Record::readShortString(bytes_, base + kMaterial, kMaterialCapacity);
    e.Grade = Record::readShortString(bytes_, base + kGrade, kGradeCapacity);
    e.Precision = Record::readShortString(bytes_, base + kPrecision, kPrecisionCapacity);
    e.Speed = Record::readShortString(bytes_, base + kSpeed, kSpeedCapacity);
    e.Status = Record::readShortString(bytes_, base + kStatus, kStatusCapacity);
    e.DoneDate = Record::readShortString(bytes_, base + kDoneDate, kDoneDateCapacity);
    e.DoneTime = Record::readShortString(bytes_, base + kDoneTime, kDoneTimeCapacity);
    return e;
}

// Writes in place at the offsets entry() reads, so both must use the same offset and capacity for
// a field. n is not checked here: 25 would land on the summary.
void UserRecord::setEntry(int n, const ExerciseEntry& e)
{
    const int base = entryOffset(n);
    Record::writeInt32(bytes_, base + kLesson, e.Lesson);
    Record::writeInt32(bytes_, base + kExerciseInLesson, e.ExerciseInLesson);
    Record::writeShortString(bytes_, base + kMaterial, kMaterialCapacity, e.Material);
    Record::writeShortString(bytes_, base + kGrade, kGradeCapacity, e.Grade);
    Record::writeShortString(bytes_, base + kPrecision, kPrecisionCapacity, e.Precision);
    Record::writeShortString(bytes_, base + kSpeed, kSpeedCapacity, e.Speed);
    Record::writeShortString(bytes_, base + kStatus, kStatusCapacity, e.Status);
    Record::writeShortString(bytes_, base + kDoneDate, kDoneDateCapacity, e.DoneDate);
    Record::writeShortString(bytes_, base + kDoneTime, kDoneTimeCapacity, e.DoneTime);
}

// The summary getters decode straight from bytes_ at fixed offsets; nothing is cached, so they see
// a setter's change at once.
std::int32_t UserRecord::lastLesson() const
{
    return Record::readInt32(bytes_, kLastLesson);
}

std::int32_t UserRecord::lastExerciseInLesson() const
{
    return Record::readInt32(bytes_, kLastExerciseInLesson);
}

QString UserRecord::lastMaterial() const
{
    return Record::readShortString(bytes_, kLastMaterial, kLastMaterialCapacity);
}

QString UserRecord::lastDate() const
{
    return Record::readShortString(bytes_, kLastDate, kLastDateCapacity);
}

QString UserRecord::lastTime() const
{
    return Record::readShortString(bytes_, kLastTime, kLastTimeCapacity);
}

QString UserRecord::lastGrade() const
{
    return Record::readShortString(bytes_, kLastGrade, kLastGradeCapacity);
}

QString UserRecord::lastPrecision() const
{
    return Record::readShortString(bytes_, kLastPrecision, kLastPrecisionCapacity);
}

QString UserRecord::userName() const
{
    return Record::readShortString(bytes_, kUserName, kUserNameCapacity);
}

// The summary setters touch only their own field. Keeping the summary in step with the entries is
// the work of recordAttempt and clearResults.
void UserRecord::setLastLesson(std::int32_t value)
{
    Record::writeInt32(bytes_, kLastLesson, value);
}

void UserRecord::setLastExerciseInLesson(std::int32_t value)
{
    Record::writeInt32(bytes_, kLastExerciseInLesson, value);
}

void UserRecord::setLastMaterial(const QString& text)
{
    Record::writeShortString(bytes_, kLastMaterial, kLastMaterialCapacity, text);
}

void UserRecord::setLastDate(const QString& text)
{
    Record::writeShortString(bytes_, kLastDate, kLastDateCapacity, text);
}

void UserRecord::setLastTime(const QString& text)
{
    Record::writeShortString(bytes_, kLastTime, kLastTimeCapacity, text);
}

void UserRecord::setLastGrade(const QString& text)
{
    Record::writeShortString(bytes_, kLastGrade, kLastGradeCapacity, text);
}

void UserRecord::setLastPrecision(const QString& text)
{
    Record::writeShortString(bytes_, kLastPrecision, kLastPrecisionCapacity, text);
}

// The stored name is the key the ResultsFile lookups compare with, so read it back with userName()
// when the form after cutting matters.
void UserRecord::setUserName(const QString& name)
{
    Record::writeShortString(bytes_, kUserName, kUserNameCapacity, name);
}

// Reserved1 keeps its other 17 bytes and Reserved3 its other 55.
void UserRecord::clearReserved()
{
    Record::writeByte(bytes_, kReserved1, 0);
    Record::writeInt32(bytes_, kReserved2, 0);
    Record::writeByte(bytes_, kReserved3, 0);
}

void UserRecord::recordAttempt(int n, int endKind, const QString& grade, const QString& precision,
                               const QString& speed, const QDateTime& when)
{
    const QString date = ResultsFile::dateText(when.date());
    const QString time = ResultsFile::timeText(when.time());

    // The entry is read first so that its lesson, number and material survive the rewrite; only
    // the six result fields below are replaced.
    ExerciseEntry e = entry(n);
    e.Grade = grade;
    e.Precision = precision;
    e.Speed = speed;
    e.Status = statusText(endKind);
    e.DoneDate = date;
    e.DoneTime = time;
    setEntry(n, e);

    // The summary points at the entry as it stands; the speed is not kept here.
    setLastLesson(e.Lesson);
    setLastExerciseInLesson(e.ExerciseInLesson);
    setLastMaterial(e.Material);
    setLastDate(date);
    setLastTime(time);
    setLastGrade(grade);
    // The summary field holds 8 characters against 10 in the entry, so a 9-character precision
    // would be whole in the entry and cut here.
    setLastPrecision(precision);
    clearReserved();
}

void UserRecord::clearResults()
{
    // Entries are numbered from 1, as entryOffset expects; starting at 0 would give the offset
    // -180.
    for (int n = 1; n <= kEntryCount; ++n)
        setEntry(n, ExerciseEntry::fresh(n));
    setLastLesson(0);
    setLastExerciseInLesson(0);
    setLastMaterial({});
    setLastDate({});
    setLastTime({});
    setLastGrade({});
    setLastPrecision({});
    clearReserved();
}

namespace {

// Returned by reference so that setClock can assign to it. It starts as an empty function, which
// now() takes to mean the system clock.
ResultsFile::Clock& recordingClock()
{
    static ResultsFile::Clock current;
    return current;
}

QDateTime now()
{
    return recordingClock() ? recordingClock()() : QDateTime::currentDateTime();
}

// Being [[noreturn]], it lets callers go on after a failed check without an else or a dummy return
// value.
[[noreturn]] void failOn(const QString& path, const QString& reason)
{
    throw IoError(fileLabel(path), reason);
}

// A deletion writes the remaining users to wyniki.tmp and renames it over
// wyniki.dat in one step, so wyniki.dat is whole at every moment:
// - wyniki.tmp beside wyniki.dat belongs to a deletion that never reached the
//   rename (it may be half written). wyniki.dat still holds every user and
//   every result, and may be newer than the copy: the copy is dropped.
// - wyniki.tmp without wyniki.dat is all that is left of the users: it
//   becomes wyniki.dat.
// Returns true when wyniki.dat was restored from the copy.
// Called holding the lock (DataFileLock), which has already removed the
// write-beside copies of replacing writes that died before their rename.
// Every deletion holds the lock too, so a wyniki.tmp found here is a dead one's.
bool settleInterruptedDeletion()
{
    const QString temporary = ResultsFile::temporaryPath();
    // A folder of this name is not a leftover copy and is left alone; replaceThroughTemporary
    // reports it if a deletion needs the place.
    if (!QFileInfo(temporary).isFile())
        return false;
    const QString target = ResultsFile::path();
    if (QFileInfo::exists(target)) {
        // Failing to remove it is harmless: it is dropped again next time.
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename does not overwrite an existing file, which suits this point: the target has
    // just been found missing.
    if (!QFile::rename(temporary, target))
        failOn(temporary, QStringLiteral("Nie można przywrócić pliku wyników z kopii przerwanego usuwania "
                                         "użytkownika."));
    return true;
}

// The division drops a partial record at the end; load() has already refused such content.
int recordCount(const QByteArray& content)
{
    return static_cast<int>(content.size() / kRecordSize);
}

// The index is not checked: mid() past the end would give fewer bytes than a record needs. It is
// widened before the multiplication so the offset is computed in qsizetype.
UserRecord recordAt(const QByteArray& content, int index)
{
    return UserRecord::fromBytes(content.mid(qsizetype(index) * kRecordSize, kRecordSize));
}

// Replaces exactly as many bytes as it inserts, so the other records keep their places and the
// file its length.
void putRecord(QByteArray& content, int index, const UserRecord& record)
{
    content.replace(qsizetype(index) * kRecordSize, kRecordSize, record.bytes());
}

QList<UserRecord> records(const QByteArray& content)
{
    QList<UserRecord> all;
    for (int i = 0; i < recordCount(content); ++i)
        all.append(recordAt(content, i));
    return all;
}

// Whether wyniki.dat exists, once an interrupted deletion is settled. Holding the lock.
bool present()
{
    // Settling must come first. A lone wyniki.tmp would otherwise look like a missing file, the
    // caller would create a new wyniki.dat with only the anonymous user, and the next access would
    // then drop the copy holding the real users.
    settleInterruptedDeletion();
    return RecordFile::exists(ResultsFile::path());
}

// The whole file, checked to be a sequence of whole records.
QByteArray load()
{
    settleInterruptedDeletion();
    const QString file = ResultsFile::path();
    // A missing file is an error here; operations that create it ask present() before loading.
    if (!RecordFile::exists(file))
        failOn(file, QStringLiteral("Plik nie istnieje."));
    const QByteArray content = RecordFile::readAll(file);
    // Needs its own test, since 0 is a multiple of the record size and would pass the next one.
    if (content.isEmpty())
        failOn(file, QStringLiteral("Plik jest pusty: nie zawiera żadnego użytkownika. Plik pozostawiono bez zmian."));
    // Two records make 9048 bytes; a file of 9050 leaves a remainder of 2 and is refused.
    if (content.size() % kRecordSize != 0)
        failOn(file, QStringLiteral("Długość pliku (%1 B) nie jest wielokrotnością długości rekordu (%2 B): "
                                    "ostatni rekord jest niepełny. Plik pozostawiono bez zmian.")
                         .arg(content.size())
                         .arg(kRecordSize));
    return content;
}

// Flushes the folder entry, so that the rename itself reaches the disk and not just the file's
// contents. It is best effort: by then the file is already replaced, so a failure is not reported.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes `content` to wyniki.tmp, flushes it to the disk and renames it over
// wyniki.dat. Until the rename wyniki.dat is the old, whole file; after it, the
// new one. A failure before the rename removes the copy and changes nothing.
void replaceThroughTemporary(const QByteArray& content)
{
    const QString temporary = ResultsFile::temporaryPath();
    const QString target = ResultsFile::path();
    if (QFileInfo(temporary).isDir())
        failOn(temporary, QStringLiteral("W miejscu pliku jest folder."));
    {
        QFile copy(temporary);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failOn(temporary, QStringLiteral("Nie można utworzyć pliku (%1).").arg(SystemError::ofDevice(copy)));
        // The order matters: flush() hands QFile's buffer to the system, and only then can fsync()
        // push all of it to the disk. The chain stops at the first failure, and a short write
        // counts as one.
        const bool written =
            copy.write(content) == content.size() && copy.flush() && ::fsync(copy.handle()) == 0;
        copy.close();
        if (!written) {
            QFile::remove(temporary);
            failOn(temporary, QStringLiteral("Nie można zapisać pliku."));
        }
    }
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing target. The error_code form returns the
    // failure, so the copy can be removed before an IoError is thrown.
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error) {
        QFile::remove(temporary);
        failOn(target, QStringLiteral("Nie można zastąpić pliku (%1).").arg(SystemError::text(error.value())));
    }
    syncFolder(QFileInfo(target).absolutePath());
}

// Compares with the name as stored, so a name longer than its field matches nothing; AddUser
// therefore compares the cut form.
bool isNamed(const UserRecord& record, const QString& name)
{
    return record.userName() == name;
}

} // namespace

QString ResultsFile::path()
{
    return DataFolder::file(u"wyniki.dat");
}

QString ResultsFile::temporaryPath()
{
    return DataFolder::file(u"wyniki.tmp");
}

QString ResultsFile::dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString ResultsFile::timeText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

void ResultsFile::setClock(Clock clock)
{
    recordingClock() = std::move(clock);
}

// The lock ends with the call, so the answer may be outdated when the caller acts on it. To create
// the file on that condition, use CreateIfMissing.
bool ResultsFile::exists()
{
    const DataFileLock lock(path());
    return present();
}

QList<UserRecord> ResultsFile::readAll()
{
    const DataFileLock lock(path());
    return records(load());
}

void ResultsFile::CreateResultsFile()
{
    const DataFileLock lock(path());
    // True only when the users were restored from the copy. If wyniki.dat was there all along, it
    // is replaced below.
    if (settleInterruptedDeletion())
        return;
    RecordFile::replace(path(), NewUserRecord(SettingsFile::kAnonymousUser).bytes());
}

bool ResultsFile::CreateIfMissing()
{
    const DataFileLock lock(path());
    // A file just restored from an interrupted deletion counts as present, so its users are kept.
    if (present())
        return false;
    RecordFile::replace(path(), NewUserRecord(SettingsFile::kAnonymousUser).bytes());
    return true;
}

// clearResults fills in the catalogue fields of all entries, which a zeroed record lacks.
UserRecord ResultsFile::NewUserRecord(const QString& name)
{
    UserRecord record;
    record.clearResults();
    record.setUserName(name);
    return record;
}

QStringList ResultsFile::ListUsers()
{
    QStringList names;
    for (const UserRecord& record : readAll())
        names.append(record.userName());
    return names;
}

UserRecord ResultsFile::ReadUserRecord(int index)
{
    const DataFileLock lock(path());
    const QByteArray content = load();
    // Checked before recordAt, which does not check; negative indexes are refused as well.
    if (index < 0 || index >= recordCount(content))
        failOn(path(), QStringLiteral("Nie można odczytać rekordu nr %1 w całości: liczba rekordów w pliku: %2.")
                           .arg(index)
                           .arg(recordCount(content)));
    return recordAt(content, index);
}

bool ResultsFile::FindUser(const QString& name)
{
    const QList<UserRecord> all = readAll();
    return std::any_of(all.cbegin(), all.cend(), [&name](const UserRecord& record) { return isNamed(record, name); });
}

ResultsFile::Added ResultsFile::AddUser(const QString& name)
{
    const DataFileLock lock(path());
    const QByteArray content = load();
    // The caller checked both before asking; another copy may have added
    // since, and the file must not end with two records of one name or more
    // than 12.
    const UserRecord added = NewUserRecord(name);
    const QList<UserRecord> all = records(content);
    // The new record's own name is compared, after cutting: two long names with the same first 15
    // characters count as one. This test precedes the limit, so a taken name in a full file gives
    // NameTaken.
    if (std::any_of(all.cbegin(), all.cend(), [&added](const UserRecord& r) { return isNamed(r, added.userName()); }))
        return Added::NameTaken;
    // The anonymous record counts towards the limit too.
    if (all.size() >= kMaxUsers)
        return Added::Full;
    RecordFile::replace(path(), content + added.bytes());
    return Added::Yes;
}

// A null shownName means none was given, and index is used as it stands; an empty but non-null one
// is compared like any other name.
QString ResultsFile::DeleteUser(int index, const QString& shownName)
{
    const DataFileLock lock(path());
    const QByteArray content = load();
    // The list the caller showed may be out of date: another copy may have
    // added or deleted users since. The user it showed is the one to go.
    if (!shownName.isNull() && (index < 0 || index >= recordCount(content) || !isNamed(recordAt(content, index), shownName))) {
        // -1 marks "not found yet" for the loop, and if it remains, the range check below turns it
        // into an empty return.
        index = -1;
        // Starts at 1 so that record 0 is never picked, and stops at the first match. If the list
        // showed a user at 3 and another copy has since deleted record 1, the user is found at 2.
        for (int i = 1; i < recordCount(content) && index < 0; ++i)
            if (isNamed(recordAt(content, i), shownName))
                index = i;
    }
    // Record 0 ("Anonim") stays; an index past the end has nothing to remove.
    if (index < 1 || index >= recordCount(content))
        return {};
    const QString deleted = recordAt(content, index).userName();
    QByteArray kept = content;
    // With three records (13572 bytes) and index 1, bytes 4524 to 9047 go and 9048 remain, the
    // last record moving to index 1.
    kept.remove(qsizetype(index) * kRecordSize, kRecordSize);
    replaceThroughTemporary(kept);
    return deleted;
}

void ResultsFile::RecordResult(const QString& name, int exerciseNumber, int endKind, const QString& gradeText,
                               const QString& precisionText, const QString& speedText)
{
    // Checked before the lock is taken, so an invalid call touches no file.
    if (!Catalogue::isValid(exerciseNumber) || statusText(endKind).isEmpty())
        return;
    // Taken before waiting for the lock, so a delay there does not shift the recorded time.
    const QDateTime when = now();
    const DataFileLock lock(path());
    // In this branch `name` is not used: the attempt goes to the anonymous user's new record.
    if (!present()) {
        UserRecord record = NewUserRecord(SettingsFile::kAnonymousUser);
        record.recordAttempt(exerciseNumber, endKind, gradeText, precisionText, speedText, when);
        RecordFile::replace(path(), record.bytes());
        return;
    }
    QByteArray content = load();
    bool changed = false;
    // Does not stop at the first match, so records sharing the name all get the attempt, with the
    // same date and time.
    for (int i = 0; i < recordCount(content); ++i) {
        UserRecord record = recordAt(content, i);
        if (!isNamed(record, name))
            continue;
        record.recordAttempt(exerciseNumber, endKind, gradeText, precisionText, speedText, when);
        putRecord(content, i, record);
        changed = true;
    }
    // With no matching record the file is not rewritten.
    if (changed)
        RecordFile::replace(path(), content);
}

std::optional<UserRecord> ResultsFile::ClearResults(const QString& name)
{
    const DataFileLock lock(path());
    QByteArray content = load();
    std::optional<UserRecord> cleared;
    for (int i = 0; i < recordCount(content); ++i) {
        UserRecord record = recordAt(content, i);
        if (!isNamed(record, name))
            continue;
        record.clearResults();
        putRecord(content, i, record);
        // If several records bear the name, the last one cleared is returned.
        cleared = record;
    }
    if (cleared)
        RecordFile::replace(path(), content);
    return cleared;
}
