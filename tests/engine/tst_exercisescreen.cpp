// The exercise screen driven like a user does: real key events (Polish letters
// as key events carrying their text) and mouse events at the hot-spot centres
// of the layout table.

#include "common/controls.h"
#include "common/cp1250.h"
#include "common/ioerror.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "engine/exercisewindow.h"
#include "engine/keymissmarks.h"
#include "results/messagewindow.h"
#include "results/resultsfile.h"
#include "support/exercisescreen.h"
#include "support/scriptedrun.h"
#include "support/testfolder.h"
#include "support/helpicon.h"

#include <QScopeGuard>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>

// Opens the real exercise window through the Screen helper, sends it key and mouse events, and
// reads back the labels, gauges, outlines, miss marks, clock and messages. The draws handed to
// Screen fix the targets, so a test knows which key is a hit. A test first checks that the window
// is exposed, presses START, types, and lets the run clock tick on request. A run that finishes or
// is interrupted puts up a message, which is acknowledged before the screen is used further.
// Several tests also compare grabbed images, because state alone does not show what is painted.
void initDesignResources();

namespace L = ExerciseLayout;

namespace {

using Screen = ExerciseScreen;
using KeyMisses::Tint;

// The marks now on the keyboard: shape number and tint of each.
QList<QPair<int, Tint>> markedKeys(const ExerciseWindow& form)
{
    QList<QPair<int, Tint>> keys;
    const auto* marks = controlOf<KeyMissMarks>(form, QStringLiteral("MissMarks"));
    // A hidden control counts as having no marks, whatever it still holds. Tests that care about
    // the difference also check isHidden.
    if (marks->isHidden())
        return keys;
    for (const KeyMissMarks::Mark& mark : marks->marks())
        keys.append({mark.shape, mark.tint});
    return keys;
}

// A colour seen through a tint's translucent fill.
QColor throughTint(const QColor& below, Tint tint)
{
    const QColor fill = KeyMissMarks::fillOf(tint);
    const qreal a = fill.alphaF();
    // Ordinary blending per channel: the picture weighs 1 - a and the fill a. With a = 0.25, a
    // channel of 1.0 under a fill of 0.2 becomes 0.75 + 0.05 = 0.8.
    return QColor::fromRgbF(below.redF() * (1 - a) + fill.redF() * a, below.greenF() * (1 - a) + fill.greenF() * a,
                            below.blueF() * (1 - a) + fill.blueF() * a);
}

// A point well inside a key of keyboard layout 1, clear of the marks' border.
QPoint inside(int shape)
{
    return KeyboardGeometry::outlineRect(shape, 1).topLeft() + QPoint(9, 25);
}

// Allows each channel to be off by 2 of 255, because blending in floating point and painting in
// whole steps may round differently. Alpha is not compared.
bool close(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2
           && std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

// The slots run one after another in the same process, so whatever a test changes outside its own
// Screen has to be put back, as the double-click interval is.
class ExerciseScreenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openingShowsTitleAndBoard_data();
    void openingShowsTitleAndBoard();
    void missingBoardPictureStopsTheOpening();
    void keysWhileIdleDoNothing();
    void clockStartsAtTheFirstKey();
    void completesAfterExactly150Presses_data();
    void completesAfterExactly150Presses();
    void runEndsEarly_data();
    void runEndsEarly();
    void startAfterAStopOrAResultBeginsAFreshRun();
    void outlinesFollowTheTarget();
    void keyboardSitsInTheMiddleOfItsPaper();
    void enterOutlineDependsOnTheLayout();
    void keyRepaintsLeaveTheScreenAsAFreshDraw_data();
    void keyRepaintsLeaveTheScreenAsAFreshDraw();
    void noOutlinesWithThePreviewOff();
    void polishLettersAsKeyEvents();
    void capsLockOnCountsKeysAsMeant();
    void ampersandShowsOnceAndMatches();
    void hoverHighlights_data();
    void hoverHighlights();
    void leavingAbandonsTheRun();
    void missedKeysMarkedAfterAFinishedRun();
    void noMarksAfterARunEndedEarly_data();
    void noMarksAfterARunEndedEarly();
    void marksGoWhenTheScreenIsLeft();
    void aboutAndHelp();
    void quickSecondPressOnStartIsNoStop_data();
    void quickSecondPressOnStartIsNoStop();
};

// Qt Test calls this once before the other slots, so the design resources are registered before
// the first window is built.
void ExerciseScreenTest::initTestCase()
{
    initDesignResources();
}

void ExerciseScreenTest::openingShowsTitleAndBoard_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("board");
    QTest::newRow("exercise 8") << 8 << "Lekcja 1, ćwiczenie nr 8 (Anonim)" << "ed_3/lek_8.bmp";
    // The board follows the number of the exercise, 11, and not its place in the lesson, 3.
    QTest::newRow("exercise 11 shows board 11") << 11 << "Lekcja 2, ćwiczenie nr 3 (Anonim)" << "ed_3/lek_11.bmp";
    QTest::newRow("exercise 24 shows board 24") << 24 << "Lekcja 3, ćwiczenie nr 8 (Anonim)" << "ed_3/lek_24.bmp";
}

