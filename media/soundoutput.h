#pragma once
// The one sound stream of the program: every short sound (key sounds, cues,
// the message window's sounds) is mixed into a single PulseAudio playback
// stream (PulseAudio, or PipeWire's PulseAudio server), opened on the first
// sound. A sound is written whole when it starts, just beyond what the server
// has read; between sounds nothing is written and nothing is mixed. When
// nothing has sounded for a while the stream is closed, so neither the
// program nor the sound server does any work at rest; the next sound opens it
// again. The sound server is reached on the first sound, not at start-up.
//
// The stream is fed from PulseAudio's own thread; the voices are started and
// stopped from the user-interface thread, and their ends are reported there.

#include "media/soundmix.h"

#include <QObject>

#include <deque>
#include <memory>
#include <unordered_set>

class QTimer;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

class SoundOutput : public QObject {
    Q_OBJECT
public:
    static SoundOutput& instance();
    // The output if a sound has been played, else null.
    static SoundOutput* existing();
    ~SoundOutput() override;

    // False when no sound server answers: the caller then plays in silence.
    // A server that was not there is looked for again a few seconds later.
    bool available();
    // Starts `clip` now, mixed with whatever else sounds; 0 when nothing can play.
    // Without `reportEnd` no end is reported for it.
    SoundMix::Mixer::Voice play(std::shared_ptr<const SoundMix::Clip> clip, bool reportEnd = true);
    // Fades the voice out at once; no end is reported for it.
    void stop(SoundMix::Mixer::Voice voice);

    // How long the stream keeps running after the last sound before it is
    // closed: ORBIKA_SOUND_IDLE_MS, or 2 s.
    static int idleMs();

signals:
    // The voice has played to its end (or the sound server went away).
    void ended(SoundMix::Mixer::Voice voice);

private:
    SoundOutput();
    bool connectContext();
    void disconnectContext();
    void openStream();
    void closeStream();
    void feed(std::size_t bytes);
    // Writes the voices from `from` to the end of the last one (and silence
    // over anything written beyond it before).
    void writeFrom(std::int64_t from, qint64 now);
    void writeStopped();
    void report(std::vector<SoundMix::Mixer::Voice> voices);
    // Asks the server for its read position, if not asked too recently;
    // `soon` after a sound written over another.
    void updateTiming(bool soon = false);
    // The frame the server may read next, by the clock from its reports.
    std::int64_t readFrame(qint64 now) const;
    // How far beyond the frame read next a sound written over queued frames starts.
    std::int64_t safetyFrames(qint64 now) const;
    // Grows the margin when the last requests took long to reach the server.
    void raiseSafety(qint64 now);
    // How far beyond its latency the server reads at once when a stream that
    // ran dry is written again: learnt from its reports, a refill until then.
    std::int64_t aheadFrames() const;
    // The frame a sound asked for now starts at.
    std::int64_t startFrame(qint64 now) const;
    // Reports the voices heard to their end, closes a stream idle for long
    // enough, and sets the timer for the next of these.
    void settle();

    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void streamWants(pa_stream* stream, std::size_t bytes, void* self);
    static void timingUpdated(pa_stream* stream, int success, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    qint64 lastFailure_ = 0; // ms since the epoch of the last failed connection

    // Guarded by the main loop's lock.
    SoundMix::Mixer mixer_;
    std::int64_t written_ = 0;      // frames handed to the stream
    std::int64_t streamStart_ = 0;  // the frame the open stream began at
    qint64 openedNs_ = 0;           // steady clock when it was opened
    std::int64_t readFrame_ = 0;    // the frame the server read next at readNs_
    qint64 readNs_ = 0;
    // The last few reports of the server's read position since the stream
    // last ran dry (or opened), each as the frame read next at readNs_; how
    // long the last few requests took to reach the server, in frames.
    static constexpr std::size_t kReports = 8;
    std::deque<std::int64_t> reports_;
    std::deque<std::int64_t> transports_;
    std::int64_t seedFrame_ = 0;   // written_ and the latency when the stream last ran dry
    std::int64_t aheadFrames_ = -1; // learnt; -1 until a report has come
    std::int64_t raisedSafety_ = 0; // the margin when last grown, at raisedSafetyNs_
    qint64 raisedSafetyNs_ = 0;
    std::deque<qint64> asked_;  // steady clock of each report asked for, not yet answered
    qint64 restartedNs_ = 0;    // when the stream last ran dry and was written again
    std::int64_t latencyFrames_ = 0; // from the server reading a frame to its being heard
    bool latencyMeasured_ = false;
    qint64 lastTimingNs_ = 0; // steady clock of the last timing report asked for
    std::int64_t stoppedFrom_ = -1; // the first frame a stop changed, not yet written
    bool stopPosted_ = false;       // user-interface thread only
    std::unordered_set<SoundMix::Mixer::Voice> unreported_;

    QTimer* settleTimer_ = nullptr; // user-interface thread
};
