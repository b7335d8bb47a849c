// The whole road, run the way a learner runs it: the built program in a fresh
// copy of its folder, a real X server, a Polish keyboard map, a null audio
// sink, and nothing but real pointer and key events. Screenshots of every
// step are kept in the artefact folder; a failing step names itself.

#include "harness.h"

#include "common/binrecord.h"
#include "results/resultsfile.h"
#include "common/cp1250.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "app/menulayout.h"
#include "game/gamelayout.h"
#include "presentation/presentationlayout.h"
#include "results/resultslayout.h"
#include "settings/configlayout.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

using namespace e2e;

namespace {

// Window sizes identify the windows.
constexpr QSize kMenu{768, 536};
constexpr QSize kExercise{771, 540};
constexpr QSize kMessage{500, 191};

// Main menu hot spots (client coordinates).
constexpr QRect kLessonItem[3] = {{28, 225, 197, 25}, {24, 266, 195, 27}, {21, 309, 196, 27}};
constexpr QRect kConfigItem{52, 483, 200, 27};
constexpr int kSubmenuTops[8] = {144, 164, 184, 204, 222, 240, 258, 276};
constexpr int kSubmenuWidths[8] = {225, 225, 221, 225, 209, 225, 217, 217};
constexpr QRect submenuLine(int k) { return {448, kSubmenuTops[k - 1], kSubmenuWidths[k - 1], 17}; }
// Message window: the OK button.
constexpr QRect kOk{182, 145, 154, 29};

// Results file: entry n and the summary.
constexpr int kUserRecord = 4524;
// How long the course keeps its sound stream running after the last sound
// (ORBIKA_SOUND_IDLE_MS; the program's own default is a few seconds).
constexpr int kSoundIdleMs = 500;
constexpr qint64 kSampleRate = 44100; // frames a second of the recording
constexpr int kEntry = 180;
int entryOffset(int n) { return (n - 1) * kEntry; }

struct Entry {
    QString grade, precision, speed, status, date, time;
};

Entry entry(const QByteArray& file, int record, int n)
{
    const QByteArray r = file.mid(record * kUserRecord, kUserRecord);
    const int e = entryOffset(n);
    return {Record::readShortString(r, e + 54, 20), Record::readShortString(r, e + 75, 10),
            Record::readShortString(r, e + 86, 12), Record::readShortString(r, e + 99, 45),
            Record::readShortString(r, e + 145, 15), Record::readShortString(r, e + 161, 15)};
}

// A window region that is not one flat colour: at least `minColours` colours.
bool notBlank(const QImage& shot, const QRect& region, int minColours = 8)
{
    QSet<QRgb> colours;
    for (int y = region.top(); y < region.bottom(); y += 3)
        for (int x = region.left(); x < region.right(); x += 3) {
            colours.insert(shot.pixel(x, y));
            if (colours.size() >= minColours)
                return true;
        }
    return false;
}

// A window is mapped before it has drawn its first frame; on a loaded machine
// the frame can follow a good while later. Looks again until the region shows
// a picture, and gives the last screenshot.
QImage paintedShot(const Course& course, const QString& name, const QRect& region, int minColours = 8)
{
    QImage shot;
    waitFor([&] { return notBlank(shot = course.screenshot(name), region, minColours); });
    return shot;
}

// Caps Lock as the X server has it.
bool capsLockOn(const XServer& x)
{
    return x.run(QStringLiteral("xset"), {QStringLiteral("q")})
        .contains(QRegularExpression(QStringLiteral("Caps Lock:\\s+on")));
}

QString keyOfShape(int shape)
{
    for (const auto& o : KeyboardGeometry::kOutlines)
        if (o.shape == shape)
            return QString::fromLatin1(o.key);
    return {};
}

} // namespace

class Journeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartCreatesTheDefaultSettings();
    void allWrongKeysFinishLessonOneLineOne();
    void sentencesTypedExactlyScoreFullPrecision();
    void escapeRecordsAnInterruptedRun();
    void keySoundsReachTheSinkUntilSwitchedOff();
    void theSoundStreamRestsAtTheMenu();
    void capsLockIsSwitchedOffOnOpening();
    void capsLockPressedDuringARunIsNoticedAndForgiven();
    void everyWindowOpensFromTheMenu();
    void keysTypingNoCharacterAreNeitherCountedNorSounded();
    void twoCopiesFinishingTogetherKeepBothResults();
    void doubleClickOnStartStartsTheRunOnly();

