#pragma once
// wyniki.dat: one 4524-byte UserRecord per user, in the order the users were
// added, little-endian, no header. A record holds the latest attempt at each of
// the 24 exercises and a summary of the most recent recording, keyed by the
// user's name. Every operation opens the file, works and closes it; every
// failure is an IoError and leaves the file as it was.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace ResultsLayout {
constexpr int kRecordSize = 4524;
constexpr int kMaxUsers = 12;
constexpr int kEntryCount = 24;
constexpr int kEntrySize = 180;
// The largest file the course writes, and the largest it reads.
constexpr qint64 kMaxFileSize = qint64(kMaxUsers) * kRecordSize;

// UserRecord: entry n (1..24) starts at (n - 1) * 180, then the summary.
constexpr int kLastLesson = 4320;
constexpr int kLastExerciseInLesson = 4324;
constexpr int kLastMaterial = 4328;   // 1 + 45
constexpr int kLastDate = 4374;       // 1 + 12
constexpr int kLastTime = 4387;       // 1 + 12
constexpr int kLastGrade = 4400;      // 1 + 20
constexpr int kLastPrecision = 4421;  // 1 + 8
constexpr int kUserName = 4430;       // 1 + 15
constexpr int kReserved1 = 4446;      // 18 bytes, first one zeroed
constexpr int kReserved2 = 4464;      // int32, zeroed
constexpr int kReserved3 = 4468;      // 56 bytes, first one zeroed

constexpr int kLastMaterialCapacity = 45;
constexpr int kLastDateCapacity = 12;
constexpr int kLastTimeCapacity = 12;
constexpr int kLastGradeCapacity = 20;
constexpr int kLastPrecisionCapacity = 8;
constexpr int kUserNameCapacity = 15;

// ExerciseEntry, offsets within the entry; 177..179 are padding.
constexpr int kLesson = 0;
constexpr int kExerciseInLesson = 4;
constexpr int kMaterial = 8;     // 1 + 45
constexpr int kGrade = 54;       // 1 + 20
constexpr int kPrecision = 75;   // 1 + 10
constexpr int kSpeed = 86;       // 1 + 12
constexpr int kStatus = 99;      // 1 + 45
constexpr int kDoneDate = 145;   // 1 + 15
constexpr int kDoneTime = 161;   // 1 + 15

constexpr int kMaterialCapacity = 45;
constexpr int kGradeCapacity = 20;
constexpr int kPrecisionCapacity = 10;
constexpr int kSpeedCapacity = 12;
constexpr int kStatusCapacity = 45;
constexpr int kDoneDateCapacity = 15;
constexpr int kDoneTimeCapacity = 15;

constexpr int entryOffset(int n) { return (n - 1) * kEntrySize; }
} // namespace ResultsLayout

// The status text stored for an exercise end (MessageMode 1..3); empty for any other value.
QString statusText(int endKind);

// One exercise's latest attempt. Texts are cut to their fields when stored.
struct ExerciseEntry {
    std::int32_t Lesson = 0;
    std::int32_t ExerciseInLesson = 0;
    QString Material;
    QString Grade;
    QString Precision;
    QString Speed;
    QString Status;
    QString DoneDate;
    QString DoneTime;

    // Entry n as a new record holds it: catalogue fields, empty results.
    static ExerciseEntry fresh(int n);

    friend bool operator==(const ExerciseEntry&, const ExerciseEntry&) = default;
};

// One user's record. The bytes are kept whole, so the padding, the bytes after
// each text and the unread reserved bytes travel unchanged through a rewrite.
class UserRecord {
public:
    // 4524 zero bytes.
    UserRecord();
    // Exactly one record's bytes.
    static UserRecord fromBytes(const QByteArray& bytes);
    const QByteArray& bytes() const { return bytes_; }

    // n = 1..24.
    ExerciseEntry entry(int n) const;
    void setEntry(int n, const ExerciseEntry& entry);

    std::int32_t lastLesson() const;
    std::int32_t lastExerciseInLesson() const;
    QString lastMaterial() const;
    QString lastDate() const;
    QString lastTime() const;
    QString lastGrade() const;
    QString lastPrecision() const;
    QString userName() const;

