// The media layer on a machine without any sound server: sounds play in
// silence and still report their end, a later request cuts an earlier one off,
// missing and unplayable files are swallowed without a message, the cue name
// sets of every screen, the exercise screen's key sounds and cues, the
// fire-and-forget sound and films drawn into a rectangle of a window.

#include "engine/exercisewindow.h"
#include "media/cueplayer.h"
#include "media/cues.h"
#include "media/filmview.h"
#include "media/mediaplayer.h"
#include "media/soundoutput.h"
#include "settings/settingsrecord.h"
#include "support/exercisecontrols.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"
#include "testfilm.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>
#include <functional>

namespace {

const QString kKeyOk = QStringLiteral("fx_snd/key_ok.wav");
const QString kWheel = QStringLiteral("fx_snd/key_kolo.wav");
const QString kClick = QStringLiteral("fx_snd/key_kli1.wav");

// The playing time of one of the built sounds, from its size (16-bit mono
// 44.1 kHz after a 44-byte header).
// Calls `seen` at every paint event of `widget`.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> seen) : widget_(widget), seen_(std::move(seen))
    {
        widget_->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            seen_();
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> seen_;
};

int lengthMs(const TestFolder& folder, const QString& file)
{
    return static_cast<int>((QFileInfo(folder.file(file)).size() - 44) * 1000 / (2 * 44100));
}

void writeSettings(const TestFolder& folder, int keyClick, int error)
{
    SettingsRecord record = SettingsRecord::defaults();
    record.setKeyClickSound(static_cast<std::uint8_t>(keyClick));
    record.setErrorSound(static_cast<std::uint8_t>(error));
    folder.write(QStringLiteral("konfig.dat"), record.bytes());
}

} // namespace

class MediaPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void soundPlaysInSilenceAndReportsItsEnd();
    void laterRequestCutsOffTheEarlier();
    void stopAndCloseGiveNoNotice();
    void badFilesAreSwallowed_data();
    void badFilesAreSwallowed();
    void cueNameSets_data();
    void cueNameSets();
    void cueLetsGoOfItsFileAtTheEnd();
    void keySoundsFollowTheSettings_data();
    void keySoundsFollowTheSettings();
    void cuesAndKeySoundsHaveTheirOwnPlayers();
    void soundAsyncFallsBackToTheDefaultSound_data();
    void soundAsyncFallsBackToTheDefaultSound();
    void filmPlaysIntoItsRectangleAndEnds();
};

void MediaPlayerTest::initTestCase()
{
    // main() points the sound server address nowhere, on any machine: the
    // sound stream must see no server, whatever devices the machine has.
    QVERIFY2(!SoundOutput::instance().available(), "a sound server answered the course's sound stream");
}

void MediaPlayerTest::soundPlaysInSilenceAndReportsItsEnd()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    MediaPlayer player(nullptr, QStringLiteral("MediaPlayer1"));
    QSignalSpy ended(&player, &MediaPlayer::notify);
    playFile(player, kKeyOk);
    QVERIFY(player.isOpen());
    QVERIFY(player.isPlaying());
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!player.isPlaying());
    // The end of a sound does not close the player: its owner decides.
    QVERIFY(player.isOpen());

    // Played again from the start, with a notice of its own.
    player.play();
    QTRY_COMPARE(ended.count(), 2);
}

// A second player plays the wheel from the start alongside: its notice is
// the moment a notice of the first player's wheel would have come by, had
// that not been cut off.
void MediaPlayerTest::laterRequestCutsOffTheEarlier()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    MediaPlayer player(nullptr, QStringLiteral("MediaPlayer2"));
    MediaPlayer alongside(nullptr, QStringLiteral("MediaPlayer1"));
    QSignalSpy ended(&player, &MediaPlayer::notify);
    QSignalSpy alongsideEnded(&alongside, &MediaPlayer::notify);
    QVERIFY(lengthMs(folder, kClick) < lengthMs(folder, kWheel));
    playFile(player, kWheel);
    playFile(alongside, kWheel);
    playFile(player, kClick);
    QCOMPARE(player.fileName(), folder.file(kClick));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count() + alongsideEnded.count(), 1, 20000);
    QVERIFY2(ended.count() == 1, "the first notice is the click's");
    // The wheel alongside, started after the cut-off one, has ended; a click
    // it plays next ends later still: the cut-off wheel never gave notice.
    QTRY_COMPARE_WITH_TIMEOUT(alongsideEnded.count(), 1, 20000);
    playFile(alongside, kClick);
    QTRY_COMPARE_WITH_TIMEOUT(alongsideEnded.count(), 2, 20000);
    QCOMPARE(ended.count(), 1);
}

