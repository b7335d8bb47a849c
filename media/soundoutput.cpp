#include "media/soundoutput.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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
    X(stream_get_timing_info) \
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

// The stream's shape. Every sound is written whole when it starts (mixed
// with what still sounds), and nothing is written between sounds: a stream
// that has played all it had stays silent, nothing is mixed for it, and the
// next sound is appended and heard at once. The server asks for more only in
// the last stretch of the target before the queue runs dry, and is given
// nothing. How far ahead of the sound card the server reads follows the
// target (PulseAudio: target less twice the refill) and PipeWire's cycle the
// refill; a sound written over one still playing is heard that much later.
// Measured on a null sink at ten keys a second: target 20 ms cost PulseAudio
// 0.8-1.0 ms of CPU per key and PipeWire 2.4 ms, 60 ms 0.38 and 0.48 ms,
// 120 ms 0.17 and 0.55 ms.
// Other shapes measured against this one on PulseAudio (a 90 ms sound ten
// times a second, the server's CPU per sound): the server's sample cache
// played by name makes a new playback inside the server for every sound and
// cost 2 to 2.5 times as much; a stream kept from running dry by writing one
// frame far ahead (the gap plays as silence the server does not mix, no
// rewind) cost the same at this target but starts a sound only once the sink
// has played what it read ahead, and twice as much at a 20 ms target that
// would make that short.
// What the server spends is nearly all waking up (a profile of it shows the
// kernel's thread switches and polls): a few times for every sound written.
constexpr int kTargetMs = 60;
constexpr int kRefillMs = 5;
// A sound written over frames already queued starts beyond the frame the
// server may have read, plus the time a message takes to reach it. Only
// frames it has not read are written over, so no sound relies on a server
// taking back what it read (PipeWire does not; PulseAudio rewinds its sink).
// The server reads in blocks (PipeWire's cycle, PulseAudio's sink), and a
// report of its read position is never ahead of it: PipeWire's server answers
// with the position of its last completed cycle, later under load. The
// frame read next is therefore taken from the report furthest ahead (against
// the clock) among the last few; to it comes the time a request took to reach
// the server (the second longest of the last few: a server that stalled once
// under load may stall again at any moment, a margin only helps against one
// that is slow throughout), and this much more:
constexpr std::int64_t kSafetyFrames = kRate * 8 / 1000;
// The margin never grows beyond this, however slow the server has been, and
// shrinks back by a millisecond in half a second.
constexpr std::int64_t kMaxSafetyFrames = kRate * 20 / 1000;
constexpr qint64 kSafetyShrinkNsPerFrame = 500'000'000 / (kRate / 1000);
constexpr int kDefaultIdleMs = 2000;
// How often the server is asked at most for its read position and latency
// while sounds are written; while few reports have come since the stream
// last ran dry, with each sound written over another, this often:
constexpr qint64 kTimingEveryNs = 2'000'000'000;
constexpr qint64 kTimingSoonNs = 100'000'000;
// How far beyond its latency the server is believed to read at most.
constexpr std::int64_t kMaxAheadFrames = kRate * 30 / 1000;

// A sound server that did not answer is looked for again after this long.
constexpr qint64 kRetryMs = 5000;
constexpr int kConnectTimeoutMs = 2000;

std::uint32_t bytesOf(int ms)
{
    return static_cast<std::uint32_t>(kRate * ms / 1000 * 2);
}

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

SoundOutput::SoundOutput() : QObject(QCoreApplication::instance()), settleTimer_(new QTimer(this))
{
    settleTimer_->setSingleShot(true);
    settleTimer_->setTimerType(Qt::PreciseTimer);
    connect(settleTimer_, &QTimer::timeout, this, &SoundOutput::settle);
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
    attr.tlength = bytesOf(kTargetMs);
    // A stream that ran dry plays again from the first frame appended.
    attr.prebuf = 2;
    attr.minreq = bytesOf(kRefillMs);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    streamStart_ = written_;
    openedNs_ = steadyNs();
    readFrame_ = written_;
    readNs_ = openedNs_;
    // Until the server has told: what the target leaves for the sound card.
    latencyFrames_ = std::max(0, int(attr.tlength / 2) - 2 * int(attr.minreq / 2));
    latencyMeasured_ = false;
    lastTimingNs_ = 0;
    restartedNs_ = openedNs_;
    seedFrame_ = written_;
    reports_.clear();
    asked_.clear();
    stoppedFrom_ = -1;
    if (pulse->stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        pulse->stream_unref(stream_);
        stream_ = nullptr;
    }
}

void SoundOutput::closeStream()
{
    if (!stream_)
        return;
    pulse->stream_set_state_callback(stream_, nullptr, nullptr);
    pulse->stream_set_write_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pulse->stream_get_state(stream_)))
        pulse->stream_disconnect(stream_);
    pulse->stream_unref(stream_);
    stream_ = nullptr;
}

std::int64_t SoundOutput::readFrame(qint64 now) const
{
    return std::min<std::int64_t>(written_, readFrame_ + std::max<qint64>(0, now - readNs_) * kRate / 1000000000);
}

