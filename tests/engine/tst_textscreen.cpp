// The text drills on the exercise screen, driven like a user does: the start
// and draw buttons clicked at their hot-spot centres, keys as real key events.
// Loading a set, judging key presses, the outlines of the expected character,
// the text-set draw with its sound, and lesson files missing or damaged.

#include "common/controls.h"
#include "common/cp1250.h"
#include "engine/keymissmarks.h"
#include "engine/lessonfile.h"
#include "support/exercisescreen.h"
#include "support/messageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMovie>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

// Declared outside the unnamed namespace on purpose: inside it the declaration would name a
// different function, local to this source.
void initDesignResources();

namespace {

namespace G = KeyboardGeometry;
namespace L = ExerciseLayout;

const QString kEnter(QChar(u'\r'));
// In the order of the exercises that read them: 21 reads the first, 22 the second, 23 the third
// and 24 the last. A test that replaces a file must pick the one of its exercise.
const QStringList kLessonFiles{"ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas", "zdania.fas"};
const QStringList kEmptyLines{"", "", "", "", "", ""};

// A lesson file of `count` sets; set k reads "zestaw k", "dwa", ..., "sześć"
// unless `sets` gives its lines.
QByteArray lessonFile(int count, const QMap<int, QStringList>& sets = {})
{
    QByteArray file;
    for (int set = 0; set < count; ++set) {
        const QStringList six =
            sets.value(set, {QStringLiteral("zestaw %1").arg(set), "dwa", "trzy", "cztery", "pięć", "sześć"});
        LessonFile::LineBytes lines;
        for (int i = 0; i < six.size(); ++i)
            lines[static_cast<std::size_t>(i)] = Cp1250::encode(six[i]);
        // Records follow each other without gaps, so set k starts at k * LessonFile::kRecordSize.
        // The damaged-file table relies on this to reach a single byte.
        file += LessonFile::encodeRecord(lines);
    }
    return file;
}

// A silent mono 8 kHz WAV of `ms` milliseconds.
QByteArray silentWav(int ms)
{
    // 8000 samples a second are 8 per millisecond, and each sample is one byte, so this is also
    // the size of the data: 1500 ms give 12000 bytes.
    const quint32 samples = 8 * static_cast<quint32>(ms);
    QByteArray wav(44, '\0');
    auto put32 = [&wav](int at, quint32 v) { qToLittleEndian(v, wav.data() + at); };
    auto put16 = [&wav](int at, quint16 v) { qToLittleEndian(v, wav.data() + at); };
    wav.replace(0, 4, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: the other 36 header bytes plus the
    // samples, 12036 for 12000 samples.
    put32(4, 36 + samples);
    wav.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);     // PCM
    put16(22, 1);     // mono
    put32(24, 8000);  // samples per second
    put32(28, 8000);  // bytes per second
    put16(32, 1);     // block align
    put16(34, 8);     // bits per sample
    wav.replace(36, 4, "data");
    put32(40, samples);
    // 8-bit WAV samples are unsigned with their middle at 0x80, so this value is silence, while 0
    // would be the lowest level.
    return wav + QByteArray(static_cast<int>(samples), '\x80');
}

// The exercise screen of a text drill over lesson files of 29 sets each.
class Screen : public ExerciseScreen {
public:
    // `drawn` scripts the random source, so a draw yields a known set. All four files are written
    // here, and a test that needs other content overwrites or removes one before it presses START.
    explicit Screen(int exercise, int drawn = 0) : ExerciseScreen(exercise, {drawn})
    {
        for (const QString& file : kLessonFiles)
            folder.write(file, lessonFile(LessonFile::kSetCount));
    }

    void draw() { click(L::kDraw.rect); }

    // The texts as the labels show them, from the top line down, including the appended space of
    // each line that has not been reached yet.
    QStringList lines() const
    {
        QStringList texts;
        for (const TextLabel* label : textLines())
            texts << label->text();
        return texts;
    }
};

} // namespace

class TextScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before all other tests, so the resources are ready before the
    // first screen is built.
    void initTestCase() { initDesignResources(); }

    void startBeforeAnyDrawUsesSetOne();
    void drawnSetIsTheRecordRead_data();
    void drawnSetIsTheRecordRead();
    void workedExample();
    void allKeysWrongEndsAfterThePlannedLength();
    void longestLineTakes211Presses();
    void outlinesOfTheExpectedCharacter_data();
    void outlinesOfTheExpectedCharacter();
    void missingLessonFileClosesTheScreen();
    void damagedLessonFileStartsNothing_data();
    void damagedLessonFileStartsNothing();
    void drawOnlyWhileIdle();
    void drawRevealsTheNumberWhenTheSoundEnds();
    void missedKeysMarkedAfterAFinishedText();
    void drawStopsWithTheScreen_data();
    void drawStopsWithTheScreen();
    void drawCuttingTheLastDrawsSoundRevealsItsNumber();
};

// Before any draw the state holds 0 although the label says "1", and START then reads set 1. A
// draw that really yields 0 reads set 0 instead, which drawnSetIsTheRecordRead covers.
void TextScreenTest::startBeforeAnyDrawUsesSetOne()
{
    Screen s(22);
    QVERIFY(s.exposed());
    QCOMPARE(s.state().TextSetNumber, 0);
    QCOMPARE(s.at<TextLabel>(L::kTextSetNumber)->text(), QStringLiteral("1"));
    QCOMPARE(s.lines(), kEmptyLines);
    s.start();
    QVERIFY(s.form.running());
    QCOMPARE(s.lines(), QStringList({"zestaw 1 ", "dwa ", "trzy ", "cztery ", "pięć ", "sześć "}));
    // Each line's characters plus one for its Enter: "zestaw 1" has 8, so it counts 9, and the
    // whole set comes to 36.
    QCOMPARE(s.state().PlannedLength, 9 + 4 + 5 + 7 + 5 + 6);
    QCOMPARE(s.state().ExpectedChar, QStringLiteral("z"));
    QCOMPARE(s.visibleOutlines(), QStringList{"Shape49"});
    QVERIFY(s.state().WaitingForFirstKey);
    for (const TextLabel* label : s.textLines())
        QVERIFY(label->isVisible());
    QVERIFY(s.target()->isHidden());
    QVERIFY(s.at<HotSpot>(L::kDraw)->isHidden());
}

// The two ends of the range. Sets are counted from 0, so 28 is the last of the 29 records.
void TextScreenTest::drawnSetIsTheRecordRead_data()
{
    QTest::addColumn<int>("drawn");
    QTest::newRow("set 0 is the first record") << 0;
    QTest::newRow("set 28 is the twenty-ninth record") << 28;
}

void TextScreenTest::drawnSetIsTheRecordRead()
{
    QFETCH(int, drawn);
    Screen s(23, drawn);
    QVERIFY(s.exposed());
    s.draw();
    QCOMPARE(s.state().TextSetNumber, drawn);
    // The state has the number as soon as the draw begins, but the label is written later by a
    // timer, so only the label needs a waiting check.
    QTRY_COMPARE(s.at<TextLabel>(L::kTextSetNumber)->text(), QString::number(drawn));
    s.start();
    QCOMPARE(s.textLines()[0]->text(), QStringLiteral("zestaw %1 ").arg(drawn));
}

void TextScreenTest::workedExample()
{
    Screen s(24);
    // The text goes into set 1 because the test starts without a draw.
    s.folder.write(QStringLiteral("zdania.fas"), lessonFile(29, {{1, {"ala ma", "", "Kot."}}}));
    QVERIFY(s.exposed());
    s.start();
    QCOMPARE(s.lines(), QStringList({"ala ma ", " ", "Kot. ", " ", " ", " "}));
    QCOMPARE(s.state().PlannedLength, 7 + 1 + 5 + 1 + 1 + 1);

    s.type(QStringLiteral("ala m"));
    QCOMPARE(s.textLines()[0]->text(), QStringLiteral("a "));
    QVERIFY(s.runClock()->isActive()); // the first key started the clock
    s.type(QStringLiteral("a"));
    // Only the appended space was left: the line shows blank while Enter is awaited.
    QCOMPARE(s.textLines()[0]->text(), QString());
    QCOMPARE(s.state().ExpectedChar, kEnter);
    QCOMPARE(s.visibleOutlines(), QStringList{"Image9"});
    QCOMPARE(s.state().TypedCount, 6);
    QCOMPARE(s.state().ErrorCount, 0);

    s.type(kEnter); // the seventh key of line 1 moves the lines up
    QCOMPARE(s.lines(), QStringList({"", "Kot. ", " ", " ", " ", ""}));
    QCOMPARE(s.state().ExpectedChar, kEnter); // line 2 is empty: Enter alone

    s.type(kEnter);
    QCOMPARE(s.lines(), QStringList({"Kot. ", " ", " ", " ", "", ""}));
    // Capital K needs two outlines, its own key and the left Shift.
    QCOMPARE(s.visibleOutlines(), QStringList({"Shape43", "Shape48"}));
    s.type(QStringLiteral("k")); // a small letter for a capital is wrong and still used up
    QCOMPARE(s.state().ErrorCount, 1);
    QCOMPARE(s.textLines()[0]->text(), QStringLiteral("ot. "));
    s.type(kEnter); // Enter in mid-line: an error that uses up the "o"
    QCOMPARE(s.state().ErrorCount, 2);
    QCOMPARE(s.textLines()[0]->text(), QStringLiteral("t. "));
    s.type(QStringLiteral("t.") + kEnter + kEnter + kEnter);
    QVERIFY(s.form.running());
    QCOMPARE(s.messages.messageCount(), 0);

    s.type(kEnter); // the Enter of line 6 completes the text
    QCOMPARE(s.messages.messageCount(), 1);
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseFinished);
    QCOMPARE(s.messages.lastMessage().exerciseNumber, 24);
    QVERIFY(!s.form.running());
    QVERIFY(s.at<HotSpot>(L::kDraw)->isVisible());
}

