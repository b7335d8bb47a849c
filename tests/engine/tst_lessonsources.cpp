// The lesson files as built from the sources in the repository, and the
// generator's refusal of sources the drills could not show or the learner
// could not type.

#include "common/controls.h"
#include "engine/exerciselayout.h"
#include "engine/lessonfile.h"
#include "engine/exercisewindow.h"
#include "support/exercisecontrols.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFontDatabase>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// One data row per name; the files are looked up in the folder of the built program.
const QStringList kLessonFiles{"ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas", "zdania.fas"};

// A source of `sets` text sets, every line "ala ma kota", with `line` put in
// place of line `lineInSet` (1..6) of set 5.
QByteArray source(int sets, const QByteArray& line = {}, int lineInSet = 2)
{
    // These two lines are the header that kBadLineNumber counts; changing them moves the expected
    // line number.
    QByteArray text = "# a test source\n\n";
    for (int set = 0; set < sets; ++set) {
        // Sets count from zero here and lines from one. A null `line` leaves the source good,
        // while an empty one that isn't null, such as QByteArray(""), puts a blank line in.
        for (int i = 1; i <= 6; ++i)
            text += (set == 5 && i == lineInSet && !line.isNull() ? line : QByteArray("ala ma kota")) + '\n';
        // The blank line closes the set and makes it seven file lines long.
        text += '\n';
    }
    return text;
}

// The file line of line 2 of set 5 in source(): header 2 lines, 7 per set.
constexpr int kBadLineNumber = 2 + 5 * 7 + 2;

} // namespace

// Tests the lesson files in two ways: by decoding the ones the build has made, and by running the
// generator programs as separate processes. The built files are checked for whole records, enough
// sets, lines that fit the screen's labels, and the letters they cover. For a refusal, source()
// makes a text with one fault, and the test looks at the exit code, the error text and the absence
// of the output file. The last test runs the message window's generator with and without fonts.
class LessonSourcesTest : public QObject {
    Q_OBJECT
private slots:
    void everyBuiltFileHoldsTheDrawnSets_data();
    void everyBuiltFileHoldsTheDrawnSets();
    void letterSequencesReachEveryLetter();
    void generatorRefusesBadSources_data();
    void generatorRefusesBadSources();
    void generatorWarnsOfAMissingFontAndGoesOn();
};

void LessonSourcesTest::everyBuiltFileHoldsTheDrawnSets_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& file : kLessonFiles)
        QTest::newRow(qPrintable(file)) << file;
}

void LessonSourcesTest::everyBuiltFileHoldsTheDrawnSets()
{
    QFETCH(QString, file);
    const QString path = TestFolder::builtProgramDir() + QLatin1Char('/') + file;
    QFile built(path);
    QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray content = built.readAll();
    // A remainder would mean a cut record at the end.
    QCOMPARE(content.size() % LessonFile::kRecordSize, 0);
    const int sets = static_cast<int>(content.size() / LessonFile::kRecordSize);
    QVERIFY2(sets >= LessonFile::kSetCount, qPrintable(QString::number(sets)));

    // Measured with the font of the screen's own line labels.
    ExerciseWindow screen;
    // The window is created only to ask its label for font and width, so the check follows the
    // real screen when its style changes.
    const QFontMetrics metrics = textLinesOf(screen)[0]->fontMetrics();
    const int labelWidth = textLinesOf(screen)[0]->width();
    QCOMPARE(labelWidth, ExerciseLayout::kTextLineWidth);
    int widest = 0;
    for (int set = 0; set < sets; ++set) {
        const LessonFile::ReadResult read =
            LessonFile::decodeRecord(content.mid(set * LessonFile::kRecordSize, LessonFile::kRecordSize), file, set);
        QCOMPARE(read.outcome, LessonFile::Outcome::Loaded);
        int letters = 0;
        for (const QString& line : read.lines) {
            QVERIFY(line.size() <= LessonFile::kMaxLineLength);
            // The line is measured with one more space, so a line that fills the label exactly by
            // itself is too wide.
            const int width = metrics.horizontalAdvance(line + QLatin1Char(' '));
            QVERIFY2(width <= labelWidth, qPrintable(QStringLiteral("set %1: %2 px: %3").arg(set).arg(width).arg(line)));
            widest = std::max(widest, width);
            letters += static_cast<int>(line.size());
        }
        // Blank lines are allowed; only a set with all six lines empty fails.
        QVERIFY2(letters > 0, qPrintable(QStringLiteral("set %1 is empty").arg(set)));
    }
    qInfo("%s: %d sets, widest line %d px of %d", qPrintable(file), sets, widest, labelWidth);
}