void ExerciseScreenTest::openingShowsTitleAndBoard()
{
    QFETCH(int, exercise);
    QFETCH(QString, title);
    QFETCH(QString, board);
    Screen s(exercise);
    QVERIFY(s.exposed());
    QCOMPARE(s.at<TextLabel>(L::kTitle)->text(), title);
    QCOMPARE(s.at<Picture>(L::kLessonBoard)->loadedFile(), board);
    // The loaded picture must fill exactly the rectangle of the layout table, which the mouse and
    // image tests below also use for their positions.
    QCOMPARE(s.at<Picture>(L::kLessonBoard)->geometry(), L::kLessonBoard.rect);
    QCOMPARE(int(s.state().ExerciseNumber), exercise);
}

// A board picture that cannot be read must surface as an IoError from open, and the title must
// still be empty then: a failed opening leaves no half-filled screen behind.
void ExerciseScreenTest::missingBoardPictureStopsTheOpening()
{
    // A folder without the board pictures, set up before the window so that open finds none.
    TestFolder empty;
    ExerciseWindow form;
    QVERIFY_THROWS_EXCEPTION(IoError, form.open(3));
    QVERIFY(controlOf<TextLabel>(form, L::kTitle)->text().isEmpty());
}

// Before START, letters, Escape and Enter must all pass without a trace: no counts, no message, no
// clock and no outline. Escape matters most here, since during a run it brings up a message.
void ExerciseScreenTest::keysWhileIdleDoNothing()
{
    Screen s(1);
    QVERIFY(s.exposed());
    s.type(QStringLiteral("fa"));
    s.press(Qt::Key_Escape);
    s.press(Qt::Key_Return);
    QCOMPARE(s.state().TypedCount, 0);
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.messages.messageCount(), 0);
    QVERIFY(s.target()->text().isEmpty());
    QCOMPARE(s.at<TextLabel>(L::kErrorCount)->text(), QStringLiteral("0"));
    QVERIFY(!s.runClock()->isActive());
    QVERIFY(s.visibleOutlines().isEmpty());
}

// START shows the target and sets the gauges, but the time begins with the first key. The thinking
// time before that key therefore does not lower the speed.
void ExerciseScreenTest::clockStartsAtTheFirstKey()
{
    Screen s(1);
    QVERIFY(s.exposed());
    s.start();
    QVERIFY(s.form.running());
    QCOMPARE(s.target()->text(), QStringLiteral("f"));
    QCOMPARE(s.state().PlannedLength, 150);
    // Both gauges run to the planned length, because each of the 150 keys could be a miss.
    QCOMPARE(s.at<Gauge>(L::kProgress)->maxValue(), 150);
    QCOMPARE(s.at<Gauge>(L::kErrors)->maxValue(), 150);
    QVERIFY(s.state().WaitingForFirstKey);
    QVERIFY(!s.runClock()->isActive());

    s.type(u'f');
    QVERIFY(!s.state().WaitingForFirstKey);
    QVERIFY(s.runClock()->isActive());
    QCOMPARE(s.runClock()->interval(), 1000);
    QCOMPARE(s.state().TypedCount, 1);
}

void ExerciseScreenTest::completesAfterExactly150Presses_data()
{
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("grade");
    QTest::newRow("all right") << 0 << "100.0%" << "dobry";
    // 130 hits of 150 are 86.67 percent, shown as 86.7%.
    QTest::newRow("20 wrong") << 20 << "86.7%" << "mierny";
    QTest::newRow("all wrong") << 150 << "0.0%" << "niedostateczny";
}

void ExerciseScreenTest::completesAfterExactly150Presses()
{
    QFETCH(int, errors);
    QFETCH(QString, precision);
    QFETCH(QString, grade);

    Screen s(1); // every draw gives "f"
    QVERIFY(s.exposed());
    s.start();
    for (int i = 0; i < 149; ++i) {
        // The misses come first: with 20 errors, keys 0 to 19 are "a" and the rest "f".
        s.type(i < errors ? u'a' : u'f');
        // The ticks have to follow the first key, because the clock does not run before it. 150
        // keys in 75 seconds make the 120 characters a minute expected below.
        if (i == 0)
            s.tick(75);
    }
    QCOMPARE(s.state().TypedCount, 149);
    QCOMPARE(s.at<Gauge>(L::kProgress)->progress(), 149);
    // In the row with 150 errors only 149 keys have been typed so far, hence the smaller of the
    // two numbers.
    QCOMPARE(s.at<Gauge>(L::kErrors)->progress(), std::min(errors, 149));
    QCOMPARE(s.at<TextLabel>(L::kErrorCount)->text(), QString::number(std::min(errors, 149)));
    QCOMPARE(s.messages.messageCount(), 0);

    // The last key is a miss only in the row where all are wrong; in the others the errors are
    // used up already.
    s.type(errors == 150 ? u'a' : u'f');
    QCOMPARE(s.messages.messageCount(), 1);
    QVERIFY(s.messages.isVisible());
    const Message& call = s.messages.lastMessage();
    QCOMPARE(call.caller, MessageCaller::ExerciseScreen);
    QCOMPARE(call.mode, MessageMode::ExerciseFinished);
    QCOMPARE(call.exerciseNumber, 1);
    QCOMPARE(call.speedText, QStringLiteral("120 zn/min"));
    QCOMPARE(call.precisionText, precision);
    QCOMPARE(call.gradeText, grade);
    // The labels on the screen and the message must show the same verdict, so they are compared
    // with each other and not with a second set of literals.
    QCOMPARE(s.at<TextLabel>(L::kSpeed)->text(), call.speedText);
    QCOMPARE(s.at<TextLabel>(L::kPrecision)->text(), call.precisionText);
    QCOMPARE(s.at<TextLabel>(L::kGrade)->text(), call.gradeText);
    QVERIFY(!s.at<TextLabel>(L::kComment)->text().isEmpty());

    // The run is over; the result stays on the screen.
    QVERIFY(!s.form.running());
    QCOMPARE(s.state().TypedCount, 0);
    QVERIFY(!s.runClock()->isActive());
    QVERIFY(s.target()->text().isEmpty());
    QVERIFY(s.at<Picture>(L::kResultsHeader)->isVisible());
    QVERIFY(s.visibleOutlines().isEmpty());
    // The gauge stays full after a finished run although the typed count is 0 again. A run that
    // ended early sets it back to 0.
    QCOMPARE(s.at<Gauge>(L::kProgress)->progress(), 150);

    s.acknowledge();
    // With the message gone the screen is idle, so one more key must not count or bring up a
    // second message.
    s.type(u'f');
    QCOMPARE(s.messages.messageCount(), 1);
}