void MediaPlayerTest::stopAndCloseGiveNoNotice()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    MediaPlayer player(nullptr, QStringLiteral("MediaPlayer1"));
    MediaPlayer after(nullptr, QStringLiteral("MediaPlayer2"));
    QSignalSpy ended(&player, &MediaPlayer::notify);
    QSignalSpy afterEnded(&after, &MediaPlayer::notify);
    playFile(player, kClick);
    player.stop();
    QVERIFY(player.isOpen());
    QVERIFY(!player.isPlaying());
    playFile(player, kClick);
    player.close();
    QVERIFY(!player.isOpen());
    QVERIFY(!player.play());
    // The same click played by another player afterwards ends after either
    // of the stopped ones would have.
    playFile(after, kClick);
    QTRY_COMPARE_WITH_TIMEOUT(afterEnded.count(), 1, 20000);
    QCOMPARE(ended.count(), 0);
}

void MediaPlayerTest::badFilesAreSwallowed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opens");
    QTest::newRow("missing sound") << QStringLiteral("fx_snd/key_pk.wav") << QByteArray() << false;
    QTest::newRow("missing film") << QStringLiteral("fx_mov/start.avi") << QByteArray() << false;
    QTest::newRow("text named .wav") << QStringLiteral("fx_snd/key_pk.wav") << QByteArray("not a sound") << true;
    QTest::newRow("empty .wav") << QStringLiteral("fx_snd/key_pk.wav") << QByteArray("") << true;
    QTest::newRow("text named .avi") << QStringLiteral("fx_mov/start.avi") << QByteArray("not a film") << true;
}

void MediaPlayerTest::badFilesAreSwallowed()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    TestFolder folder;
    QDir(folder.path()).mkpath(QFileInfo(file).path());
    if (opens)
        folder.write(file, content);
    QWidget window;
    window.resize(400, 300);
    MediaPlayer player(&window, QStringLiteral("MediaPlayer1"));
    QSignalSpy ended(&player, &MediaPlayer::notify);
    PlayFilm(player, file, &window, 10, 10, 100, 80);
    QCOMPARE(player.isOpen(), opens);
    QTRY_VERIFY(!player.isPlaying());
    QCOMPARE(ended.count(), 0);
    QVERIFY(!MessageBoxes::anyShown());
}

void MediaPlayerTest::cueNameSets_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<QString>("file");

    const QList<QPair<QString, QString>> table{
        {"klik1", "fx_snd/key_kli1.wav"}, {"klik2", "fx_snd/key_kli2.wav"}, {"pyk", "fx_snd/key_pk.wav"},
        {"fx", "fx_snd/fx1.wav"},         {"ok", "fx_snd/key_ok.wav"},      {"zle", "fx_snd/key_wr.wav"},
        {"wiwat", "fx_snd/key_fan.wav"},  {"wybuch", "fx_snd/key_wyb.wav"}, {"KLIK1", ""},
        {"", ""},
    };
    const QList<QPair<QString, QStringList>> screens{
        {"menu", {"klik1", "klik2", "pyk"}},
        {"presentation", {"klik1", "klik2", "pyk"}},
        {"results", {"klik1", "klik2", "pyk"}},
        {"exercise", {"klik1", "klik2", "pyk", "fx"}},
        {"game", {"ok", "zle", "wiwat", "klik1", "klik2", "pyk", "fx", "wybuch"}},
    };
    for (const auto& [screen, known] : screens)
        for (const auto& [cue, file] : table)
            QTest::addRow("%s: \"%s\"", qPrintable(screen), qPrintable(cue))
                << screen << cue << (known.contains(cue) ? file : QString());
}

void MediaPlayerTest::cueNameSets()
{
    QFETCH(QString, screen);
    QFETCH(QString, cue);
    QFETCH(QString, file);
    const std::map<QString, std::initializer_list<const char*>> sets{
        {"menu", Cues::kMenu}, {"presentation", Cues::kPresentation}, {"results", Cues::kResults},
        {"exercise", Cues::kExercise},
        {"game", Cues::kGame}};
    TestFolder folder({QStringLiteral("fx_snd")});
    QObject window;
    CuePlayer cues(&window, QStringLiteral("MediaPlayer1"), sets.at(screen));
    const MediaPlayer& player = cues.player();
    QCOMPARE(window.findChild<MediaPlayer*>(QStringLiteral("MediaPlayer1")), &player);
    cues.play(cue);
    if (file.isEmpty()) {
        QVERIFY(!player.isOpen());
        QVERIFY(player.fileName().isEmpty());
    } else {
        QVERIFY(player.isPlaying());
        QCOMPARE(player.fileName(), folder.file(file));
    }
}