private:
    // Starts the course and goes from the intro to the main menu.
    Window toMenu(Course& course, const QString& step);
    Window openExercise(Course& course, const Window& menu, int lesson, int line, const QString& step);
    // The single-key target outlined on the screen, found among `shapes`.
    void acknowledge(Course& course, const QString& step);
    // Opens lesson 1, line 1, starts it and types the outlined target: the
    // loudest sample the sink carried in the second after the key.
    int correctKeyPeak(Course& course, const Window& menu, const QString& step, bool expectSound);

    XServer x_;
    AudioSink audio_;
    bool haveAudio_ = false;
};

void Journeys::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool", "setxkbmap", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    QVERIFY2(x_.start(), "Xvfb did not start");
    qputenv("ORBIKA_SOUND_IDLE_MS", QByteArray::number(kSoundIdleMs));
    haveAudio_ = !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty() && audio_.start();
}

void Journeys::cleanupTestCase()
{
}

Window Journeys::toMenu(Course& course, const QString& step)
{
    [&] {
        QVERIFY2(course.start(), "the course did not start");
        QVERIFY2(course.waitForWindow(1280, 1024), "no intro window");
        course.screenshot(step + QStringLiteral("-intro"));
        const Window intro = *course.window(1280, 1024);
        course.moveTo(intro, {640, 512});
        course.key(QStringLiteral("space"));
        QVERIFY2(course.waitForWindow(kMenu.width(), kMenu.height()), "the key did not lead to the main menu");
    }();
    if (QTest::currentTestFailed())
        return {};
    const Window menu = *course.window(kMenu.width(), kMenu.height());
    const QImage shot = paintedShot(course, step + QStringLiteral("-menu"), menu.geometry);
    if (!notBlank(shot, menu.geometry))
        QTest::qFail("the main menu is blank", __FILE__, __LINE__);
    // Around the menu the intro has become the grey backdrop.
    for (const QPoint corner : {QPoint(4, 4), QPoint(1275, 1019)})
        if (shot.pixelColor(corner) != QColor(128, 128, 128))
            QTest::qFail(qPrintable(QStringLiteral("the backdrop is %1, not grey").arg(shot.pixelColor(corner).name())),
                         __FILE__, __LINE__);
    return menu;
}

Window Journeys::openExercise(Course& course, const Window& menu, int lesson, int line, const QString& step)
{
    course.clickCentre(menu, kLessonItem[lesson - 1]);
    course.clickCentre(menu, submenuLine(line));
    if (!course.waitForWindow(kExercise.width(), kExercise.height())) {
        course.screenshot(step + QStringLiteral("-no-exercise"));
        QTest::qFail("the submenu line did not open the exercise", __FILE__, __LINE__);
        return {};
    }
    const Window exercise = *course.window(kExercise.width(), kExercise.height());
    course.moveTo(exercise, {300, 300});
    const QImage shot = paintedShot(course, step + QStringLiteral("-exercise"), exercise.geometry);
    if (!notBlank(shot, exercise.geometry))
        QTest::qFail("the exercise screen is blank", __FILE__, __LINE__);
    return exercise;
}

void Journeys::acknowledge(Course& course, const QString& step)
{
    QVERIFY2(course.waitForWindow(kMessage.width(), kMessage.height()), "no message window");
    const Window message = *course.window(kMessage.width(), kMessage.height());
    const QImage shot = paintedShot(course, step + QStringLiteral("-message"), message.geometry);
    QVERIFY2(notBlank(shot, message.geometry), "the message window is blank");
    course.clickCentre(message, kOk);
    QVERIFY2(course.waitForNoWindow(kMessage.width(), kMessage.height()), "OK did not close the message window");
}