// The mode column holds the number that is cast to MessageMode below: 1 for an interrupted run, 3
// for one over the time limit.
void ExerciseScreenTest::runEndsEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("mode");
    QTest::newRow("Escape: interrupted") << "escape" << 1;
    QTest::newRow("second START / STOP press: interrupted") << "stop" << 1;
    QTest::newRow("310 s from the first key: over the time limit") << "time" << 3;
}

void ExerciseScreenTest::runEndsEarly()
{
    QFETCH(QString, how);
    QFETCH(int, mode);

    Screen s(5, {1}); // every target is "t"
    QVERIFY(s.exposed());
    s.start();
    // "x" is the first miss and Tab the second, which makes 2 errors in 5 keys.
    s.type(QStringLiteral("ttxt"));
    s.press(Qt::Key_Tab); // a key like any other
    QCOMPARE(s.state().ErrorCount, 2);
    QCOMPARE(s.state().TypedCount, 5);
    if (how == QLatin1String("escape")) {
        s.press(Qt::Key_Escape);
    } else if (how == QLatin1String("stop")) {
        s.start();
    } else {
        // 309 ticks must pass without a message; the next one reaches the limit of 310.
        s.tick(309);
        QCOMPARE(s.messages.messageCount(), 0);
        s.tick(1);
    }

    QCOMPARE(s.messages.messageCount(), 1);
    QVERIFY(s.messages.isVisible());
    const Message& call = s.messages.lastMessage();
    QCOMPARE(call.caller, MessageCaller::ExerciseScreen);
    QCOMPARE(call.mode, MessageMode(mode));
    QCOMPARE(call.exerciseNumber, 5);
    // A run that ended early gets no verdict, so the three texts are empty.
    QVERIFY(call.gradeText.isEmpty() && call.precisionText.isEmpty() && call.speedText.isEmpty());

    QVERIFY(!s.form.running());
    QCOMPARE(s.state().TypedCount, 0);
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.at<TextLabel>(L::kErrorCount)->text(), QStringLiteral("0"));
    QVERIFY(s.target()->text().isEmpty());
    QVERIFY(!s.runClock()->isActive());
    QVERIFY(s.visibleOutlines().isEmpty());
    QCOMPARE(s.at<Gauge>(L::kProgress)->progress(), 0);

    s.acknowledge();
    s.type(u't');
    QCOMPARE(s.state().TypedCount, 0); // idle again
}

// START / STOP alternates: the first press starts, the second stops and the third starts again.
// The third must find nothing left over from the stopped run, and a start after a finished run
// must also take the old result off the screen.
void ExerciseScreenTest::startAfterAStopOrAResultBeginsAFreshRun()
{
    Screen s(1);
    QVERIFY(s.exposed());
    s.start();
    s.type(QStringLiteral("fa"));
    // One hit and one miss stand in the counters at this point, so the zero checked after the
    // third press means something.
    s.start(); // stop
    s.acknowledge();
    s.start(); // third press
    QVERIFY(s.form.running());
    QCOMPARE(s.state().TypedCount, 0);
    QCOMPARE(s.target()->text(), QStringLiteral("f"));
    QVERIFY(s.state().WaitingForFirstKey);

    // The full 150 keys finish the second run and put its result on the screen.
    for (int i = 0; i < 150; ++i)
        s.type(u'f');
    s.acknowledge();
    // Closing the message leaves the result standing; the next start is what clears it.
    QVERIFY(!s.at<TextLabel>(L::kSpeed)->text().isEmpty());
    s.start();
    QVERIFY(s.at<TextLabel>(L::kSpeed)->text().isEmpty());
    QVERIFY(s.at<TextLabel>(L::kComment)->text().isEmpty());
    QVERIFY(s.at<Picture>(L::kResultsHeader)->isHidden());
    QCOMPARE(s.at<Gauge>(L::kProgress)->progress(), 0);
    QVERIFY(s.form.running());
}