void TextScreenTest::allKeysWrongEndsAfterThePlannedLength()
{
    Screen s(21);
    QVERIFY(s.exposed());
    s.start();
    const int planned = s.state().PlannedLength;
    // Stops one press early to show that the run does not end before the last position. With set 1
    // that is 35 of 36 presses.
    for (int press = 1; press < planned; ++press)
        s.type(QStringLiteral("#"));
    QVERIFY(s.form.running());
    QCOMPARE(s.state().ErrorCount, planned - 1);
    QCOMPARE(s.state().TypedCount, planned - 1);
    // All labels are blank although one position is left, because the last line is down to its
    // hidden appended space.
    QCOMPARE(s.lines(), kEmptyLines);
    // A wrong key on the last position completes the text too, and the exercise is reported as
    // finished, not as abandoned.
    s.type(QStringLiteral("#"));
    QCOMPARE(s.messages.messageCount(), 1);
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseFinished);
    QCOMPARE(s.messages.lastMessage().precisionText, s.at<TextLabel>(L::kPrecision)->text());
}

// The longest line a record can hold has 210 characters, and its Enter is the 211th press.
// "koniec" follows it so that the moment the lines move up can be seen.
void TextScreenTest::longestLineTakes211Presses()
{
    Screen s(23);
    const QString longest(LessonFile::kMaxLineLength, u'x');
    s.folder.write(QStringLiteral("d_wyrazy.fas"), lessonFile(29, {{1, {longest, "koniec"}}}));
    QVERIFY(s.exposed());
    s.start();
    QCOMPARE(s.textLines()[0]->text().size(), 211);
    s.type(longest);
    QCOMPARE(s.state().ExpectedChar, kEnter);
    QCOMPARE(s.textLines()[1]->text(), QStringLiteral("koniec "));
    s.type(kEnter);
    QCOMPARE(s.state().TypedCount, 211);
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.textLines()[0]->text(), QStringLiteral("koniec "));
}

// typedFirst is typed after START, so a row can look at the outlines of a later character. The
// numbers in the Shape names are the key numbers, 43 for K and 44 for L.
void TextScreenTest::outlinesOfTheExpectedCharacter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("backslashWidth"); // 50 only in keyboard layout 4
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("ł: the L key and right Alt") << "łódź" << "" << true << 35 << QStringList{"Shape44", "Shape66"};
    QTest::newRow("small letter: its key") << "kot" << "" << true << 35 << QStringList{"Shape43"};
    QTest::newRow("capital A: right Shift") << "Ala" << "" << true << 35 << QStringList{"Shape36", "Shape59"};
    QTest::newRow("capital K: left Shift") << "Kasia" << "" << true << 35 << QStringList{"Shape43", "Shape48"};
    QTest::newRow("slash: none") << "/x" << "" << true << 35 << QStringList{};
    QTest::newRow("apostrophe: none") << "'x" << "" << true << 35 << QStringList{};
    QTest::newRow("Polish capital: none") << "Łódź" << "" << true << 35 << QStringList{};
    QTest::newRow("empty first line: the space") << "" << "" << true << 35 << QStringList{"Shape61"};
    QTest::newRow("Enter, layouts 1 to 3: the Enter picture") << "a" << "a" << true << 35 << QStringList{"Image9"};
    QTest::newRow("Enter, layout 4: the one-row Enter") << "a" << "a" << true << 50 << QStringList{"Shape47"};
    // The wrong "x" used up the "a", so the outline moves on to "b" instead of staying on the
    // missed character.
    QTest::newRow("after a wrong key: the next character") << "ab" << "x" << true << 35 << QStringList{"Shape53"};
    QTest::newRow("after ł typed: the next character") << "łódź" << "ł" << true << 35
                                                         << QStringList{"Shape32", "Shape66"};
    QTest::newRow("preview off: none") << "łódź" << "" << false << 35 << QStringList{};
    QTest::newRow("preview off, Enter: none") << "a" << "a" << false << 35 << QStringList{};
}