// The loudest sound a correct key makes on exercise 1. Before the key, the
// course's sound stream has come to rest (every earlier cue played out).
// When a sound is expected it is waited for; when none is, a wrong key
// follows as a marker: the stream plays in order, so whatever the correct
// key sounded comes before the marker's buzz, and silence up to the buzz
// shows that it sounded nothing.
int Journeys::correctKeyPeak(Course& course, const Window& menu, const QString& step, bool expectSound)
{
    const Window exercise = openExercise(course, menu, 1, 1, step);
    if (QTest::currentTestFailed())
        return -1;
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    const int shape = waitForOneOutline(course, exercise, {36, 37, 38, 39}, step + QStringLiteral("-target"));
    if (shape <= 0) {
        QTest::qFail("no single outlined target", __FILE__, __LINE__);
        return -1;
    }
    if (!waitFor([&] { return !audio_.streamStates(QStringLiteral("Orbika")).contains(QStringLiteral("running")); })) {
        QTest::qFail("the sound stream did not come to rest", __FILE__, __LINE__);
        return -1;
    }
    audio_.startCapture();
    const qint64 from = audio_.capturedFrames();
    course.key(keyOfShape(shape));
    int peak = -1;
    if (expectSound) {
        qint64 loud = -1;
        waitFor([&] {
            const std::vector<qint16> heard = audio_.captured(from, audio_.capturedFrames());
            for (std::size_t i = 0; i < heard.size() && loud < 0; ++i)
                if (std::abs(int(heard[i])) > 1000)
                    loud = from + qint64(i);
            return loud >= 0;
        });
        if (loud >= 0 && audio_.waitForFrames(loud + kSampleRate / 5))
            peak = audio_.capturedPeak(from, loud + kSampleRate / 5);
    } else {
        const QByteArray buzz = course.read(QStringLiteral("fx_snd/key_wr.wav"));
        course.key(QStringLiteral("q"));
        const QList<qint64> starts = audio_.waitForSounds(buzz, from, 1);
        if (!starts.isEmpty())
            peak = audio_.capturedPeak(from, starts.constFirst());
        else
            QTest::qFail("the wrong key's buzz was not heard", __FILE__, __LINE__);
    }
    audio_.stopCapture();
    return peak;
}

void Journeys::firstStartCreatesTheDefaultSettings()
{
    Course course(x_);
    toMenu(course, QStringLiteral("1-first-start"));
    if (QTest::currentTestFailed())
        return;
    const QByteArray expected = QByteArray::fromHex("01010101" "01000000" "01000000" "01000000" "02000000"
                                                    "03000000" "03000000" "01000100" "00000000" "02000000"
                                                    "01000000") +
                                QByteArray(41, '\0') + QByteArray(2, '\0') + QByteArray("\x06" "Anonim", 7) +
                                QByteArray(10, '\0');
    QCOMPARE(course.read(QStringLiteral("konfig.dat")), expected);
    QVERIFY2(!course.window(kMessage.width(), kMessage.height()), "a login list appeared on the first start");
}

void Journeys::allWrongKeysFinishLessonOneLineOne()
{
    Course course(x_);
    const Window menu = toMenu(course, QStringLiteral("2-all-wrong"));
    if (QTest::currentTestFailed())
        return;
    const Window exercise = openExercise(course, menu, 1, 1, QStringLiteral("2-all-wrong"));
    if (QTest::currentTestFailed())
        return;
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    // The first target of lesson 1, line 1 is one of f, a, s, d: exactly its outline shows.
    QVERIFY2(waitForOneOutline(course, exercise, {36, 37, 38, 39}, QStringLiteral("2-all-wrong-running")) > 0,
             "no single outline on the first target");
    course.keys(QStringLiteral("q"), 150);
    acknowledge(course, QStringLiteral("2-all-wrong"));
    const QByteArray results = course.read(QStringLiteral("wyniki.dat"));
    QCOMPARE(results.size(), kUserRecord);
    const Entry e = entry(results, 0, 1);
    QCOMPARE(e.grade, QStringLiteral("niedostateczny"));
    QCOMPARE(e.precision, QStringLiteral("0.0%"));
    QVERIFY2(e.speed.endsWith(QStringLiteral(" zn/min")), qPrintable(e.speed));
    QCOMPARE(e.status, QStringLiteral("ćwiczenie zakończone"));
    QVERIFY(!e.date.isEmpty());
    QVERIFY(!e.time.isEmpty());
    QCOMPARE(Record::readInt32(results, 4320), 1);
    QCOMPARE(Record::readInt32(results, 4324), 1);
    QCOMPARE(Record::readShortString(results, 4328, 45), QStringLiteral("klawisze A S D F Space"));
}