void MediaPlayerTest::cueLetsGoOfItsFileAtTheEnd()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    CuePlayer cues(nullptr, QStringLiteral("MediaPlayer1"), Cues::kGame);
    QSignalSpy ended(&cues.player(), &MediaPlayer::notify);

    cues.play(QStringLiteral("wybuch"));
    QVERIFY(cues.player().isPlaying());
    // A later cue cuts the earlier one off: only the later one ends.
    cues.play(QStringLiteral("ok"));
    QCOMPARE(cues.player().fileName(), folder.file(kKeyOk));
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!cues.player().isOpen());

    // Closed by hand, a cue is cut off and its file let go at once.
    cues.play(QStringLiteral("klik1"));
    QVERIFY(cues.player().isPlaying());
    cues.close();
    QVERIFY(!cues.player().isOpen());
    QVERIFY(!cues.player().isPlaying());
}

void MediaPlayerTest::keySoundsFollowTheSettings_data()
{
    QTest::addColumn<int>("keyClick");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("correct");
    QTest::addColumn<QString>("heard");

    QTest::newRow("correct key, click on") << 1 << 0 << true << QStringLiteral("fx_snd/key_ok.wav");
    QTest::newRow("correct key, click off") << 0 << 1 << true << QString();
    QTest::newRow("correct key, click flag 2 is off") << 2 << 1 << true << QString();
    QTest::newRow("wrong key, error sound on") << 0 << 1 << false << QStringLiteral("fx_snd/key_wr.wav");
    QTest::newRow("wrong key, error sound off") << 1 << 0 << false << QString();
}

