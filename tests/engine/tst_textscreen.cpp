// The text drills on the exercise screen: loading a set with the start
// button, judging key presses, the outlines of the expected character, the
// text-set draw and lesson files that are missing or damaged.

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/randomdraw.h"
#include "engine/keyboardgeometry.h"
#include "engine/lessonfile.h"
#include "engine/tform4.h"
#include "support/testfolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMovie>
#include <QTimer>
#include <QtTest>

void initDesignResources();

namespace {

namespace G = KeyboardGeometry;

const QString kEnter(QChar(u'\r'));

// Every draw gives the same value.
class FixedDraw final : public RandomSource {
public:
    explicit FixedDraw(int value) : value_(value) {}
    int draw(int) override { return value_; }
    void reseed() override {}

private:
    int value_;
};

LessonFile::LineBytes encoded(const QStringList& six)
{
    LessonFile::LineBytes lines;
    for (int i = 0; i < six.size(); ++i)
        lines[static_cast<std::size_t>(i)] = Cp1250::encode(six[i]);
    return lines;
}

// A lesson file of `count` sets; set k reads "zestaw k" in its first line
// unless `sets` gives the lines of set k.
QByteArray lessonFile(int count, const QMap<int, QStringList>& sets = {})
{
    QByteArray file;
    for (int set = 0; set < count; ++set)
        file += LessonFile::encodeRecord(
            encoded(sets.value(set, {QStringLiteral("zestaw %1").arg(set), "dwa", "trzy", "cztery", "pięć", "sześć"})));
    return file;
}

// Clicks OK on the next message box and keeps its object name and text.
struct BoxWatcher {
    QString name;
    QString text;
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return arm();
            name = box->objectName();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    }
};

QStringList shownLines(const TForm4& screen)
{
    QStringList lines;
    for (const TextLabel* label : screen.TextLines)
        lines << label->text();
    return lines;
}

// The outline controls shown now, by ShapeN number (0 for the Enter picture).
QList<int> shownOutlines(const TForm4& screen)
{
    QList<int> shown;
    for (const G::Outline& o : G::kOutlines)
        if (!screen.outline(o.shape)->isHidden())
            shown << o.shape;
    if (!screen.Image9->isHidden())
        shown << 0;
    std::sort(shown.begin(), shown.end());
    return shown;
}

} // namespace

class TextScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initDesignResources(); }
    void init();
    void cleanup();

    void startBeforeAnyDrawUsesSetOne();
    void drawnSetIsTheRecordRead_data();
    void drawnSetIsTheRecordRead();
    void workedExample();
    void allKeysWrongEndsAfterThePlannedLength();
    void outlinesOfTheExpectedCharacter_data();
    void outlinesOfTheExpectedCharacter();
    void missingLessonFileClosesTheScreen();
    void damagedLessonFileStartsNothing_data();
    void damagedLessonFileStartsNothing();
    void drawOnlyWhileIdle();
    void drawRevealsTheNumberWhenTheSoundEnds();

private:
    void open(int exercise);
    void type(const QString& keys);

    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<TForm4> screen_;
};

void TextScreenTest::init()
{
    folder_ = std::make_unique<TestFolder>();
    for (const char* name : {"ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas", "zdania.fas"})
        folder_->write(QLatin1String(name), lessonFile(29));
    screen_ = std::make_unique<TForm4>();
}

void TextScreenTest::cleanup()
{
    screen_.reset();
    folder_.reset();
}

void TextScreenTest::open(int exercise)
{
    screen_->state().ExerciseNumber = static_cast<std::int8_t>(exercise);
    screen_->Ruszaj1();
    screen_->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
}

void TextScreenTest::type(const QString& keys)
{
    for (const QChar key : keys)
        screen_->FormKeyPress(*Cp1250::encodeChar(key));
}

void TextScreenTest::startBeforeAnyDrawUsesSetOne()
{
    open(22);
    QCOMPARE(screen_->state().TextSetNumber, 0);
    QCOMPARE(screen_->Label1->text(), QStringLiteral("1"));
    screen_->Label21Click();
    QCOMPARE(screen_->state().RunState, 1);
    QCOMPARE(shownLines(*screen_), QStringList({"zestaw 1 ", "dwa ", "trzy ", "cztery ", "pięć ", "sześć "}));
    QCOMPARE(screen_->state().PlannedLength, 9 + 4 + 5 + 7 + 5 + 6);
    QCOMPARE(screen_->state().ExpectedChar, QStringLiteral("z"));
    QVERIFY(screen_->state().WaitingForFirstKey);
    for (const TextLabel* label : screen_->TextLines)
        QVERIFY(label->isVisible());
}

void TextScreenTest::drawnSetIsTheRecordRead_data()
{
    QTest::addColumn<int>("drawn");
    QTest::newRow("set 0 is the first record") << 0;
    QTest::newRow("set 28 is the twenty-ninth record") << 28;
}