std::int64_t SoundOutput::safetyFrames(qint64 now) const
{
    // A margin grown with a slow server shrinks slowly when it is quick
    // again: a sound started that much earlier would cut the last one short.
    return std::max<std::int64_t>(kSafetyFrames, raisedSafety_ - (now - raisedSafetyNs_) / kSafetyShrinkNsPerFrame);
}

void SoundOutput::raiseSafety(qint64 now)
{
    // The second longest: a server that was slow once may well be quick
    // again, one that was slow twice is busy.
    std::int64_t longest = 0, second = 0;
    for (std::int64_t t : transports_) {
        second = std::max(second, std::min(longest, t));
        longest = std::max(longest, t);
    }
    const std::int64_t wanted = std::min(kMaxSafetyFrames, kSafetyFrames + second);
    if (wanted > safetyFrames(now)) {
        raisedSafety_ = wanted;
        raisedSafetyNs_ = now;
    }
}

std::int64_t SoundOutput::aheadFrames() const
{
    return aheadFrames_ >= 0 ? aheadFrames_ : kRate * kRefillMs / 1000;
}

std::int64_t SoundOutput::startFrame(qint64 now) const
{
    if (pulse->stream_get_state(stream_) != PA_STREAM_READY) {
        // Opening: nothing is read yet; sounds keep the spacing they were asked with.
        return std::max<std::int64_t>(written_, streamStart_ + (now - openedNs_) * kRate / 1000000000);
    }
    // Just beyond what the server has read; a stream that has (nearly) played
    // all it had gets the sound appended.
    return std::min(written_, readFrame(now) + safetyFrames(now));
}

SoundMix::Mixer::Voice SoundOutput::play(std::shared_ptr<const SoundMix::Clip> clip, bool reportEnd)
{
    if (!clip || !available())
        return 0;
    SoundMix::Mixer::Voice voice = 0;
    {
        LoopLock lock(loop_);
        if (stream_ && !PA_STREAM_IS_GOOD(pulse->stream_get_state(stream_)))
            closeStream();
        if (!stream_) {
            openStream();
            if (!stream_)
                return 0;
        }
        const qint64 now = steadyNs();
        const std::int64_t from = startFrame(now);
        const bool over = from < written_;
        voice = mixer_.start(std::move(clip), from);
        if (!reportEnd)
            unreported_.insert(voice);
        // A stream still opening asks for its first fill once it is ready.
        if (pulse->stream_get_state(stream_) == PA_STREAM_READY) {
            writeFrom(stoppedFrom_ >= 0 ? std::min(stoppedFrom_, from) : from, now);
            updateTiming(over);
        }
        stoppedFrom_ = -1;
    }
    settle();
    return voice;
}

void SoundOutput::stop(SoundMix::Mixer::Voice voice)
{
    if (!voice || !loop_)
        return;
    {
        LoopLock lock(loop_);
        unreported_.erase(voice);
        if (!stream_) {
            mixer_.stop(voice, written_);
            return;
        }
        const std::int64_t from = startFrame(steadyNs());
        mixer_.stop(voice, from);
        if (pulse->stream_get_state(stream_) != PA_STREAM_READY)
            return;
        // Written once the user-interface thread is done with its event: a sound
        // started in the meantime (the next key cutting off the last key's sound)
        // is written with it, in one write instead of two.
        stoppedFrom_ = stoppedFrom_ >= 0 ? std::min(stoppedFrom_, from) : from;
    }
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
    {
        LoopLock lock(loop_);
        if (stoppedFrom_ >= 0 && stream_ && pulse->stream_get_state(stream_) == PA_STREAM_READY)
            writeFrom(stoppedFrom_, steadyNs());
        stoppedFrom_ = -1;
    }
    settle();
}

void SoundOutput::writeFrom(std::int64_t from, qint64 now)
{
    // What the voices say from `from` to their end, and silence over
    // whatever was written beyond that before.
    const std::int64_t to = std::max(written_, mixer_.endFrame());
    if (to <= from)
        return;
    if (from >= written_ && readFrame(now) >= written_) {
        // The stream had played all it had: the server reads again from now,
        // at once as far ahead as its latency and a block. Its read position
        // stood still meanwhile: the reports made before say nothing of it
        // any more.
        seedFrame_ = written_ + latencyFrames_;
        readFrame_ = seedFrame_ + aheadFrames();
        readNs_ = now;
        restartedNs_ = now;
        reports_.clear();
    }
    std::vector<std::int16_t> block(static_cast<std::size_t>(to - from));
    mixer_.render(block.data(), static_cast<int>(block.size()), from);
    pulse->stream_write(stream_, block.data(), block.size() * 2, nullptr, (from - written_) * 2, PA_SEEK_RELATIVE);
    written_ = to;
}

void SoundOutput::feed(std::size_t)
{
    // Everything a voice has to say is written when it starts; only sounds
    // started while the stream was opening are still to be written.
    if (mixer_.endFrame() > written_)
        writeFrom(written_, steadyNs());
}

