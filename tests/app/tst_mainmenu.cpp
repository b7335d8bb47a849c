// The main menu: hover highlights and the "pyk" latch, the clicks, the lesson
// submenus with their sliding panel, help and About, and leaving the program.
// Mouse events go to the hot-spot centres of the menu's layout table.

#include "app/course.h"
#include "app/aboutlayout.h"
#include "app/menulayout.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "app/aboutwindow.h"
#include "common/application.h"
#include "common/controls.h"
#include "common/helpwindow.h"
#include "coursewindows.h"
#include "engine/catalogue.h"
#include "engine/exercisewindow.h"
#include "media/mediaplayer.h"
#include "settings/settingsrecord.h"
#include "support/exercisecontrols.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"

#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace L = MenuLayout;

namespace {

// The order matters: hoverCueSoundsOncePerEntry drops the sound folder with mid(1), so "fx_snd"
// has to stay first.
const QStringList kAssetFolders{"fx_snd", "fx_mov", "fx_key", "ed_1", "ed_2", "ed_3"};
// A point of the background between "stanowisko pracy" and "lekcja nr 1".
constexpr QPoint kBackground{140, 210};

QPoint centreOf(int item)
{
    // The cast turns a negative index into a huge one, so the -1 that highlights_data() uses for
    // the background must never get here; highlights() tests for it first.
    return L::kItems[static_cast<std::size_t>(item)].spot.rect.center();
}

// One started menu over a fresh program folder; `prepare` runs before start().
struct MenuFixture {
    // Builds everything in a fixed order: the folder, then `prepare`, then the course. Whatever
    // `prepare` writes or leaves out is therefore in place before the first window exists, not
    // merely before start().
    explicit MenuFixture(const QStringList& assets = kAssetFolders,
                         const std::function<void(TestFolder&)>& prepare = {})
        : folder(assets)
    {
        if (prepare)
            prepare(folder);
        windows = std::make_unique<CourseWindows>();
        // The intro would hand over to the menu again when its film ends.
        windows->course().intro()->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
        menu = windows->course().mainMenu();
        // The spy is attached before the menu is shown and started, so a cue requested during
        // either is counted too.
        cues = std::make_unique<QSignalSpy>(menu, &MainMenuWindow::cueRequested);
        menu->show();
        // A QVERIFY here would only return from the constructor, and the test would carry on with
        // a half-built fixture. qFatal ends the whole run instead.
        if (!QTest::qWaitForWindowExposed(menu))
            qFatal("the menu was not exposed");
        menu->start();
    }

    // Counts the requests for one cue since the fixture was built. The spy is not cleared in
    // between, so the numbers in the tests are running totals: 1 after the first click, 2 after
    // the second.
    int count(const QString& cue) const
    {
        int n = 0;
        for (const QList<QVariant>& call : *cues)
            n += call.at(0).toString() == cue ? 1 : 0;
        return n;
    }
    void hover(int item) const { moveTo(menu, centreOf(item)); }
    void click(int item) const { clickAt(menu, centreOf(item)); }
    // Lines are counted from 0 here, while the test data counts them from 1.
    void clickLine(int index) const { clickAt(menu, L::line(index).center()); }
    // The menu's controls, found by their designer names.
    template <typename Control>
    Control* control(const QString& name) const
    {
        return controlOf<Control>(*menu, name);
    }
    HotSpot* item(int i) const
    {
        return controlOf<HotSpot>(*menu, L::kItems[static_cast<std::size_t>(i)].spot);
    }
    Picture* highlight(int i) const
    {
        return controlOf<Picture>(*menu, L::kItems[static_cast<std::size_t>(i)].highlight);
    }
    // Turns a line's index into a designer name: index 0 gives the label numbered kFirstLineLabel,
    // index 1 the next. This relies on the labels being numbered without gaps; marker() does the
    // same with the images.
    HotSpot* line(int i) const { return control<HotSpot>(QStringLiteral("Label%1").arg(L::kFirstLineLabel + i)); }
    Picture* marker(int i) const { return control<Picture>(QStringLiteral("Image%1").arg(L::kFirstMarkerImage + i)); }
    // The menu's own Timer1. The intro has a timer of the same name, which the constructor stops;
    // the two are told apart only by the window they are looked up in.
    QTimer* panelSlide() const { return control<QTimer>(QStringLiteral("Timer1")); }
    // Returns the whole set of lit items, so that one comparison shows both a highlight that is
    // missing and one that should have gone out.
    QSet<int> litHighlights() const
    {
        QSet<int> lit;
        for (int i = 0; i < L::kItemCount; ++i)
            if (highlight(i)->isVisible())
                lit.insert(i);
        return lit;
    }
    // True only if every line, the header and the panel are visible. A false result therefore
    // means that at least one part is hidden, not that all are; submenuAfterAnotherItem checks the
    // lines one by one for that reason.
    bool submenuShown() const
    {
        for (int i = 0; i < L::kLineCount; ++i)
            if (!line(i)->isVisible())
                return false;
        return controlOf<Picture>(*menu, L::kSubmenuHeader)->isVisible() &&
               controlOf<Picture>(*menu, L::kLessonPanel)->isVisible();
    }