void Journeys::sentencesTypedExactlyScoreFullPrecision()
{
    Course course(x_);
    const Window menu = toMenu(course, QStringLiteral("3-sentences"));
    if (QTest::currentTestFailed())
        return;
    const Window exercise = openExercise(course, menu, 3, 8, QStringLiteral("3-sentences"));
    if (QTest::currentTestFailed())
        return;
    // Started without a draw, the exercise uses text set 1: the second record.
    const QByteArray lessons = course.read(QStringLiteral("zdania.fas"));
    QVERIFY(lessons.size() >= 2 * 1266);
    QStringList lines;
    for (int i = 0; i < 6; ++i)
        lines << Record::readShortString(lessons, 1266 + 211 * i, 210);
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    course.screenshot(QStringLiteral("3-sentences-running"));
    for (const QString& line : lines) {
        if (!line.isEmpty())
            course.type(line);
        course.key(QStringLiteral("Return"));
    }
    acknowledge(course, QStringLiteral("3-sentences"));
    const Entry e = entry(course.read(QStringLiteral("wyniki.dat")), 0, 24);
    QCOMPARE(e.precision, QStringLiteral("100.0%"));
    QCOMPARE(e.status, QStringLiteral("ćwiczenie zakończone"));
}

void Journeys::escapeRecordsAnInterruptedRun()
{
    Course course(x_);
    const Window menu = toMenu(course, QStringLiteral("4-escape"));
    if (QTest::currentTestFailed())
        return;
    const Window exercise = openExercise(course, menu, 1, 1, QStringLiteral("4-escape"));
    if (QTest::currentTestFailed())
        return;
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    course.keys(QStringLiteral("f"), 20);
    course.key(QStringLiteral("Escape"));
    acknowledge(course, QStringLiteral("4-escape"));
    const Entry e = entry(course.read(QStringLiteral("wyniki.dat")), 0, 1);
    QCOMPARE(e.status, QStringLiteral("przerwane przez użytkownika"));
    QCOMPARE(e.grade, QString());
    QCOMPARE(e.precision, QString());
    QCOMPARE(e.speed, QString());
}

void Journeys::keySoundsReachTheSinkUntilSwitchedOff()
{
    if (!haveAudio_)
        QSKIP("no PulseAudio null sink here");
    Course course(x_, &audio_);
    const Window menu = toMenu(course, QStringLiteral("5-sound"));
    if (QTest::currentTestFailed())
        return;
    const int peak = correctKeyPeak(course, menu, QStringLiteral("5-sound-on"), true);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(peak > 1000, qPrintable(QStringLiteral("no sound after a correct key (peak %1)").arg(peak)));

    // Untick "odgłos stukania klawiszy" in the configuration dialog and apply it.
    const Window exercise = *course.window(kExercise.width(), kExercise.height());
    course.clickCentre(exercise, ExerciseLayout::kBackToMenu.rect);
    QVERIFY2(course.waitForNoWindow(kExercise.width(), kExercise.height()), "the exercise did not close");
    course.clickCentre(menu, MenuLayout::kItems[MenuLayout::Konfiguracja].spot.rect);
    QVERIFY2(course.waitForWindow(ConfigLayout::kWidth, ConfigLayout::kHeight), "no configuration dialog");
    const Window dialog = *course.window(ConfigLayout::kWidth, ConfigLayout::kHeight);
    // The caption of the check box on the first page, below the tab bar.
    course.click(dialog, {230, 321});
    course.screenshot(QStringLiteral("5-sound-unticked"));
    course.clickCentre(dialog, ConfigLayout::kApply.rect);
    course.clickCentre(dialog, ConfigLayout::kOk.rect);
    QVERIFY2(course.waitForNoWindow(ConfigLayout::kWidth, ConfigLayout::kHeight), "OK did not close the dialog");
    QCOMPARE(int(course.read(QStringLiteral("konfig.dat")).at(2)), 0);

    const int silent = correctKeyPeak(course, menu, QStringLiteral("5-sound-off"), false);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(silent < 200, qPrintable(QStringLiteral("a key sound after switching it off (peak %1)").arg(silent)));
}

