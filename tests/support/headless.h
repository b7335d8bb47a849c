#pragma once
// What the end-to-end tests run the windows in: an X server of their own
// (Xvfb) and a sound server of their own (PulseAudio with one null sink whose
// monitor is recorded). Both are started before the application object, so Qt
// connects to them, and ended by their process ids when the test ends.

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QProcess;

// Xvfb on a display number it picks itself, started with -noreset so the
// lock-key state survives its clients.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return !display_.isEmpty(); }
    const QString& display() const { return display_; } // ":N"
    qint64 pid() const;
    const QString& failure() const { return failure_; }

private:
    std::unique_ptr<QProcess> process_;
    QString display_;
    QString failure_;
};

// PulseAudio in a runtime folder of its own with the single sink "test_sink";
// with ORBIKA_TEST_PIPEWIRE set (the root of an unpack made by
// scripts/pipewire-unpack.sh), PipeWire with its PulseAudio server instead.
// The recording is mono, 16-bit, 44.1 kHz; each captured frame is stamped with
// the steady clock when it reaches the test.
class NullAudioSink {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;

    NullAudioSink();
    ~NullAudioSink();
    NullAudioSink(const NullAudioSink&) = delete;
    NullAudioSink& operator=(const NullAudioSink&) = delete;

    bool isRunning() const { return pid_ > 0; }
    // The process started (PulseAudio, or the script that runs PipeWire).
    qint64 pid() const { return pid_; }
    // The processes that do the sound server's work.
    const QList<qint64>& serverPids() const { return serverPids_; }
    // PipeWire's sink mixes in 32-bit float at 48 kHz: a recording matches a
    // sound's level and shape, not its samples.
    bool isPipeWire() const { return pipeWire_; }
    const QString& failure() const { return failure_; }
    // The environment a client process needs to play into this server.
    QString runtimeDir() const;

    // Records the sink's monitor from now on.
    bool startCapture();
    void stopCapture();

    // Frames captured so far.
    qint64 frameCount() const;
    // The frame that reached the test at `time` (its estimated position).
    qint64 frameAt(Clock::time_point time) const;
    Clock::time_point timeOf(qint64 frame) const;
    // The first frame in [from, to) whose magnitude reaches `threshold`, or -1.
    qint64 firstLoudFrame(qint64 from, qint64 to, int threshold) const;
    // The largest magnitude in [from, to).
    int peak(qint64 from, qint64 to) const;
    // The recorded samples [from, to), as far as recorded.
    std::vector<qint16> samples(qint64 from, qint64 to) const;

private:
    void startPulseAudio();
    void startPipeWire(const QString& unpacked);
    void readLoop(int fd);

    QTemporaryDir runtime_;
    qint64 pid_ = 0;
    QList<qint64> serverPids_;
    bool pipeWire_ = false;
    QString failure_;

    pid_t capturePid_ = 0;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<qint16> samples_;
    struct Chunk {
        qint64 endFrame;
        Clock::time_point arrived;
    };
    std::vector<Chunk> chunks_;
};

// The servers one end-to-end test executable needs, started before the
// application object. Tests call `skipReason()` and QSKIP when it is not empty
// (Xvfb or PulseAudio not installed, or not starting).
class HeadlessEnvironment {
public:
    HeadlessEnvironment(bool display, bool audio);
    static HeadlessEnvironment& current();

    QString skipReason() const { return skipReason_; }
    XvfbServer* x() const { return x_.get(); }
    NullAudioSink* audio() const { return audio_.get(); }

private:
    std::unique_ptr<XvfbServer> x_;
    std::unique_ptr<NullAudioSink> audio_;
    QString skipReason_;
};

// main() of an end-to-end test: servers first, then the application.
#define ORBIKA_HEADLESS_MAIN(TestObject, needsDisplay, needsAudio)                                          \
    int main(int argc, char** argv)                                                                         \
    {                                                                                                       \
        HeadlessEnvironment environment(needsDisplay, needsAudio);                                           \
        QApplication app(argc, argv);                                                                        \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

#define ORBIKA_SKIP_WITHOUT_SERVERS()                                                                        \
    do {                                                                                                     \
        if (!HeadlessEnvironment::current().skipReason().isEmpty())                                         \
            QSKIP(qPrintable(HeadlessEnvironment::current().skipReason()));                                  \
    } while (false)