void TextScreenTest::outlinesOfTheExpectedCharacter()
{
    QFETCH(QString, line);
    QFETCH(QString, typedFirst);
    QFETCH(bool, preview);
    QFETCH(int, backslashWidth);
    QFETCH(QStringList, shown);
    Screen s(22);
    s.folder.write(QStringLiteral("k_wyrazy.fas"), lessonFile(29, {{1, {line, "dalej"}}}));
    QVERIFY(s.exposed());
    s.form.setKeyboardPreviewOn(preview);
    Shape* backslash = s.form.outline(G::kBackslash);
    // The width of the backslash outline tells the screen which keyboard layout is shown. Setting
    // it to 50 before START is enough to get the one-row Enter of layout 4.
    backslash->resize(backslashWidth, backslash->height());
    s.start();
    s.type(typedFirst);
    QCOMPARE(s.visibleOutlines(), shown);
}

void TextScreenTest::missingLessonFileClosesTheScreen()
{
    Screen s(21);
    QVERIFY(QFile::remove(s.folder.file(QStringLiteral("ciagi.fas"))));
    QVERIFY(s.exposed());
    // Kept to show that a failed start leaves the expected character as it was.
    const QString expectedBefore = s.state().ExpectedChar;
    // The answer has to be arranged before START, because the message box opens during that click
    // and the checks after it need the box already closed.
    const auto box = MessageBoxes::answerNext(QMessageBox::Ok);
    s.start();
    QCOMPARE(box->name, QStringLiteral("MissingLessonFileBox"));
    QCOMPARE(box->text, QStringLiteral("Brak jednego z plików!"));
    QTRY_VERIFY(!s.form.isVisible());
    QCOMPARE(s.lines(), kEmptyLines);
    QCOMPARE(s.state().ExpectedChar, expectedBefore);
    QCOMPARE(s.messages.messageCount(), 0);
}

void TextScreenTest::damagedLessonFileStartsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("problem");
    // 20 records hold sets 0 to 19, so set 28 is missing altogether.
    QTest::newRow("too short for the drawn set") << lessonFile(20) << 28 << "brak w nim zestawu tekstów nr 28";
    // Set 28 is the last of the 29 records, so the bytes cut from the end come out of it and the
    // record is there only in part.
    QTest::newRow("drawn set cut in the middle") << lessonFile(29).chopped(300) << 28
                                                 << "zestaw tekstów nr 28 jest niepełny";
    QByteArray badLength = lessonFile(29);
    badLength[5 * LessonFile::kRecordSize + 4 * LessonFile::kSlotSize] = char(250);
    QTest::newRow("length byte above 210") << badLength << 5 << "wiersz 5 zestawu tekstów nr 5 ma długość 250";
}

void TextScreenTest::damagedLessonFileStartsNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(int, drawn);
    QFETCH(QString, problem);
    Screen s(24, drawn);
    s.folder.write(QStringLiteral("zdania.fas"), content);
    QVERIFY(s.exposed());
    s.draw();
    // Waits until the drawn number has been written, so the draw is past its timer when START
    // reads the set.
    QTRY_COMPARE(s.at<TextLabel>(L::kTextSetNumber)->text(), QString::number(drawn));
    const auto box = MessageBoxes::answerNext(QMessageBox::Ok);
    s.start();
    QCOMPARE(box->name, QStringLiteral("DamagedLessonFileBox"));
    QVERIFY2(box->text.contains(problem), qPrintable(box->text));
    QVERIFY(box->text.contains(QStringLiteral("zdania.fas")));
    QVERIFY(!s.form.running());
    QVERIFY(s.form.isVisible());
    QCOMPARE(s.lines(), kEmptyLines);
    QVERIFY(s.at<HotSpot>(L::kDraw)->isVisible()); // another set can be drawn
    // Keys typed after the refused start must not be judged: neither the typed count nor the error
    // count moves.
    s.type(QStringLiteral("zestaw"));
    QCOMPARE(s.state().TypedCount, 0);
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.messages.messageCount(), 0);
}