// The shapes shown must change with each target, and those of the old one must go. Draw 0 of the
// first table gives "f"; draws 5 and 1 of "fasdf " give the space and "a".
void ExerciseScreenTest::outlinesFollowTheTarget()
{
    Screen s(1, {0, 5, 1});
    QVERIFY(s.exposed());
    s.start();
    QCOMPARE(s.visibleOutlines(), QStringList{"Shape39"}); // f
    s.type(u'f');
    // A space would be invisible in the label, so the key's name is shown in its place.
    QCOMPARE(s.target()->text(), QStringLiteral("Space"));
    QCOMPARE(s.visibleOutlines(), QStringList{"Shape61"});
    s.type(u' ');
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.visibleOutlines(), QStringList{"Shape36"}); // a

    // Capitals: the letter with the Shift of the other hand.
    Screen capitals(17, {0, 1});
    QVERIFY(capitals.exposed());
    capitals.start();
    QCOMPARE(capitals.target()->text(), QStringLiteral("B"));
    QCOMPARE(capitals.visibleOutlines(), (QStringList{"Shape53", "Shape59"}));
    capitals.type(u'b'); // small b misses the capital
    QCOMPARE(capitals.state().ErrorCount, 1);
    // A miss uses up the target as well, so the next capital is outlined, with the other Shift.
    QCOMPARE(capitals.visibleOutlines(), (QStringList{"Shape32", "Shape48"})); // O
}

void ExerciseScreenTest::keyRepaintsLeaveTheScreenAsAFreshDraw_data()
{
    QTest::addColumn<int>("exercise");
    QTest::newRow("home row, repeated keys") << 1;
    QTest::newRow("Enter among the letters") << 8;
    QTest::newRow("capitals with Shift") << 17;
}

// Each key repaints only the controls it changed; what the window shows after
// many keys must equal the whole screen drawn afresh.
void ExerciseScreenTest::keyRepaintsLeaveTheScreenAsAFreshDraw()
{
    QFETCH(int, exercise);
    // Draws small enough for every key set: repeated keys and changing ones.
    std::vector<int> draws{0};
    // The square of i modulo 3 runs 0, 1, 1, 0, 1, 1 and so on. The draws therefore stay at 0 or
    // 1, inside the smallest table, and give both the same target twice running and a change.
    for (int i = 0; i < 80; ++i)
        draws.push_back(i * i % 3);
    Screen s(exercise, draws);
    QVERIFY(s.exposed());
    s.start();
    // 60 keys stay well below the 150 planned, so the run is still on and its outlines are showing
    // when the pictures are taken.
    for (int i = 0; i < 60; ++i) {
        // TargetKey is a Windows-1250 byte, while type wants the character, so it is decoded
        // first.
        const QChar target = Cp1250::decodeByte(s.state().TargetKey);
        // Each seventh key is a miss, 8 of the 60, so the error gauge and the hiding of the whole
        // key set are repainted too.
        s.type(i % 7 == 6 ? QChar(u'~') : target);
    }
    // Lets pending repaints reach the window first; otherwise the screen could still show the
    // state before the last key.
    QCoreApplication::processEvents();
    // Reads what the window really shows on the display, built up by the partial repaints, while
    // grab on the form renders its widgets anew. The common format makes the two images comparable
    // pixel by pixel.
    const QImage shown = s.form.screen()->grabWindow(s.form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = s.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY(shown == fresh);
}

// Along the middle of the keyboard: as much paper left of its case as right
// of it, between the teal border and the dark panel.
void ExerciseScreenTest::keyboardSitsInTheMiddleOfItsPaper()
{
    Screen s(1, {0});
    QVERIFY(s.exposed());
    const QImage shot = s.form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is in device pixels and the layout in logical ones, so positions from the layout
    // are multiplied by this ratio.
    const qreal ratio = shot.devicePixelRatio();
    const int y = int(ExerciseLayout::kKeyboard.rect.center().y() * ratio);
    const QRgb paper = qRgb(251, 248, 241);
    // Takes a pixel as paper when its three channel differences add up to less than 12, which lets
    // slight shading pass.
    const auto isPaper = [&](int x) {
        const QRgb c = shot.pixel(x, y);
        return std::abs(qRed(c) - qRed(paper)) + std::abs(qGreen(c) - qGreen(paper)) + std::abs(qBlue(c) - qBlue(paper)) < 12;
    };
    // From the left edge this stops at the first paper pixel, and the next loop at the first pixel
    // after the paper, where the case begins.
    int paperLeft = 0;
    while (paperLeft < shot.width() && !isPaper(paperLeft))
        ++paperLeft;
    int caseLeft = paperLeft;
    while (caseLeft < shot.width() && isPaper(caseLeft))
        ++caseLeft;
    // The right side is searched from the edge of the keyboard's rectangle, which must itself lie
    // on paper: first outwards to the last paper pixel, then back inwards to the case.
    int paperRight = int(ExerciseLayout::kKeyboard.rect.right() * ratio);
    QVERIFY(isPaper(paperRight));
    while (paperRight + 1 < shot.width() && isPaper(paperRight + 1))
        ++paperRight;
    int caseRight = paperRight;
    // The bound at caseLeft ends the walk even when no case is met on the way.
    while (caseRight > caseLeft && isPaper(caseRight))
        --caseRight;
    // Both differences count paper pixels. Paper from 30 to 39 with the case at 40 gives 10, and
    // paper from 700 to 709 with the case ending at 699 gives 10 as well.
    const int left = caseLeft - paperLeft;
    const int right = paperRight - caseRight;
    // If no paper was found on the left, both loops ran to the full width and left is 0, so the
    // first condition catches that. One pixel of difference is allowed for an odd remainder.
    QVERIFY2(left > 0 && std::abs(left - right) <= 1,
             qPrintable(QStringLiteral("paper left of the keyboard %1 px, right of it %2 px").arg(left).arg(right)));
}

// Enter has two possible outlines, and the screen picks one by the shape of the keyboard shown,
// judged from the backslash outline. The pick happens when Enter becomes the target.
void ExerciseScreenTest::enterOutlineDependsOnTheLayout()
{
    Screen s(8, {0, 4, 4});
    QVERIFY(s.exposed());
    s.start();
    s.type(u'n');
    QCOMPARE(s.target()->text(), QStringLiteral("Enter"));
    QCOMPARE(s.visibleOutlines(), QStringList{"Image9"});

    // Keyboard layout 4: the backslash outline is 50 px wide above a one-row Enter.
    const KeyboardGeometry::LayoutPlacement layout4 = *KeyboardGeometry::placement(4);
    // Changed while Enter is already outlined, so the new shape shows only with the next target.
    // That is again Enter, by the third draw of 4.
    s.form.outline(KeyboardGeometry::kBackslash)->setGeometry(layout4.backslash);
    s.press(Qt::Key_Return);
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.visibleOutlines(), QStringList{"Shape47"});
    // Qt reports the main key as Key_Return and the keypad one as Key_Enter; both must hit the
    // Enter target.
    s.press(Qt::Key_Enter);
    QCOMPARE(s.state().ErrorCount, 0);

    Screen backspace(11, {0, 5});
    QVERIFY(backspace.exposed());
    backspace.start();
    backspace.type(u'=');
    QCOMPARE(backspace.target()->text(), QStringLiteral("Backspace"));
    QCOMPARE(backspace.visibleOutlines(), QStringList{"Shape23"});
    // Backspace is a target like a letter here: it is judged, and does not take back the last key.
    backspace.press(Qt::Key_Backspace);
    QCOMPARE(backspace.state().ErrorCount, 0);
}