    // Members are destroyed from the last to the first: the spy, then the windows, then the
    // folder. The folder has to stay first so that it outlives the windows working in it.
    TestFolder folder;
    std::unique_ptr<CourseWindows> windows;
    // Not owned here: it belongs to the course in `windows` and is valid only as long as that is.
    MainMenuWindow* menu = nullptr;
    std::unique_ptr<QSignalSpy> cues;
};

// Writes a complete settings file: the defaults with `change` applied, so a test names only the
// field it is about. Call it from `prepare`, so that the file is there before the course is
// created.
void writeSettings(TestFolder& folder, const std::function<void(SettingsRecord&)>& change)
{
    SettingsRecord record = SettingsRecord::defaults();
    change(record);
    folder.write(QStringLiteral("konfig.dat"), record.bytes());
}

QImage panelContent(const MainMenuWindow* menu)
{
    // QImage's == is false for images of different pixel formats, whatever their colours. The
    // expected pictures are converted to the same format before they are compared.
    return controlOf<Picture>(*menu, L::kLessonPanel)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// Each test builds its own MenuFixture, so folder, windows and cue counts start afresh for every
// data row. The help window is the exception: it is one shared instance, and its test hides it
// before use. The tests drive the menu with pointer and key events and judge it by visible
// controls, requested cues and its state.
class MainMenuTest : public QObject {
    Q_OBJECT
private slots:
    void startShowsOnlyTheHotSpots();
    void hoverCueSoundsOncePerEntry_data();
    void hoverCueSoundsOncePerEntry();
    void hoverSoundSwitch_data();
    void hoverSoundSwitch();
    void highlights_data();
    void highlights();
    void submenuMarkerFollowsThePointer();
    void aboutClickedTwiceClicksOnce();
    void submenuLineOpensItsExercise_data();
    void submenuLineOpensItsExercise();
    void submenuAfterAnotherItem_data();
    void submenuAfterAnotherItem();
    void panelSlidesUpAndHolds();
    void panelAsHighAsThePanelNeverMoves();
    void missingPanelPictureLeavesThePanelEmpty();
    void helpIconOpensTheContents_data();
    void helpIconOpensTheContents();
    void escapeAnsweredNoChangesNothing();
    void leavingEndsTheProgram_data();
    void leavingEndsTheProgram();
};

void MainMenuTest::startShowsOnlyTheHotSpots()
{
    MenuFixture f;
    QCOMPARE(f.litHighlights(), QSet<int>());
    for (int i = 0; i < L::kLineCount; ++i)
        QVERIFY(!f.marker(i)->isVisible());
    QVERIFY(!f.submenuShown());
    for (int i = 0; i < L::kItemCount; ++i) {
        const HotSpot* spot = f.item(i);
        QVERIFY(spot->isVisible());
        QCOMPARE(spot->cursor().shape(), Qt::PointingHandCursor);
        // The items from Pomoc on are the icons; only they are expected to carry their caption as
        // a tooltip.
        if (i >= L::Pomoc)
            QCOMPARE(spot->toolTip(), QString::fromUtf8(L::kItems[static_cast<std::size_t>(i)].caption));
    }
    QCOMPARE(f.menu->size(), QSize(L::kWidth, L::kHeight));
    // QRect::center() rounds down to whole pixels, so a centred window can be off by one in each
    // direction. The Manhattan length adds both, hence the 2.
    QVERIFY((f.menu->frameGeometry().center() - f.menu->screen()->geometry().center()).manhattanLength() <= 2);
    QVERIFY(!f.panelSlide()->isActive());
    QCOMPARE(f.menu->selectedLesson(), 0);
    QCOMPARE(f.menu->settings(), SettingsRecord::defaults());
}

void MainMenuTest::hoverCueSoundsOncePerEntry_data()
{
    QTest::addColumn<bool>("soundFile");
    QTest::newRow("key_pk.wav present") << true;
    // The latch is set by the request, whether or not the sound could play.
    QTest::newRow("key_pk.wav missing: the latch holds all the same") << false;
}

void MainMenuTest::hoverCueSoundsOncePerEntry()
{
    QFETCH(bool, soundFile);
    // Without the sound, "fx_snd" is left out of the linked folders and rebuilt by the lambda as a
    // directory holding every sound but key_pk.wav.
    MenuFixture f(soundFile ? kAssetFolders : kAssetFolders.mid(1), [&](TestFolder& folder) {
        if (soundFile)
            return;
        QDir(folder.path()).mkpath(QStringLiteral("fx_snd"));
        for (const QString& name : QDir(TestFolder::builtProgramDir() + QStringLiteral("/fx_snd")).entryList(QDir::Files))
            if (name != QLatin1String("key_pk.wav"))
                folder.linkAsset(QStringLiteral("fx_snd/") + name);
    });
    // Checks the fixture itself: only the one sound may be missing. With the whole folder gone,
    // the second row would test something else.
    QCOMPARE(f.folder.exists(QStringLiteral("fx_snd/key_pk.wav")), soundFile);
    QVERIFY(f.folder.exists(QStringLiteral("fx_snd/key_kli1.wav")));
    const QRect lesson = L::kItems[L::Lekcja1].spot.rect;
    // Three moves inside one item, the last two 2 px in from opposite corners, must give a single
    // cue.
    for (QPoint p : {lesson.center(), lesson.topLeft() + QPoint(2, 2), lesson.bottomRight() - QPoint(2, 2)})
        moveTo(f.menu, p);
    QCOMPARE(f.count("pyk"), 1);
    QVERIFY(f.menu->hoverCuePlayed());
    // Holds in both rows: the player is given the file's name even when the file is not there.
    QVERIFY(f.control<MediaPlayer>(QStringLiteral("MediaPlayer1"))
                ->fileName()
                .endsWith(QStringLiteral("fx_snd/key_pk.wav")));

    // Straight into another item, without the background in between: still silent.
    f.hover(L::Gra);
    QCOMPARE(f.count("pyk"), 1);

    moveTo(f.menu, kBackground);
    QVERIFY(!f.menu->hoverCuePlayed());
    f.hover(L::Lekcja1);
    QCOMPARE(f.count("pyk"), 2);

    // The icons never play it.
    moveTo(f.menu, kBackground);
    // The background has just released the latch, so the count staying at 2 is down to the icons
    // and not to a latch still set.
    f.hover(L::OProgramie);
    f.hover(L::Pomoc);
    QCOMPARE(f.count("pyk"), 2);
}

void MainMenuTest::hoverSoundSwitch_data()
{
    QTest::addColumn<int>("menuHoverSound");
    QTest::addColumn<int>("pyk");
    QTest::newRow("MenuHoverSound 1 plays pyk") << 1 << 1;
    QTest::newRow("MenuHoverSound 0 silences pyk only") << 0 << 0;
}

// The setting is written before the menu starts. The click afterwards must be heard in both rows,
// which shows that the switch affects the hover cue alone.
void MainMenuTest::hoverSoundSwitch()
{
    QFETCH(int, menuHoverSound);
    QFETCH(int, pyk);
    MenuFixture f(kAssetFolders, [&](TestFolder& folder) {
        writeSettings(folder, [&](SettingsRecord& r) { r.setMenuHoverSound(static_cast<std::uint8_t>(menuHoverSound)); });
    });
    f.hover(L::Konfiguracja);
    QCOMPARE(f.count("pyk"), pyk);
    f.click(L::Konfiguracja);
    QCOMPARE(f.count("klik1"), 1);
}

// Each row enters `first` on a fresh menu, then `second`; `lit` is the full set of highlights
// expected after that. The rules are not symmetrical: an icon puts out gra but leaves konfiguracja
// and zestawienie lit.
void MainMenuTest::highlights_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second"); // -1: the background
    QTest::addColumn<QSet<int>>("lit");
    QTest::newRow("a lesson item leaves konfiguracja lit")
        << int(L::Konfiguracja) << int(L::Lekcja2) << QSet<int>{L::Lekcja2, L::Konfiguracja};
    QTest::newRow("a lesson item hides the icons")
        << int(L::Zamknij) << int(L::KlawiaturaPc) << QSet<int>{L::KlawiaturaPc};
    QTest::newRow("gra hides every other highlight") << int(L::Konfiguracja) << int(L::Gra) << QSet<int>{L::Gra};
    QTest::newRow("zestawienie hides konfiguracja")
        << int(L::Konfiguracja) << int(L::ZestawienieWynikow) << QSet<int>{L::ZestawienieWynikow};
    QTest::newRow("an icon leaves zestawienie lit")
        << int(L::ZestawienieWynikow) << int(L::Pomoc) << QSet<int>{L::ZestawienieWynikow, L::Pomoc};
    QTest::newRow("an icon leaves konfiguracja lit")
        << int(L::Konfiguracja) << int(L::OProgramie) << QSet<int>{L::Konfiguracja, L::OProgramie};
    QTest::newRow("an icon hides gra") << int(L::Gra) << int(L::Zamknij) << QSet<int>{L::Zamknij};
    QTest::newRow("an icon hides another icon") << int(L::Zamknij) << int(L::Pomoc) << QSet<int>{L::Pomoc};
    QTest::newRow("the background hides everything") << int(L::Konfiguracja) << -1 << QSet<int>{};
}

void MainMenuTest::highlights()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QSet<int>, lit);
    MenuFixture f;
    f.hover(first);
    // The starting point must be exactly one highlight, otherwise the set compared at the end
    // would say nothing about the second move.
    QCOMPARE(f.litHighlights(), QSet<int>{first});
    if (second < 0)
        moveTo(f.menu, kBackground);
    else
        f.hover(second);
    QCOMPARE(f.litHighlights(), lit);
}

