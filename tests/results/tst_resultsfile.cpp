// wyniki.dat: records byte for byte against fixtures written out from the
// record tables, every operation on the file, interrupted deletions and
// damaged files.

#include "common/ioerror.h"
#include "results/resultsfile.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>
#include <functional>
#include <map>

namespace {

// Fixtures are built field after field in the order of the record tables, so
// every offset follows from the widths alone.
QByteArray le32(int value)
{
    // Lowest byte first: 5 becomes 05 00 00 00. The cast to unsigned makes the shifts plain bit
    // moves whatever the sign.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<unsigned>(value) >> (8 * i)) & 0xFF);
    return b;
}

// A field takes one byte more than its capacity: the length, the text, then zeros. "dobry" with
// capacity 20 gives the byte 5, five letters and 15 zeros, 21 bytes in all.
QByteArray shortString(const QByteArray& text, int capacity)
{
    // A longer text is cut to the capacity, so the length byte never counts beyond the field.
    const QByteArray kept = text.left(capacity);
    return char(kept.size()) + kept + QByteArray(capacity - kept.size(), '\0');
}

// Material of entries 1 to 24 as the catalogue's table gives it, in
// Windows-1250.
const QByteArray kMaterials[24] = {
    "klawisze A S D F Space",
    "klawisze J K L ; Space",
    "klawisze E I R U",
    "klawisze W O Q P",
    "klawisze T Y G H",
    "klawisze C , V M",
    "klawisze X . Z /",
    "klawisze B N ' Enter",
    "klawisze [ ] 3 8 4 7",
    "klawisze 1 2 9 0",
    "klawisze 5 - 6 = Backspace",
    "klawisze A S D F Space J K L ;",
    "klawisze E I R U W O Q P",
    "klawisze T Y G H C , V M",
    "klawisze X . Z / B N '",
    "klawisze A S D F E I R U",
    "wpisywanie du\xBFych znak\xF3w",
    "znaki nad cyframi (@, #, $...)",
    "polskie ma\xB3" "e litery",
    "polskie du\xBF" "e litery",
    "przepisywanie ci\xB9g\xF3w liter",
    "przepisywanie kr\xF3tkich wyraz\xF3w",
    "przepisywanie d\xB3ugich wyraz\xF3w",
    "przepisywanie pe\xB3nych zda\xF1",
};

// Entries are numbered from 1 to 24, as in RecordResult; the table starts at 0.
QByteArray materialBytes(int n)
{
    return kMaterials[n - 1];
}

// Windows-1250 bytes of the stored texts.
const QByteArray kFinished("\xE6wiczenie zako\xF1" "czone");
// RecordResult's third argument picks the stored text: 1 stores this one, 2 the text for a
// finished exercise and 3 the one for the time limit.
const QByteArray kAbandoned("przerwane przez u\xBFytkownika");
const QByteArray kTimeLimit("przekroczony limit czasu");

// Day, month, hour, minute and second are all below ten, so the expected texts also show that each
// is padded with a zero.
const QDateTime kWhen(QDate(2024, 3, 7), QTime(9, 5, 3));
const QByteArray kDate("07.03.2024");
const QByteArray kTime("09:05:03");

// Texts of one entry as stored bytes. The date and time default to the fixed clock, so an attempt
// that leaves them out is one recorded by the test itself; earlier attempts give their own.
struct Attempt {
    QByteArray grade, precision, speed, status, date = kDate, time = kTime;
};

// The last exercise done, kept after the 24 entries. The default, zeros and empty texts, is that
// of a user who has done nothing yet.
struct Summary {
    int lesson = 0;
    int exercise = 0;
    QByteArray material, date, time, grade, precision;
};

// One entry of 180 bytes: two numbers (8), then fields of 46, 21, 11, 13, 46, 16 and 16 bytes,
// which reach 177, and 3 bytes of padding. A null attempt gives an entry never done, with its
// lesson, number and material still filled in.
QByteArray entryBytes(int n, const Attempt* attempt)
{
    // The date and time are emptied explicitly, as leaving them out would give the defaults from
    // the fixed clock.
    const Attempt none{{}, {}, {}, {}, {}, {}};
    const Attempt& a = attempt ? *attempt : none;
    QByteArray b;
    // Eight exercises to a lesson, both counted from 1: entry 12 is lesson 2, exercise 4, and
    // entry 24 is lesson 3, exercise 8.
    b += le32((n - 1) / 8 + 1);
    b += le32((n - 1) % 8 + 1);
    b += shortString(materialBytes(n), 45);
    b += shortString(a.grade, 20);
    b += shortString(a.precision, 10);
    b += shortString(a.speed, 12);
    b += shortString(a.status, 45);
    b += shortString(a.date, 15);
    b += shortString(a.time, 15);
    b += QByteArray(3, '\0');
    return b;
}

// One user's whole record. The entries fill 24 * 180 = 4320 bytes; the summary follows, with its
// grade at 4400; the name is at 4430 and the reserved bytes run from 4446 to the end at 4524. The
// other helpers and tests rely on these offsets, so a changed width moves them all.
QByteArray recordBytes(const QByteArray& name, const std::map<int, Attempt>& attempts = {}, const Summary& s = {})
{
    QByteArray b;
    for (int n = 1; n <= 24; ++n) {
        // Entries missing from the map are written as never done.
        const auto found = attempts.find(n);
        b += entryBytes(n, found == attempts.end() ? nullptr : &found->second);
    }
    b += le32(s.lesson);
    b += le32(s.exercise);
    b += shortString(s.material, 45);
    b += shortString(s.date, 12);
    b += shortString(s.time, 12);
    b += shortString(s.grade, 20);
    b += shortString(s.precision, 8);
    b += shortString(name, 15);
    b += QByteArray(18, '\0');
    b += le32(0);
    b += QByteArray(56, '\0');
    return b;
}

// The summary that must stand after attempt `a` at entry n. Its precision field holds 8 characters
// where the entry's holds 10, so the same text can end up shorter here; the grade has 20 in both.
Summary summaryOf(int n, const Attempt& a)
{
    return {(n - 1) / 8 + 1, (n - 1) % 8 + 1, materialBytes(n), a.date.left(12), a.time.left(12), a.grade,
            a.precision.left(8)};
}

// A record whose insignificant bytes (padding, bytes after the texts, the
// unread reserved bytes) hold noise, as another writer may have left them.
QByteArray withNoise(QByteArray record)
{
    for (int n = 0; n < 24; ++n)
        record.replace(n * 180 + 177, 3, "\x7F\x7F\x7F");
    // The last byte of the name field, 4445, lies behind any name of up to 14 characters.
    record[4430 + 1 + 14] = '#';    // after a short name
    record[4446 + 5] = '\x55';      // inside Reserved1
    record[4468 + 40] = '\x66';     // inside Reserved3
    return record;
}

const QByteArray kAnonim("Anonim");
// Spelled in Windows-1250, where "Ł" is the single byte A3, to show that names are converted
// between the file and the program.
const QByteArray kLucja("\xA3ucja"); // "Łucja"

// Has no date or time of its own, so it carries those of the fixed clock. Several rows share it.
const Attempt kFinishedAttempt{"bardzo dobry", "98,5%", "120 zn/min", kFinished};

using Action = std::function<QString()>;

// Turns an answer into text, so that one column can hold the result of every action.
QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

// Lets a test data column carry a function, which is how each row brings its own operation.
Q_DECLARE_METATYPE(Action)

class ResultsFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void newRecordByteForByte();
    void fieldsAreReadAtTheirOffsets();
    void operations_data();
    void operations();
    void readingPastTheLastRecordFails();
    void interruptedDeletion_data();
    void interruptedDeletion();
    void deletionThatCannotWriteItsCopyKeepsTheFile();
    void damagedFile_data();
    void damagedFile();
};