void TextScreenTest::drawOnlyWhileIdle()
{
    Screen s(21, 7);
    QVERIFY(s.exposed());
    s.start();
    s.form.drawClicked(); // hidden during a run; even a direct call does nothing
    // The 1 comes from START without a draw. The scripted 7 must not appear before the draw
    // further down.
    QCOMPARE(s.state().TextSetNumber, 1);
    QVERIFY(!controlOf<QTimer>(s.form, QStringLiteral("Timer2"))->isActive());
    QVERIFY(s.at<Picture>(L::kDrawAnimation)->isHidden());

    s.start(); // stop: the run is reported as interrupted and the screen is idle again
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseAbandoned);
    s.acknowledge();
    s.draw();
    QCOMPARE(s.state().TextSetNumber, 7);
    // The number stays hidden while the animation plays, although the state already has it.
    QVERIFY(s.at<TextLabel>(L::kTextSetNumber)->isHidden());
    QVERIFY(!s.at<Picture>(L::kDrawAnimation)->isHidden());
    QCOMPARE(s.at<Picture>(L::kDrawAnimation)->movie()->state(), QMovie::Running);
    QCOMPARE(s.at<Picture>(L::kDrawAnimation)->movie()->frameCount(), 6);
    QCOMPARE(s.at<Picture>(L::kDrawAnimation)->movie()->nextFrameDelay(), 70);
    // The frames have exactly the size of the place on the screen, so the animation is shown
    // without scaling.
    QCOMPARE(s.at<Picture>(L::kDrawAnimation)->movie()->currentPixmap().size(), L::kDrawAnimation.rect.size());
}

// Two separate events finish a draw: a timer writes the number into the hidden label, and the end
// of the sound shows the label and stops the animation. The 1.5 s sound keeps them far enough
// apart to check the state in between.
void TextScreenTest::drawRevealsTheNumberWhenTheSoundEnds()
{
    Screen s(22, 12);
    QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("fx_snd")));
    s.folder.write(QStringLiteral("fx_snd/key_kolo.wav"), silentWav(1500));
    QVERIFY(s.exposed());
    s.draw();
    QTRY_COMPARE(s.at<TextLabel>(L::kTextSetNumber)->text(), QStringLiteral("12"));
    QVERIFY(s.at<TextLabel>(L::kTextSetNumber)->isHidden()); // still drawing: the sound plays on
    QVERIFY(!s.at<Picture>(L::kDrawAnimation)->isHidden());
    // Playback may start late or run slowly on a busy machine, so the limit is well above the 1.5
    // s of sound.
    QTRY_VERIFY_WITH_TIMEOUT(s.at<TextLabel>(L::kTextSetNumber)->isVisible(), 15000);
    QVERIFY(s.at<Picture>(L::kDrawAnimation)->isHidden());
    QCOMPARE(s.at<Picture>(L::kDrawAnimation)->movie()->state(), QMovie::NotRunning);
    s.start();
    QCOMPARE(s.textLines()[0]->text(), QStringLiteral("zestaw 12 "));
}