// The preview switch affects only the drawing. Targets are still drawn and keys still judged: "Ć"
// and "Ł" hit and "x" misses, which gives 1 error in 3 keys.
void ExerciseScreenTest::noOutlinesWithThePreviewOff()
{
    Screen s(20, {0, 3, 5, 8});
    QVERIFY(s.exposed());
    s.form.setKeyboardPreviewOn(false);
    s.start();
    QVERIFY(!s.target()->text().isEmpty());
    for (QChar ch : QStringLiteral("ĆxŁ")) {
        s.type(ch);
        QVERIFY(s.visibleOutlines().isEmpty());
    }
    QCOMPARE(s.state().ErrorCount, 1);
    QCOMPARE(s.state().TypedCount, 3);
}

// A Polish letter needs its base key and right Alt, Shape66, and a capital one a Shift as well.
// The base letter alone has to count as a miss.
void ExerciseScreenTest::polishLettersAsKeyEvents()
{
    Screen s(19, {0, 0, 0, 6});
    QVERIFY(s.exposed());
    s.start();
    QCOMPARE(s.target()->text(), QStringLiteral("ć"));
    QCOMPARE(s.visibleOutlines(), (QStringList{"Shape51", "Shape66"}));
    s.type(u'ć');
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.target()->text(), QStringLiteral("ą"));
    QCOMPARE(s.visibleOutlines(), (QStringList{"Shape36", "Shape66"}));
    s.type(u'a'); // without right Alt
    QCOMPARE(s.state().ErrorCount, 1);
    QCOMPARE(s.at<TextLabel>(L::kErrorCount)->text(), QStringLiteral("1"));
    // The target is "ą" again because the script draws 0 a second time, not because a miss keeps
    // the old target.
    s.type(u'ą');
    QCOMPARE(s.state().ErrorCount, 1);
    QCOMPARE(s.target()->text(), QStringLiteral("ź"));
    QCOMPARE(s.visibleOutlines(), (QStringList{"Shape50", "Shape66"}));

    Screen capitals(20, {0, 4});
    QVERIFY(capitals.exposed());
    capitals.start();
    // Three outlines at once: the letter key, the Shift and the right Alt.
    QCOMPARE(capitals.visibleOutlines(), (QStringList{"Shape51", "Shape59", "Shape66"})); // Ć
    capitals.type(u'Ć');
    QCOMPARE(capitals.state().ErrorCount, 0);
    QCOMPARE(capitals.target()->text(), QStringLiteral("Ó"));
    QCOMPARE(capitals.visibleOutlines(), (QStringList{"Shape32", "Shape48", "Shape66"}));
}

