#pragma once
// Short sounds decoded once and mixed into one output stream: the clips
// (16-bit mono at the stream's rate), a cache that decodes each file once and
// notices when it changes, and the mixer that renders the stream frame by
// frame from the voices started on it.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace SoundMix {

constexpr int kRate = 44100;
// A voice stopped or cut off fades out over this many frames (3 ms): cutting a
// sound at any sample never clicks.
constexpr int kFadeFrames = kRate * 3 / 1000;

struct Clip {
    std::vector<std::int16_t> samples; // mono, kRate
    int durationMs() const { return static_cast<int>(std::int64_t(samples.size()) * 1000 / kRate); }
};

// A PCM WAV file (8 or 16 bits, any channel count and rate) in the stream's
// format, its trailing silence dropped (unless it is all silence); null when
// the bytes are not such a file or hold no frame.
std::shared_ptr<const Clip> decodeWav(const QByteArray& bytes);

// Every file decoded once: a later request reads it again only when its size
// or modification time has changed. A file that cannot be decoded is
// remembered as such (null) until it changes.
class ClipCache {
public:
    std::shared_ptr<const Clip> load(const QString& path);

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        std::shared_ptr<const Clip> clip;
    };
    QHash<QString, Entry> entries_;
};

// The voices playing on one stream. Frames are counted from the stream's
// start; a voice sounds from its start frame until its clip ends or its fade
// after a stop has run out.
class Mixer {
public:
    using Voice = std::uint64_t;

    Voice start(std::shared_ptr<const Clip> clip, std::int64_t atFrame);
    // Fades the voice out from `atFrame`; it reports no end.
    void stop(Voice voice, std::int64_t atFrame);
    // Frames [from, from + count) into `out`. The same frames render the same
    // way every time until the voices change, so a stretch already handed
    // out can be rendered again with a new voice added.
    void render(std::int16_t* out, int count, std::int64_t from) const;
    // Drops the voices that are silent from `frame` on; those that played to
    // their end (not stopped ones) are appended to `ended`.
    void retire(std::int64_t frame, std::vector<Voice>& ended);
    // The frame after the last one any voice sounds in; 0 with no voice.
    std::int64_t endFrame() const;
    // The frame after the last one of the voice that ends first; 0 with no voice.
    std::int64_t firstEndFrame() const;
    // Every voice, ended or not, dropped.
    std::vector<Voice> clear();
    bool isIdle() const { return voices_.empty(); }

private:
    struct Playing {
        Voice id;
        std::shared_ptr<const Clip> clip;
        std::int64_t start;
        std::int64_t fadeFrom; // INT64_MAX while not stopped
        std::int64_t end() const;
    };
    std::vector<Playing> voices_;
    Voice next_ = 1;
};

} // namespace SoundMix
