#include "media/soundoutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <chrono>
#include <dlfcn.h>

namespace {

// The sound server's client library is opened with the first sound, not at
// start-up: the program neither maps it nor the codecs it pulls in (about a
// megabyte resident) until something sounds.
#define ORBIKA_PULSE_FUNCTIONS(X) \
    X(context_connect) \
    X(context_disconnect) \
    X(context_get_state) \
    X(context_new) \
    X(context_set_state_callback) \
    X(context_unref) \
    X(operation_unref) \
    X(stream_connect_playback) \
    X(stream_disconnect) \
    X(stream_get_buffer_attr) \
    X(stream_get_state) \
    X(stream_get_time) \
    X(stream_new) \
    X(stream_set_state_callback) \
    X(stream_set_write_callback) \
    X(stream_unref) \
    X(stream_update_timing_info) \
    X(stream_write) \
    X(threaded_mainloop_free) \
    X(threaded_mainloop_get_api) \
    X(threaded_mainloop_lock) \
    X(threaded_mainloop_new) \
    X(threaded_mainloop_start) \
    X(threaded_mainloop_stop) \
    X(threaded_mainloop_unlock)

struct PulseLibrary {
#define ORBIKA_PULSE_POINTER(name) decltype(&::pa_##name) name = nullptr;
    ORBIKA_PULSE_FUNCTIONS(ORBIKA_PULSE_POINTER)
#undef ORBIKA_PULSE_POINTER
};

// The library's functions, or null when it is not installed (or lacks one).
const PulseLibrary* openPulse()
{
    static const PulseLibrary* const library = []() -> const PulseLibrary* {
        void* handle = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static PulseLibrary functions;
        bool complete = true;
#define ORBIKA_PULSE_LOOKUP(name) \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(handle, "pa_" #name)); \
    complete = complete && functions.name;
        ORBIKA_PULSE_FUNCTIONS(ORBIKA_PULSE_LOOKUP)
#undef ORBIKA_PULSE_LOOKUP
        return complete ? &functions : nullptr;
    }();
    return library;
}

// Set once the library is open; every call below runs after that.
const PulseLibrary* pulse = nullptr;

using SoundMix::kRate;

// The stream's buffer as asked of the server, and how much of it is refilled
// at a time: while anything sounds the server and the program wake for a
// refill about every 200 ms. At the 30 ms buffer the server chose its own
// blocks of a few ms, and its CPU per key was four times higher (0.92 against
// 0.21 ms per key on a null sink at ten keys a second); at ten keys a second
// the server woke 10.7 times per key refilled every 40 ms from 150 ms, 8.0
// times every 100 ms from 300 ms, 6.9 times every 200 ms from 500 ms. A key's
// sound is written over the queue either way, so the buffer adds no delay.
constexpr int kBufferMs = 500;
constexpr int kRefillMs = 200;
// A new sound is written this far after the frame being heard (the stream's
// clock, interpolated between the server's timing updates), over the frames
// queued and rendered already: the server rewinds the sink and renders again,
// so the sound is heard without waiting for the buffer. Nearer than about
// 10 ms the rewind may come too late for the sound's start.
constexpr int kMarginMs = 20;
constexpr int kDefaultIdleMs = 2000;
// The stream's clock is interpolated between timing updates asked for at most
// this often, from the refills. The library's automatic updates asked after
// every write and again 20 ms later: four round trips to the server per key at
// ten keys a second, and the server's largest cost per key.
constexpr qint64 kTimingEveryNs = 500'000'000;

// A sound server that did not answer is looked for again after this long.
constexpr qint64 kRetryMs = 5000;
constexpr int kConnectTimeoutMs = 2000;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pulse->threaded_mainloop_lock(loop_); }
    ~LoopLock() { pulse->threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

} // namespace

namespace {
SoundOutput* theOutput = nullptr;
} // namespace

SoundOutput& SoundOutput::instance()
{
    if (!theOutput)
        theOutput = new SoundOutput;
    return *theOutput;
}

SoundOutput* SoundOutput::existing()
{
    return theOutput;
}

SoundOutput::SoundOutput() : QObject(QCoreApplication::instance())
{
}

SoundOutput::~SoundOutput()
{
    disconnectContext();
    theOutput = nullptr;
}

int SoundOutput::idleMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ORBIKA_SOUND_IDLE_MS", &ok);
    return ok && ms >= 0 ? ms : kDefaultIdleMs;
}

bool SoundOutput::available()
{
    if (context_ && pulse->context_get_state(context_) == PA_CONTEXT_READY)
        return true;
    if (lastFailure_ && QDateTime::currentMSecsSinceEpoch() - lastFailure_ < kRetryMs)
        return false;
    if (connectContext())
        return true;
    lastFailure_ = QDateTime::currentMSecsSinceEpoch();
    return false;
}