// Caps Lock on, as the display reports it with each key: the key and Shift
// pressed count, and the screen says Caps Lock is on until a key comes without it.
void ExerciseScreenTest::capsLockOnCountsKeysAsMeant()
{
    // Travels in the event's native modifiers, because Qt::KeyboardModifiers has no value for Caps
    // Lock.
    constexpr quint32 kLockBit = 0x2;
    // Builds the key event by hand, so that the text, the modifiers and the native bits can be set
    // apart from one another, as Caps Lock makes them disagree.
    auto send = [](QWidget& form, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text, quint32 native) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, 0, 0, native, text);
        QCoreApplication::sendEvent(&form, &press);
    };
    // A notice that has not been created counts as not shown.
    auto noticeShown = [](const Screen& screen) {
        const QWidget* notice = screen.form.findChild<QWidget*>(QString::fromLatin1(L::kCapsLockNotice.name));
        return notice && notice->isVisible();
    };

    Screen capitals(20, {0, 4});
    QVERIFY(capitals.exposed());
    capitals.start();
    QVERIFY(!noticeShown(capitals));
    QCOMPARE(capitals.target()->text(), QStringLiteral("Ć"));
    // Shift+AltGr+c under Caps Lock gives "ć": meant is "Ć".
    send(capitals.form, Qt::Key_C, Qt::ShiftModifier | Qt::GroupSwitchModifier, QStringLiteral("ć"), kLockBit);
    QCOMPARE(capitals.state().ErrorCount, 0);
    QVERIFY(noticeShown(capitals));
    QCOMPARE(capitals.form.findChild<QLabel*>(QString::fromLatin1(L::kCapsLockNotice.name))->text(),
             QStringLiteral("Caps Lock jest włączony — wyłącz go"));
    // The notice stands out on its own red ground.
    const QImage shot = capitals.form.grab().toImage();
    // The sampled point lies 2 pixels inside the corner, on the ground and clear of the letters.
    QCOMPARE(shot.pixelColor(L::kCapsLockNotice.rect.topLeft() + QPoint(2, 2)), QColor(0xb2, 0x3a, 0x16));
    // Without Shift the capital is missed, whatever Caps Lock made of it.
    QCOMPARE(capitals.target()->text(), QStringLiteral("Ó"));
    send(capitals.form, Qt::Key_O, Qt::GroupSwitchModifier, QStringLiteral("Ó"), kLockBit);
    // The text sent equals the target, so judging by text alone would make this a hit. The error
    // shows that Shift decides the case once Caps Lock is on.
    QCOMPARE(capitals.state().ErrorCount, 1);

    Screen letters(19, {0, 0, 0, 6});
    QVERIFY(letters.exposed());
    letters.start();
    QCOMPARE(letters.target()->text(), QStringLiteral("ć"));
    // Without Shift, Caps Lock turns the letter into "Ć"; the small "ć" was meant, which is the
    // target.
    send(letters.form, Qt::Key_C, Qt::GroupSwitchModifier, QStringLiteral("Ć"), kLockBit);
    QCOMPARE(letters.state().ErrorCount, 0);
    QVERIFY(noticeShown(letters));
    // Caps Lock off again: the next key says so, and is taken as it comes.
    QCOMPARE(letters.target()->text(), QStringLiteral("ą"));
    // The native bits are 0 here, which is how the screen learns that Caps Lock is off.
    send(letters.form, Qt::Key_A, Qt::GroupSwitchModifier, QStringLiteral("ą"), 0);
    QCOMPARE(letters.state().ErrorCount, 0);
    QVERIFY(!noticeShown(letters));
}

// The label holds "&&" for the target "&", so its text does not tell what the user sees. The test
// therefore compares the painted label with one known to show a single ampersand.
void ExerciseScreenTest::ampersandShowsOnceAndMatches()
{
    Screen s(18, {3, 0});
    QVERIFY(s.exposed());
    s.start();
    QCOMPARE(s.target()->text(), QStringLiteral("&&"));
    QCOMPARE(s.visibleOutlines(), (QStringList{"Shape17", "Shape48"}));

    // On screen the target reads as one ampersand.
    TextLabel single(nullptr, QStringLiteral("single"), QRect(QPoint(), L::kTarget.rect.size()), 64, true,
                     QStringLiteral("Courier New"));
    // Alignment and palette are copied from the target label, so that a difference between the
    // images can only come from the characters.
    single.setAlignment(s.target()->alignment());
    single.setPalette(s.target()->palette());
    single.setText(QStringLiteral("&"));
    QCOMPARE(s.target()->grab().toImage(), single.grab().toImage());

    s.type(u'&');
    QCOMPARE(s.state().ErrorCount, 0);
    QCOMPARE(s.target()->text(), QStringLiteral("%"));
}

// In a row the mouse goes first to one place and then to another. Starting on a second hot spot
// checks that its highlight goes away, and ending on the background that none stays lit.
void ExerciseScreenTest::hoverHighlights_data()
{
    QTest::addColumn<QRect>("from");
    QTest::addColumn<QRect>("over");
    QTest::addColumn<QStringList>("shown");
    // A spot away from the hot spots in the table.
    const QRect background(20, 300, 10, 10);
    QTest::newRow("menu, coming from about") << L::kAbout.rect << L::kBackToMenu.rect << QStringList{"Image4"};
    QTest::newRow("about, coming from menu") << L::kBackToMenu.rect << L::kAbout.rect << QStringList{"Image2"};
    QTest::newRow("help, coming from about") << L::kAbout.rect << L::kHelp.rect << QStringList{"Image10"};
    QTest::newRow("START / STOP") << background << L::kStartStop.rect << QStringList{"Image8"};
    QTest::newRow("background, coming from menu") << L::kBackToMenu.rect << background << QStringList{};
    QTest::newRow("background, coming from START / STOP") << L::kStartStop.rect << background << QStringList{};
}