    void setLastLesson(std::int32_t value);
    void setLastExerciseInLesson(std::int32_t value);
    void setLastMaterial(const QString& text);
    void setLastDate(const QString& text);
    void setLastTime(const QString& text);
    void setLastGrade(const QString& text);
    void setLastPrecision(const QString& text);
    void setUserName(const QString& name);

    // The first bytes of Reserved1 and Reserved3 and the whole of Reserved2.
    void clearReserved();

    // Stores an attempt at exercise n (1..24) that ended with `endKind` (1..3):
    // the entry's results, status, date and time, and the summary. The
    // catalogue fields of the entry stay as they are.
    void recordAttempt(int n, int endKind, const QString& grade, const QString& precision, const QString& speed,
                       const QDateTime& when);
    // Back to the new-record state; the name stays.
    void clearResults();

    friend bool operator==(const UserRecord&, const UserRecord&) = default;

private:
    QByteArray bytes_;
};

// The file in the data folder. wyniki.tmp exists only while a user is being
// deleted; one left by an interrupted deletion is settled at the next access
// (see resultsfile.cpp), so callers always see a whole file. Every other write
// replaces the file through a synced temporary renamed over it; a file of
// more than 12 records, or anything but a plain file, is refused unread. Every operation
// holds the file's lock (DataFileLock) from its first read to its last write,
// so copies of the program sharing the folder never lose each other's changes;
// one that cannot get the lock within a few seconds is an IoError and changes
// nothing.
namespace ResultsFile {

QString path();
QString temporaryPath();

// Dates and times as stored: one short date and one long time format
// everywhere ("dd.MM.yyyy", "HH:mm:ss"), both fitting the 12-character summary.
QString dateText(const QDate& date);
QString timeText(const QTime& time);

// The clock that dates each recording; tests make it exact. An empty clock
// restores the system clock.
using Clock = std::function<QDateTime()>;
void setClock(Clock clock);

// Whether wyniki.dat exists (after settling an interrupted deletion). Callers
// that create the file when it is missing ask here.
bool exists();

// Every record in file order (the results table reads them all).
QList<UserRecord> readAll();

// Creates the file, or truncates it, holding NewUserRecord("Anonim") alone.
// Users recovered from an interrupted deletion are kept instead.
void CreateResultsFile();
// What the windows do when they find the file missing: CreateResultsFile, but
// decided under the lock, so a copy never truncates the file another has just
// created. Whether the file was created.
bool CreateIfMissing();
UserRecord NewUserRecord(const QString& name);
QStringList ListUsers();
// Record `index` (0-based); an index past the end is an IoError.
UserRecord ReadUserRecord(int index);
// Exact, case-sensitive comparison of the whole name.
bool FindUser(const QString& name);
// Appends NewUserRecord(name) with the name cut to 15 characters. The caller
// checks for a duplicate and for the limit before asking; both are checked
// again under the lock, as another copy may have added users since.
enum class Added { Yes, NameTaken, Full };
Added AddUser(const QString& name);
// Removes record `index` (1 or more), keeping the order of the others, and
// returns its name. Index 0 ("Anonim") and indexes past the end remove
// nothing and return an empty name. `shownName`, when given, is the name the
// caller's list showed at `index`: if another copy has moved that user, the
// record bearing the name goes, and nothing when no record (past index 0)
// bears it any more.
QString DeleteUser(int index, const QString& shownName = QString());
// Stores an attempt for every record named `name`; nothing when none is. With
// no file, the file is created for "Anonim" holding this attempt. Exercise
// numbers outside 1..24 and end kinds outside 1..3 store nothing.
void RecordResult(const QString& name, int exerciseNumber, int endKind, const QString& gradeText,
                  const QString& precisionText, const QString& speedText);
// Every record named `name` back to the new-record state (the name stays);
// the cleared record, or nothing when no record bears the name.
std::optional<UserRecord> ClearResults(const QString& name);

} // namespace ResultsFile