void MainMenuTest::submenuMarkerFollowsThePointer()
{
    MenuFixture f;
    f.click(L::Lekcja1);
    // Lights a main highlight that has to survive the moves over the submenu lines. Merely
    // entering konfiguracja does not close the submenu.
    f.hover(L::Konfiguracja);
    for (int line : {2, 7}) {
        moveTo(f.menu, L::line(line).center());
        for (int i = 0; i < L::kLineCount; ++i)
            QCOMPARE(f.marker(i)->isVisible(), i == line);
        // The main highlights are not touched, and no sound plays.
        QCOMPARE(f.litHighlights(), QSet<int>{L::Konfiguracja});
    }
    // Taken after the moves, so the comparison below covers just the click on the line, and it
    // covers every cue, not one by name.
    const int cuesBefore = static_cast<int>(f.cues->count());
    f.clickLine(3);
    QCOMPARE(f.cues->count(), cuesBefore);
    moveTo(f.menu, kBackground);
    for (int i = 0; i < L::kLineCount; ++i)
        QVERIFY(!f.marker(i)->isVisible());
}

// The click cue has a latch as well: a second click on the same item does its work silently until
// the pointer has been over the background. The window is hidden by hand after the first click, so
// seeing it again proves that the silent click still opened it.
void MainMenuTest::aboutClickedTwiceClicksOnce()
{
    MenuFixture f;
    AboutWindow* about = f.windows->course().about();
    moveTo(f.menu, kBackground);
    f.hover(L::OProgramie);
    f.click(L::OProgramie);
    QCOMPARE(f.count("klik1"), 1);
    QVERIFY(about->isVisible());
    about->hide();

    f.hover(L::OProgramie);
    f.click(L::OProgramie);
    QCOMPARE(f.count("klik1"), 1);
    QVERIFY(about->isVisible());

    moveTo(f.menu, kBackground);
    f.click(L::OProgramie);
    QCOMPARE(f.count("klik1"), 2);
    QCOMPARE(about->windowTitle(), QStringLiteral("O programie..."));
    QCOMPARE(about->size(), AboutLayout::kSize);
}