void ResultsFileTest::initTestCase()
{
    // Without a fixed clock the stored dates and times could not be compared byte for byte.
    ResultsFile::setClock([] { return kWhen; });
}

void ResultsFileTest::cleanupTestCase()
{
    // An empty function replaces the fixed clock after the last test.
    ResultsFile::setClock({});
}

void ResultsFileTest::newRecordByteForByte()
{
    const QByteArray expected = recordBytes(kAnonim);
    // Checks the fixture itself first: if a width above is wrong, this fails before any comparison
    // with the program's bytes.
    QCOMPARE(expected.size(), 4524);
    QCOMPARE(ResultsFile::NewUserRecord("Anonim").bytes(), expected);
    // Spot checks of the catalogue fields against the record table.
    QCOMPARE(expected.mid(4 * 180, 8), le32(1) + le32(5));
    // The material follows the two numbers: a length byte of 16 and 16 letters, 17 bytes.
    QCOMPARE(expected.mid(4 * 180 + 8, 17), QByteArray("\x10klawisze T Y G H"));
    QCOMPARE(expected.mid(23 * 180, 8), le32(3) + le32(8));
    // Length byte 26 and 26 characters. The two Polish letters take one byte each, so the length
    // equals the number of characters.
    QCOMPARE(expected.mid(23 * 180 + 8, 27), QByteArray("\x1Aprzepisywanie pe\xB3nych zda\xF1"));

    TestFolder folder;
    ResultsFile::CreateResultsFile();
    QCOMPARE(folder.read("wyniki.dat"), expected);
}

