// Sound really reaches a sound card: a PulseAudio server of the test's own
// plays into a null sink whose monitor is recorded. A correct key typed in a
// running exercise is heard; KeyClickSound = 0 silences it (while the wrong-key sound
// still sounds); every key of a fast burst is heard from its first samples, a
// sound cut off by the next key fades instead of clicking; a missing sound
// file is silent and shows no message; the message window's sound falls back
// to the desktop's default sound.

#include "common/controls.h"
#include "engine/exercisewindow.h"
#include "media/mediaplayer.h"
#include "media/soundmix.h"
#include "settings/settingsrecord.h"
#include "media/cueplayer.h"
#include "support/exercisecontrols.h"
#include "support/headless.h"
#include "support/messageboxes.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QFile>
#include <QMessageBox>
#include <QDeadlineTimer>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// Of 32767: the sink's silence is exact zeros; our sounds peak near 20000.
constexpr int kAudible = 1000;
// How long a sound is given to arrive: far beyond the ~50 ms it takes.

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

// Polls `condition` between short turns of the event loop until it holds;
// `timeoutMs` only bounds a fault. (QTest::qWaitFor hands the event loop its
// whole remaining time at once, and a player that keeps posting events then
// holds it there.)
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000)
{
    for (QDeadlineTimer deadline(timeoutMs); !condition();) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Waits until the recording reaches `frame` (the sink records at the pace
// of its own clock, however busy the machine is).
bool recordedUpTo(qint64 frame)
{
    return waitUntil([frame] { return sink().frameCount() >= frame; });
}

// Waits until something loud is recorded after `from`; the frame, or -1.
qint64 firstLoudAfter(qint64 from)
{
    qint64 loud = -1;
    waitUntil([&] { return (loud = sink().firstLoudFrame(from, sink().frameCount(), kAudible)) >= 0; });
    return loud;
}

// The probe of a key sound looked for in the recording: its frames from
// 12 ms to 26 ms, after a previous sound's fade (and after the first block
// of the server, which a machine under load may have taken before the sound
// was written) and before the next key of a 30 ms burst.
constexpr int kSkip = NullAudioSink::kRate * 12 / 1000;
constexpr int kProbe = NullAudioSink::kRate * 14 / 1000;

// PipeWire's sink mixes 32-bit floats at 48 kHz: what it plays back is the
// sound resampled twice, the same in level and shape but not in samples.
bool resampled()
{
    return sink().isPipeWire();
}

// The level (root mean square) of each millisecond of `samples` from `at`,
// `count` of them: resampling keeps it where it changes the peaks.
constexpr int kMs = NullAudioSink::kRate / 1000;
QList<int> envelope(const qint16* samples, std::size_t size, std::size_t at, int count)
{
    QList<int> levels;
    for (int b = 0; b < count; ++b) {
        double sum = 0;
        for (std::size_t i = at + std::size_t(b * kMs); i < std::min(size, at + std::size_t((b + 1) * kMs)); ++i)
            sum += double(samples[i]) * samples[i];
        levels << int(std::sqrt(sum / kMs));
    }
    return levels;
}

// How much louder `heard` is than `own` overall. PipeWire's mono-to-stereo
// and back gives about 1.4 on its null sink's monitor.
double gainOf(const QList<int>& heard, const QList<int>& own)
{
    double h = 0, o = 0;
    for (int b = 0; b < own.size(); ++b) {
        h += heard[b];
        o += own[b];
    }
    return o > 0 ? h / o : 0;
}

// Two stretches alike in shape millisecond by millisecond (by default within
// 15 % and 200 of 32767), at one gain between 0.7 and 1.6.
bool sameLevels(const QList<int>& heard, const QList<int>& own, double part = 0.15, int slack = 200)
{
    const double gain = gainOf(heard, own);
    if (gain < 0.7 || gain > 1.6)
        return false;
    for (int b = 0; b < own.size(); ++b)
        if (std::abs(heard[b] - own[b] * gain) > own[b] * gain * part + slack)
            return false;
    return true;
}

// The correlation of the clip's frames [from, to) with the recording's at
// `at` onward, the clip's first frame at `at` (1 for the same samples at any
// gain).
double alikeAt(const std::vector<qint16>& heard, std::size_t at, const SoundMix::Clip& clip, std::size_t from,
               std::size_t to)
{
    double dot = 0, heardSquares = 0, ownSquares = 0;
    for (std::size_t i = from; i < to && i < clip.samples.size() && at + i < heard.size(); ++i) {
        const double h = heard[at + i], o = clip.samples[i];
        dot += h * o;
        heardSquares += h * h;
        ownSquares += o * o;
    }
    return heardSquares > 0 && ownSquares > 0 ? dot / std::sqrt(heardSquares * ownSquares) : 0.0;
}

// How far past its probe the sound starting at `at` is heard as itself,
// millisecond by millisecond (at its own level and shape), until the next
// sound cuts it or it ends: a repeat within the clip belongs to it.
std::size_t heardAsItselfUntil(const std::vector<qint16>& heard, std::size_t at, const SoundMix::Clip& clip)
{
    const std::size_t size = clip.samples.size();
    const QList<int> probeOwn = envelope(clip.samples.data(), size, kSkip, kProbe / kMs);
    const QList<int> probeHeard = envelope(heard.data(), heard.size(), at + kSkip, kProbe / kMs);
    const double gain = gainOf(probeHeard, probeOwn);
    std::size_t t = kSkip + kProbe;
    for (; t + kMs <= size && at + t + kMs <= heard.size(); t += kMs) {
        const int own = envelope(clip.samples.data(), size, t, 1).constFirst();
        const int got = envelope(heard.data(), heard.size(), at + t, 1).constFirst();
        if (std::abs(got - own * gain) > own * gain * 0.3 + 300)
            break;
        if (own > kAudible && alikeAt(heard, at, clip, t, t + kMs) < 0.8)
            break;
    }
    return t;
}

// Where the recording holds the clip's probe, as the clip's start frames:
// sample for sample (within 4 of 32767), or under PipeWire alike in shape
// and level. (A sound whose probe is heard after `from` may have started
// just before it.)
QList<qint64> clipStarts(const SoundMix::Clip& clip, qint64 from, qint64 to)
{
    QList<qint64> starts;
    from = std::max<qint64>(0, from - kSkip);
    const std::vector<qint16> heard = sink().samples(from, to);
    const auto* probe = clip.samples.data() + kSkip;
    const QList<int> probeLevels = envelope(clip.samples.data(), clip.samples.size(), kSkip, kProbe / kMs);
    // The level of the millisecond from each frame on, from running sums.
    std::vector<double> squares(heard.size() + 1, 0);
    for (std::size_t i = 0; i < heard.size(); ++i)
        squares[i + 1] = squares[i] + double(heard[i]) * heard[i];
    const auto level = [&](std::size_t at) {
        return int(std::sqrt((squares[std::min(heard.size(), at + kMs)] - squares[at]) / kMs));
    };
    const auto levelsAt = [&](std::size_t from) {
        QList<int> heardLevels;
        for (int b = 0; b < probeLevels.size(); ++b)
            heardLevels << level(from + std::size_t(b * kMs));
        return heardLevels;
    };
    const std::size_t probeEnd = kSkip + kProbe;
    for (std::size_t at = 0; at + probeEnd <= heard.size(); ++at) {
        if (resampled()) {
            // Alike in shape (the correlation of the probe with the
            // recording) at about the sound's level: the first such place may
            // be a period of a tone or buzz early.
            if (alikeAt(heard, at, clip, kSkip, probeEnd) <= 0.9 ||
                !sameLevels(levelsAt(at + kSkip), probeLevels, 0.5, 300))
                continue;
            // Within the next 8 ms (more than a period of the buzz, 6.7 ms),
            // where the probe's level millisecond by millisecond fits best:
            // resampling keeps the level's shape, which places the sound
            // to a fraction of a millisecond, a tone's period being no
            // clue. The probe is past the start, so a sound that lost its
            // first milliseconds is placed where it should have started.
            std::size_t fit = at;
            double fitError = -1;
            for (std::size_t next = at; next <= at + 8 * kMs && next + probeEnd + kMs <= heard.size(); ++next) {
                const QList<int> got = levelsAt(next + kSkip);
                double dot = 0, own = 0;
                for (int b = 0; b < got.size(); ++b) {
                    dot += double(got[b]) * probeLevels[b];
                    own += double(probeLevels[b]) * probeLevels[b];
                }
                const double gain = own > 0 ? dot / own : 0;
                double error = 0;
                for (int b = 0; b < got.size(); ++b)
                    error += std::pow(got[b] - gain * probeLevels[b], 2);
                if (fitError < 0 || error < fitError) {
                    fit = next;
                    fitError = error;
                }
            }
            // Then to the frame, by the shape of the sound from its first
            // frame on, its attack included.
            std::size_t best = fit;
            double bestAlike = -1;
            for (std::size_t next = fit > std::size_t(kMs) ? fit - kMs : 0;
                 next <= fit + kMs && next + probeEnd <= heard.size(); ++next)
                if (const double a = alikeAt(heard, next, clip, 0, probeEnd); a > bestAlike) {
                    best = next;
                    bestAlike = a;
                }
            starts << from + qint64(best);
            // Its own later frames (the buzz's repeat, a tone's next periods)
            // are not a sound of their own: the next sound is sought from
            // where this one stops being heard as itself (a new sound cuts
            // it), a fade's length before.
            const std::size_t until = heardAsItselfUntil(heard, best, clip);
            at = best + std::max<std::size_t>(kProbe, until - SoundMix::kFadeFrames - kMs) - 1;
        } else {
            // Its first 6 ms: a key may follow the last one sooner than
            // the probe's end when the machine delays one of them.
            constexpr int kExact = 6 * kMs;
            int i = 0;
            while (i < kExact && std::abs(int(heard[at + kSkip + std::size_t(i)]) - int(probe[i])) <= 4)
                ++i;
            if (i == kExact) {
                starts << from + qint64(at);
                at += kProbe - 1;
            }
        }
    }
    return starts;
}

// Empty when the sound starting at `start` is heard at its own level (at
// least half of it, at the server's gain) in each of its first milliseconds:
// nothing of its start was lost. Else the levels heard and its own. A
// sound that cuts another is heard with the other's fade over its first
// milliseconds, which may cancel it out there in part: it is judged from
// the fade's end.
QString levelsFromFirstMs(const SoundMix::Clip& clip, qint64 start, bool cutsAnother)
{
    constexpr int kFirst = 5;
    const std::vector<qint16> heard = sink().samples(start, start + kSkip + kProbe);
    const QList<int> own = envelope(clip.samples.data(), clip.samples.size(), 0, kFirst);
    const QList<int> got = envelope(heard.data(), heard.size(), 0, kFirst);
    // The server's gain, from the same sound's probe.
    const double gain = gainOf(envelope(heard.data(), heard.size(), kSkip, kProbe / kMs),
                               envelope(clip.samples.data(), clip.samples.size(), kSkip, kProbe / kMs));
    QString text;
    bool full = true;
    for (int b = 0; b < kFirst; ++b) {
        if (!cutsAnother || b >= SoundMix::kFadeFrames / kMs)
            full = full && got[b] >= own[b] * gain / 2 - 300;
        text += QStringLiteral("%1/%2 ").arg(got[b]).arg(int(own[b] * gain));
    }
    return full ? QString() : text;
}

// A sound the test plays as a marker (the click cue key_kli1.wav of the
// built program folder, on a player of its own; never a key's sound): waits until the recording holds it whole
// and gives the frame where it starts, or -1. The stream plays what it was
// given in order, so a sound written before the marker is heard before it:
// silence up to the marker proves that nothing sounded, without waiting for
// a stretch of silence of some length.
qint64 heardMarker(qint64 from)
{
    const QString file = TestFolder::builtProgramDir() + QStringLiteral("/fx_snd/key_kli1.wav");
    QFile wav(file);
    if (!wav.open(QIODevice::ReadOnly))
        return -1;
    const auto clip = SoundMix::decodeWav(wav.readAll());
    if (!clip)
        return -1;
    MediaPlayer player(nullptr, QStringLiteral("Marker"));
    player.setFileName(file);
    if (!player.open() || !player.play())
        return -1;
    qint64 start = -1;
    waitUntil(
        [&] {
            const QList<qint64> starts = clipStarts(*clip, from, sink().frameCount());
            start = starts.isEmpty() ? -1 : starts.constFirst();
            return start >= 0;
        });
    if (start < 0 || !recordedUpTo(start + qint64(clip->samples.size())))
        return -1;
    return start;
}

// Nothing audible from `from` until the marker heard at `marker`. Under
// PipeWire the marker's place is known to a few milliseconds: the first
// audible frame must be the marker's start.
QString silentUntilMarker(qint64 from, qint64 marker)
{
    if (resampled()) {
        const qint64 loud = sink().firstLoudFrame(from, marker + kProbe, kAudible);
        if (loud >= 0 && loud < marker - 5 * kMs)
            return QStringLiteral("heard %1 ms before the marker").arg((marker - loud) / kMs);
        return {};
    }
    const int loudest = sink().peak(from, marker);
    return loudest < kAudible ? QString() : QStringLiteral("peak %1 before the marker").arg(loudest);
}

int largestStep(const std::vector<qint16>& samples)
{
    int step = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(int(samples[i]) - int(samples[i - 1])));
    return step;
}

// Exercise 1 (the home row) opened on screen and started with a click on
// START, as a learner starts it.
void startExerciseOne(ExerciseWindow& form)
{
    form.open(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      controlOf<HotSpot>(form, ExerciseLayout::kStartStop)->geometry().center());
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keySoundsAreHeardUnlessSwitchedOff_data();
    void keySoundsAreHeardUnlessSwitchedOff();
    void everyKeyOfAFastBurstIsHeard_data();
    void everyKeyOfAFastBurstIsHeard();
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
    startExerciseOne(form);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(form.state().TargetKey != 0);

    // The home row's target, or a key that is never one of its targets.
    const char typed = correctKey ? static_cast<char>(form.state().TargetKey) : 'q';
    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    QTest::keyClick(&form, typed);
    QCOMPARE(form.state().TypedCount, 1);
    QCOMPARE(form.state().ErrorCount, correctKey ? 0 : 1);
    if (heard) {
        // Heard to its end, so that the next test starts in silence.
        const auto clip = SoundMix::decodeWav(
            folder.read(correctKey ? QStringLiteral("fx_snd/key_ok.wav") : QStringLiteral("fx_snd/key_wr.wav")));
        QVERIFY(clip);
        QList<qint64> starts;
        QVERIFY2(waitUntil([&] { return !(starts = clipStarts(*clip, from, sink().frameCount())).isEmpty(); }),
                 "the key's sound was not heard");
        QVERIFY(recordedUpTo(starts.constFirst() + qint64(clip->samples.size())));
    } else {
        const qint64 marker = heardMarker(from);
        QVERIFY2(marker >= 0, qPrintable(QStringLiteral("the marker sound was not heard whole (peak %1 since the key)").arg(sink().peak(from, sink().frameCount()))));
        const QString heard = silentUntilMarker(from, marker);
        QVERIFY2(heard.isEmpty(), qPrintable(heard));
    }
}

void SoundTest::everyKeyOfAFastBurstIsHeard_data()
{
    QTest::addColumn<int>("keyClick");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("correctKeys");
    QTest::addColumn<QString>("sound");
    QTest::newRow("correct keys") << 1 << 1 << true << QStringLiteral("fx_snd/key_ok.wav");
    // The wrong-key buzz is loud for its whole length: a cut without a fade
    // would jump by up to its full level.
    QTest::newRow("wrong keys") << 1 << 1 << false << QStringLiteral("fx_snd/key_wr.wav");
    QTest::newRow("correct keys, KeyClickSound 0") << 0 << 1 << true << QString();
    QTest::newRow("wrong keys, ErrorSound 0") << 1 << 0 << false << QString();
}

void SoundTest::everyKeyOfAFastBurstIsHeard()
{
    QFETCH(int, keyClick);
    QFETCH(int, error);
    QFETCH(bool, correctKeys);
    QFETCH(QString, sound);
    constexpr int kKeys = 20;
    constexpr int kGapMs = 30;
    TestFolder folder({QStringLiteral("fx_snd"), QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, keyClick, error);
    ExerciseWindow form;
    const qint64 started = sink().frameAt(NullAudioSink::Clock::now());
    startExerciseOne(form);
    if (QTest::currentTestFailed())
        return;
    // A marker played now and heard whole: whatever the opening and START
    // wrote into the stream before it has been played out too.
    QVERIFY2(heardMarker(started) >= 0, "the marker sound was not heard");

    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    for (int i = 0; i < kKeys; ++i) {
        QTest::keyClick(&form, correctKeys ? static_cast<char>(form.state().TargetKey) : 'q');
        // The burst's own pace, what this test is about, not a wait for
        // something to happen: a slower machine only spreads the keys.
        QTest::qWait(kGapMs);
    }
    QCOMPARE(form.state().ErrorCount, correctKeys ? 0 : kKeys);
    // Up to 60 ms after the last key: its sound has started, and the wrong-key
    // sound's second buzz (at 120 ms, the same samples as its first) has not.
    const qint64 to = sink().frameAt(NullAudioSink::Clock::now()) + NullAudioSink::kRate * 60 / 1000;
    if (sound.isEmpty()) {
        const qint64 marker = heardMarker(from);
        QVERIFY2(marker >= 0, qPrintable(QStringLiteral("the marker sound was not heard whole (peak %1 since the key)").arg(sink().peak(from, sink().frameCount()))));
        const QString heard = silentUntilMarker(from, marker);
        QVERIFY2(heard.isEmpty(), qPrintable(heard));
        return;
    }
    const auto clip = SoundMix::decodeWav(folder.read(sound));
    QVERIFY(clip);
    QVERIFY(recordedUpTo(to + kSkip + kProbe));
    const QList<qint64> starts = clipStarts(*clip, from, to + kSkip + kProbe);
    QString gaps;
    for (int i = 1; i < starts.size(); ++i)
        gaps += QString::number((starts[i] - starts[i - 1]) * 1000 / NullAudioSink::kRate) + QLatin1Char(' ');
    QVERIFY2(starts.size() == kKeys, qPrintable(QStringLiteral("%1 sounds heard whole, ms apart: %2").arg(starts.size()).arg(gaps)));
    // The last sound to its end, so that the next test starts in silence.
    QVERIFY(recordedUpTo(starts.constLast() + qint64(clip->samples.size())));
    for (int i = 0; i < starts.size(); ++i) {
        const QString lost = levelsFromFirstMs(
            *clip, starts[i], i > 0 && starts[i] - starts[i - 1] < qint64(clip->samples.size()));
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("sound %1 lost its start (heard/own level by ms: %2)").arg(i).arg(lost)));
    }
    // One sound per key, about a key's gap apart.
    for (int i = 1; i < starts.size(); ++i)
        QVERIFY2(starts[i] - starts[i - 1] > NullAudioSink::kRate * kGapMs / 2000,
                 qPrintable(QStringLiteral("sounds %1 and %2 are %3 frames apart").arg(i - 1).arg(i).arg(starts[i] - starts[i - 1])));
    // Each cut is a fade overlapping the next sound's start: the recording
    // never jumps by more than twice the sound's own steepest step.
    const int ownStep = largestStep(clip->samples);
    const int heardStep = largestStep(sink().samples(from, to));
    QVERIFY2(heardStep <= 2 * ownStep, qPrintable(QStringLiteral("a jump of %1 in the recording, %2 in the sound").arg(heardStep).arg(ownStep)));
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
    QVERIFY2(firstLoudAfter(from) >= 0, "the wheel was not heard");
    playFile(player, QStringLiteral("fx_snd/key_kli1.wav"));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
    // The click is heard sample for sample to its end, with no wheel mixed
    // in, and silence follows it, where the wheel would still rattle.
    const auto click = SoundMix::decodeWav(folder.read(QStringLiteral("fx_snd/key_kli1.wav")));
    QVERIFY(click);
    QList<qint64> starts;
    QVERIFY2(waitUntil([&] { return !(starts = clipStarts(*click, from, sink().frameCount())).isEmpty(); }, 60000),
             "the click was not heard whole");
    const qint64 start = starts.constFirst();
    const qint64 length = qint64(click->samples.size());
    const qint64 after = NullAudioSink::kRate / 2;
    QVERIFY(recordedUpTo(start + length + after));
    // From past the wheel's fade-out, which overlaps the click's start.
    const std::vector<qint16> heard = sink().samples(start + kSkip, start + length);
    if (resampled()) {
        // Over the whole click, quiet stretches included: a looser match.
        const int blocks = int(heard.size()) / kMs;
        QVERIFY2(sameLevels(envelope(heard.data(), heard.size(), 0, blocks),
                            envelope(click->samples.data(), click->samples.size(), kSkip, blocks), 0.3, 600),
                 "the click is mixed with another sound");
        // Silence a few milliseconds after the end (the start is known to a few).
        const int tail = sink().peak(start + length + 10 * kMs, start + length + after);
        QVERIFY2(tail < kAudible / 10, qPrintable(QStringLiteral("peak %1 after the click").arg(tail)));
    } else {
        int apart = 0;
        for (std::size_t i = 0; i < heard.size(); ++i)
            apart = std::max(apart, std::abs(int(heard[i]) - int(click->samples[std::size_t(kSkip) + i])));
        QVERIFY2(apart <= 4, qPrintable(QStringLiteral("the click is mixed with another sound (%1 apart)").arg(apart)));
        QCOMPARE(sink().peak(start + length, start + length + after), 0);
    }
    QCOMPARE(ended.count(), 1);
}