bool SoundOutput::connectContext()
{
    disconnectContext();
    pulse = openPulse();
    if (!pulse)
        return false;
    loop_ = pulse->threaded_mainloop_new();
    if (!loop_)
        return false;
    context_ = pulse->context_new(pulse->threaded_mainloop_get_api(loop_), "Orbika");
    if (!context_) {
        disconnectContext();
        return false;
    }
    pulse->context_set_state_callback(context_, &SoundOutput::contextChanged, this);
    // A course never starts a sound server of its own.
    if (pulse->context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pulse->threaded_mainloop_start(loop_) < 0) {
        disconnectContext();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    pa_context_state_t state = PA_CONTEXT_CONNECTING;
    while (waited.elapsed() < kConnectTimeoutMs) {
        {
            LoopLock lock(loop_);
            state = pulse->context_get_state(context_);
        }
        if (state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state))
            break;
        QThread::usleep(200);
    }
    if (state != PA_CONTEXT_READY) {
        disconnectContext();
        return false;
    }
    return true;
}

void SoundOutput::disconnectContext()
{
    if (!loop_)
        return;
    pulse->threaded_mainloop_stop(loop_);
    if (stream_) {
        pulse->stream_set_state_callback(stream_, nullptr, nullptr);
        pulse->stream_set_write_callback(stream_, nullptr, nullptr);
        pulse->stream_disconnect(stream_);
        pulse->stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_) {
        pulse->context_set_state_callback(context_, nullptr, nullptr);
        pulse->context_disconnect(context_);
        pulse->context_unref(context_);
        context_ = nullptr;
    }
    pulse->threaded_mainloop_free(loop_);
    loop_ = nullptr;
    report(mixer_.clear());
}

void SoundOutput::openStream()
{
    const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
    stream_ = pulse->stream_new(context_, "Orbika", &spec, nullptr);
    if (!stream_)
        return;
    pulse->stream_set_state_callback(stream_, &SoundOutput::streamChanged, this);
    pulse->stream_set_write_callback(stream_, &SoundOutput::streamWants, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(kRate * kBufferMs / 1000 * 2);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(kRate * kRefillMs / 1000 * 2);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    targetFrames_ = kRate * kBufferMs / 1000;
    closing_ = false;
    clockKnown_ = false;
    stoppedFrom_ = -1;
    streamStart_ = written_;
    restartClock(written_);
    lastTimingNs_ = 0;
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING);
    if (pulse->stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
        pulse->stream_unref(stream_);
        stream_ = nullptr;
    }
}

std::int64_t SoundOutput::playFrame() const
{
    return std::min<std::int64_t>(written_, (steadyNs() - originNs_) * kRate / 1000000000);
}

void SoundOutput::restartClock(std::int64_t frame)
{
    originNs_ = steadyNs() - frame * 1000000000 / kRate;
}

SoundMix::Mixer::Voice SoundOutput::play(std::shared_ptr<const SoundMix::Clip> clip, bool reportEnd)
{
    if (!clip || !available())
        return 0;
    LoopLock lock(loop_);
    if (stream_ && (closing_ || !PA_STREAM_IS_GOOD(pulse->stream_get_state(stream_)))) {
        pulse->stream_set_state_callback(stream_, nullptr, nullptr);
        pulse->stream_set_write_callback(stream_, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pulse->stream_get_state(stream_)))
            pulse->stream_disconnect(stream_);
        pulse->stream_unref(stream_);
        stream_ = nullptr;
    }
    if (!stream_) {
        openStream();
        if (!stream_)
            return 0;
    }
    const std::int64_t from = nowFrame();
    const SoundMix::Mixer::Voice voice = mixer_.start(std::move(clip), from);
    if (!reportEnd)
        unreported_.insert(voice);
    lastSounding_ = std::max(lastSounding_, mixer_.endFrame());
    // A stream still opening asks for its first fill once it is ready.
    if (pulse->stream_get_state(stream_) == PA_STREAM_READY)
        writeFrom(stoppedFrom_ >= 0 ? std::min(stoppedFrom_, from) : from);
    stoppedFrom_ = -1;
    return voice;
}

std::int64_t SoundOutput::nowFrame() const
{
    // The stream runs: a sound is written over the queued frames from just
    // after the frame being heard, so it is heard without waiting for the queue.
    if (pulse->stream_get_state(stream_) == PA_STREAM_READY) {
        pa_usec_t heard = 0;
        if (pulse->stream_get_time(stream_, &heard) == 0)
            return std::clamp<std::int64_t>(streamStart_ + std::int64_t(heard) * kRate / 1000000 +
                                                kRate * kMarginMs / 1000,
                                            written_ - targetFrames_, written_);
        // No timing from the server yet: just after the block being taken.
        if (clockKnown_)
            return std::min(written_, playFrame() + kRate * kMarginMs / 1000);
    }
    // Opening: nothing is taken yet; sounds keep the spacing they were asked with.
    return std::max(written_, playFrame());
}