void ExerciseScreenTest::hoverHighlights()
{
    QFETCH(QRect, from);
    QFETCH(QRect, over);
    QFETCH(QStringList, shown);
    Screen s(1);
    QVERIFY(s.exposed());
    s.pointAt(from.center());
    s.pointAt(over.center());
    QStringList visible;
    // The highlight pictures are listed in full, so a wrong one left visible shows up in the
    // comparison and not just a missing one.
    for (const char* name : {"Image2", "Image4", "Image8", "Image10", "Image12"})
        if (!s.form.findChild<QWidget*>(QLatin1String(name))->isHidden())
            visible << QLatin1String(name);
    QCOMPARE(visible, shown);
}

// Going back to the menu ends a run quietly: the clock stops and the outlines go, but no message
// appears, unlike after Escape or a second START press.
void ExerciseScreenTest::leavingAbandonsTheRun()
{
    Screen s(2);
    QVERIFY(s.exposed());
    s.start();
    s.type(QStringLiteral("kk"));
    QVERIFY(s.runClock()->isActive());
    s.click(L::kBackToMenu.rect);
    QVERIFY(s.form.isHidden());
    QVERIFY(!s.runClock()->isActive());
    QVERIFY(s.visibleOutlines().isEmpty());
    QCOMPARE(s.messages.messageCount(), 0);

    // Reopened from the menu: a reset screen.
    s.form.open(2);
    s.form.show();
    QVERIFY(s.exposed());
    QVERIFY(!s.form.running());
    QCOMPARE(s.state().TypedCount, 0);
    QVERIFY(s.target()->isVisible());
    QVERIFY(s.target()->text().isEmpty());
    QVERIFY(s.at<TextLabel>(L::kErrorCount)->isVisible());
}

void ExerciseScreenTest::aboutAndHelp()
{
    Screen s(1);
    // The spy is connected before the click, so the signal cannot be missed.
    QSignalSpy about(&s.form, &ExerciseWindow::aboutRequested);
    QVERIFY(s.exposed());
    s.click(L::kAbout.rect);
    QCOMPARE(about.count(), 1);
    // The click is handed over as a function, so that the shared check can do its own work before
    // and after it.
    verifyHelpIcon(s.folder, [&] { s.click(L::kHelp.rect); });
    QVERIFY(s.form.isVisible());
}

// A run of exercise 1 with known misses: "a" once, "s" three times, the
// space bar five times; "f" and "d" never.
void ExerciseScreenTest::missedKeysMarkedAfterAFinishedRun()
{
    // Nine misses in 150 keys leave 141 hits, the 94.0% expected below. The result holds the draws
    // for the screen, the targets they lead to and the keys to type.
    const ScriptedRun run = exerciseOneRun({{u'a', 1}, {u's', 3}, {u' ', 5}});
    Screen s(1, run.draws);
    QVERIFY(s.exposed());
    // Taken before the run, on the clean keyboard, as the base for the pixel comparisons.
    const QImage before = s.form.grab().toImage();
    s.start();
    for (int k = 0; k < run.typed.size(); ++k) {
        // Checked at each key, so that a script out of step with the screen fails here and not
        // later in the marks.
        QCOMPARE(s.target()->text(), run.targets.at(k) == u' ' ? QStringLiteral("Space") : QString(run.targets.at(k)));
        s.type(run.typed.at(k));
        // The last key is left out, because it finishes the run and brings the marks up.
        if (k < run.typed.size() - 1)
            QVERIFY2(s.missMarks()->isHidden(), "no marks while the run goes");
    }
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseFinished);
    QCOMPARE(s.messages.lastMessage().precisionText, QStringLiteral("94.0%"));

    // One miss gives Once, three give Few and five give Many. "f" and "d" were not missed and must
    // not be listed.
    const QList<QPair<int, Tint>> expected{{36, Tint::Once}, {37, Tint::Few}, {KeyboardGeometry::kSpace, Tint::Many}};
    QCOMPARE(markedKeys(s.form), expected);
    QVERIFY(s.missMarks()->isVisible());
    QVERIFY(s.visibleOutlines().isEmpty());

    // On the picture: inside each marked key the picture shows through its
    // tint; an unmarked key is as it was.
    const QImage after = s.form.grab().toImage();
    for (const auto& [shape, tint] : expected) {
        // The point is well inside the key, so it sees the fill and not the border.
        const QPoint p = inside(shape);
        QVERIFY2(close(after.pixelColor(p), throughTint(before.pixelColor(p), tint)),
                 qPrintable(QStringLiteral("Shape%1").arg(shape)));
    }
    // Shapes 38 and 39 are "d" and "f". Their pixels must match exactly, as nothing is painted
    // over them.
    for (int shape : {38, 39})
        QCOMPARE(after.pixelColor(inside(shape)), before.pixelColor(inside(shape)));
    // The legend says what the tints mean.
    QVERIFY(s.missMarks()->geometry().contains(L::kMissLegend));
    QVERIFY(after.copy(L::kMissLegend) != before.copy(L::kMissLegend));

    // They stay while the result is read, and the next START clears them.
    s.acknowledge();
    QCOMPARE(markedKeys(s.form), expected);
    s.start();
    QVERIFY(s.missMarks()->isHidden());
    QVERIFY(markedKeys(s.form).isEmpty());
    QCOMPARE(s.form.grab().toImage().pixelColor(inside(36)), before.pixelColor(inside(36)));
}