void MainMenuTest::submenuLineOpensItsExercise_data()
{
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("exercise");
    QTest::newRow("lesson 1, line 1 starts exercise 1") << 1 << 1 << 1;
    QTest::newRow("lesson 1, line 8 starts exercise 8") << 1 << 8 << 8;
    QTest::newRow("lesson 2, line 1 starts exercise 9") << 2 << 1 << 9;
    QTest::newRow("lesson 2, line 5 starts exercise 13") << 2 << 5 << 13;
    QTest::newRow("lesson 3, line 8 starts exercise 24") << 3 << 8 << 24;
}

void MainMenuTest::submenuLineOpensItsExercise()
{
    QFETCH(int, lesson);
    QFETCH(int, line);
    QFETCH(int, exercise);
    MenuFixture f;
    ExerciseWindow* screen = f.windows->course().exercise();
    // A run of another exercise left with one error.
    screen->open(1);
    // Starts the run and types a character that exercise 1 counts as a miss, so there is an old
    // error for the menu's opening to clear. Without it the later check for 0 errors would pass
    // trivially.
    screen->startStopClicked();
    screen->keyTyped('~');
    QCOMPARE(screen->state().ErrorCount, 1);

    f.click(L::lessonItem(lesson));
    QCOMPARE(f.menu->selectedLesson(), lesson);
    QVERIFY(f.submenuShown());
    QCOMPARE(f.count("klik1"), 1);

    // The data counts lines from 1, clickLine() from 0.
    f.clickLine(line - 1);
    // The screen is opened on that exercise, with the run of the other one cleared.
    QCOMPARE(int(screen->state().ExerciseNumber), exercise);
    QVERIFY(controlOf<TextLabel>(*screen, ExerciseLayout::kTitle)->text().startsWith(Catalogue::title(exercise)));
    QCOMPARE(controlOf<Picture>(*screen, ExerciseLayout::kLessonBoard)->loadedFile(),
             Catalogue::boardPicture(exercise));
    QCOMPARE(screen->state().ErrorCount, 0);
    QVERIFY(screen->isVisible());
    QVERIFY(f.submenuShown());
    // Still the one cue from the lesson item: opening an exercise from its line makes no click
    // sound.
    QCOMPARE(f.count("klik1"), 1);
}

