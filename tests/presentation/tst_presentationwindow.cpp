// The presentation window in presentation mode, driven by real mouse events
// at the hot-spot centres of its layout table.

#include "common/application.h"
#include "common/controls.h"
#include "media/mediaplayer.h"
#include "presentation/pages.h"
#include "presentation/presentationlayout.h"
#include "presentation/presentationwindow.h"
#include "support/controlof.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"
#include "support/helpicon.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace L = PresentationLayout;
using Presentations::Presentation;

// Lets the test tables carry a presentation by address through addColumn and QFETCH.
Q_DECLARE_METATYPE(const Presentation*)

class PresentationWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this pair around each test function and around each row of its data, so every
    // case starts with a fresh folder and a fresh window.
    void init();
    void cleanup();

    void openingShowsFirstPage_data();
    void openingShowsFirstPage();
    void arrowsAtBothEnds_data();
    void arrowsAtBothEnds();
    void twoQuickClicksAdvanceTwoPages();
    void filmButtonOnEveryPage_data();
    void filmButtonOnEveryPage();
    void leavingThePageStopsTheFilm_data();
    void leavingThePageStopsTheFilm();
    void cueOnEveryStepIsClosedWhenItEnds();
    void reopeningStartsAtPageOne();
    void hoverHighlights();
    void iconsOpenAboutAndReturnToTheMenu();
    void missingPagePictureKeepsThePreviousOne_data();
    void missingPagePictureKeepsThePreviousOne();
    void missingFirstPageStopsTheOpening();
    void missingFilmIsIgnored();

private:
    void open(const Presentation& presentation);
    void clickAt(const QRect& hotSpot);
    void doubleClickAt(const QRect& hotSpot);
    void moveTo(const QRect& rect);
    void stepForward(int pages);
    // A folder with the presentation pages (all but `missing`), the films
    // and a stand-in click sound.
    void makeFolder(const QString& missing = {}, bool films = true);

    // Declared before the window, so that the window is destroyed first even without cleanup().
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<PresentationWindow> form_;
    // The cue player's and the film player's media players.
    MediaPlayer* cues() const { return form_->findChild<MediaPlayer*>(QStringLiteral("MediaPlayer1")); }
    MediaPlayer* films() const { return form_->findChild<MediaPlayer*>(QStringLiteral("MediaPlayer2")); }
};

void PresentationWindowTest::init()
{
    // The folder comes first and the window second. Tests that need other files keep the same
    // order: drop the window, remake the folder, then build a new window.
    makeFolder();
    form_ = std::make_unique<PresentationWindow>();
}

void PresentationWindowTest::cleanup()
{
    // The window goes before the folder, since its players and pictures work with files in there.
    form_.reset();
    folder_.reset();
}

void PresentationWindowTest::makeFolder(const QString& missing, bool films)
{
    // Dropped before the new one is built; assignment alone would construct the second folder
    // while the first still exists.
    folder_.reset();
    // Without films the fx_mov folder is not set up at all, while the page tables go on naming
    // films in it.
    folder_ = std::make_unique<TestFolder>(films ? QStringList{QStringLiteral("fx_mov")} : QStringList{});
    for (const Presentation* p : {&Presentations::kKeyboard, &Presentations::kWorkstation}) {
        const QString dir = QString::fromLatin1(p->folder);
        QDir(folder_->path()).mkpath(dir);
        // The name in `missing` is compared with the path relative to the folder, such as
        // ed_1/keyb_3.bmp. It leaves out that one picture, not the whole page.
        for (int i = 0; i < p->pageCount; ++i)
            for (const QString& file : {Presentations::illustrationFile(dir, i), Presentations::textPictureFile(dir, i)})
                if (file != missing)
                    folder_->linkAsset(file);
    }
    // Any file opens the cue player; whether it sounds plays no part here.
    QDir(folder_->path()).mkpath(QStringLiteral("fx_snd"));
    folder_->write(QStringLiteral("fx_snd/key_kli1.wav"), QByteArray("RIFF"));
}