void SoundTest::missingSoundIsSilentAndShowsNoMessage()
{
    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    writeSettings(folder, 1, 1);
    ExerciseWindow form;
    form.open(1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    form.playKeySound(true);
    form.playKeySound(false);
    form.findChild<CuePlayer*>()->play(QStringLiteral("klik1"));
    const qint64 marker = heardMarker(from);
    QVERIFY2(marker >= 0, qPrintable(QStringLiteral("the marker sound was not heard whole (peak %1 since the key)").arg(sink().peak(from, sink().frameCount()))));
    if (resampled()) {
        const QString heard = silentUntilMarker(from, marker);
        QVERIFY2(heard.isEmpty(), qPrintable(heard));
    } else {
        QCOMPARE(sink().peak(from, marker), 0);
    }
    QVERIFY(!MessageBoxes::anyShown());
    QVERIFY(form.isVisible());
}

void SoundTest::messageWindowSoundFallsBackToTheDefault()
{
    TestFolder folder({QStringLiteral("fx_snd")});
    const qint64 from = sink().frameAt(NullAudioSink::Clock::now());
    PlaySoundAsync(QStringLiteral("fx_snd/nie_ma_takiego.wav"));
    QVERIFY2(firstLoudAfter(from) >= 0, "nothing heard");
}

ORBIKA_HEADLESS_MAIN(SoundTest, false, true)
#include "tst_sound_e2e.moc"