void ResultsFileTest::fieldsAreReadAtTheirOffsets()
{
    TestFolder folder;
    const Attempt attempt{"dobry", "91%", "80 zn/min", kTimeLimit};
    // The noise must not show in anything read below: only the bytes counted by a length belong to
    // a text.
    QByteArray second = withNoise(recordBytes(kLucja, {{9, attempt}}, summaryOf(9, attempt)));
    // 4400 is the length byte of the grade in the summary.
    second[4400] = char(200); // a length byte beyond the field reads as the whole field
    folder.write("wyniki.dat", recordBytes(kAnonim) + second);

    // The Windows-1250 bytes have to come back as proper letters.
    QCOMPARE(ResultsFile::ListUsers(), (QStringList{"Anonim", "Łucja"}));
    const UserRecord record = ResultsFile::ReadUserRecord(1);
    const ExerciseEntry entry = record.entry(9);
    // Entry 9 is the first of the second lesson.
    QCOMPARE(entry.Lesson, 2);
    QCOMPARE(entry.ExerciseInLesson, 1);
    QCOMPARE(entry.Material, QStringLiteral("klawisze [ ] 3 8 4 7"));
    QCOMPARE(entry.Grade, QStringLiteral("dobry"));
    QCOMPARE(entry.Precision, QStringLiteral("91%"));
    QCOMPARE(entry.Speed, QStringLiteral("80 zn/min"));
    QCOMPARE(entry.Status, QStringLiteral("przekroczony limit czasu"));
    QCOMPARE(entry.DoneDate, QStringLiteral("07.03.2024"));
    QCOMPARE(entry.DoneTime, QStringLiteral("09:05:03"));
    QCOMPARE(record.lastLesson(), 2);
    QCOMPARE(record.lastExerciseInLesson(), 1);
    QCOMPARE(record.lastMaterial(), QStringLiteral("klawisze [ ] 3 8 4 7"));
    QCOMPARE(record.lastDate(), QStringLiteral("07.03.2024"));
    QCOMPARE(record.lastTime(), QStringLiteral("09:05:03"));
    // The length 200 is held to the field's 20 characters, so the zeros after "dobry" are read
    // along with it.
    QCOMPARE(record.lastGrade().size(), 20);
    QVERIFY(record.lastGrade().startsWith(QStringLiteral("dobry")));
    QCOMPARE(record.lastPrecision(), QStringLiteral("91%"));
    QCOMPARE(record.userName(), QStringLiteral("Łucja"));
    QCOMPARE(ResultsFile::readAll().size(), 2);
}