void PresentationWindowTest::open(const Presentation& presentation)
{
    form_->open(presentation);
    form_->show();
    // Mouse events are sent to the native window, so it has to be on screen first. A failure here
    // returns from this helper only; the calling test is marked as failed but runs on.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void PresentationWindowTest::clickAt(const QRect& hotSpot)
{
    // The click goes to the window at a position, not to a chosen control, so whatever lies on top
    // there receives it. That is how a greyed picture over an arrow can swallow a click. The
    // window must have been shown, as there is no window handle before that.
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, hotSpot.center());
}

void PresentationWindowTest::doubleClickAt(const QRect& hotSpot)
{
    QTest::mouseDClick(form_->windowHandle(), Qt::LeftButton, {}, hotSpot.center());
}

void PresentationWindowTest::moveTo(const QRect& rect)
{
    QTest::mouseMove(form_->windowHandle(), rect.center());
}

void PresentationWindowTest::stepForward(int pages)
{
    // Each click moves one page at most, and clicks on the greyed arrow of the last page are lost,
    // so the caller must not ask for more pages than are left.
    for (int i = 0; i < pages; ++i)
        clickAt(L::kNext.rect);
}

void PresentationWindowTest::openingShowsFirstPage_data()
{
    QTest::addColumn<const Presentation*>("presentation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("lastPage");
    QTest::newRow("keyboard") << &Presentations::kKeyboard << "Klawiatura PC" << "ed_1" << 10;
    QTest::newRow("workstation") << &Presentations::kWorkstation << "Stanowisko pracy" << "ed_2" << 9;
}

void PresentationWindowTest::openingShowsFirstPage()
{
    QFETCH(const Presentation*, presentation);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QFETCH(int, lastPage);
    open(*presentation);
    QCOMPARE(form_->windowTitle(), title);
    QCOMPARE(controlOf<TextLabel>(*form_, L::kTitle)->text(), title);
    QCOMPARE(form_->pageIndex(), 0);
    QCOMPARE(form_->lastPage(), lastPage);
    QCOMPARE(controlOf<Picture>(*form_, L::kIllustration)->loadedFile(), folder + "/keyb_1.bmp");
    QCOMPARE(controlOf<Picture>(*form_, L::kTextPicture)->loadedFile(), folder + "/keyb_1t.bmp");
    QVERIFY(controlOf<Picture>(*form_, L::kIllustration)->isVisible() && controlOf<Picture>(*form_, L::kTextPicture)->isVisible());
    // The picture has to keep the size given in the layout after its file is loaded.
    QCOMPARE(controlOf<Picture>(*form_, L::kTextPicture)->size(), L::kTextPicture.rect.size());
    QVERIFY(controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kNextOff)->isVisible());
    // Both presentations have a film on their first page, so the button is active in either row.
    QVERIFY(controlOf<HotSpot>(*form_, L::kFilmButton)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kFilmButtonOff)->isVisible());
}

void PresentationWindowTest::arrowsAtBothEnds_data()
{
    QTest::addColumn<const Presentation*>("presentation");
    QTest::newRow("keyboard, 11 pages") << &Presentations::kKeyboard;
    QTest::newRow("workstation, 10 pages") << &Presentations::kWorkstation;
}