void TextScreenTest::drawnSetIsTheRecordRead()
{
    QFETCH(int, drawn);
    open(23);
    screen_->setRandomSource(std::make_unique<FixedDraw>(drawn));
    screen_->Label22Click();
    QCOMPARE(screen_->state().TextSetNumber, drawn);
    screen_->Timer2Timer();
    QCOMPARE(screen_->Label1->text(), QString::number(drawn));
    screen_->MediaPlayer1Notify();
    screen_->Label21Click();
    QCOMPARE(screen_->TextLines[0]->text(), QStringLiteral("zestaw %1 ").arg(drawn));
}

void TextScreenTest::workedExample()
{
    folder_->write(QStringLiteral("zdania.fas"), lessonFile(29, {{1, {"ala ma", "", "Kot."}}}));
    open(24);
    screen_->Label21Click();
    QCOMPARE(shownLines(*screen_), QStringList({"ala ma ", " ", "Kot. ", " ", " ", " "}));
    QCOMPARE(screen_->state().PlannedLength, 7 + 1 + 5 + 1 + 1 + 1);

    type(QStringLiteral("ala m"));
    QCOMPARE(screen_->TextLines[0]->text(), QStringLiteral("a "));
    type(QStringLiteral("a"));
    // Only the appended space was left: the line shows blank while Enter is awaited.
    QCOMPARE(screen_->TextLines[0]->text(), QString());
    QCOMPARE(screen_->state().ExpectedChar, kEnter);
    QCOMPARE(screen_->state().TypedCount, 6);
    QCOMPARE(screen_->state().ErrorCount, 0);

    type(kEnter); // the seventh key of line 1 moves the lines up
    QCOMPARE(shownLines(*screen_), QStringList({"", "Kot. ", " ", " ", " ", ""}));
    QCOMPARE(screen_->state().ExpectedChar, kEnter); // line 2 is empty: Enter alone

    type(kEnter);
    QCOMPARE(shownLines(*screen_), QStringList({"Kot. ", " ", " ", " ", "", ""}));
    type(QStringLiteral("k")); // a small letter for a capital is wrong and still used up
    QCOMPARE(screen_->state().ErrorCount, 1);
    QCOMPARE(screen_->Label5->text(), QStringLiteral("1"));
    QCOMPARE(screen_->TextLines[0]->text(), QStringLiteral("ot. "));
    type(kEnter); // Enter in mid-line: an error that uses up the "o"
    QCOMPARE(screen_->state().ErrorCount, 2);
    QCOMPARE(screen_->TextLines[0]->text(), QStringLiteral("t. "));
    type(QStringLiteral("t.") + kEnter + kEnter + kEnter);
    QCOMPARE(screen_->state().RunState, 1);
    type(kEnter);
    QCOMPARE(screen_->state().TypedCount, screen_->state().PlannedLength);
    QCOMPARE(screen_->state().RunState, 0);
    QCOMPARE(screen_->state().ErrorCount, 2);
}

void TextScreenTest::allKeysWrongEndsAfterThePlannedLength()
{
    open(21);
    screen_->Label21Click();
    const int planned = screen_->state().PlannedLength;
    for (int press = 1; press < planned; ++press)
        type(QStringLiteral("#"));
    QCOMPARE(screen_->state().RunState, 1);
    QCOMPARE(screen_->state().ErrorCount, planned - 1);
    type(QStringLiteral("#"));
    QCOMPARE(screen_->state().RunState, 0);
    QCOMPARE(screen_->state().ErrorCount, planned);
    QCOMPARE(screen_->state().TypedCount, planned);
}

void TextScreenTest::outlinesOfTheExpectedCharacter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("backslashWidth"); // 50 only in keyboard layout 4
    QTest::addColumn<QList<int>>("shown");

    QTest::newRow("ł: the L key and right Alt") << "łódź" << "" << true << 35 << QList<int>{44, G::kRightAlt};
    QTest::newRow("small letter: its key") << "kot" << "" << true << 35 << QList<int>{43};
    QTest::newRow("capital A: right Shift") << "Ala" << "" << true << 35 << QList<int>{36, G::kRightShift};
    QTest::newRow("capital K: left Shift") << "Kasia" << "" << true << 35 << QList<int>{43, G::kLeftShift};
    QTest::newRow("slash: none") << "/x" << "" << true << 35 << QList<int>{};
    QTest::newRow("apostrophe: none") << "'x" << "" << true << 35 << QList<int>{};
    QTest::newRow("empty first line: the space") << "" << "" << true << 35 << QList<int>{G::kSpace};
    QTest::newRow("Enter, layouts 1 to 3: the Enter picture") << "a" << "a" << true << 35 << QList<int>{0};
    QTest::newRow("Enter, layout 4: the one-row Enter") << "a" << "a" << true << 50 << QList<int>{G::kEnter};
    QTest::newRow("after a wrong key: the next character") << "ab" << "x" << true << 35 << QList<int>{53};
    QTest::newRow("preview off: none") << "łódź" << "" << false << 35 << QList<int>{};
    QTest::newRow("preview off, Enter: none") << "a" << "a" << false << 35 << QList<int>{};
}