// Each row gives the file before, one operation, the file after and what the operation returned.
// Actions without a result return an empty string. A flag says whether there is a file at all,
// since an empty `before` could also mean an empty file.
void ResultsFileTest::operations_data()
{
    QTest::addColumn<bool>("fileBefore");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("returned");

    const QByteArray anonim = recordBytes(kAnonim);
    const QByteArray kasia = recordBytes("Kasia");
    const QByteArray ola = recordBytes("Ola");
    const QByteArray zosia = recordBytes("Zosia");

    {
        const Attempt done = kFinishedAttempt;
        QTest::newRow("fresh folder: finishing exercise 5 creates the file for Anonim")
            << false << QByteArray()
            << Action([] {
                   // Kasia has no record, but with no file at all the result still goes somewhere:
                   // the new file's only record, Anonim's, receives it.
                   ResultsFile::RecordResult("Kasia", 5, 2, "bardzo dobry", "98,5%", "120 zn/min");
                   return QString();
               })
            << recordBytes(kAnonim, {{5, done}}, summaryOf(5, done)) << QString();
    }
    {
        // Has a date of its own, so that entry 3 would show at once if recording entry 7 had
        // touched it.
        const Attempt earlier{"dostateczny", "80%", "60 zn/min", kFinished, "01.02.2024", "18:00:00"};
        // The literal is split because the "c" after \xB9 is a hex digit and would be taken into
        // the escape.
        const Attempt done{"celuj\xB9" "cy", "100%", "200 zn/min", kFinished};
        const QByteArray before = anonim + recordBytes(kLucja, {{3, earlier}}, summaryOf(3, earlier));
        QTest::newRow("two users: only the named user's record changes")
            << true << before
            << Action([] {
                   ResultsFile::RecordResult("Łucja", 7, 2, "celujący", "100%", "200 zn/min");
                   return QString();
               })
            << anonim + recordBytes(kLucja, {{3, earlier}, {7, done}}, summaryOf(7, done)) << QString();
    }
    {
        // Noise makes a rewrite visible: a record read and written anew would probably differ,
        // while a file left alone cannot.
        const QByteArray before = withNoise(anonim) + withNoise(kasia);
        QTest::newRow("user without a record: the file stays byte for byte")
            << true << before
            << Action([] {
                   ResultsFile::RecordResult("Zosia", 3, 2, "dobry", "90%", "100 zn/min");
                   return QString();
               })
            << before << QString();
    }
    {
        const Attempt finished{"dobry", "92%", "95 zn/min", kFinished, "06.03.2024", "10:00:00"};
        // No grade, precision or speed, but the time of the interruption and its status. These
        // empty texts must replace the earlier good result in the entry and in the summary.
        const Attempt abandoned{{}, {}, {}, kAbandoned};
        QTest::newRow("abandoning exercise 12 after finishing it empties the results and the summary's")
            << true << recordBytes(kAnonim, {{12, finished}}, summaryOf(12, finished))
            << Action([] {
                   ResultsFile::RecordResult("Anonim", 12, 1, {}, {}, {});
                   return QString();
               })
            << recordBytes(kAnonim, {{12, abandoned}}, summaryOf(12, abandoned)) << QString();
    }
    {
        const Attempt late{{}, {}, {}, kTimeLimit};
        // Entry 24 is the last one, so it also tests the upper end of the numbering: 23 / 8 + 1 =
        // 3 and 23 % 8 + 1 = 8.
        Summary summary = summaryOf(24, late);
        QCOMPARE(summary.lesson, 3);
        QCOMPARE(summary.exercise, 8);
        QTest::newRow("time limit on exercise 24")
            << true << anonim
            << Action([] {
                   ResultsFile::RecordResult("Anonim", 24, 3, {}, {}, {});
                   return QString();
               })
            << recordBytes(kAnonim, {{24, late}}, summary) << QString();
    }
    {
        // Each text exactly fills its field in the entry. The summary keeps only "99,99999" of the
        // precision, which loses the last figure and the percent sign.
        const Attempt whole{"12345678901234567890", "99,999999%", "123456 zn/mi", kFinished};
        QTest::newRow("20-character grade whole everywhere, 10-character precision cut to 8 in the summary")
            << true << anonim
            << Action([] {
                   ResultsFile::RecordResult("Anonim", 1, 2, "12345678901234567890", "99,999999%", "123456 zn/mi");
                   return QString();
               })
            << recordBytes(kAnonim, {{1, whole}}, summaryOf(1, whole)) << QString();
    }
    {
        // One step further: 24 characters of grade become 20, 12 of precision become 10 in the
        // entry and 8 in the summary, and 13 of speed become 12.
        QTest::newRow("longer texts are cut to their fields")
            << true << anonim
            << Action([] {
                   ResultsFile::RecordResult("Anonim", 2, 2, "123456789012345678901234", "99,99999999%",
                                             "123456 zn/min");
                   return QString();
               })
            << recordBytes(kAnonim, {{2, {"12345678901234567890", "99,9999999", "123456 zn/mi", kFinished}}},
                           {1, 2, materialBytes(2), kDate, kTime, "12345678901234567890", "99,99999"})
            << QString();
    }
    // Indexes start at 0, so 2 is Ola. DeleteUser returns the name it removed, and an empty text
    // when it removed nothing.
    QTest::newRow("deleting index 2 of 4 keeps the order 0, 1, 3")
        << true << anonim + kasia + ola + zosia << Action([] { return ResultsFile::DeleteUser(2); })
        << anonim + kasia + zosia << QStringLiteral("Ola");
    QTest::newRow("deleting the last record")
        << true << anonim + kasia + ola + zosia << Action([] { return ResultsFile::DeleteUser(3); })
        << anonim + kasia + ola << QStringLiteral("Zosia");
    // Four records have indexes 0 to 3, so 4 is the first that does not exist. Unlike reading past
    // the end, this is no error.
    QTest::newRow("deleting past the end changes nothing")
        << true << anonim + kasia + ola + zosia << Action([] { return ResultsFile::DeleteUser(4); })
        << anonim + kasia + ola + zosia << QString();
    QTest::newRow("Anonim at index 0 is never deleted")
        << true << anonim + kasia << Action([] { return ResultsFile::DeleteUser(0); }) << anonim + kasia
        << QString();
    {
        const Attempt done = kFinishedAttempt;
        // Two entries and a summary are filled, and all of them must be gone: the record has to
        // equal a newly made one for Kasia, in the same place.
        const QByteArray results = recordBytes("Kasia", {{5, done}, {17, done}}, summaryOf(17, done));
        QTest::newRow("clearing results keeps the name and the place")
            << true << anonim + results + ola
            << Action([] {
                   const std::optional<UserRecord> cleared = ResultsFile::ClearResults("Kasia");
                   return cleared ? cleared->userName() + QLatin1Char('|') + ResultsFile::ListUsers().join(',')
                                  : QStringLiteral("none");
               })
            << anonim + kasia + ola << QStringLiteral("Kasia|Anonim,Kasia,Ola");
    }
    QTest::newRow("clearing an unknown name changes nothing")
        << true << anonim + kasia << Action([] { return ResultsFile::ClearResults("kasia") ? "cleared" : "none"; })
        << anonim + kasia << QStringLiteral("none");
    QTest::newRow("names differing in case are different users: recording")
        << true << anonim + recordBytes("kasia")
        << Action([] {
               ResultsFile::RecordResult("Kasia", 5, 2, "dobry", "90%", "100 zn/min");
               return QString();
           })
        << anonim + recordBytes("kasia") << QString();
    // The answers are joined in order, hence "noyesno". The last name is only the beginning of a
    // stored one and must not match.
    QTest::newRow("names differing in case are different users: finding")
        << true << anonim + recordBytes("kasia")
        << Action([] { return yesNo(ResultsFile::FindUser("Kasia")) + yesNo(ResultsFile::FindUser("kasia")) +
                              yesNo(ResultsFile::FindUser("kas")); })
        << anonim + recordBytes("kasia") << QStringLiteral("noyesno");
    // 11 letters, a space and "Kow" make 15. The list shows the cut name, as that is all the file
    // holds.
    QTest::newRow("adding a user appends a new record, the name cut to 15")
        << true << anonim
        << Action([] {
               ResultsFile::AddUser("Maksymilian Kowalski");
               return ResultsFile::ListUsers().join(',');
           })
        << anonim + recordBytes("Maksymilian Kow") << QStringLiteral("Anonim,Maksymilian Kow");
    // Another copy of the program may have changed the file since the
    // caller's list was read: the user it showed goes, wherever it now is.
    QTest::newRow("deleting the user the list showed, moved up by another copy's deletion")
        << true << anonim + ola + zosia << Action([] { return ResultsFile::DeleteUser(2, "Zosia"); })
        << anonim + ola << QStringLiteral("Zosia");
    // Index 2 now belongs to Kasia and Ola is at 3. The name decides, so Kasia stays.
    QTest::newRow("deleting the user the list showed, moved down by another copy's addition")
        << true << anonim + zosia + kasia + ola << Action([] { return ResultsFile::DeleteUser(2, "Ola"); })
        << anonim + zosia + kasia << QStringLiteral("Ola");
    // Zosia now has index 2. As Ola is not found, nobody goes in her place.
    QTest::newRow("deleting a user another copy has deleted already changes nothing")
        << true << anonim + kasia + zosia << Action([] { return ResultsFile::DeleteUser(2, "Ola"); })
        << anonim + kasia + zosia << QString();
    // The name leads to index 0, which is protected, and Kasia at the given index 1 must not be
    // deleted instead.
    QTest::newRow("the list's name never deletes Anonim")
        << true << anonim + kasia << Action([] { return ResultsFile::DeleteUser(1, "Anonim"); })
        << anonim + kasia << QString();
    QTest::newRow("adding a name another copy has just added adds nothing")
        << true << anonim + kasia
        << Action([] { return ResultsFile::AddUser("Kasia") == ResultsFile::Added::NameTaken ? "taken" : "?"; })
        << anonim + kasia << QStringLiteral("taken");
    // Names are compared as they would be stored. Without that cut the file would get two users
    // with the same name.
    QTest::newRow("adding a name whose first 15 characters are taken adds nothing")
        << true << anonim + recordBytes("Maksymilian Kow")
        << Action([] {
               return ResultsFile::AddUser("Maksymilian Kowalski") == ResultsFile::Added::NameTaken ? "taken" : "?";
           })
        << anonim + recordBytes("Maksymilian Kow") << QStringLiteral("taken");
    {
        // Anonim and U1 to U11 make 12 records, the most the file takes.
        QByteArray twelve = anonim;
        for (int i = 1; i < 12; ++i)
            twelve += recordBytes("U" + QByteArray::number(i));
        QTest::newRow("adding a 13th user adds nothing")
            << true << twelve
            << Action([] { return ResultsFile::AddUser("Zosia") == ResultsFile::Added::Full ? "full" : "?"; })
            << twelve << QStringLiteral("full");
    }
    QTest::newRow("a window finding the file missing creates it")
        << false << QByteArray() << Action([] { return yesNo(ResultsFile::CreateIfMissing()); }) << anonim
        << QStringLiteral("yes");
    // The answer is "no" because the file was there; writing it again here would wipe out Kasia,
    // as the next row shows for CreateResultsFile.
    QTest::newRow("a window finding the file another copy has just created keeps it")
        << true << anonim + kasia << Action([] { return yesNo(ResultsFile::CreateIfMissing()); })
        << anonim + kasia << QStringLiteral("no");
    QTest::newRow("creating the file again leaves Anonim alone")
        << true << anonim + kasia
        << Action([] {
               ResultsFile::CreateResultsFile();
               return QString();
           })
        << anonim << QString();
}