void PresentationWindowTest::arrowsAtBothEnds()
{
    QFETCH(const Presentation*, presentation);
    open(*presentation);
    const QString folder = QString::fromLatin1(presentation->folder);

    // On the first page the previous arrow is greyed: a click neither moves nor sounds.
    cues()->close();
    // The cue player was closed just before, so if it is open afterwards, this click opened it.
    clickAt(L::kPrevious.rect);
    QCOMPARE(form_->pageIndex(), 0);
    QVERIFY(!cues()->isOpen());
    QVERIFY(controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());

    clickAt(L::kNext.rect);
    QCOMPARE(form_->pageIndex(), 1);
    QVERIFY(!controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kNextOff)->isVisible());

    // One step has been made already, so one less than the last index remains: nine for the
    // keyboard, from index 1 to 10.
    stepForward(presentation->lastPage() - 1);
    QCOMPARE(form_->pageIndex(), presentation->lastPage());
    QCOMPARE(controlOf<Picture>(*form_, L::kIllustration)->loadedFile(), Presentations::illustrationFile(folder, presentation->lastPage()));
    QVERIFY(controlOf<Picture>(*form_, L::kNextOff)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
    // The last click was on this arrow, so its highlight has to vanish together with the arrow and
    // not wait for the pointer to move away.
    QVERIFY(!controlOf<Picture>(*form_, L::kNextHighlight)->isVisible());

    // The greyed next arrow on the last page does nothing either.
    cues()->close();
    clickAt(L::kNext.rect);
    QCOMPARE(form_->pageIndex(), presentation->lastPage());
    QVERIFY(!cues()->isOpen());

    // One step back: both arrows active again.
    clickAt(L::kPrevious.rect);
    QCOMPARE(form_->pageIndex(), presentation->lastPage() - 1);
    QVERIFY(!controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kNextOff)->isVisible());
    QCOMPARE(controlOf<Picture>(*form_, L::kTextPicture)->loadedFile(), Presentations::textPictureFile(folder, presentation->lastPage() - 1));
}

