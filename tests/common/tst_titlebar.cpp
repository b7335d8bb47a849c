// The title bar's icons on each screen that has them: the hot spots and
// highlights at the places of the screen's layout table with its designer
// names, the highlights hidden until pointed at, each showing its own design
// picture, and the click cue played by the screen's own cue player.

#include "common/application.h"
#include "common/controls.h"
#include "common/titlebar.h"
#include "engine/exerciselayout.h"
#include "game/gamelayout.h"
#include "media/cueplayer.h"
#include "media/cues.h"
#include "media/mediaplayer.h"
#include "presentation/presentationlayout.h"
#include "support/controlof.h"
#include "support/testfolder.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

// The places of a screen's layout table.
#define TITLE_BAR_PLACES(Layout)                                                                                  \
    TitleBar::Places{Layout::kHelp, Layout::kHelpHighlight, Layout::kAbout, Layout::kAboutHighlight,       \
                     Layout::kBackToMenu, Layout::kBackToMenuHighlight}

Q_DECLARE_METATYPE(TitleBar::Places)

class TitleBarTest : public QObject {
    Q_OBJECT
private slots:
    void iconsAndHighlights_data();
    void iconsAndHighlights();
};

void TitleBarTest::iconsAndHighlights_data()
{
    QTest::addColumn<TitleBar::Places>("places");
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
    files.write(QStringLiteral("fx_snd/key_kli1.wav"), QByteArray("RIFF"));
    QWidget window;
    window.resize(771, 540);
    CuePlayer cues(&window, QStringLiteral("MediaPlayer1"), Cues::kPresentation);
    TitleBar bar(&window, places, folder, cues);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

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
        QCOMPARE(controlOf<HotSpot>(window, icon.spot), icon.hotSpot);
        QCOMPARE(icon.hotSpot->geometry(), icon.spot.rect);
        QCOMPARE(icon.hotSpot->toolTip(), QString::fromUtf8(icon.hint));
        QCOMPARE(controlOf<Picture>(window, icon.highlight), icon.picture);
        QCOMPARE(icon.picture->geometry(), icon.highlight.rect);
        QVERIFY2(icon.picture->isHidden(), icon.highlight.name);
        QVERIFY(icon.picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        const QImage design(QStringLiteral(":/design/%1/%2").arg(folder, QLatin1String(icon.design)));
        QVERIFY(!design.isNull());
        QCOMPARE(icon.picture->pixmap().toImage().convertToFormat(design.format()), design);
    }

    // About and back: the click cue, then the signal; neither closes anything itself.
    QSignalSpy about(&bar, &TitleBar::aboutRequested);
    QSignalSpy back(&bar, &TitleBar::backRequested);
    MediaPlayer& player = cues.player();
    for (HotSpot* spot : {bar.about(), bar.back()}) {
        player.close();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, spot->geometry().center());
        QCOMPARE(player.fileName(), files.file(QStringLiteral("fx_snd/key_kli1.wav")));
    }
    QCOMPARE(about.count(), 1);
    QCOMPARE(back.count(), 1);
    QVERIFY(window.isVisible());
}

int main(int argc, char** argv)
{
    OrbikaApplication app(argc, argv);
    TitleBarTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_titlebar.moc"
