// How late the key sound is heard. A PulseAudio server of our own plays into
// a null sink whose monitor is recorded; every captured chunk is stamped with
// the steady clock as it arrives. For each key the latency is the time from
// the key event sent to a running exercise (exercise 1, the home row) to the
// first captured sample above the noise floor.
// The monitor delivers in 10 ms chunks, so the figures include up to ~10 ms of
// capture delay: they are upper bounds of what a learner hears.
//
// Then the sound server's CPU per key while a learner types at ten keys a
// second, and once more at rest after the stream has had time to close.
//
// Compared: the media layer as built (the exercise screen's key player, a
// fresh sound effect for every key), one sound effect played again for every
// key, and a media player whose source is set afresh for every key.
//
//   bench_media_latency [keys per variant, default 100] [layer]
// "layer" measures the media layer only. ORBIKA_TEST_PIPEWIRE (see
// support/headless.h) measures under PipeWire's PulseAudio server,
// ORBIKA_TEST_SINK_REWINDS=1 with a PulseAudio sink that rewinds.

#include "common/controls.h"
#include "engine/exerciselayout.h"
#include "engine/exercisewindow.h"
#include "media/mediaplayer.h"
#include "media/soundoutput.h"
#include "settings/settingsrecord.h"
#include "support/headless.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QSoundEffect>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using Clock = NullAudioSink::Clock;
constexpr int kThreshold = 600;   // of 32767: well above the silent sink's zeros
constexpr int kGapMs = 300;       // between keys: every sound has ended
constexpr int kWindowMs = 600;    // how long after a key its sound is looked for

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// How long the user-interface thread spent in each request, in ms.
std::vector<double> busy;

// Plays one key sound through `request` and returns its latency in ms, or a
// negative value when nothing was heard.
double measureOne(NullAudioSink& sink, const std::function<void()>& request, const std::function<void()>& before)
{
    if (before)
        before();
    QTest::qWait(kGapMs);
    const Clock::time_point pressed = Clock::now();
    const qint64 from = sink.frameAt(pressed);
    request();
    busy.push_back(ms(Clock::now() - pressed));
    QTest::qWait(kWindowMs);
    const qint64 loud = sink.firstLoudFrame(from, from + NullAudioSink::kRate * kWindowMs / 1000, kThreshold);
    if (loud < 0)
        return -1;
    // The capture's clock is estimated from its chunks: a sound heard at once
    // may seem to come a fraction of a millisecond early.
    return std::max(0.0, ms(sink.timeOf(loud) - pressed));
}

// On-CPU time of every thread of `pid`, in ms.
double cpuMs(qint64 pid)
{
    double ns = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        schedstat >> onCpu;
        ns += onCpu;
    }
    return ns / 1e6;
}

// On-CPU time of the sound server's processes, in ms.
double serverCpuMs(const NullAudioSink& sink)
{
    double total = 0;
    for (qint64 pid : sink.serverPids())
        total += cpuMs(pid);
    return total;
}

void report(const char* name, std::vector<double> latencies, double firstMs)
{
    std::vector<double> handler = busy;
    busy.clear();
    std::sort(handler.begin() + 1, handler.end());
    const double firstBusy = handler.front();
    const double medianBusy = handler[1 + (handler.size() - 1) / 2];
    const auto silent = std::count_if(latencies.begin(), latencies.end(), [](double v) { return v < 0; });
    std::erase_if(latencies, [](double v) { return v < 0; });
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        std::printf("%-34s nothing heard\n", name);
        return;
    }
    const auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * (latencies.size() - 1))]; };
    const auto late = std::count_if(latencies.begin(), latencies.end(), [](double v) { return v > 50; });
    std::printf("%-34s first %6.1f ms | median %5.1f  p90 %5.1f  worst %5.1f ms, %lld over 50 ms | %zu keys,"
                " %lld silent | in the handler: first %.2f, median %.2f ms\n",
                name, firstMs, at(0.5), at(0.9), latencies.back(), static_cast<long long>(late),
                latencies.size() + silent, static_cast<long long>(silent), firstBusy, medianBusy);
}

