// Lesson files: the record layout byte for byte, the choice of a text set,
// and damaged files that must never start a partial text.

#include "engine/lessonfile.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>

namespace {

using LessonFile::kRecordSize;
using LessonFile::kSlotSize;

// A record laid out by hand from the slot table: length byte at 211 * line,
// the text after it; `padding` fills the rest of every slot.
QByteArray goldenRecord(const QList<QByteArray>& six, char padding = '\0')
{
    // Starting from a full-size record means a short or empty line leaves the padding in the rest
    // of its slot.
    QByteArray record(kRecordSize, padding);
    for (int line = 0; line < six.size(); ++line) {
        const int at = line * kSlotSize;
        record[at] = static_cast<char>(six[line].size());
        // Replaces as many bytes as it inserts, which keeps the record at its fixed size. The text
        // must fit its slot, or it would overwrite the length byte of the next one.
        record.replace(at + 1, six[line].size(), six[line]);
    }
    return record;
}

// A file of `count` records whose first line names the set: "zestaw 0", "zestaw 1", ...
QByteArray numberedSets(int count)
{
    // Records follow each other with no header or separator, so set n begins at byte n * 1266.
    QByteArray file;
    for (int set = 0; set < count; ++set)
        file += goldenRecord({"zestaw " + QByteArray::number(set), "drugi", "", "", "", "ostatni"});
    return file;
}

LessonFile::LineBytes lineBytes(const QList<QByteArray>& six)
{
    LessonFile::LineBytes result;
    for (int i = 0; i < six.size(); ++i)
        result[static_cast<std::size_t>(i)] = six[i];
    return result;
}

} // namespace

// Checks the record format in both directions and then reading from disk. The layout tests compare
// encodeRecord() and decodeRecord() with records built by goldenRecord(), which doesn't use the
// encoder, so a mistake shared by both functions still shows. The file tests write numbered sets
// to a temporary folder, read one back and look at the outcome: Loaded, CannotOpen or Damaged.
class LessonFileTest : public QObject {
    Q_OBJECT
private slots:
    void recordLayout();
    void paddingHasNoMeaning();
    void setsAreRecordsCountedFromZero_data();
    void setsAreRecordsCountedFromZero();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void damagedFile_data();
    void damagedFile();
    void cutRecordAfterTheChosenSetDoesNotMatter();
};

void LessonFileTest::recordLayout()
{
    // "żółw" and "Łódź" in Windows-1250; the sixth slot is full to its last byte.
    const QByteArray zolw("\xBF\xF3\xB3w");
    // The d is written as \x64 because it is itself a hex digit: "\xF3d" would be read as one
    // overlong escape. The w after \xB3 above needs no such care.
    const QByteArray lodz("\xA3\xF3\x64\x9F");
    const QByteArray full(LessonFile::kMaxLineLength, 'x');
    const QList<QByteArray> six{"ala ma", "", zolw, lodz, "Kot.", full};
    const QByteArray golden = goldenRecord(six);
    QCOMPARE(golden.size(), 1266);
    QCOMPARE(golden.at(0), char(6));
    QCOMPARE(golden.mid(1, 6), QByteArray("ala ma"));
    QCOMPARE(golden.at(211), char(0));
    QCOMPARE(golden.at(422), char(4));
    QCOMPARE(golden.at(1055), char(210));
    QCOMPARE(golden.at(1265), 'x');

    // The whole record is compared, so the encoder must also fill the unused bytes with zeros.
    QCOMPARE(LessonFile::encodeRecord(lineBytes(six)), golden);

    const LessonFile::ReadResult read = LessonFile::decodeRecord(golden, QStringLiteral("zdania.fas"), 0);
    QCOMPARE(read.outcome, LessonFile::Outcome::Loaded);
    const LessonFile::Lines expected{QStringLiteral("ala ma"), QString(), QStringLiteral("żółw"),
                                     QStringLiteral("Łódź"), QStringLiteral("Kot."), QString(full)};
    QCOMPARE(read.lines, expected);
}

void LessonFileTest::paddingHasNoMeaning()
{
    const QList<QByteArray> six{"raz", "dwa", "", "trzy", "", "cztery"};
    const LessonFile::ReadResult clean = LessonFile::decodeRecord(goldenRecord(six, '\0'), "ciagi.fas", 0);
    // 0xA5 is a letter in Windows-1250, so a decoder that read past the length byte would return
    // extra text here.
    const LessonFile::ReadResult noisy = LessonFile::decodeRecord(goldenRecord(six, '\xA5'), "ciagi.fas", 0);
    QCOMPARE(noisy.outcome, LessonFile::Outcome::Loaded);
    QCOMPARE(noisy.lines, clean.lines);
    // Two results that were wrong in the same way would still be equal, so one line is also
    // compared with its known text.
    QCOMPARE(noisy.lines[3], QStringLiteral("trzy"));
}

void LessonFileTest::setsAreRecordsCountedFromZero_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("set 0 is the first record") << 0;
    QTest::newRow("set 1 is the second record") << 1;
    QTest::newRow("set 28 is the twenty-ninth record") << 28;
}