void LessonSourcesTest::letterSequencesReachEveryLetter()
{
    QFile built(TestFolder::builtProgramDir() + QStringLiteral("/ciagi.fas"));
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QByteArray content = built.readAll();
    QString all;
    // Only the first kSetCount sets are searched, so a letter found just in later sets counts as
    // missing.
    for (int set = 0; set < LessonFile::kSetCount; ++set)
        for (const QString& line :
             LessonFile::decodeRecord(content.mid(set * LessonFile::kRecordSize, LessonFile::kRecordSize), "ciagi.fas", set)
                 .lines)
            all += line;
    // contains() tells capitals from small letters, so "Ą" doesn't cover "ą". Polish letters are
    // required in both cases, the plain Latin ones only as small letters.
    for (const QChar letter : QStringLiteral("abcdefghijklmnopqrstuvwxyząćęłńóśźżĄĆĘŁŃÓŚŹŻ"))
        QVERIFY2(all.contains(letter), qPrintable(QString(letter)));
    // The first set stays on the home row.
    const LessonFile::ReadResult first = LessonFile::decodeRecord(content.left(LessonFile::kRecordSize), "ciagi.fas", 0);
    for (const QString& line : first.lines)
        for (const QChar c : line)
            QVERIFY2(QStringLiteral("asdfjkl; ").contains(c), qPrintable(line));
}

void LessonSourcesTest::generatorRefusesBadSources_data()
{
    QTest::addColumn<QByteArray>("ciagi");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("what");
    // With 2 header lines and 5 full sets of 7 before it, the bad line is 2 + 35 + 2 = 39.
    const QString at = QStringLiteral("lessons/ciagi.txt:%1: ").arg(kBadLineNumber);
    QTest::newRow("a character outside Windows-1250")
        << source(29, "ala ma kota \xE2\x86\x92 psa") << at << "'→' (U+2192) is not a Windows-1250 character";
    // These quotes do exist in Windows-1250, so only the keyboard check can refuse them. The
    // literal is split because the a of "ala" is a hex digit and would otherwise join the escape
    // \x9E.
    QTest::newRow("a Windows-1250 character not on the Polish keyboard")
        << source(29, "\xE2\x80\x9E" "ala\xE2\x80\x9D") << at << "'„' (U+201e) cannot be typed on the Polish keyboard";
    QTest::newRow("a line over 210 bytes") << source(29, QByteArray(211, 'i')) << at
                                           << "211 bytes; a line holds at most 210";
    // 60 bytes are well under 210, so only the width is at fault. The expected text starts after
    // the measured number, which depends on the font.
    QTest::newRow("a line wider than the label") << source(29, QByteArray(60, 'W')) << at
                                                 << " px wide; the line labels are 425 px";
    QTest::newRow("a trailing space") << source(29, "ala ma ") << at << "a trailing space";
    QTest::newRow("a set of five lines") << source(29, QByteArray(""), 6) << "lessons/ciagi.txt:"
                                         << "a text set needs exactly six lines, this one has 5";
    // Every line is good here; only the number of sets is wrong, so the message names the file
    // without a line.
    QTest::newRow("fewer than 29 sets") << source(28) << "lessons/ciagi.txt: "
                                        << "28 text sets; the draw needs at least 29";
    // 0xB3 can't begin a character in UTF-8, so decoding fails at the first byte of this line.
    QTest::newRow("not UTF-8") << source(29, "\xB3\xF3\xBF\xEA\xA3") << "lessons/ciagi.txt: " << "not valid UTF-8";
}