void MainMenuTest::submenuAfterAnotherItem_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("kept");
    QTest::newRow("konfiguracja keeps the submenu") << int(L::Konfiguracja) << true;
    QTest::newRow("O programie keeps the submenu") << int(L::OProgramie) << true;
    QTest::newRow("gra closes it") << int(L::Gra) << false;
    QTest::newRow("klawiatura PC closes it") << int(L::KlawiaturaPc) << false;
    QTest::newRow("stanowisko pracy closes it") << int(L::StanowiskoPracy) << false;
    QTest::newRow("zestawienie wyników closes it") << int(L::ZestawienieWynikow) << false;
}

void MainMenuTest::submenuAfterAnotherItem()
{
    QFETCH(int, item);
    QFETCH(bool, kept);
    MenuFixture f;
    f.click(L::Lekcja2);
    // Passing over the background releases the click latch, so the second click is heard and the
    // total comes to 2.
    moveTo(f.menu, kBackground);
    f.click(item);
    QCOMPARE(f.submenuShown(), kept);
    for (int i = 0; i < L::kLineCount; ++i)
        QCOMPARE(f.line(i)->isVisible(), kept);
    QCOMPARE(f.count("klik1"), 2);
}

void MainMenuTest::panelSlidesUpAndHolds()
{
    MenuFixture f;
    f.click(L::Lekcja1);
    QVERIFY(f.panelSlide()->isActive());
    QCOMPARE(f.menu->panelTop(), 0);
    const QImage picture = loadProgramImage(QString::fromLatin1(L::kPanelPictures[0]))
                               .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), L::kPanelPictureSize);
    // Moving the panel's rectangle to the origin gives the part of the picture seen at the start:
    // its top left corner, as large as the panel.
    QCOMPARE(panelContent(f.menu), picture.copy(L::kLessonPanel.rect.translated(-L::kLessonPanel.rect.topLeft())));

    // The slide goes up 10 px a tick, so it takes 15 ticks of the real timer to get here;
    // QTRY_COMPARE keeps the event loop running meanwhile.
    QTRY_COMPARE(f.menu->panelTop(), -150);
    // Held at the top; with nothing left to move the timer rests.
    QTRY_VERIFY(!f.panelSlide()->isActive());
    // A further tick by hand, with the timer at rest, must leave the picture where it is.
    f.menu->panelSlideTicked();
    QCOMPARE(f.menu->panelTop(), -150);
    // With its top at -150 the picture shows from its row 150 down.
    QCOMPARE(panelContent(f.menu), picture.copy(QRect(QPoint(0, 150), L::kLessonPanel.rect.size())));

    // Another lesson starts again from the top.
    f.click(L::Lekcja3);
    QCOMPARE(f.menu->panelTop(), 0);
    QCOMPARE(f.menu->selectedLesson(), 3);
}