void ResultsFileTest::operations()
{
    QFETCH(bool, fileBefore);
    QFETCH(QByteArray, before);
    QFETCH(Action, action);
    QFETCH(QByteArray, after);
    QFETCH(QString, returned);

    TestFolder folder;
    // Without this the folder stays empty, which is what the rows about a missing file need.
    if (fileBefore)
        folder.write("wyniki.dat", before);
    QCOMPARE(action(), returned);
    const QByteArray file = folder.read("wyniki.dat");
    // Equal sizes are checked first, so the loop below cannot read past the end of `after`.
    QCOMPARE(file.size(), after.size());
    // Names the record and offset of the first difference, which can be looked up in the field
    // widths: byte 4600 is offset 76 in record 1.
    for (qsizetype i = 0; i < file.size(); ++i)
        if (file[i] != after[i])
            QFAIL(qPrintable(QStringLiteral("first difference in record %1 at offset %2").arg(i / 4524).arg(i % 4524)));
    // Neither the deletion's copy nor the lock is left beside the file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"wyniki.dat"});
}

void ResultsFileTest::readingPastTheLastRecordFails()
{
    TestFolder folder;
    const QByteArray content = recordBytes(kAnonim) + recordBytes("Kasia");
    folder.write("wyniki.dat", content);
    QCOMPARE(ResultsFile::ReadUserRecord(1).userName(), QStringLiteral("Kasia"));
    // Two records have indexes 0 and 1, so 2 is the first that must fail, and the failed read must
    // leave the file as it was.
    QVERIFY_THROWS_EXCEPTION(IoError, ResultsFile::ReadUserRecord(2));
    QCOMPARE(folder.read("wyniki.dat"), content);
}