void MediaPlayerTest::keySoundsFollowTheSettings()
{
    QFETCH(int, keyClick);
    QFETCH(int, error);
    QFETCH(bool, correct);
    QFETCH(QString, heard);
    TestFolder folder({QStringLiteral("fx_snd"), QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, keyClick, error);
    ExerciseWindow form;
    form.open(1);
    const auto* keys = controlOf<MediaPlayer>(form, QStringLiteral("MediaPlayer1"));
    form.playKeySound(correct);
    if (heard.isEmpty()) {
        QVERIFY(!keys->isOpen());
    } else {
        QVERIFY(keys->isPlaying());
        QCOMPARE(keys->fileName(), folder.file(heard));
    }
    QVERIFY(!controlOf<MediaPlayer>(form, QStringLiteral("MediaPlayer2"))->isOpen());
}

void MediaPlayerTest::cuesAndKeySoundsHaveTheirOwnPlayers()
{
    TestFolder folder({QStringLiteral("fx_snd"), QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, 1, 1);
    ExerciseWindow form;
    form.open(1);
    const auto* keys = controlOf<MediaPlayer>(form, QStringLiteral("MediaPlayer1"));
    const auto* cues = controlOf<MediaPlayer>(form, QStringLiteral("MediaPlayer2"));
    QSignalSpy keyEnded(keys, &MediaPlayer::notify);
    QSignalSpy cueEnded(cues, &MediaPlayer::notify);

    form.playKeySound(false);
    form.findChild<CuePlayer*>()->play(QStringLiteral("klik1"));
    // A cue does not cut off the key sound, nor a key sound the cue.
    QVERIFY(keys->isPlaying());
    form.playKeySound(true);
    QVERIFY(cues->isPlaying());
    QCOMPARE(cues->fileName(), folder.file(kClick));

    QVERIFY(cues->isOpen());
    QTRY_COMPARE(cueEnded.count(), 1);
    // Nothing waits for a key sound: it plays its length and gives no notice.
    QTRY_VERIFY(!keys->isPlaying());
    QCOMPARE(keyEnded.count(), 0);
    // The cue player closed itself when its cue finished; the key player
    // stays open.
    QVERIFY(!cues->isOpen());
    QVERIFY(keys->isOpen());
}

void MediaPlayerTest::soundAsyncFallsBackToTheDefaultSound_data()
{
    QTest::addColumn<QStringList>("assets");
    QTest::newRow("the file missing") << QStringList{QStringLiteral("fx_snd")};
    QTest::newRow("the folder fx_snd missing") << QStringList{};
}

void MediaPlayerTest::soundAsyncFallsBackToTheDefaultSound()
{
    QFETCH(QStringList, assets);
    TestFolder folder(assets);
    PlaySoundAsync(QStringLiteral("fx_snd/brak_takiego.wav"));
    auto* player = qApp->findChild<MediaPlayer*>(QStringLiteral("SoundAsync"));
    QVERIFY(player);
    // The desktop's own sound, never a file of the course's folder; the
    // system bell when no sound theme is installed.
    const QString desktop = desktopDefaultSound();
    QCOMPARE(player->fileName(), desktop);
    QCOMPARE(player->isPlaying(), !desktop.isEmpty());
    if (!desktop.isEmpty())
        QVERIFY(desktop.endsWith(QLatin1String("/sounds/freedesktop/stereo/bell.oga")));

    if (assets.isEmpty())
        return;
    QSignalSpy ended(player, &MediaPlayer::notify);
    PlaySoundAsync(QStringLiteral("fx_snd/win_end.wav"));
    QCOMPARE(player->fileName(), folder.file(QStringLiteral("fx_snd/win_end.wav")));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
    QVERIFY(!MessageBoxes::anyShown());
}

void MediaPlayerTest::filmPlaysIntoItsRectangleAndEnds()
{
    TestFolder folder;
    if (!TestFilm::write(folder.path(), QStringLiteral("fx_mov/test.avi")))
        QSKIP("ffmpeg is not installed");
    QWidget window;
    window.resize(771, 540);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MediaPlayer player(&window, QStringLiteral("MediaPlayer2"));
    QSignalSpy ended(&player, &MediaPlayer::notify);
    PlayFilm(player, QStringLiteral("fx_mov/test.avi"), &window, 200, 246, 368, 288);

    auto* video = window.findChild<FilmView*>();
    QVERIFY(video);
    QCOMPARE(video->geometry(), QRect(200, 246, 368, 288));
    QVERIFY(video->isVisible());
    // The frames really decoded: the field shows the colours of the film's
    // frames, the bar below the middle leaves it alone.
    // Every picture the field paints is looked at, however slowly the
    // machine goes: the field's paint events are watched, not a clock.
    QSet<int> framesSeen;
    PaintWatch painted(video, [&] {
        const QImage picture = video->currentImage();
        if (picture.isNull())
            return;
        const QColor seen = picture.pixelColor(picture.rect().center());
        for (int frame = 0; frame < TestFilm::kFrames; ++frame) {
            const QColor expected = TestFilm::colourOf(frame);
            if (std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
                    std::abs(seen.blue() - expected.blue()) <
                60)
                framesSeen.insert(frame);
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QCOMPARE(ended.count(), 1);
    QVERIFY2(framesSeen.size() >= 3, qPrintable(QStringLiteral("%1 frames seen").arg(framesSeen.size())));
    // The 4:3 film in a narrower rectangle fills its width, with black
    // margins of 6 px above and below; the last frame stays on show.
    const QImage picture = video->grab().toImage();
    QCOMPARE(picture.pixelColor(184, 2), QColor(Qt::black));
    QCOMPARE(picture.pixelColor(184, 285), QColor(Qt::black));
    QVERIFY(picture.pixelColor(184, 10) != QColor(Qt::black));
    // The end of a film does not close its player.
    QVERIFY(player.isOpen());
    player.close();
    QVERIFY(!video->isVisible());

    // Played again, the rectangle shows the film's first frame, never the
    // last frame of the playback before.
    PlayFilm(player, QStringLiteral("fx_mov/test.avi"), &window, 200, 246, 368, 288);
    QTRY_VERIFY_WITH_TIMEOUT(!video->currentImage().isNull(), 10000);
    const QImage first = video->currentImage();
    const QColor seen = first.pixelColor(first.rect().center());
    const QColor expected = TestFilm::colourOf(0);
    QVERIFY2(std::abs(seen.red() - expected.red()) + std::abs(seen.green() - expected.green()) +
                     std::abs(seen.blue() - expected.blue()) <
                 60,
             qPrintable(seen.name()));
    player.close();
}

int main(int argc, char** argv)
{
    // No sound server answers this process: the machine has no sound device.
    qputenv("PULSE_SERVER", "unix:/nonexistent/orbika-no-sound");
    QApplication app(argc, argv);
    MediaPlayerTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mediaplayer.moc"