void LessonSourcesTest::generatorRefusesBadSources()
{
    QFETCH(QByteArray, ciagi);
    QFETCH(QString, where);
    QFETCH(QString, what);
    QTemporaryDir sources;
    QTemporaryDir out;
    QVERIFY(QDir(sources.path()).mkdir(QStringLiteral("lessons")));
    const QString lessons = QStringLiteral(ORBIKA_ASSETS_SOURCE_DIR "/lessons/");
    // The other three sources are the real ones, which leaves ciagi.txt as the only reason for a
    // refusal.
    for (const char* name : {"k_wyrazy.txt", "d_wyrazy.txt", "zdania.txt"})
        QVERIFY(QFile::copy(lessons + QLatin1String(name), sources.filePath(QStringLiteral("lessons/") + QLatin1String(name))));
    QFile bad(sources.filePath(QStringLiteral("lessons/ciagi.txt")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(ciagi);
    // Closing writes out the buffer; the generator is another process and must find the whole text
    // on disk.
    bad.close();

    QProcess generator;
    generator.start(QStringLiteral(ORBIKA_LESSON_FILES_EXE),
                    {"--out", out.path(), "--design", out.filePath("design"), "--sources", sources.path(), "lessonFiles"});
    QVERIFY(generator.waitForFinished(60000));
    const QString errors = QString::fromUtf8(generator.readAllStandardError());
    QVERIFY2(generator.exitCode() != 0, qPrintable(errors));
    // The exit code alone could come from some other failure, so the message must name both the
    // place and the reason.
    QVERIFY2(errors.contains(where) && errors.contains(what), qPrintable(errors));
    // A refused source must not leave a lesson file behind.
    QVERIFY(!QFile::exists(out.filePath(QStringLiteral("ciagi.fas"))));
}

// The generator draws every caption in Liberation Sans and Liberation Mono.
// Under a font configuration that has no fonts at all it says so, once for
// each, and still draws its pictures.
void LessonSourcesTest::generatorWarnsOfAMissingFontAndGoesOn()
{
    // Returns the generator's exit code, or -1 when it timed out, crashed or left the design
    // folder empty. Comparing the result with 0 therefore also proves that pictures were drawn.
    // `errors` keeps its old value after a timeout.
    const auto run = [](const QProcessEnvironment& environment, QString& errors) {
        QTemporaryDir out;
        QTemporaryDir sources; // the message window's pictures need no sources
        QProcess generator;
        generator.setProcessEnvironment(environment);
        generator.start(QStringLiteral(ORBIKA_MESSAGE_ART_EXE), {"--out", out.path(), "--design", out.filePath("design"),
                                                            "--sources", sources.path(), "messageWindow"});
        if (!generator.waitForFinished(60000))
            return -1;
        errors = QString::fromUtf8(generator.readAllStandardError());
        const bool drawn = !QDir(out.filePath("design")).isEmpty();
        return generator.exitStatus() == QProcess::NormalExit && drawn ? generator.exitCode() : -1;
    };
    const QString sans = QStringLiteral("the font \"Liberation Sans\" is not installed");
    const QString mono = QStringLiteral("the font \"Liberation Mono\" is not installed");

    QTemporaryDir fonts;
    QFile config(fonts.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // The configuration names a cache folder but no font folder, so fontconfig finds no fonts. The
    // cache is kept in the temporary folder as well.
    config.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" +
                 fonts.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir></fontconfig>\n");
    config.close();
    // Starts from the full system environment, so that the generator keeps the paths it needs to
    // run.
    QProcessEnvironment noFonts = QProcessEnvironment::systemEnvironment();
    noFonts.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    // The offscreen platform lets the generator draw without a display.
    noFonts.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString errors;
    QCOMPARE(run(noFonts, errors), 0);
    QVERIFY2(errors.count(sans) == 1 && errors.count(mono) == 1, qPrintable(errors));

    // Only the second half needs the fonts, so the skip comes after the run without fonts has been
    // checked.
    if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))
        || !QFontDatabase::hasFamily(QStringLiteral("Liberation Mono")))
        QSKIP("the Liberation fonts are not installed here");
    QProcessEnvironment installed = QProcessEnvironment::systemEnvironment();
    installed.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QCOMPARE(run(installed, errors), 0);
    // The counter-check: with both fonts present the warning must not appear.
    QVERIFY2(!errors.contains(QStringLiteral("is not installed")), qPrintable(errors));
}

// Widgets and the font database need a running application object, so this test can't use the
// appless main of the other two.
QTEST_MAIN(LessonSourcesTest)
#include "tst_lessonsources.moc"