// A deletion writes wyniki.tmp, the file without that user, then puts it in place of wyniki.dat.
// Each row is a state in which that could stop, followed by the operation that comes across it.
void ResultsFileTest::interruptedDeletion_data()
{
    QTest::addColumn<bool>("oldFilePresent");
    QTest::addColumn<QByteArray>("oldFile");
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QStringList>("usersAfter");

    const Attempt done = kFinishedAttempt;
    const QByteArray anonim = recordBytes(kAnonim, {{5, done}}, summaryOf(5, done));
    const QByteArray kasia = recordBytes("Kasia", {{6, done}}, summaryOf(6, done));
    const QByteArray ola = recordBytes("Ola");
    const QByteArray zosia = recordBytes("Zosia", {{1, done}}, summaryOf(1, done));
    // All records but Ola's carry results, so a record lost or swapped would show in the bytes,
    // not just in the names.
    const QByteArray old = anonim + kasia + ola + zosia;
    const QByteArray copy = anonim + kasia + zosia; // Ola being deleted
    const QStringList all{"Anonim", "Kasia", "Ola", "Zosia"};
    const QStringList withoutOla{"Anonim", "Kasia", "Zosia"};
    // Zosia recorded a result after the copy was written by a deletion that
    // never finished: the copy is older than the file.
    const Attempt later{"dobry", "90%", "90 zn/min", kFinished, "08.03.2024", "08:00:00"};
    // Using the copy here would silently lose Zosia's second result, which is why a present
    // wyniki.dat has to win even over a complete copy.
    const QByteArray newer = anonim + kasia + ola + recordBytes("Zosia", {{1, done}, {2, later}}, summaryOf(2, later));

    struct State {
        const char* name;
        bool oldPresent;
        QByteArray oldFile, copy;
        QStringList users;
    };
    // The rule behind the rows: while wyniki.dat exists, it counts and the copy is dropped, so Ola
    // is still there. Only when it is gone is the copy complete and the sole holder of the data,
    // and then it becomes the file.
    const State states[] = {
        {"crash while writing the copy (half a record)", true, old, copy.left(4524 + 2262), all},
        {"crash right after creating the copy (empty)", true, old, QByteArray(), all},
        {"crash after writing the copy, before the rename", true, old, copy, all},
        {"stale copy older than the file", true, newer, copy, all},
        {"old file removed, copy not yet renamed", false, QByteArray(), copy, withoutOla},
    };
    // Five states with four kinds of access give 20 rows, since any of these operations may be the
    // first after a crash.
    for (const State& s : states)
        for (const char* access : {"ListUsers", "RecordResult", "DeleteUser", "CreateResultsFile if missing"})
            QTest::newRow(qPrintable(QStringLiteral("%1; next access %2").arg(s.name, access)))
                << s.oldPresent << s.oldFile << s.copy << QString::fromLatin1(access) << s.users;
}

