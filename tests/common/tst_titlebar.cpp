// The title bar's icons on each screen that has them: the hot spots and
// highlights at the places of the screen's layout table with its designer
// names, the highlights hidden until pointed at, each showing its own design
// picture, and the click cue played by the screen's own cue player. And the
// title row a small dialog draws itself where Qt would draw its own: above
// the controls, which keep their layout table's places, with one close box.

#include "common/application.h"
#include "common/controls.h"
#include "common/titlebar.h"
#include "common/windowsetup.h"
#include "engine/exerciselayout.h"
#include "game/gamelayout.h"
#include "media/cueplayer.h"
#include "media/cues.h"
#include "media/mediaplayer.h"
#include "presentation/presentationlayout.h"
#include "support/controlof.h"
#include "support/testfolder.h"

#include <QCloseEvent>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A small dialog with a layout table of its own, counting its closings.
class SmallDialog : public QWidget {
public:
    static constexpr QSize kSize{300, 160};
    static constexpr Place kPicture{"Image1", {0, 0, 300, 120}};
    static constexpr Place kButton{"Button1", {200, 128, 90, 25}};

    explicit SmallDialog(DialogTitle title)
    {
        setWindowTitle(QStringLiteral("Konfiguracja"));
        // The controls below take the returned widget as their parent, so their places are
        // relative to it. It is the dialog itself when the system draws the title, and a separate
        // area under the title row otherwise.
        content = setUpFramedWindow(*this, kSize, title);
        placeControl<Picture>(content, kPicture);
        auto* button = new QPushButton(QStringLiteral("OK"), content);
        button->setObjectName(QString::fromLatin1(kButton.name));
        button->setGeometry(kButton.rect);
    }

    QWidget* content = nullptr;
    // Lets a test tell a real close, which passes through closeEvent, from a window that was
    // merely hidden.
    int closings = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closings;
        QWidget::closeEvent(event);
    }
};

// Counts the nearly white pixels, those with a lightness above 230 of 255. The region is in image
// pixels and must lie inside the image; both loops include the last row and column because QRect's
// bottom() and right() still belong to the rectangle.
int whitePixels(const QImage& image, const QRect& region)
{
    int white = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            white += image.pixelColor(x, y).lightness() > 230;
    return white;
}

} // namespace

// The places of a screen's layout table.
#define TITLE_BAR_PLACES(Layout)                                                                                  \
    TitleBar::Places{Layout::kHelp, Layout::kHelpHighlight, Layout::kAbout, Layout::kAboutHighlight,       \
                     Layout::kBackToMenu, Layout::kBackToMenuHighlight}

// Registers the struct as a meta-type, the form in which a test data column stores and fetches its
// values. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TitleBar::Places)

class TitleBarTest : public QObject {
    Q_OBJECT
private slots:
    void iconsAndHighlights_data();
    void iconsAndHighlights();
    void dialogsDrawTheirTitleWhereQtWouldDrawOne_data();
    void dialogsDrawTheirTitleWhereQtWouldDrawOne();
    void ownTitleRowLiesAboveTheLayoutTable();
    void theCloseBoxClosesAsTheWindowsCloseDoes();
};

void TitleBarTest::iconsAndHighlights_data()
{
    QTest::addColumn<TitleBar::Places>("places");
    // The folder under :/design/ that holds the highlight pictures belonging to the places in the
    // same row.
    QTest::addColumn<QString>("folder");
    QTest::newRow("exercise screen") << TITLE_BAR_PLACES(ExerciseLayout) << "exercise";
    QTest::newRow("game") << TITLE_BAR_PLACES(GameLayout) << "game";
    QTest::newRow("presentation and results windows") << TITLE_BAR_PLACES(PresentationLayout) << "presentation";
}