void ExerciseScreenTest::noMarksAfterARunEndedEarly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("second START / STOP press") << "stop";
    QTest::newRow("over the time limit") << "time";
}

// Marks belong to a finished run only. There are misses to mark in each row, so an empty keyboard
// shows that they were held back.
void ExerciseScreenTest::noMarksAfterARunEndedEarly()
{
    QFETCH(QString, how);
    const ScriptedRun run = exerciseOneRun({{u'a', 4}, {u'f', 1}});
    Screen s(1, run.draws);
    QVERIFY(s.exposed());
    s.start();
    // 120 keys do not finish the run, yet all 5 scripted misses lie among them, as the error count
    // below confirms.
    s.type(run.typed.left(120));
    QCOMPARE(s.state().ErrorCount, 5);
    if (how == QLatin1String("escape"))
        s.press(Qt::Key_Escape);
    else if (how == QLatin1String("stop"))
        s.start();
    else
        s.tick(ExerciseRun::kTimeLimitSeconds);
    QCOMPARE(s.messages.messageCount(), 1);
    QVERIFY(s.missMarks()->isHidden());
    QVERIFY(markedKeys(s.form).isEmpty());
}

// Two misses of "d" mark its key as Few. Leaving must hide that mark, and opening the exercise
// again must not bring it back from the earlier run.
void ExerciseScreenTest::marksGoWhenTheScreenIsLeft()
{
    const ScriptedRun run = exerciseOneRun({{u'd', 2}});
    Screen s(1, run.draws);
    QVERIFY(s.exposed());
    s.start();
    s.type(run.typed);
    QCOMPARE(markedKeys(s.form), (QList<QPair<int, Tint>>{{38, Tint::Few}}));
    s.acknowledge();
    s.click(L::kBackToMenu.rect);
    QVERIFY(s.missMarks()->isHidden());
    // Opened again from the menu: a clean keyboard.
    s.form.open(1);
    s.form.show();
    QVERIFY(s.exposed());
    QVERIFY(markedKeys(s.form).isEmpty());
}

void ExerciseScreenTest::quickSecondPressOnStartIsNoStop_data()
{
    QTest::addColumn<bool>("doubleClick"); // a double click, or two single clicks
    QTest::addColumn<int>("interval");     // the double-click interval, ms
    QTest::addColumn<bool>("stopped");
    // Two single clicks of the test input lie a little over 500 ms apart.
    QTest::newRow("a double click starts the run only") << true << 400 << false;
    // A little over 500 ms is less than 2000, so the second click is passed over, although it is a
    // click of its own.
    QTest::newRow("two clicks inside a long interval start the run only") << false << 2000 << false;
    QTest::newRow("a second click after the interval stops") << false << 400 << true;
}

// A beginner's double click on START / STOP: its second press is no STOP.
void ExerciseScreenTest::quickSecondPressOnStartIsNoStop()
{
    QFETCH(bool, doubleClick);
    QFETCH(int, interval);
    QFETCH(bool, stopped);
    QStyleHints* hints = QGuiApplication::styleHints();
    const int before = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(interval);
    // The interval belongs to the whole application. The guard puts it back on each way out,
    // including the early return below and a failed check.
    const auto restore = qScopeGuard([&] { hints->setMouseDoubleClickInterval(before); });

    Screen s(1); // every draw gives "f"
    QVERIFY(s.exposed());
    if (doubleClick) {
        // Sends a double click through the window handle, so it takes the same way to the hot spot
        // as real input.
        QTest::mouseDClick(s.form.windowHandle(), Qt::LeftButton, {}, L::kStartStop.rect.center());
    } else {
        s.start();
        s.start();
    }
    // In the row with a 400 ms interval the second click comes late enough to be a STOP, and the
    // run is abandoned with its message.
    if (stopped) {
        QCOMPARE(s.messages.messageCount(), 1);
        QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseAbandoned);
        QVERIFY(!s.form.running());
        return;
    }
    QCOMPARE(s.messages.messageCount(), 0);
    QVERIFY(s.form.running());
    // Typing the run to its end shows that the passed-over press left it whole: 150 hits finish it
    // as usual.
    for (int i = 0; i < 150; ++i)
        s.type(u'f');
    QCOMPARE(s.messages.messageCount(), 1);
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseFinished);
    // The finished run must also reach the results file, read back here from disk and not from the
    // window.
    QCOMPARE(ResultsFile::ReadUserRecord(0).entry(1).Status, QStringLiteral("ćwiczenie zakończone"));
    QCOMPARE(ResultsFile::ReadUserRecord(0).entry(1).Precision, QStringLiteral("100.0%"));

    // Escape still abandons at once, however soon after the start.
    s.acknowledge();
    QTest::mouseDClick(s.form.windowHandle(), Qt::LeftButton, {}, L::kStartStop.rect.center());
    s.press(Qt::Key_Escape);
    // One message from the finished run and one from this Escape: only a press on START / STOP is
    // held back by the interval, not a key.
    QCOMPARE(s.messages.messageCount(), 2);
    QCOMPARE(s.messages.lastMessage().mode, MessageMode::ExerciseAbandoned);
}

QTEST_MAIN(ExerciseScreenTest)
#include "tst_exercisescreen.moc"