void SoundOutput::settle()
{
    if (!loop_)
        return;
    qint64 waitNs = -1;
    {
        LoopLock lock(loop_);
        const qint64 now = steadyNs();
        // A frame is heard the server's latency after it was read.
        const std::int64_t heard =
            std::min<std::int64_t>(written_, readFrame_ + (now - readNs_) * kRate / 1000000000 - latencyFrames_);
        std::vector<SoundMix::Mixer::Voice> ended;
        mixer_.retire(heard, ended);
        report(std::move(ended));
        const auto whenHeard = [&](std::int64_t frame) {
            return readNs_ + (frame + latencyFrames_ - readFrame_) * 1000000000 / kRate;
        };
        if (!mixer_.isIdle()) {
            // A voice not written yet (a stream still opening) is looked at
            // again a little later.
            const std::int64_t end = mixer_.firstEndFrame();
            waitNs = end <= written_ ? std::max<qint64>(0, whenHeard(end) - now) : 10'000'000;
        } else if (stream_) {
            const qint64 idleEnd = whenHeard(written_) + qint64(idleMs()) * 1000000;
            if (now >= idleEnd)
                closeStream();
            else
                waitNs = idleEnd - now;
        }
    }
    if (waitNs >= 0)
        settleTimer_->start(static_cast<int>(std::clamp<qint64>((waitNs + 999999) / 1000000, 1, 1 << 30)));
    else
        settleTimer_->stop();
}

void SoundOutput::updateTiming(bool soon)
{
    const qint64 now = steadyNs();
    const qint64 every = soon && reports_.size() < kReports / 2 ? kTimingSoonNs : kTimingEveryNs;
    if (lastTimingNs_ && now - lastTimingNs_ < every)
        return;
    if (pa_operation* asked = pulse->stream_update_timing_info(stream_, &SoundOutput::timingUpdated, this)) {
        pulse->operation_unref(asked);
        lastTimingNs_ = now;
        asked_.push_back(now);
    }
}

void SoundOutput::timingUpdated(pa_stream* stream, int success, void* self)
{
    auto* output = static_cast<SoundOutput*>(self);
    if (stream != output->stream_)
        return;
    // Answers come in the order asked.
    const qint64 asked = output->asked_.empty() ? 0 : output->asked_.front();
    if (!output->asked_.empty())
        output->asked_.pop_front();
    const pa_timing_info* timing = success ? pulse->stream_get_timing_info(stream) : nullptr;
    if (!timing)
        return;
    // The sink's latency varies with the moment of the report; the largest
    // seen is how far ahead of the sound card the server may have read.
    const std::int64_t latency = std::int64_t(timing->sink_usec) * kRate / 1000000;
    output->latencyFrames_ = output->latencyMeasured_ ? std::max(output->latencyFrames_, latency) : latency;
    output->latencyMeasured_ = true;
    // A report asked for before the stream last ran dry tells of a read
    // position that has stood still since.
    if (timing->read_index_corrupt || !timing->playing || asked < output->restartedNs_)
        return;
    // The read position when the report was made, on the steady clock.
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const qint64 age = (qint64(wall.tv_sec) - qint64(timing->timestamp.tv_sec)) * 1000000000 +
                       (qint64(wall.tv_nsec) - qint64(timing->timestamp.tv_usec) * 1000);
    const qint64 madeNs = steadyNs() - std::max<qint64>(0, age);
    // As the frame read next at readNs_, were the server to read at the
    // clock's pace from the report on.
    const std::int64_t atAnchor = output->streamStart_ + timing->read_index / 2 -
                                  (madeNs - output->readNs_) * kRate / 1000000000;
    if (output->reports_.size() == kReports)
        output->reports_.pop_front();
    output->reports_.push_back(atAnchor);
    if (output->transports_.size() == kReports)
        output->transports_.pop_front();
    output->transports_.push_back(std::int64_t(timing->transport_usec) * kRate / 1000000);
    output->raiseSafety(steadyNs());
    // How far beyond its latency the server read at once when the stream
    // started again: it reads that far ahead after the next restart too.
    output->aheadFrames_ =
        std::clamp<std::int64_t>(atAnchor - output->seedFrame_, std::max<std::int64_t>(0, output->aheadFrames_),
                                 std::max<std::int64_t>(kMaxAheadFrames, output->aheadFrames_));
    std::int64_t furthest = output->seedFrame_ + output->aheadFrames();
    for (std::int64_t r : output->reports_)
        furthest = std::max(furthest, r);
    output->readFrame_ = furthest;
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
        // The server may grant another shape than the one asked for.
        if (const pa_buffer_attr* granted = pulse->stream_get_buffer_attr(stream)) {
            output->latencyFrames_ = std::max<std::int64_t>(0, std::int64_t(granted->tlength) / 2 - granted->minreq);
        }
        output->readNs_ = steadyNs();
        output->updateTiming();
    } else if (!PA_STREAM_IS_GOOD(state)) {
        output->report(output->mixer_.clear());
    }
}

void SoundOutput::streamWants(pa_stream*, std::size_t bytes, void* self)
{
    static_cast<SoundOutput*>(self)->feed(bytes);
}
