// The texts the results table shows of a user's record.

#include "results/resultsfile.h"
#include "results/resultstable.h"

#include <QtTest>

namespace {
// Day, month, hour, minute and second are all below ten, so the expected texts "07.03.2024" and
// "09:05:03" also prove the leading zeros.
const QDateTime kWhen(QDate(2024, 3, 7), QTime(9, 5, 3));
}

// Checks the table's texts on records built in memory: recordAttempt() changes a record from
// NewUserRecord(), and the static functions of ResultsTable turn it into a row or the box. No file
// or window takes part.
class ResultsTableTest : public QObject {
    Q_OBJECT
private slots:
    void rowsOfANewRecord();
    void rowAndBoxAfterARecording();
    void recordOfTheUser_data();
    void recordOfTheUser();
};

void ResultsTableTest::rowsOfANewRecord()
{
    const UserRecord record = ResultsFile::NewUserRecord(QStringLiteral("Ola"));
    using Row = std::array<QString, ResultsTable::kColumns>;
    // Exercises are counted from 1 through all lessons, eight to a lesson: 24 gives lesson (24 -
    // 1) / 8 + 1 = 3 and exercise 23 % 8 + 1 = 8.
    QCOMPARE(ResultsTable::exerciseRow(record, 1), (Row{"1", "1", "klawisze A S D F Space", {}, {}, {}, {}, {}, {}}));
    QCOMPARE(ResultsTable::exerciseRow(record, 24),
             (Row{"3", "8", "przepisywanie pełnych zdań", {}, {}, {}, {}, {}, {}}));
    using Box = std::array<QString, ResultsTable::kBoxRows>;
    // With nothing recorded yet, both numbers show as "0", while the other four texts stay empty.
    QCOMPARE(ResultsTable::lastRecording(record), (Box{"0", "0", {}, {}, {}, {}}));
}

void ResultsTableTest::rowAndBoxAfterARecording()
{
    UserRecord record = ResultsFile::NewUserRecord(QStringLiteral("Ola"));
    record.recordAttempt(10, 2, QStringLiteral("bardzo dobry"), QStringLiteral("98,5%"), QStringLiteral("152 zn/min"),
                         kWhen);
    using Row = std::array<QString, ResultsTable::kColumns>;
    QCOMPARE(ResultsTable::exerciseRow(record, 10),
             (Row{"2", "2", "klawisze 1 2 9 0", "bardzo dobry", "98,5%", "152 zn/min", "ćwiczenie zakończone",
                  "07.03.2024", "09:05:03"}));
    using Box = std::array<QString, ResultsTable::kBoxRows>;
    // The box leaves out the precision and the speed.
    QCOMPARE(ResultsTable::lastRecording(record),
             (Box{"2", "2", "klawisze 1 2 9 0", "07.03.2024", "09:05:03", "bardzo dobry"}));
}

void ResultsTableTest::recordOfTheUser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expectedGradeOfEntry1"); // which record: 0 none, else its number
    QTest::newRow("exact name") << "Ola" << 2;
    QTest::newRow("the last of two records with the name wins") << "Jan" << 3;
    QTest::newRow("letter case counts") << "ola" << 0;
    QTest::newRow("no record") << "Ewa" << 0;
}

void ResultsTableTest::recordOfTheUser()
{
    QFETCH(QString, name);
    QFETCH(int, expectedGradeOfEntry1);
    QList<UserRecord> records;
    // The grade serves only as a mark telling the two Jan records apart, so "3" found for Jan
    // means the later one.
    for (const auto& [user, grade] : {std::pair{"Jan", "1"}, {"Ola", "2"}, {"Jan", "3"}}) {
        UserRecord r = ResultsFile::NewUserRecord(QString::fromLatin1(user));
        r.recordAttempt(1, 2, QString::fromLatin1(grade), {}, {}, kWhen);
        records.append(r);
    }
    const auto found = ResultsTable::recordOf(records, name);
    // Compared before the value is read, so an unexpected result fails here and an empty optional
    // is not dereferenced.
    QCOMPARE(found.has_value(), expectedGradeOfEntry1 != 0);
    if (found)
        QCOMPARE(found->entry(1).Grade, QString::number(expectedGradeOfEntry1));
}

QTEST_APPLESS_MAIN(ResultsTableTest)
#include "tst_resultstable.moc"