void TitleBarTest::iconsAndHighlights()
{
    QFETCH(TitleBar::Places, places);
    QFETCH(QString, folder);
    TestFolder files;
    QDir(files.path()).mkpath(QStringLiteral("fx_snd"));
    // Four bytes are no playable sound, but the test only looks at which file name the player was
    // given.
    files.write(QStringLiteral("fx_snd/key_kli1.wav"), QByteArray("RIFF"));
    QWidget window;
    window.resize(771, 540);
    // The cue player and the title bar are declared after the window, so they are destroyed before
    // it. A parent window destroyed first would delete its children, which must not happen to
    // objects on the stack.
    CuePlayer cues(&window, QStringLiteral("MediaPlayer1"), Cues::kPresentation);
    TitleBar bar(&window, places, folder, cues);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Ties each layout place to the object the title bar returns for it. The places are held by
    // reference and stay valid because the fetched struct outlives the table.
    const struct {
        const Place& spot;
        const Place& highlight;
        HotSpot* hotSpot;
        Picture* picture;
        const char* hint;
        const char* design;
    } icons[] = {
        {places.help, places.helpHighlight, bar.help(), bar.helpHighlight(), "Pomoc", "help_hi.png"},
        {places.about, places.aboutHighlight, bar.about(), bar.aboutHighlight(), "O programie", "about_hi.png"},
        {places.back, places.backHighlight, bar.back(), bar.backHighlight(), "Menu główne", "menu_hi.png"},
    };
    for (const auto& icon : icons) {
        // The control found in the window through the layout table must be the very object the
        // accessor returns, not just one like it.
        QCOMPARE(controlOf<HotSpot>(window, icon.spot), icon.hotSpot);
        QCOMPARE(icon.hotSpot->geometry(), icon.spot.rect);
        QCOMPARE(icon.hotSpot->toolTip(), QString::fromUtf8(icon.hint));
        QCOMPARE(controlOf<Picture>(window, icon.highlight), icon.picture);
        QCOMPARE(icon.picture->geometry(), icon.highlight.rect);
        QVERIFY2(icon.picture->isHidden(), icon.highlight.name);
        // A highlight lying over its hot spot would otherwise take the mouse events meant for the
        // spot.
        QVERIFY(icon.picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QImage design(QStringLiteral(":/design/%1/%2").arg(folder, QLatin1String(icon.design)));
        // Without this check a missing resource could pass, since a null picture and a null design
        // compare equal.
        QVERIFY(!design.isNull());
        // QImage treats pictures of different formats as unequal, so the shown one is first
        // converted to the format of the design.
        QCOMPARE(icon.picture->pixmap().toImage().convertToFormat(design.format()), design);
    }

    // About and back: the click cue, then the signal; neither closes anything itself.
    QSignalSpy about(&bar, &TitleBar::aboutRequested);
    QSignalSpy back(&bar, &TitleBar::backRequested);
    MediaPlayer& player = cues.player();
    for (HotSpot* spot : {bar.about(), bar.back()}) {
        // Closing the player first gives both clicks the same starting state.
        player.close();
        // The click goes to the native window, not straight to the control, so Qt has to find the
        // hot spot under that point. Anything covering the spot would make the test fail.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, spot->geometry().center());
        QCOMPARE(player.fileName(), files.file(QStringLiteral("fx_snd/key_kli1.wav")));
    }
    // Counted after both clicks: a spot that sent both signals would bring a count to 2.
    QCOMPARE(about.count(), 1);
    QCOMPARE(back.count(), 1);
    QVERIFY(window.isVisible());
}

void TitleBarTest::dialogsDrawTheirTitleWhereQtWouldDrawOne_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<DialogTitle>("title");
    QTest::newRow("native Wayland") << "wayland" << DialogTitle::Own;
    QTest::newRow("native Wayland asked for by its EGL name") << "wayland-egl" << DialogTitle::Own;
    QTest::newRow("X, XWayland included") << "xcb" << DialogTitle::System;
    QTest::newRow("offscreen") << "offscreen" << DialogTitle::System;
}