void PresentationWindowTest::twoQuickClicksAdvanceTwoPages()
{
    open(Presentations::kKeyboard);
    // The second press of a quick pair arrives as a press and a double click.
    doubleClickAt(L::kNext.rect);
    // Both presses count, from index 0 to 2. Treating the second one as a mere double click would
    // leave the window on page 2.
    QCOMPARE(form_->pageIndex(), 2);
    QCOMPARE(controlOf<Picture>(*form_, L::kIllustration)->loadedFile(), QStringLiteral("ed_1/keyb_3.bmp"));
    doubleClickAt(L::kPrevious.rect);
    QCOMPARE(form_->pageIndex(), 0);
    QVERIFY(controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
}

void PresentationWindowTest::filmButtonOnEveryPage_data()
{
    QTest::addColumn<const Presentation*>("presentation");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("film");
    for (const Presentation* p : {&Presentations::kKeyboard, &Presentations::kWorkstation}) {
        for (int i = 0; i < p->pageCount; ++i) {
            const QString film = Presentations::filmOf(*p, i);
            // One row for each page, 21 in all. The row's name counts pages from 1, while the page
            // column keeps the index from 0.
            QTest::addRow("%s page %d: %s", p->title, i + 1, film.isEmpty() ? "no film" : qPrintable(film))
                << p << i << film;
        }
    }
}

void PresentationWindowTest::filmButtonOnEveryPage()
{
    QFETCH(const Presentation*, presentation);
    QFETCH(int, page);
    QFETCH(QString, film);
    open(*presentation);
    // The page is reached by clicking through the ones before it, so a film button left over from
    // an earlier page would be noticed.
    stepForward(page);
    QCOMPARE(form_->pageIndex(), page);
    const bool hasFilm = !film.isEmpty();
    // Exactly one of the two is visible: the working button or its greyed picture.
    QCOMPARE(controlOf<HotSpot>(*form_, L::kFilmButton)->isVisible(), hasFilm);
    QCOMPARE(controlOf<Picture>(*form_, L::kFilmButtonOff)->isVisible(), !hasFilm);

    // Clicked on pages without a film too, where the greyed button must open nothing.
    clickAt(L::kFilmButton.rect);
    QCOMPARE(films()->isOpen(), hasFilm);
    if (hasFilm) {
        QCOMPARE(films()->fileName(), folder_->file(film));
        auto* video = form_->findChild<QWidget*>(QStringLiteral("MediaPlayer2Video"));
        QVERIFY(video && video->isVisible());
        QCOMPARE(video->geometry(), L::kFilm);
        // The film is open as soon as the click returns, but playing starts later, so this check
        // is repeated until it holds or times out.
        QTRY_VERIFY(films()->isPlaying());
    }
}

void PresentationWindowTest::leavingThePageStopsTheFilm_data()
{
    QTest::addColumn<QRect>("hotSpot");
    QTest::addColumn<bool>("windowStays");
    QTest::newRow("next arrow") << L::kNext.rect << true;
    QTest::newRow("previous arrow") << L::kPrevious.rect << true;
    QTest::newRow("back to the menu") << L::kBackToMenu.rect << false;
}

void PresentationWindowTest::leavingThePageStopsTheFilm()
{
    QFETCH(QRect, hotSpot);
    QFETCH(bool, windowStays);
    open(Presentations::kWorkstation);
    clickAt(L::kNext.rect); // page 2 has a film too, and a previous page
    clickAt(L::kFilmButton.rect);
    // Waits for the film to be running, so that the click below has to stop a playing film and not
    // one that is still starting.
    QTRY_VERIFY(films()->isPlaying());
    auto* video = form_->findChild<QWidget*>(QStringLiteral("MediaPlayer2Video"));
    QVERIFY(video && video->isVisible());

    clickAt(hotSpot);
    // Checked without waiting: the film has to be closed by the time the click has been handled.
    QVERIFY(!films()->isOpen());
    QVERIFY(!films()->isPlaying());
    QVERIFY(video->isHidden()); // not isVisible(): once the window goes, no child is visible
    QCOMPARE(form_->isVisible(), windowStays);
}

void PresentationWindowTest::cueOnEveryStepIsClosedWhenItEnds()
{
    open(Presentations::kKeyboard);
    cues()->close();
    clickAt(L::kNext.rect);
    QVERIFY(cues()->isOpen());
    QCOMPARE(cues()->fileName(), folder_->file(QStringLiteral("fx_snd/key_kli1.wav")));
    emit cues()->notify();
    QVERIFY(!cues()->isOpen());

    // The film button itself plays no cue, and a cue leaves a film alone.
    clickAt(L::kPrevious.rect);
    // The step back has just sounded its own cue, which would hide whether the film button plays
    // one.
    cues()->close();
    clickAt(L::kFilmButton.rect);
    QVERIFY(!cues()->isOpen());
    QVERIFY(films()->isOpen());
    // This icon sounds a cue without leaving the page, so the film can stay open beside it. An
    // arrow would not do here, since changing the page closes the film.
    clickAt(L::kAbout.rect);
    QVERIFY(cues()->isOpen());
    QVERIFY(films()->isOpen());
}

void PresentationWindowTest::reopeningStartsAtPageOne()
{
    open(Presentations::kWorkstation);
    stepForward(3); // page 4 has no film
    QVERIFY(controlOf<Picture>(*form_, L::kFilmButtonOff)->isVisible());
    // From index 3 the remaining six steps lead to index 9.
    stepForward(Presentations::kWorkstation.lastPage() - 3); // the last page greys the forward arrow
    QVERIFY(controlOf<Picture>(*form_, L::kNextOff)->isVisible());
    clickAt(L::kBackToMenu.rect);
    QVERIFY(!form_->isVisible());

    // The same window object is opened again, so whatever the last visit left behind has to be
    // undone: the page, the greyed arrow, the film button and the highlight under the pointer.
    open(Presentations::kWorkstation);
    QCOMPARE(form_->pageIndex(), 0);
    QCOMPARE(controlOf<Picture>(*form_, L::kIllustration)->loadedFile(), QStringLiteral("ed_2/keyb_1.bmp"));
    QVERIFY(controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kNextOff)->isVisible());
    QVERIFY(controlOf<HotSpot>(*form_, L::kFilmButton)->isVisible());
    QVERIFY(!controlOf<Picture>(*form_, L::kFilmButtonOff)->isVisible());
    // The pointer was last on this icon, when it closed the window.
    QVERIFY(!controlOf<Picture>(*form_, L::kBackToMenuHighlight)->isVisible());

    // The other presentation opens at its first page as well.
    clickAt(L::kBackToMenu.rect);
    // The page limit has to follow the new presentation: the last index goes from 9 to 10.
    open(Presentations::kKeyboard);
    QCOMPARE(form_->pageIndex(), 0);
    QCOMPARE(form_->lastPage(), 10);
    QCOMPARE(controlOf<Picture>(*form_, L::kTextPicture)->loadedFile(), QStringLiteral("ed_1/keyb_1t.bmp"));
}