void ResultsFileTest::interruptedDeletion()
{
    QFETCH(bool, oldFilePresent);
    QFETCH(QByteArray, oldFile);
    QFETCH(QByteArray, copy);
    QFETCH(QString, access);
    QFETCH(QStringList, usersAfter);

    TestFolder folder;
    if (oldFilePresent)
        folder.write("wyniki.dat", oldFile);
    folder.write("wyniki.tmp", copy);
    // The content that must survive: the old file if there is one, otherwise the copy.
    const QByteArray kept = oldFilePresent ? oldFile : copy;

    if (access == "ListUsers") {
        QCOMPARE(ResultsFile::ListUsers(), usersAfter);
        QCOMPARE(folder.read("wyniki.dat"), kept);
    } else if (access == "RecordResult") {
        // Kasia is at index 1 in every state, so the checks below can use fixed positions.
        ResultsFile::RecordResult("Kasia", 9, 2, "dobry", "90%", "100 zn/min");
        QCOMPARE(ResultsFile::ListUsers(), usersAfter);
        QCOMPARE(ResultsFile::ReadUserRecord(1).entry(9).Status, QStringLiteral("ćwiczenie zakończone"));
        // Every other user's results are as they were.
        const QByteArray after = folder.read("wyniki.dat");
        // Record 0 and everything from record 2 on must be untouched; record 1 is Kasia's, where
        // the result was written.
        QCOMPARE(after.left(4524), kept.left(4524));
        QCOMPARE(after.mid(2 * 4524), kept.mid(2 * 4524));
    } else if (access == "DeleteUser") {
        QCOMPARE(ResultsFile::DeleteUser(1), QStringLiteral("Kasia"));
        // Kasia goes in addition to what the interrupted deletion left: Ola is missing only where
        // the old file was already removed.
        usersAfter.removeAt(1);
        QCOMPARE(ResultsFile::ListUsers(), usersAfter);
        QCOMPARE(folder.read("wyniki.dat"), kept.left(4524) + kept.mid(2 * 4524));
    } else {
        // With only the copy in the folder, an Anonim-only file written here would lose the other
        // users. The comparison below fails if that happens.
        if (!ResultsFile::exists())
            ResultsFile::CreateResultsFile();
        QCOMPARE(ResultsFile::ListUsers(), usersAfter);
        QCOMPARE(folder.read("wyniki.dat"), kept);
    }
    // Whichever operation came first, it must also have cleared the copy away.
    QVERIFY(!folder.exists("wyniki.tmp"));
}

