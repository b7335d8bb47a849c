// Sound really reaches a sound card: a PulseAudio server of the test's own
// plays into a null sink whose monitor is recorded. A correct key typed in a
// running exercise is heard; KeyClickSound = 0 silences it (while the wrong-key sound
// still sounds); a missing sound file is silent and shows no message; the
// message window's sound falls back to the default sound.

#include "common/controls.h"
#include "engine/exercisewindow.h"
#include "media/mediaplayer.h"
#include "settings/settingsrecord.h"
#include "support/headless.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMessageBox>
#include <QtTest>

namespace {

// Of 32767: the sink's silence is exact zeros; our sounds peak near 20000.
constexpr int kAudible = 1000;
// How long a sound is given to arrive: far beyond the ~50 ms it takes.
constexpr int kWaitMs = 1500;

NullAudioSink& sink()
{
    return *HeadlessEnvironment::current().audio();
}

void writeSettings(const TestFolder& folder, int keyClick, int error)
{
    SettingsRecord record = SettingsRecord::defaults();
    record.setKeyClickSound(static_cast<std::uint8_t>(keyClick));
    record.setErrorSound(static_cast<std::uint8_t>(error));
    folder.write(QStringLiteral("konfig.dat"), record.bytes());
}

// The loudest sample recorded from `from` until `ms` later.
int loudestWithin(qint64 from, int ms)
{
    const qint64 to = from + NullAudioSink::kRate * ms / 1000;
    QDeadlineTimer deadline(ms + 5000);
    while (sink().frameCount() < to && !deadline.hasExpired())
        QTest::qWait(20);
    return sink().peak(from, to);
}

bool messageShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QMessageBox*>(w))
            return true;
    return false;
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keySoundsAreHeardUnlessSwitchedOff_data();
    void keySoundsAreHeardUnlessSwitchedOff();
    void cueEndsWithANoticeAndALaterCueCutsItOff();
    void missingSoundIsSilentAndShowsNoMessage();
    void messageWindowSoundFallsBackToTheDefault();
};

void SoundTest::initTestCase()
{
    ORBIKA_SKIP_WITHOUT_SERVERS();
    QVERIFY2(!QMediaDevices::audioOutputs().isEmpty(), "the null sink is not seen as a sound device");
    QVERIFY(sink().startCapture());
}

void SoundTest::keySoundsAreHeardUnlessSwitchedOff_data()
{
    QTest::addColumn<int>("keyClick");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("correctKey");
    QTest::addColumn<bool>("heard");
    QTest::newRow("correct key with KeyClickSound 1") << 1 << 1 << true << true;
    QTest::newRow("correct key with KeyClickSound 0") << 0 << 1 << true << false;
    QTest::newRow("wrong key with KeyClickSound 0") << 0 << 1 << false << true;
    QTest::newRow("wrong key with ErrorSound 0") << 1 << 0 << false << false;
}

void SoundTest::keySoundsAreHeardUnlessSwitchedOff()
{
    QFETCH(int, keyClick);
    QFETCH(int, error);
    QFETCH(bool, correctKey);
    QFETCH(bool, heard);
    TestFolder folder({QStringLiteral("fx_snd"), QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, keyClick, error);
    ExerciseWindow form;
    form.cwiczenie(1);
    form.Ruszaj1();
    form.Start_U();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, form.Label21->geometry().center());
    QVERIFY(form.state().TargetKey != 0);

    // The home row's target, or a key that is never one of its targets.
    const char typed = correctKey ? static_cast<char>(form.state().TargetKey) : 'q';
    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    QTest::keyClick(&form, typed);
    QCOMPARE(form.state().TypedCount, 1);
    QCOMPARE(form.state().ErrorCount, correctKey ? 0 : 1);
    const int loudest = loudestWithin(from, kWaitMs);
    if (heard)
        QVERIFY2(loudest >= kAudible, qPrintable(QString::number(loudest)));
    else
        QVERIFY2(loudest < kAudible, qPrintable(QString::number(loudest)));
}

void SoundTest::cueEndsWithANoticeAndALaterCueCutsItOff()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    MediaPlayer player(nullptr, QStringLiteral("MediaPlayer2"));
    QSignalSpy ended(&player, &MediaPlayer::notify);

    // The spinning wheel rattles for about two seconds; a click right after it
    // cuts it off, so the recording falls silent long before the wheel's end.
    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    playFile(player, QStringLiteral("fx_snd/key_kolo.wav"));
    QTest::qWait(150);
    playFile(player, QStringLiteral("fx_snd/key_kli1.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
    QVERIFY(sink().peak(from, sink().frameCount()) >= kAudible);
    const qint64 afterClick = sink().frameAt(NullAudioSink::Clock::now());
    QCOMPARE(loudestWithin(afterClick, 1200), 0);
    QCOMPARE(ended.count(), 1);
}

void SoundTest::missingSoundIsSilentAndShowsNoMessage()
{
    TestFolder folder({QStringLiteral("fx_key")});
    writeSettings(folder, 1, 1);
    ExerciseWindow form;
    form.Start_U();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    form.PlayCorrectKeySound();
    form.PlayWrongKeySound();
    form.Dzwiek2(QStringLiteral("klik1"));
    QCOMPARE(loudestWithin(from, kWaitMs), 0);
    QVERIFY(!messageShown());
    QVERIFY(form.isVisible());
}

void SoundTest::messageWindowSoundFallsBackToTheDefault()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    PlaySoundAsync(QStringLiteral("fx_snd/nie_ma_takiego.wav"));
    QVERIFY(loudestWithin(from, kWaitMs) >= kAudible);
}

ORBIKA_HEADLESS_MAIN(SoundTest, false, true)
#include "tst_sound_e2e.moc"