std::vector<double> series(NullAudioSink& sink, int keys, const std::function<void()>& request, double& first,
                           const std::function<void()>& before = {})
{
    first = measureOne(sink, request, before);
    std::vector<double> all;
    for (int i = 0; i < std::max(1, keys); ++i)
        all.push_back(measureOne(sink, request, before));
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    HeadlessEnvironment environment(false, true);
    QApplication app(argc, argv);
    if (!environment.skipReason().isEmpty()) {
        std::fprintf(stderr, "cannot measure: %s\n", qPrintable(environment.skipReason()));
        return 1;
    }
    const int keys = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    NullAudioSink& sink = *environment.audio();
    TestFolder folder({QStringLiteral("fx_snd"), QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    folder.write(QStringLiteral("konfig.dat"), SettingsRecord::defaults().bytes());
    if (!sink.startCapture()) {
        std::fprintf(stderr, "cannot record the null sink\n");
        return 1;
    }

    // Start-up cost of the media layer.
    QElapsedTimer timer;
    timer.start();
    const bool device = !QMediaDevices::audioOutputs().isEmpty();
    const double firstQueryMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    for (int i = 0; i < 1000; ++i)
        QMediaDevices::audioOutputs();
    const double queryMs = timer.nsecsElapsed() / 1e6 / 1000;
    timer.restart();
    ExerciseWindow form;
    form.open(1);
    const double formMs = timer.nsecsElapsed() / 1e6;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, ExerciseLayout::kStartStop.rect.center());
    std::printf("sound device found: %s; first device query %.1f ms, later ones %.3f ms each\n",
                device ? "yes" : "no", firstQueryMs, queryMs);
    std::printf("exercise screen with its two players created and opened in %.1f ms\n", formMs);

    const QString keyOk = folder.file(QStringLiteral("fx_snd/key_ok.wav"));
    double first = 0;

    // A run ends after 150 keys: a fresh one is started well before that.
    const auto keepRunning = [&] {
        if (form.running() && form.state().TypedCount < 140)
            return;
        if (form.running())
            QTest::keyClick(&form, Qt::Key_Escape);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, ExerciseLayout::kStartStop.rect.center());
    };
    const auto correctKey = [&] { QTest::keyClick(&form, static_cast<char>(form.state().TargetKey)); };
    const auto layer = series(sink, keys, correctKey, first, keepRunning);
    report("correct key, media layer", layer, first);

    // Typing at ten keys a second: the sound server's work per key, net of
    // its work at rest over the same time. Nothing records meanwhile: a
    // recording of the sink keeps the server waking at the recording's pace.
    {
        constexpr int kTyped = 100;
        sink.stopCapture();
        keepRunning();
        const double restStart = serverCpuMs(sink);
        QTest::qWait(3000);
        const double restPerMs = (serverCpuMs(sink) - restStart) / 3000;
        const double serverStart = serverCpuMs(sink);
        const double ownStart = cpuMs(QCoreApplication::applicationPid());
        QElapsedTimer typing;
        typing.start();
        for (int i = 0; i < kTyped; ++i) {
            keepRunning();
            correctKey();
            QTest::qWait(100);
        }
        const double server = serverCpuMs(sink) - serverStart - restPerMs * typing.elapsed();
        const double own = cpuMs(QCoreApplication::applicationPid()) - ownStart;
        std::printf("typing at 10 keys/s, per key: sound server %.3f ms (net of rest), this process %.3f ms "
                    "(capture included)\n",
                    server / kTyped, own / kTyped);
        QTest::qWait(std::max(3000, SoundOutput::idleMs() + 1000));
        const double idleStart = serverCpuMs(sink);
        QTest::qWait(3000);
        std::printf("at rest afterwards: sound server %.2f %% CPU\n", (serverCpuMs(sink) - idleStart) / 30);
        if (!sink.startCapture()) {
            std::fprintf(stderr, "cannot record the null sink\n");
            return 1;
        }
    }

    // The wrong-key sound is longer than the gap: each is written over the last.
    const auto wrong = series(sink, keys / 4, [&] { QTest::keyClick(&form, 'q'); }, first, keepRunning);
    report("wrong key, media layer", wrong, first);
    if (argc > 2 && QByteArray(argv[2]) == "layer")
        return 0;

    QSoundEffect replayedEffect;
    replayedEffect.setSource(QUrl::fromLocalFile(keyOk));
    const auto again = series(sink, keys / 2, [&] {
        replayedEffect.stop();
        replayedEffect.play();
    }, first);
    report("one sound effect played again", again, first);

    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia)
            player.play();
    });
    const auto replayed = series(sink, keys / 2, [&] {
        player.setSource(QUrl());
        player.setSource(QUrl::fromLocalFile(keyOk));
    }, first);
    report("media player, source set afresh", replayed, first);
    return 0;
}