void ResultsFileTest::deletionThatCannotWriteItsCopyKeepsTheFile()
{
    TestFolder folder;
    const QByteArray content = recordBytes(kAnonim) + recordBytes("Kasia");
    folder.write("wyniki.dat", content);
    // A folder with the copy's name keeps the copy from being written as a file.
    QVERIFY(QDir().mkpath(folder.file("wyniki.tmp")));
    try {
        ResultsFile::DeleteUser(1);
        QFAIL("no error");
    } catch (const IoError& error) {
        // The error names the file that could not be written, the copy, and not the results file,
        // which is intact.
        QCOMPARE(error.file(), QStringLiteral("wyniki.tmp"));
    }
    QCOMPARE(folder.read("wyniki.dat"), content);
}

void ResultsFileTest::damagedFile_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<Action>("operation");

    // Operations that read and operations that write, as both have to refuse a damaged file. Seven
    // operations with four kinds of damage give 28 rows.
    const std::pair<const char*, Action> operations[] = {
        {"ListUsers", [] { return ResultsFile::ListUsers().join(','); }},
        {"ReadUserRecord", [] { return ResultsFile::ReadUserRecord(0).userName(); }},
        {"FindUser", [] { return yesNo(ResultsFile::FindUser("Anonim")); }},
        {"AddUser", [] { ResultsFile::AddUser("Zosia"); return QString(); }},
        {"DeleteUser", [] { return ResultsFile::DeleteUser(1); }},
        {"RecordResult", [] { ResultsFile::RecordResult("Anonim", 1, 2, "dobry", "90%", "90 zn/min"); return QString(); }},
        {"ClearResults", [] { return ResultsFile::ClearResults("Anonim") ? "cleared" : "none"; }},
    };
    for (const char* damage : {"size not a multiple of 4524", "truncated record", "empty file", "a folder in its place"})
        for (const auto& [name, operation] : operations)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(damage, name))) << QString::fromLatin1(damage)
                                                                                   << operation;
}

void ResultsFileTest::damagedFile()
{
    QFETCH(QString, damage);
    QFETCH(Action, operation);

    TestFolder folder;
    const QByteArray two = recordBytes(kAnonim) + recordBytes("Kasia");
    // Stays empty for the "empty file" row: a file without a single record counts as damaged too.
    QByteArray content;
    // 2 * 4524 + 100 bytes: two good records and a remainder that belongs to none. The next case
    // ends 524 bytes short of a second record.
    if (damage == "size not a multiple of 4524")
        content = two + QByteArray(100, 'x');
    else if (damage == "truncated record")
        content = two.left(4524 + 4000);
    if (damage == "a folder in its place")
        QVERIFY(QDir().mkpath(folder.file("wyniki.dat")));
    else
        folder.write("wyniki.dat", content);

    try {
        // The returned text is ignored, because getting one at all means the damage went
        // unnoticed.
        operation();
        QFAIL("no error");
    } catch (const IoError& error) {
        QCOMPARE(error.file(), QStringLiteral("wyniki.dat"));
        // For a file of the wrong size the message must tell the user that it was left unchanged
        // ("bez zmian"). A folder fails in another way, so its message is not checked.
        if (damage != "a folder in its place")
            QVERIFY2(error.message().contains(QStringLiteral("bez zmian")), qPrintable(error.message()));
    }
    if (damage == "a folder in its place")
        QVERIFY(QFileInfo(folder.file("wyniki.dat")).isDir());
    else
        QCOMPARE(folder.read("wyniki.dat"), content);
    // Refusing comes before any copying, so not even DeleteUser leaves a copy behind.
    QVERIFY(!folder.exists("wyniki.tmp"));
}

// These tests show no widgets, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ResultsFileTest)
#include "tst_resultsfile.moc"
