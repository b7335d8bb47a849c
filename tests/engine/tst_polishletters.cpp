// Which Polish letters an exercise asks for: the letters found in a text
// (small and capital alike), the draw tables of the single-key drills and
// every text set of the lesson files of exercises 21..24.

#include "common/cp1250.h"
#include "engine/lessonfile.h"
#include "engine/polishletters.h"
#include "support/testfolder.h"

#include <QtTest>

namespace {

// A lesson file of every set, plain ASCII, except `special` at set
// `specialSet`, line 5 (the last line, the one a reader would most easily miss).
QByteArray lessonFile(int specialSet, const QString& special, int sets = LessonFile::kSetCount)
{
    // Records are appended in set order, so set n begins at n * LessonFile::kRecordSize. The
    // damaged-set row below counts on this to hit set 5. A `specialSet` of -1 matches no set and
    // leaves the text ASCII, and a smaller `sets` makes the file end early.
    QByteArray file;
    for (int set = 0; set < sets; ++set) {
        LessonFile::LineBytes lines;
        for (int line = 0; line < LessonFile::kLineCount; ++line)
            lines[static_cast<std::size_t>(line)] = QByteArray("ala ma kota ") + QByteArray::number(set);
        if (set == specialSet)
            lines[5] = Cp1250::encode(special);
        file += LessonFile::encodeRecord(lines);
    }
    return file;
}

} // namespace

// Each pair of slots checks one way to the same answer: usedIn() on a plain text,
// neededByExercise() on an exercise's draw table, and neededByExercise() on a lesson file on disk.
// In all three the answer is a string of small letters, limited to the letters asked about.
class PolishLettersTest : public QObject {
    Q_OBJECT
private slots:
    void usedIn_data();
    void usedIn();
    void singleKeyExercises_data();
    void singleKeyExercises();
    void textExercises_data();
    void textExercises();
};

void PolishLettersTest::usedIn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("used");
    // The expected strings follow the order of the list asked about, not of the text. The pangram
    // meets ż first and ą seventh, yet the result must equal `all`.
    const QString all = PolishLetters::all();
    QTest::newRow("none") << QStringLiteral("ala ma kota") << all << QString();
    QTest::newRow("every letter, in the order of the list") << QStringLiteral("Zażółć gęślą jaźń") << all << all;
    QTest::newRow("capitals need the small letter's key") << QStringLiteral("ŁÓDŹ") << all << QStringLiteral("łóź");
    QTest::newRow("only letters asked about") << QStringLiteral("ąę") << QStringLiteral("ęł") << QStringLiteral("ę");
    QTest::newRow("nothing asked about") << QStringLiteral("żółw") << QString() << QString();
    QTest::newRow("letters that only look alike") << QStringLiteral("aceln osz ACELN OSZ") << all << QString();
}

void PolishLettersTest::usedIn()
{
    QFETCH(QString, text);
    QFETCH(QString, letters);
    QFETCH(QString, used);
    QCOMPARE(PolishLetters::usedIn(text, letters), used);
}

void PolishLettersTest::singleKeyExercises_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("needed");
    const QString all = PolishLetters::all();
    QTest::newRow("1: home row") << 1 << all << QString();
    QTest::newRow("17: capitals, no Polish letter") << 17 << all << QString();
    // The draw table of exercise 19 has no ł and that of exercise 20 no Ń, so each expected string
    // is the full list less one letter. The rows asking for ł alone show the difference: nothing
    // for 19, ł for 20.
    QTest::newRow("19: small letters, all but ł") << 19 << all << QStringLiteral("ąćęńóśźż");
    QTest::newRow("20: capitals, all but Ń") << 20 << all << QStringLiteral("ąćęłóśźż");
    QTest::newRow("19: only ł missing") << 19 << QStringLiteral("ł") << QString();
    QTest::newRow("20: ł missing") << 20 << QStringLiteral("ł") << QStringLiteral("ł");
    QTest::newRow("19: nothing missing") << 19 << QString() << QString();
    QTest::newRow("0: no such exercise") << 0 << all << QString();
    QTest::newRow("25: no such exercise") << 25 << all << QString();
}

void PolishLettersTest::singleKeyExercises()
{
    QFETCH(int, exercise);
    QFETCH(QString, missing);
    QFETCH(QString, needed);
    QCOMPARE(PolishLetters::neededByExercise(exercise, missing), needed);
}

void PolishLettersTest::textExercises_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QByteArray>("file"); // the exercise's lesson file; empty: there is none
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("needed");
    const QString all = PolishLetters::all();
    QTest::newRow("ASCII only") << 24 << lessonFile(-1, {}) << all << QString();
    QTest::newRow("a capital in the last set's last line")
        << 24 << lessonFile(LessonFile::kSetCount - 1, QStringLiteral("Żółw")) << all << QStringLiteral("łóż");
    // The text has ś before ć, but the result is "ćś", in list order again.
    QTest::newRow("in the first set") << 21 << lessonFile(0, QStringLiteral("ść")) << all << QStringLiteral("ćś");
    QTest::newRow("present but not missing") << 22 << lessonFile(3, QStringLiteral("ść")) << QStringLiteral("ł") << QString();
    // The 0xff overwrites the first byte of set 5, while the ń sits in set 10. A reader that
    // stopped at the first bad record would return an empty string here.
    QTest::newRow("sets after a damaged one still count")
        << 23 << lessonFile(10, QStringLiteral("ń")).replace(5 * LessonFile::kRecordSize, 1, "\xff") << all
        << QStringLiteral("ń");
    QTest::newRow("a short file: the sets that are there") << 21 << lessonFile(2, QStringLiteral("ę"), 3) << all
                                                           << QStringLiteral("ę");
    QTest::newRow("no lesson file") << 24 << QByteArray() << all << QString();
}

void PolishLettersTest::textExercises()
{
    QFETCH(int, exercise);
    QFETCH(QByteArray, file);
    QFETCH(QString, missing);
    QFETCH(QString, needed);
    // A new folder for every row keeps one row's lesson file from reaching the next. It is not
    // passed to neededByExercise(), so it has to exist, with the file in it, before that call.
    TestFolder folder;
    const QStringList names{QStringLiteral("ciagi.fas"), QStringLiteral("k_wyrazy.fas"), QStringLiteral("d_wyrazy.fas"),
                            QStringLiteral("zdania.fas")};
    // Exercise 21 takes index 0 and exercise 24 index 3, so the order of `names` matters. An empty
    // `file` writes nothing, which is the case of a missing lesson file.
    if (!file.isEmpty())
        folder.write(names.at(exercise - 21), file);
    QCOMPARE(PolishLetters::neededByExercise(exercise, missing), needed);
}

QTEST_GUILESS_MAIN(PolishLettersTest)
#include "tst_polishletters.moc"