void SoundOutput::stop(SoundMix::Mixer::Voice voice)
{
    if (!voice || !loop_)
        return;
    LoopLock lock(loop_);
    unreported_.erase(voice);
    if (!stream_ || closing_) {
        mixer_.stop(voice, written_);
        return;
    }
    const std::int64_t from = nowFrame();
    mixer_.stop(voice, from);
    if (pulse->stream_get_state(stream_) != PA_STREAM_READY)
        return;
    // Written once the user-interface thread is done with its event: a sound
    // started in the meantime (the next key cutting off the last key's sound)
    // is written with it, in one write instead of two.
    stoppedFrom_ = stoppedFrom_ >= 0 ? std::min(stoppedFrom_, from) : from;
    if (!stopPosted_) {
        stopPosted_ = true;
        QMetaObject::invokeMethod(this, &SoundOutput::writeStopped, Qt::QueuedConnection);
    }
}

void SoundOutput::writeStopped()
{
    stopPosted_ = false;
    if (!loop_)
        return;
    LoopLock lock(loop_);
    if (stoppedFrom_ >= 0 && stream_ && !closing_ && pulse->stream_get_state(stream_) == PA_STREAM_READY)
        writeFrom(stoppedFrom_);
    stoppedFrom_ = -1;
}

void SoundOutput::writeFrom(std::int64_t from)
{
    const std::int64_t frames = written_ - from;
    if (frames <= 0)
        return;
    std::vector<std::int16_t> block(static_cast<std::size_t>(frames));
    mixer_.render(block.data(), static_cast<int>(frames), from);
    pulse->stream_write(stream_, block.data(), block.size() * 2, nullptr, -frames * 2, PA_SEEK_RELATIVE);
}

void SoundOutput::feed(std::size_t bytes)
{
    const auto frames = static_cast<std::int64_t>(bytes / 2);
    if (frames <= 0 || closing_)
        return;
    // Once this request is filled the queue holds the target again, so the
    // server has taken the frames up to a target's length before the end. The
    // server takes its blocks on a steady clock while the stream runs; a
    // request that reaches us late only seems to put that clock behind, so
    // the earliest clock seen is the true one.
    const std::int64_t taken = written_ + frames - targetFrames_;
    if (!clockKnown_) {
        restartClock(taken);
        clockKnown_ = true;
    } else {
        originNs_ = std::min(originNs_, steadyNs() - taken * 1000000000 / kRate);
    }
    updateTiming();
    std::vector<SoundMix::Mixer::Voice> ended;
    mixer_.retire(std::min(taken, playFrame()), ended);
    report(std::move(ended));
    if (mixer_.isIdle() && written_ - lastSounding_ >= std::int64_t(idleMs()) * kRate / 1000) {
        // Closed rather than corked: a corked stream still keeps a null or
        // never-suspended sink waking at the stream's short latency. The next
        // sound opens a new one.
        closing_ = true;
        pulse->stream_disconnect(stream_);
        return;
    }
    std::vector<std::int16_t> block(static_cast<std::size_t>(frames));
    mixer_.render(block.data(), static_cast<int>(frames), written_);
    pulse->stream_write(stream_, block.data(), bytes & ~std::size_t(1), nullptr, 0, PA_SEEK_RELATIVE);
    written_ += frames;
}

void SoundOutput::updateTiming()
{
    const qint64 now = steadyNs();
    if (lastTimingNs_ && now - lastTimingNs_ < kTimingEveryNs)
        return;
    if (pa_operation* asked = pulse->stream_update_timing_info(stream_, nullptr, nullptr)) {
        pulse->operation_unref(asked);
        lastTimingNs_ = now;
    }
}

void SoundOutput::report(std::vector<SoundMix::Mixer::Voice> voices)
{
    // A voice whose end nobody waits for wakes nobody.
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [this](SoundMix::Mixer::Voice v) { return unreported_.erase(v) > 0; }),
                 voices.end());
    if (voices.empty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, voices = std::move(voices)] {
            for (SoundMix::Mixer::Voice v : voices)
                emit ended(v);
        },
        Qt::QueuedConnection);
}

void SoundOutput::contextChanged(pa_context* context, void* self)
{
    auto* output = static_cast<SoundOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(pulse->context_get_state(context)))
        // The server went away: whatever was playing is over.
        output->report(output->mixer_.clear());
}

void SoundOutput::streamChanged(pa_stream* stream, void* self)
{
    auto* output = static_cast<SoundOutput*>(self);
    const pa_stream_state_t state = pulse->stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        // The server may grant another fill than the one asked for.
        if (const pa_buffer_attr* granted = pulse->stream_get_buffer_attr(stream))
            output->targetFrames_ = granted->tlength / 2;
        output->updateTiming();
    } else if (!PA_STREAM_IS_GOOD(state) && !output->closing_) {
        output->report(output->mixer_.clear());
    }
}

void SoundOutput::streamWants(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<SoundOutput*>(self)->feed(bytes);
}