void PresentationWindowTest::hoverHighlights()
{
    open(Presentations::kKeyboard);
    // Gathers every highlight that is visible, so each comparison below also proves that the
    // previous one has gone out.
    const auto shown = [this] {
        QStringList names;
        for (const Place& highlight : {L::kBackToMenuHighlight, L::kAboutHighlight, L::kHelpHighlight,
                                       L::kPreviousHighlight, L::kNextHighlight, L::kFilmButtonHighlight})
            if (form_->findChild<Picture*>(QString::fromLatin1(highlight.name))->isVisible())
                names << QString::fromLatin1(highlight.name);
        return names;
    };
    moveTo(L::kTitleBar.rect); // a move to where the pointer already is would not count
    moveTo(L::kNext.rect);
    QCOMPARE(shown(), QStringList{"Image5"});
    moveTo(L::kFilmButton.rect);
    QCOMPARE(shown(), QStringList{"Image9"});
    // No step back from the first page: the pointer lies on the greyed arrow.
    moveTo(L::kPrevious.rect);
    QCOMPARE(shown(), QStringList());
    moveTo(L::kBackToMenu.rect);
    QCOMPARE(shown(), QStringList{"Image2"});
    moveTo(L::kAbout.rect);
    QCOMPARE(shown(), QStringList{"Image3"});
    moveTo(L::kHelp.rect);
    QCOMPARE(shown(), QStringList{"Image6"});
    moveTo(L::kIllustration.rect);
    QCOMPARE(shown(), QStringList());

    // From the second page on there is a way back, so the same arrow that stayed dark above now
    // lights up.
    clickAt(L::kNext.rect);
    moveTo(L::kPrevious.rect);
    QCOMPARE(shown(), QStringList{"Image4"});
    // Moving the top edge down by 90 lowers the centre by 45, and the centre is where the pointer
    // goes.
    moveTo(L::kNavigationPanel.rect.adjusted(0, 90, 0, 0)); // the panel below the arrows
    QCOMPARE(shown(), QStringList());
}

void PresentationWindowTest::iconsOpenAboutAndReturnToTheMenu()
{
    open(Presentations::kKeyboard);
    QSignalSpy about(form_.get(), &PresentationWindow::aboutRequested);
    clickAt(L::kAbout.rect);
    QCOMPARE(about.count(), 1);
    QVERIFY(form_->isVisible());
    verifyHelpIcon(*folder_, [&] { clickAt(L::kHelp.rect); });
    QVERIFY(form_->isVisible());
    // The icons clicked before may have left the cue player open, which would make the check below
    // pass by itself.
    cues()->close();
    clickAt(L::kBackToMenu.rect);
    QVERIFY(!form_->isVisible());
    // The cue goes on after the window is hidden, so closing the window must not close this
    // player.
    QVERIFY(cues()->isOpen()); // the click cue of the back arrow
    QCOMPARE(cues()->fileName(), folder_->file(QStringLiteral("fx_snd/key_kli1.wav")));
}