void TextScreenTest::outlinesOfTheExpectedCharacter()
{
    QFETCH(QString, line);
    QFETCH(QString, typedFirst);
    QFETCH(bool, preview);
    QFETCH(int, backslashWidth);
    QFETCH(QList<int>, shown);
    folder_->write(QStringLiteral("k_wyrazy.fas"), lessonFile(29, {{1, {line, "dalej"}}}));
    open(22);
    screen_->state().KeyboardPreviewOn = preview;
    Shape* backslash = screen_->outline(G::kBackslash);
    backslash->resize(backslashWidth, backslash->height());
    screen_->Label21Click();
    type(typedFirst);
    QCOMPARE(shownOutlines(*screen_), shown);
}

void TextScreenTest::missingLessonFileClosesTheScreen()
{
    QVERIFY(QFile::remove(folder_->file(QStringLiteral("ciagi.fas"))));
    open(21);
    screen_->state().ExpectedChar = QStringLiteral("q");
    BoxWatcher box;
    box.arm();
    screen_->Label21Click();
    QCOMPARE(box.name, QStringLiteral("MissingLessonFileBox"));
    QCOMPARE(box.text, QStringLiteral("Brak jednego z plików!"));
    QTRY_VERIFY(!screen_->isVisible());
    QCOMPARE(shownLines(*screen_), QStringList({"", "", "", "", "", ""}));
    QCOMPARE(screen_->state().ExpectedChar, QStringLiteral("q"));
}

void TextScreenTest::damagedLessonFileStartsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<QString>("problem");
    QTest::newRow("too short for the drawn set") << lessonFile(20) << 28 << "brak w nim zestawu tekstów nr 28";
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
    folder_->write(QStringLiteral("zdania.fas"), content);
    open(24);
    screen_->setRandomSource(std::make_unique<FixedDraw>(drawn));
    screen_->Label22Click();
    screen_->Timer2Timer();
    BoxWatcher box;
    box.arm();
    screen_->Label21Click();
    QCOMPARE(box.name, QStringLiteral("DamagedLessonFileBox"));
    QVERIFY2(box.text.contains(problem), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("zdania.fas")));
    QCOMPARE(screen_->state().RunState, 0);
    QVERIFY(screen_->isVisible());
    QCOMPARE(shownLines(*screen_), QStringList({"", "", "", "", "", ""}));
    QVERIFY(screen_->Label22->isVisible()); // another set can be drawn
    type(QStringLiteral("zestaw"));
    QCOMPARE(screen_->state().TypedCount, 0);
    QCOMPARE(screen_->state().ErrorCount, 0);
}

void TextScreenTest::drawOnlyWhileIdle()
{
    open(21);
    screen_->setRandomSource(std::make_unique<FixedDraw>(7));
    screen_->Label21Click();
    screen_->Label22Click();
    QCOMPARE(screen_->state().TextSetNumber, 1);
    QVERIFY(!screen_->Timer2->isActive());
    QVERIFY(screen_->Image7->isHidden());

    screen_->Label21Click(); // stop: idle again
    screen_->Label22Click();
    QCOMPARE(screen_->state().TextSetNumber, 7);
    QVERIFY(screen_->Timer2->isActive());
    QVERIFY(screen_->Label1->isHidden());
    QVERIFY(!screen_->Image7->isHidden());
    QCOMPARE(screen_->Image7Movie->state(), QMovie::Running);
    QCOMPARE(screen_->Image7Movie->frameCount(), 6);
    QCOMPARE(screen_->Image7Movie->nextFrameDelay(), 70);
    QCOMPARE(screen_->Image7Movie->currentPixmap().size(), screen_->Image7->size());
}

void TextScreenTest::drawRevealsTheNumberWhenTheSoundEnds()
{
    open(22);
    screen_->setRandomSource(std::make_unique<FixedDraw>(12));
    screen_->Label22Click();
    screen_->Timer2Timer();
    QCOMPARE(screen_->Label1->text(), QStringLiteral("12"));
    QVERIFY(screen_->Label1->isHidden());
    screen_->MediaPlayer1Notify();
    QVERIFY(screen_->Label1->isVisible());
    QVERIFY(screen_->Image7->isHidden());
    QCOMPARE(screen_->Image7Movie->state(), QMovie::NotRunning);
}

QTEST_MAIN(TextScreenTest)
#include "tst_textscreen.moc"