void MainMenuTest::panelAsHighAsThePanelNeverMoves()
{
    // Only the sounds are linked. The lambda makes "fx_mov" itself, with a single plain picture
    // exactly as large as the panel, so the bottoms already meet and there is nothing to slide.
    MenuFixture f({"fx_snd"}, [](TestFolder& folder) {
        QDir(folder.path()).mkdir(QStringLiteral("fx_mov"));
        QImage picture(L::kLessonPanel.rect.size(), QImage::Format_RGB32);
        picture.fill(QColor(10, 120, 200));
        QVERIFY2(picture.save(folder.file(QStringLiteral("fx_mov/panel_1_1.bmp")), "BMP"), "fixture picture");
    });
    f.click(L::Lekcja1);
    QTRY_VERIFY(!f.panelSlide()->isActive());
    QCOMPARE(f.menu->panelTop(), 0);
    // Row 140 is near the bottom of the 149 px panel. After even one step of 10 px the picture
    // would end at row 138 and this pixel would no longer be its colour.
    QCOMPARE(panelContent(f.menu).pixelColor(100, 140), QColor(10, 120, 200));
}

void MainMenuTest::missingPanelPictureLeavesThePanelEmpty()
{
    // "fx_mov" is left out, so the lesson's panel picture cannot be loaded.
    MenuFixture f({"fx_snd", "fx_key", "ed_3"});
    // The answer is arranged before the click, because the message box comes up while the click is
    // still being handled.
    const auto error = MessageBoxes::answerNext(QMessageBox::Ok);
    f.click(L::Lekcja2);
    QVERIFY(error->shown);
    QVERIFY(error->text.contains(QStringLiteral("panel_2_1.bmp")));
    QVERIFY(f.submenuShown());
    QVERIFY(!f.panelSlide()->isActive());
    QCOMPARE(panelContent(f.menu).pixelColor(100, 70), QColor(Qt::black));
    // The lines work all the same.
    f.clickLine(0);
    QCOMPARE(int(f.windows->course().exercise()->state().ExerciseNumber), 9);
}