void LessonFileTest::setsAreRecordsCountedFromZero()
{
    QFETCH(int, set);
    TestFolder folder;
    folder.write(QStringLiteral("k_wyrazy.fas"), numberedSets(LessonFile::kSetCount));
    const LessonFile::ReadResult read = LessonFile::read(folder.file(QStringLiteral("k_wyrazy.fas")), set);
    QCOMPARE(read.outcome, LessonFile::Outcome::Loaded);
    // The first line carries the set number, so a read that is off by one record returns a
    // different number. The last line shows that the record was read to its sixth slot.
    QCOMPARE(read.lines[0], QStringLiteral("zestaw %1").arg(set));
    QCOMPARE(read.lines[5], QStringLiteral("ostatni"));
}

void LessonFileTest::fileThatCannotBeOpened_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("missing file") << false;
    // Something does exist at this path, so testing for existence alone would not give CannotOpen.
    QTest::newRow("a folder in its place") << true;
}

void LessonFileTest::fileThatCannotBeOpened()
{
    QFETCH(bool, folderInItsPlace);
    TestFolder folder;
    if (folderInItsPlace)
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("zdania.fas")));
    const LessonFile::ReadResult read = LessonFile::read(folder.file(QStringLiteral("zdania.fas")), 1);
    QCOMPARE(read.outcome, LessonFile::Outcome::CannotOpen);
}

void LessonFileTest::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("problem"); // a part of the message the learner sees

    QTest::newRow("empty file") << QByteArray() << 1 << "brak w nim zestawu tekstów nr 1 (pełnych zestawów w pliku: 0)";
    QTest::newRow("too short for the chosen set") << numberedSets(10) << 28
                                                  << "brak w nim zestawu tekstów nr 28 (pełnych zestawów w pliku: 10)";
    // 28 sets are numbered 0 to 27, so not one byte of set 28 is there. That counts as a missing
    // set, not as an incomplete one.
    QTest::newRow("ends exactly before the chosen set") << numberedSets(28) << 28
                                                        << "brak w nim zestawu tekstów nr 28";
    // Set 28 begins at 28 * 1266 and has 700 of its 1266 bytes.
    QTest::newRow("chosen set cut in the middle") << numberedSets(29).left(28 * 1266 + 700) << 28
                                                  << "zestaw tekstów nr 28 jest niepełny";
    QTest::newRow("chosen set short by one byte") << numberedSets(2).chopped(1) << 1
                                                  << "zestaw tekstów nr 1 jest niepełny";
    QByteArray badLength = numberedSets(3);
    // Byte 1266 + 2 * 211 = 1688 is the length byte of the third slot in set 1. The message counts
    // lines from one but sets from zero. 211 is the first length that doesn't fit a slot.
    badLength[1266 + 2 * 211] = char(211);
    QTest::newRow("length byte 211 in line 3") << badLength << 1
                                               << "wiersz 3 zestawu tekstów nr 1 ma długość 211";
    QByteArray worstLength = numberedSets(3);
    // The message must say 255, so the length has to be read as an unsigned byte; as a signed char
    // it would be -1.
    worstLength[1266 * 2 + 5 * 211] = char(255);
    QTest::newRow("length byte 255 in line 6") << worstLength << 2
                                               << "wiersz 6 zestawu tekstów nr 2 ma długość 255";
}

void LessonFileTest::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, set);
    QFETCH(QString, problem);
    TestFolder folder;
    folder.write(QStringLiteral("d_wyrazy.fas"), content);
    const LessonFile::ReadResult read = LessonFile::read(folder.file(QStringLiteral("d_wyrazy.fas")), set);
    QCOMPARE(read.outcome, LessonFile::Outcome::Damaged);
    QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    // The quotes stand directly around the bare name, so a message that quoted the full path would
    // fail.
    QVERIFY(read.problem.contains(QStringLiteral("„d_wyrazy.fas”")));
    QVERIFY(read.problem.contains(QStringLiteral("Ćwiczenie nie może się rozpocząć.")));
    // Lines before the damage must not come back either: in the row with the bad sixth line the
    // first five are good, yet all six must be empty.
    for (const QString& line : read.lines)
        QVERIFY(line.isEmpty());
}

void LessonFileTest::cutRecordAfterTheChosenSetDoesNotMatter()
{
    TestFolder folder;
    // The file size is no longer a multiple of 1266, but set 3 ends at 4 * 1266 = 5064, well
    // before the cut.
    folder.write(QStringLiteral("ciagi.fas"), numberedSets(29) + QByteArray(100, 'x'));
    const LessonFile::ReadResult read = LessonFile::read(folder.file(QStringLiteral("ciagi.fas")), 3);
    QCOMPARE(read.outcome, LessonFile::Outcome::Loaded);
    QCOMPARE(read.lines[0], QStringLiteral("zestaw 3"));
}

QTEST_APPLESS_MAIN(LessonFileTest)
#include "tst_lessonfile.moc"