void PresentationWindowTest::missingPagePictureKeepsThePreviousOne_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("illustration");
    QTest::addColumn<QString>("text");
    // The illustration is loaded before the text picture. If it is missing, loading stops there
    // and both pictures of page 2 stay; if only the text is missing, the new illustration is
    // already in place.
    QTest::newRow("illustration of page 3: both pictures stay")
        << "ed_1/keyb_3.bmp" << "ed_1/keyb_2.bmp" << "ed_1/keyb_2t.bmp";
    QTest::newRow("text of page 3: the illustration already changed")
        << "ed_1/keyb_3t.bmp" << "ed_1/keyb_3.bmp" << "ed_1/keyb_2t.bmp";
}

void PresentationWindowTest::missingPagePictureKeepsThePreviousOne()
{
    QFETCH(QString, missing);
    QFETCH(QString, illustration);
    QFETCH(QString, text);
    // init() has built a complete folder with its window; both are replaced by a pair that lacks
    // one picture.
    form_.reset();
    makeFolder(missing);
    form_ = std::make_unique<PresentationWindow>();
    open(Presentations::kKeyboard);
    // Page 2 is shown first, so that its pictures are the ones that may remain.
    clickAt(L::kNext.rect);

    ErrorBoxes boxes;
    clickAt(L::kNext.rect);
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains(missing), qPrintable(boxes.texts[0]));
    // The page number moves on even though a picture failed to load; the next step therefore
    // counts from page 3.
    QCOMPARE(form_->pageIndex(), 2);
    QCOMPARE(controlOf<Picture>(*form_, L::kIllustration)->loadedFile(), illustration);
    QCOMPARE(controlOf<Picture>(*form_, L::kTextPicture)->loadedFile(), text);

    // The learner can go on: forward to page 4, back to page 2.
    clickAt(L::kNext.rect);
    QCOMPARE(form_->pageIndex(), 3);
    QCOMPARE(controlOf<Picture>(*form_, L::kIllustration)->loadedFile(), QStringLiteral("ed_1/keyb_4.bmp"));
    QVERIFY(!controlOf<Picture>(*form_, L::kPreviousOff)->isVisible());
    // Still the one message from page 3: loading page 4 has raised none.
    QCOMPARE(boxes.texts.size(), 1);
}

void PresentationWindowTest::missingFirstPageStopsTheOpening()
{
    form_.reset();
    makeFolder(QStringLiteral("ed_2/keyb_1.bmp"));
    form_ = std::make_unique<PresentationWindow>();
    ErrorBoxes boxes;
    // The main menu's call sequence: prepare, then show; an error stops it before the show.
    const bool opened = runGuarded([this] {
        form_->open(Presentations::kWorkstation);
        form_->show();
    });
    QVERIFY(!opened);
    // The window stays hidden because the error left the lambda before show() was reached.
    QVERIFY(!form_->isVisible());
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.texts[0].contains(QStringLiteral("ed_2/keyb_1.bmp")));
}

void PresentationWindowTest::missingFilmIsIgnored()
{
    form_.reset();
    // All the pages are there and only the films are left out.
    makeFolder({}, false);
    form_ = std::make_unique<PresentationWindow>();
    ErrorBoxes boxes;
    open(Presentations::kKeyboard);
    clickAt(L::kFilmButton.rect);
    // The page table still names a film here, so the button is active and the click does try it.
    // Unlike a missing picture, a missing film brings no message, as the last check shows.
    QVERIFY(!films()->isOpen());
    clickAt(L::kNext.rect);
    QCOMPARE(form_->pageIndex(), 1);
    QVERIFY(boxes.texts.isEmpty());
}

// Written out because the window needs the program's own application class, which the QtTest
// macros would not create. It has to exist before qExec, where init() builds the first window; the
// result of qExec becomes the exit code, so failures reach the caller.
int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    PresentationWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_presentationwindow.moc"