void MainMenuTest::helpIconOpensTheContents_data()
{
    QTest::addColumn<bool>("helpFile");
    QTest::newRow("orbika.hlp present: the contents page opens") << true;
    QTest::newRow("orbika.hlp missing: nothing happens") << false;
}

void MainMenuTest::helpIconOpensTheContents()
{
    QFETCH(bool, helpFile);
    MenuFixture f(helpFile ? QStringList{"fx_snd", "orbika.hlp"} : QStringList{"fx_snd"});
    // The help window is a single instance that outlives the fixture, so it is hidden first;
    // otherwise a page left open could pass for one opened by this click.
    HelpWindow* help = HelpWindow::instance();
    help->hide();
    f.click(L::Pomoc);
    QCOMPARE(f.count("klik1"), 1);
    QCOMPARE(help->isVisible(), helpFile);
    if (helpFile) {
        QCOMPARE(help->browser()->source().fileName(), help->contentsPage());
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("spis treści")));
        help->hide();
    }
}

void MainMenuTest::escapeAnsweredNoChangesNothing()
{
    MenuFixture f;
    f.click(L::Lekcja2);
    f.hover(L::Konfiguracja);
    // The file's bytes are kept to show that a refused exit writes no different settings.
    const QByteArray settings = f.folder.read("konfig.dat");
    const QSet<int> lit = f.litHighlights();

    const auto question = MessageBoxes::answerNext(QMessageBox::No);
    QTest::keyClick(f.menu, Qt::Key_Escape);
    QVERIFY(question->shown);
    QCOMPARE(question->caption, QStringLiteral("KONIEC"));
    QCOMPARE(question->text, QStringLiteral("Czy rzeczywiście chcesz wyjść z programu?"));
    QCOMPARE(question->icon, QMessageBox::Question);

    QVERIFY(f.menu->isVisible());
    QVERIFY(f.submenuShown());
    QCOMPARE(f.menu->selectedLesson(), 2);
    QCOMPARE(f.litHighlights(), lit);
    QCOMPARE(f.folder.read("konfig.dat"), settings);

    // Other keys are ignored.
    QTest::keyClick(f.menu, Qt::Key_A);
    QTest::keyClick(f.menu, Qt::Key_Return);
    // Neither key may bring up the question again; an open message box would be the active modal
    // widget.
    QVERIFY(!QApplication::activeModalWidget());
}

void MainMenuTest::leavingEndsTheProgram_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape answered Yes") << true;
    QTest::newRow("close icon, no question") << false;
}

void MainMenuTest::leavingEndsTheProgram()
{
    QFETCH(bool, byEscape);
    MenuFixture f;
    IntroWindow* intro = f.windows->course().intro();
    // Gives the close icon something visible to undo: in that row the intro must no longer be
    // maximised at the end.
    intro->showMaximized();
    f.menu->raise();
    // Stands in for the row without a question, so that `shown` can be compared with `byEscape` in
    // both rows.
    auto question = std::make_shared<const MessageBoxes::Seen>();
    if (byEscape) {
        question = MessageBoxes::answerNext(QMessageBox::Yes);
        // Queued to run inside exec() below: a quit requested before the event loop starts has no
        // effect. The reference to `f` stays valid because exec() returns before the fixture goes.
        QTimer::singleShot(0, f.menu, [&f] { QTest::keyClick(f.menu, Qt::Key_Escape); });
    } else {
        QTimer::singleShot(0, f.menu, [&f] { f.click(L::Zamknij); });
    }
    // An upper bound only: a menu that does not end the program fails here
    // instead of hanging until the test's own time runs out.
    QTimer::singleShot(120000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(question->shown, byEscape);
    if (!byEscape) {
        QVERIFY(!intro->isMaximized());
        QCOMPARE(f.count("klik1"), 0);
    }
}

// Written out instead of QTEST_MAIN because the windows are to run under the program's own
// application class. The test object comes after the application and so is destroyed before it.
int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    MainMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainmenu.moc"