void TitleBarTest::dialogsDrawTheirTitleWhereQtWouldDrawOne()
{
    QFETCH(QString, platform);
    QFETCH(DialogTitle, title);
    // The platform is passed in by name, so the choice for Wayland and X can be tested on whatever
    // platform the test itself runs.
    QCOMPARE(dialogTitleOn(platform), title);
}

void TitleBarTest::ownTitleRowLiesAboveTheLayoutTable()
{
    constexpr int kRow = DialogTitleLayout::kHeight;
    const QSize size = SmallDialog::kSize;

    // Where the window system draws the title, nothing is added.
    SmallDialog framed(DialogTitle::System);
    // With the system's title the content is the dialog itself, so layout places and window
    // coordinates are the same.
    QCOMPARE(framed.content, &framed);
    QCOMPARE(framed.size(), size);
    QVERIFY(!framed.findChild<DialogTitleRow*>());
    QVERIFY(!framed.windowFlags().testFlag(Qt::FramelessWindowHint));

    SmallDialog dialog(DialogTitle::Own);
    // SmallDialog is a plain QWidget, so the dialog type comes from the window setup and has to
    // survive alongside the frameless flag.
    QCOMPARE(dialog.windowType(), Qt::Dialog);
    QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(dialog.size(), QSize(size.width(), size.height() + kRow));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    for (const Place& place : {SmallDialog::kPicture, SmallDialog::kButton}) {
        const QWidget* control = controlOf<QWidget>(dialog, place);
        // The geometry is relative to the content area, the mapped point to the whole dialog. The
        // button stays at (200, 128) in the first and appears at (200, 128 + kRow) in the second.
        QCOMPARE(control->geometry(), place.rect);
        QCOMPARE(control->mapTo(&dialog, QPoint()), place.rect.topLeft() + QPoint(0, kRow));
    }
    auto* row = dialog.findChild<DialogTitleRow*>();
    QVERIFY(row);
    QCOMPARE(row->geometry(), QRect(0, 0, size.width(), kRow));
    const QList<HotSpot*> boxes = row->findChildren<HotSpot*>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst(), row->closeBox());
    const Place closeBox = DialogTitleLayout::closeBox(size.width());
    QCOMPARE(controlOf<HotSpot>(dialog, closeBox), row->closeBox());
    QCOMPARE(row->closeBox()->geometry(), closeBox.rect);

    // The title in white on the row, the close box's white cross at the right end.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    // A loose lower bound: it shows that text was drawn without depending on the font's exact
    // shapes.
    QVERIFY(whitePixels(shot, DialogTitleLayout::title(size.width())) > 40);
    QCOMPARE(shot.pixelColor(closeBox.rect.center()).lightness() > 230, true);
    // With an empty title the same area must hold no white at all. That proves the pixels counted
    // before came from the text, and that a title changed while the dialog is shown is redrawn.
    dialog.setWindowTitle(QString());
    QCOMPARE(whitePixels(dialog.grab().toImage(), DialogTitleLayout::title(size.width())), 0);
}

void TitleBarTest::theCloseBoxClosesAsTheWindowsCloseDoes()
{
    SmallDialog dialog(DialogTitle::Own);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect closeBox = DialogTitleLayout::closeBox(dialog.width()).rect;
    // A press on the rest of the row only asks the window system to move the window.
    for (const QPoint at : {QPoint(20, 15), QPoint(closeBox.left() - 3, closeBox.center().y())})
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.closings, 0);
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, closeBox.center());
    QVERIFY(!dialog.isVisible());
    // Exactly one closing: the box goes through closeEvent, where a dialog can do its own work on
    // closing, and does so once.
    QCOMPARE(dialog.closings, 1);
}

// Written out because QTEST_MAIN would create a plain QApplication, while this test runs under
// OrbikaApplication. The application must exist before the test creates a widget. The exit code is
// the result of qExec, zero when everything passed.
int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    TitleBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_titlebar.moc"