// A text's misses are marked on the keys that type them: a capital Polish
// letter on its letter key, a missed Enter on the whole two-row Enter key.
void TextScreenTest::missedKeysMarkedAfterAFinishedText()
{
    Screen s(24);
    s.folder.write(QStringLiteral("zdania.fas"), lessonFile(29, {{1, {QStringLiteral("Ąa ó")}}}));
    QVERIFY(s.exposed());
    s.start();
    // Against "Ąa ó" the keys are: a for Ą wrong, a right, x for the space wrong, o for ó wrong,
    // and Enter right.
    s.type(QStringLiteral("aa") + QStringLiteral("xo") + kEnter); // Ą, space and ó missed
    s.type(QStringLiteral("x"));                                   // the Enter of line 2 missed
    // Four keys have been missed by now, yet the marks must stay hidden until the text is
    // finished.
    QVERIFY(s.missMarks()->isHidden());
    s.type(kEnter + kEnter + kEnter + kEnter);
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseFinished);

    QList<int> shapes;
    for (const KeyMissMarks::Mark& mark : s.missMarks()->marks()) {
        shapes << mark.shape;
        // Each key was missed once. The A key was also hit once, for the plain "a", and that does
        // not take its mark away.
        QCOMPARE(mark.tint, KeyMisses::Tint::Once);
    }
    QCOMPARE(shapes, (QList<int>{32, 36, G::kEnter, G::kSpace}));
    // Index 2 is the Enter key in the order checked just above. Its outline has to cover both
    // rows, so the centre of each part is tested.
    const QPainterPath enter = s.missMarks()->marks()[2].key;
    QVERIFY(enter.contains(QPointF(G::kEnterUpperPart.center())));
    QVERIFY(enter.contains(QPointF(G::kEnterLowerPart.center())));
    QVERIFY(s.missMarks()->isVisible());
}

void TextScreenTest::drawStopsWithTheScreen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("START at once: the run reads the drawn set") << "start";
    QTest::newRow("Menu główne at once") << "menu";
    QTest::newRow("closed by the program") << "close";
}

// With no draw sound no end of it ever comes, and the animation would run on.
void TextScreenTest::drawStopsWithTheScreen()
{
    QFETCH(QString, how);
    Screen s(23, 7);
    QVERIFY(s.exposed());
    auto* animation = s.at<Picture>(L::kDrawAnimation);
    auto* numberTimer = controlOf<QTimer>(s.form, QStringLiteral("Timer2"));
    s.draw();
    QCOMPARE(animation->movie()->state(), QMovie::Running);
    QVERIFY(numberTimer->isActive());

    if (how == QLatin1String("start"))
        s.start();
    else if (how == QLatin1String("menu"))
        s.click(L::kBackToMenu.rect);
    else
        s.form.close();
    QCOMPARE(animation->movie()->state(), QMovie::NotRunning);
    QVERIFY(animation->isHidden());
    QVERIFY(!numberTimer->isActive());
    // The number was written as the timer would have written it.
    QCOMPARE(s.at<TextLabel>(L::kTextSetNumber)->text(), QStringLiteral("7"));
    // Only after START is the screen still in use, so only then must the number be visible and the
    // drawn set be the one on the screen.
    if (how == QLatin1String("start")) {
        QVERIFY(s.at<TextLabel>(L::kTextSetNumber)->isVisible());
        QCOMPARE(s.textLines()[0]->text(), QStringLiteral("zestaw 7 "));
    }
}

void TextScreenTest::drawCuttingTheLastDrawsSoundRevealsItsNumber()
{
    Screen s(22, 12);
    // Replaces the 12 given to the constructor: the first draw yields 5 and the second 9, so the
    // label tells which draw wrote it.
    s.random->setScript({5, 9});
    QVERIFY(QDir(s.folder.path()).mkdir(QStringLiteral("fx_snd")));
    // Long enough to be still playing at the second draw on any machine.
    s.folder.write(QStringLiteral("fx_snd/key_kolo.wav"), silentWav(20000));
    QVERIFY(s.exposed());
    auto* number = s.at<TextLabel>(L::kTextSetNumber);
    auto* animation = s.at<Picture>(L::kDrawAnimation);
    s.draw();
    QTRY_COMPARE(number->text(), QStringLiteral("5"));
    QVERIFY(number->isHidden());

    // Called, not clicked: the click's own event processing could let the
    // 20 ms timer write the new number before the checks below.
    s.form.drawClicked(); // cuts the first draw's sound short, which counts as its end
    QVERIFY(number->isVisible());
    // The label still has the first draw's number, because the second draw's timer cannot fire
    // before events are processed again.
    QCOMPARE(number->text(), QStringLiteral("5"));
    QVERIFY(animation->isHidden());
    QCOMPARE(animation->movie()->state(), QMovie::NotRunning);
    // Waiting lets the timer run, and the second draw's number then replaces the first in the
    // label.
    QTRY_COMPARE(number->text(), QStringLiteral("9"));
    QCOMPARE(s.state().TextSetNumber, 9);
}

// Unlike the drill tests, these need a full QApplication, because they show widgets and send them
// mouse and key events.
QTEST_MAIN(TextScreenTest)
#include "tst_textscreen.moc"