void Journeys::theSoundStreamRestsAtTheMenu()
{
    if (!haveAudio_)
        QSKIP("no PulseAudio null sink here");
    Course course(x_, &audio_);
    const Window menu = toMenu(course, QStringLiteral("5-rest"));
    if (QTest::currentTestFailed())
        return;
    // A click on a lesson item sounds "klik1": the course's one stream runs.
    course.clickCentre(menu, kLessonItem[0]);
    QVERIFY(waitFor([&] { return audio_.streamStates(QStringLiteral("Orbika")).contains(QStringLiteral("running")); }));
    // Nothing sounds any more: after the idle time (0.5 s here) the server
    // has no running stream of the course left (it is closed).
    QStringList states;
    QVERIFY2(waitFor([&] {
                 states = audio_.streamStates(QStringLiteral("Orbika"));
                 return !states.contains(QStringLiteral("running"));
             }),
             qPrintable(states.join(QLatin1Char(' '))));
    // The next click wakes it again.
    course.clickCentre(menu, kLessonItem[1]);
    QVERIFY(waitFor([&] { return audio_.streamStates(QStringLiteral("Orbika")) == QStringList{QStringLiteral("running")}; }));
}

void Journeys::capsLockIsSwitchedOffOnOpening()
{
    Course course(x_);
    const Window menu = toMenu(course, QStringLiteral("6-caps-lock"));
    if (QTest::currentTestFailed())
        return;
    auto capsOn = [&] { return capsLockOn(x_); };
    course.key(QStringLiteral("Caps_Lock"));
    QVERIFY2(waitFor(capsOn), "Caps Lock could not be switched on");
    openExercise(course, menu, 1, 1, QStringLiteral("6-caps-lock"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(waitFor([&] { return !capsOn(); }), "Caps Lock is still on in the exercise");
}

// Caps Lock switched on after START: every key still counts as the key and
// Shift pressed, the screen says Caps Lock is on until it is off again.
void Journeys::capsLockPressedDuringARunIsNoticedAndForgiven()
{
    auto capsOn = [&] { return capsLockOn(x_); };
    Course course(x_);
    // Caps Lock outlives the course on this server: never left on for the next test.
    const auto switchOff = qScopeGuard([&] {
        if (capsOn())
            course.key(QStringLiteral("Caps_Lock"));
    });
    const QString step = QStringLiteral("13-caps-during-run");
    const Window menu = toMenu(course, step);
    if (QTest::currentTestFailed())
        return;
    const Window exercise = openExercise(course, menu, 3, 8, step);
    if (QTest::currentTestFailed())
        return;
    const QByteArray lessons = course.read(QStringLiteral("zdania.fas"));
    QVERIFY(lessons.size() >= 2 * 1266);
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    QVERIFY2(!capsLockNoticeShown(course.screenshot(step + QStringLiteral("-started")), exercise.geometry.topLeft()),
             "the Caps Lock notice shows while Caps Lock is off");
    course.key(QStringLiteral("Caps_Lock"));
    QVERIFY2(waitFor(capsOn), "Caps Lock could not be switched on");
    QVERIFY2(waitFor([&] { return capsLockNoticeShown(course.screenshot(step + QStringLiteral("-caps-on")),
                                                      exercise.geometry.topLeft()); }),
             "no Caps Lock notice during the run");
    // Typed as usual: capitals with Shift (which Caps Lock turns into small
    // letters), small letters without.
    for (int i = 0; i < 6; ++i) {
        const QString line = Record::readShortString(lessons, 1266 + 211 * i, 210);
        if (!line.isEmpty())
            course.type(line);
        course.key(QStringLiteral("Return"));
    }
    acknowledge(course, step);
    const Entry e = entry(course.read(QStringLiteral("wyniki.dat")), 0, 24);
    QCOMPARE(e.precision, QStringLiteral("100.0%"));
    QVERIFY2(capsLockNoticeShown(course.screenshot(step + QStringLiteral("-ended")), exercise.geometry.topLeft()),
             "the notice went while Caps Lock is still on");
    course.raise(exercise);
    course.key(QStringLiteral("Caps_Lock"));
    QVERIFY2(waitFor([&] { return !capsOn(); }), "Caps Lock could not be switched off");
    QVERIFY2(waitFor([&] { return !capsLockNoticeShown(course.screenshot(step + QStringLiteral("-caps-off")),
                                                       exercise.geometry.topLeft()); }),
             "the Caps Lock notice stays after Caps Lock went off");
}

void Journeys::everyWindowOpensFromTheMenu()
{
    Course course(x_);
    const Window menu = toMenu(course, QStringLiteral("7-windows"));
    if (QTest::currentTestFailed())
        return;
    using MenuLayout::kItems;
    // Each full-screen window: open it from its menu item, look at it, leave by "Menu główne".
    const struct {
        int item;
        const char* name;
        QRect back;
    } screens[] = {
        {MenuLayout::KlawiaturaPc, "keyboard-presentation", PresentationLayout::kBackToMenu.rect},
        {MenuLayout::StanowiskoPracy, "workstation-presentation", PresentationLayout::kBackToMenu.rect},
        {MenuLayout::ZestawienieWynikow, "results-table", ResultsWindowLayout::kBackToMenu.rect},
        {MenuLayout::Gra, "game", GameLayout::kBackToMenu.rect},
    };
    for (const auto& screen : screens) {
        const QString step = QStringLiteral("7-windows-") + QLatin1String(screen.name);
        course.clickCentre(menu, kItems[screen.item].spot.rect);
        QVERIFY2(course.waitForWindow(771, 540), qPrintable(step));
        const Window w = *course.window(771, 540);
        course.moveTo(w, {400, 300});
        if (screen.item == MenuLayout::KlawiaturaPc) {
            course.clickCentre(w, PresentationLayout::kNext.rect);
            course.moveTo(w, {400, 300});
        }
        const QImage shot = paintedShot(course, step, w.geometry, 40);
        QVERIFY2(notBlank(shot, w.geometry, 40), qPrintable(step + QStringLiteral(" is blank")));
        course.clickCentre(w, screen.back);
        QVERIFY2(course.waitForNoWindow(771, 540), qPrintable(step + QStringLiteral(" did not close")));
    }

    course.clickCentre(menu, kItems[MenuLayout::Konfiguracja].spot.rect);
    QVERIFY2(course.waitForWindow(554, 437), "no configuration dialog");
    const Window dialog = *course.window(554, 437);
    QVERIFY2(notBlank(paintedShot(course, QStringLiteral("7-windows-configuration"), dialog.geometry), dialog.geometry),
             "the configuration dialog is blank");
    course.clickCentre(dialog, {216, 408, 101, 25}); // OK
    QVERIFY2(course.waitForNoWindow(554, 437), "OK did not close the configuration dialog");

    // The About window leaves the help icon free; the help window would cover the About icon.
    course.clickCentre(menu, kItems[MenuLayout::OProgramie].spot.rect);
    QVERIFY2(course.waitForWindow(500, 340), "no About window");
    const QRect about = course.window(500, 340)->geometry;
    QVERIFY2(notBlank(paintedShot(course, QStringLiteral("7-windows-about"), about), about),
             "the About window is blank");

    course.clickCentre(menu, kItems[MenuLayout::Pomoc].spot.rect);
    QVERIFY2(course.waitForWindow(680, 560), "no help window");
    const QRect help = course.window(680, 560)->geometry;
    QVERIFY2(notBlank(paintedShot(course, QStringLiteral("7-windows-help"), help), help),
             "the help window is blank");
    QVERIFY(course.running());
}

// Exercise 19, the small Polish letters: the outlined target typed with AltGr
// counts no error and ą is among them; then Delete, F5, the arrows and left
// Alt with a letter make no sound and count neither as an error nor as a key
// press: the run still ends exactly at its 150th typed key. Each letter is
// followed until its click is heard whole (the next target shows by then);
// the keys without a character are followed by one more letter, whose click
// comes after anything they could have sounded: the stream plays in order.
void Journeys::keysTypingNoCharacterAreNeitherCountedNorSounded()
{
    if (!haveAudio_)
        QSKIP("no PulseAudio null sink here: the keys are followed by their sounds");
    Course course(x_, &audio_);
    const Window menu = toMenu(course, QStringLiteral("10-no-character"));
    if (QTest::currentTestFailed())
        return;
    const Window exercise = openExercise(course, menu, 3, 3, QStringLiteral("10-no-character"));
    if (QTest::currentTestFailed())
        return;
    const std::initializer_list<int> letters{36, 26, 49, 37, 32, 51, 50, 54};
    course.clickCentre(exercise, ExerciseLayout::kStartStop.rect);
    course.moveTo(exercise, {300, 300});
    QVERIFY2(waitForOneOutline(course, exercise, letters, QStringLiteral("10-no-character-start")) > 0,
             "the run did not start");
    const QRect errorCount = ExerciseLayout::kErrorCount.rect.translated(exercise.geometry.topLeft());
    const QImage noErrors = course.screenshot(QStringLiteral("10-no-character-start")).copy(errorCount);

    const QByteArray click = course.read(QStringLiteral("fx_snd/key_ok.wav"));
    QVERIFY(AudioSink::framesOf(click) > 0);
    QVERIFY(audio_.startCapture());
    const qint64 from = audio_.capturedFrames();
    int typed = 0;
    // Types the outlined letter with AltGr; its key name, empty on a failure.
    auto typeTheTarget = [&]() -> QString {
        const QImage shot = course.screenshot(QStringLiteral("10-no-character-target"));
        if (shot.copy(errorCount) != noErrors) {
            QTest::qFail(qPrintable(QStringLiteral("an error after %1 keys").arg(typed)), __FILE__, __LINE__);
            return {};
        }
        const int shape = outlinedShape(shot, exercise, letters);
        if (shape <= 0) {
            QTest::qFail("no single outlined letter key", __FILE__, __LINE__);
            return {};
        }
        course.key(QStringLiteral("ISO_Level3_Shift+") + keyOfShape(shape));
        ++typed;
        return keyOfShape(shape);
    };
    bool aogonek = false;
    QList<qint64> clicks;
    while (typed < 40 && !(aogonek && typed >= 4)) {
        aogonek = typeTheTarget() == QLatin1String("a") || aogonek;
        if (QTest::currentTestFailed())
            return;
        clicks = audio_.waitForSounds(click, from, typed);
        QVERIFY2(clicks.size() == typed, qPrintable(QStringLiteral("%1 clicks heard after %2 letters").arg(clicks.size()).arg(typed)));
    }
    QVERIFY2(aogonek, "ą was never the target");
    QVERIFY2(course.screenshot(QStringLiteral("10-no-character-typed")).copy(errorCount) == noErrors,
             "a Polish letter typed with AltGr counted as an error");

    const qint64 lastClickEnd = clicks.constLast() + AudioSink::framesOf(click);
    for (const char* key : {"Delete", "F5", "Left", "Right", "Up", "Down", "alt+f", "alt+a", "Delete"})
        course.key(QString::fromLatin1(key));
    typeTheTarget();
    if (QTest::currentTestFailed())
        return;
    clicks = audio_.waitForSounds(click, from, typed);
    QVERIFY2(clicks.size() == typed, qPrintable(QStringLiteral("%1 clicks heard after %2 letters").arg(clicks.size()).arg(typed)));
    const int peak = audio_.capturedPeak(lastClickEnd, clicks.constLast());
    audio_.stopCapture();
    QVERIFY2(peak < 200, qPrintable(QStringLiteral("keys without a character sounded (peak %1)").arg(peak)));
    QVERIFY2(course.screenshot(QStringLiteral("10-no-character-ignored")).copy(errorCount) == noErrors,
             "a key without a character counted as an error");

    // The rest of the 150 keys wrong. Had any key without a character been
    // counted, the run would have ended one key early, with one error less:
    // the precision recorded is that of exactly `typed` right keys in 150.
    course.keys(QStringLiteral("q"), 150 - typed);
    acknowledge(course, QStringLiteral("10-no-character"));
    const Entry e = entry(course.read(QStringLiteral("wyniki.dat")), 0, 19);
    QCOMPARE(e.status, QStringLiteral("ćwiczenie zakończone"));
    QCOMPARE(e.precision, QString::number(typed * 100.0 / 150, 'f', 1) + QLatin1Char('%'));
}

// Two copies of the course on one folder, each finishing an exercise at
// nearly the same moment. The first copy's rename of wyniki.dat is held back
// two seconds, so the second copy's recording falls right into the first
// one's: both results are kept, and no copy is left behind in the folder.
void Journeys::twoCopiesFinishingTogetherKeepBothResults()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QSKIP("strace is not installed");
    Course first(x_);
    const Window firstMenu = toMenu(first, QStringLiteral("11-shared-first"));
    if (QTest::currentTestFailed())
        return;
    Course second(x_, nullptr, &first);
    const Window secondMenu = toMenu(second, QStringLiteral("11-shared-second"));
    if (QTest::currentTestFailed())
        return;
    // A file to be rewritten: a missing one would be created without a rename.
    first.write(QStringLiteral("wyniki.dat"), ResultsFile::NewUserRecord(QStringLiteral("Anonim")).bytes());

    const Window secondExercise = openExercise(second, secondMenu, 1, 2, QStringLiteral("11-shared-second"));
    if (QTest::currentTestFailed())
        return;
    second.clickCentre(secondExercise, ExerciseLayout::kStartStop.rect);
    second.moveTo(secondExercise, {300, 300});
    second.keys(QStringLiteral("q"), 149);

    first.raise(firstMenu);
    const Window firstExercise = openExercise(first, firstMenu, 1, 1, QStringLiteral("11-shared-first"));
    if (QTest::currentTestFailed())
        return;
    first.clickCentre(firstExercise, ExerciseLayout::kStartStop.rect);
    first.moveTo(firstExercise, {300, 300});
    first.keys(QStringLiteral("q"), 149);

    Child slowRenames;
    QVERIFY(slowRenames.start(QStringLiteral("strace"),
                              {"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                               "inject=rename,renameat,renameat2:delay_enter=2000000", "-p",
                               QString::number(first.pid())},
                              QProcessEnvironment::systemEnvironment()));
    QVERIFY2(waitFor([&] {
                 QFile status(QStringLiteral("/proc/%1/status").arg(first.pid()));
                 return status.open(QIODevice::ReadOnly) && !status.readAll().contains("TracerPid:\t0\n");
             }),
             "strace did not attach");

    first.key(QStringLiteral("q"));
    second.raise(secondExercise);
    second.moveTo(secondExercise, {310, 300});
    second.moveTo(secondExercise, {300, 300});
    second.key(QStringLiteral("q"));
    first.screenshot(QStringLiteral("11-shared-last-keys"));
    QVERIFY2(first.waitForWindow(kMessage.width(), kMessage.height()), "the first copy showed no end message");
    QVERIFY2(second.waitForWindow(kMessage.width(), kMessage.height()), "the second copy showed no end message");
    first.screenshot(QStringLiteral("11-shared-both-ended"));
    slowRenames.stop();

    const QByteArray results = first.read(QStringLiteral("wyniki.dat"));
    QCOMPARE(results.size(), kUserRecord);
    for (int n : {1, 2}) {
        const Entry e = entry(results, 0, n);
        QVERIFY2(e.status == QStringLiteral("ćwiczenie zakończone"), qPrintable(QStringLiteral("exercise %1 lost").arg(n)));
        QCOMPARE(e.precision, QStringLiteral("0.0%"));
    }
    QCOMPARE(QDir(first.folder()).entryList({QStringLiteral("wyniki*"), QStringLiteral("konfig*")},
                                            QDir::AllEntries | QDir::Hidden),
             (QStringList{"konfig.dat", "wyniki.dat"}));
}

// A beginner's double click on START / STOP (two presses 80 ms apart, inside
// any double-click interval) starts the run and does not stop it.
void Journeys::doubleClickOnStartStartsTheRunOnly()
{
    Course course(x_);
    const QString step = QStringLiteral("12-double-click");
    const Window menu = toMenu(course, step);
    if (QTest::currentTestFailed())
        return;
    const Window exercise = openExercise(course, menu, 1, 1, step);
    if (QTest::currentTestFailed())
        return;
    const QPoint start = exercise.geometry.topLeft() + ExerciseLayout::kStartStop.rect.center();
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(start.x()),
                                       QString::number(start.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                                       QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("80"),
                                       QStringLiteral("1")});
    course.moveTo(exercise, {300, 300});
    QVERIFY2(waitFor([&] {
                 return outlinedShape(course.screenshot(step + QStringLiteral("-running")), exercise,
                                      {36, 37, 38, 39}) > 0;
             }, 5000),
             "the double click left no run with its first target");
    QVERIFY2(!course.window(kMessage.width(), kMessage.height()), "the double click ended the run");
    course.keys(QStringLiteral("q"), 150);
    acknowledge(course, step);
    const Entry e = entry(course.read(QStringLiteral("wyniki.dat")), 0, 1);
    QCOMPARE(e.status, QStringLiteral("ćwiczenie zakończone"));
    QCOMPARE(e.precision, QStringLiteral("0.0%"));
}

QTEST_GUILESS_MAIN(Journeys)
#include "tst_journeys.moc"
