/*
 * Turns WAV files into mono clips and adds the clips up into one stream. ClipCache::load() hands
 * out shared clips made by decodeWav(); the Mixer holds voices, each a clip with a start frame and
 * a fade frame. Frames are absolute positions on the stream, so a voice that has run out renders
 * nothing but stays listed until retire() or clear() drops it. Nothing here locks: callers on
 * different threads must take turns.
 */
#include "media/soundmix.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace SoundMix {

namespace {

// Marks a voice not stopped. Being the largest value, it yields to any real frame in stop(); end()
// tests for it first, as adding the fade length would overflow.
constexpr std::int64_t kNoFade = std::numeric_limits<std::int64_t>::max();
// The largest file decoded: a minute of CD-quality stereo. Anything longer is
// not a cue.
constexpr qint64 kMaxFileBytes = 60LL * 44100 * 4 + 4096;

// Does not check the length: the caller makes sure the bytes are there.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

std::shared_ptr<const Clip> decodeWav(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return nullptr;
    int channels = 0, rate = 0, bits = 0;
    const char* data = nullptr;
    qsizetype dataBytes = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            if (u16(bytes, body) != 1) // PCM only
                return nullptr;
            channels = u16(bytes, body + 2);
            rate = static_cast<int>(u32(bytes, body + 4));
            bits = u16(bytes, body + 14);
        } else if (id == "data") {
            data = bytes.constData() + body;
            // A header that claims more than the file holds: what is there plays.
            dataBytes = static_cast<qsizetype>(std::min<qint64>(size, bytes.size() - body));
            // Nothing after the data is read, so the format must come before it; otherwise
            // channels is still 0 and the file is refused.
            break;
        }
        at = static_cast<qsizetype>(body + size + (size & 1));
    }
    if (!data || channels < 1 || channels > 8 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16))
        return nullptr;
    const int frameBytes = channels * bits / 8;
    // An incomplete last frame is dropped: 10 bytes of 16-bit stereo hold 2 frames.
    const qsizetype frames = dataBytes / frameBytes;
    if (frames == 0)
        return nullptr;

    // Channels averaged to mono, then resampled linearly to the stream's rate.
    std::vector<float> mono(static_cast<std::size_t>(frames));
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) {
            const char* s = data + f * frameBytes + c * bits / 8;
            // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 silence and 255 becomes
            // 32512.
            sum += bits == 16 ? static_cast<float>(qFromLittleEndian<qint16>(s))
                              : static_cast<float>((static_cast<unsigned char>(*s) - 128) * 256);
        }
        mono[static_cast<std::size_t>(f)] = sum / static_cast<float>(channels);
    }
    auto clip = std::make_shared<Clip>();
    const std::int64_t outFrames = std::max<std::int64_t>(1, std::int64_t(frames) * kRate / rate);
    clip->samples.resize(static_cast<std::size_t>(outFrames));
    for (std::int64_t i = 0; i < outFrames; ++i) {
        // At 22050 Hz, output frame 3 lies at 1.5, halfway between input samples 1 and 2. Beyond
        // the last sample, that sample is repeated.
        const double position = static_cast<double>(i) * rate / kRate;
        const auto at = static_cast<std::size_t>(position);
        const double part = position - static_cast<double>(at);
        const float a = mono[std::min(at, mono.size() - 1)];
        const float b = mono[std::min(at + 1, mono.size() - 1)];
        clip->samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(a + (b - a) * part, -32768.0, 32767.0));
    }
    // The files end in silence for players that drop their last moments; the
    // stream plays every sample, so the silence would only keep it busy. A
    // file of nothing but silence keeps its length: screens wait for its end.
    const auto lastSound = std::find_if(clip->samples.rbegin(), clip->samples.rend(),
                                        [](std::int16_t s) { return s != 0; });
    // base() points just past the last sample that is not zero, so only the zeros after it go.
    if (lastSound != clip->samples.rend())
        clip->samples.erase(lastSound.base(), clip->samples.end());
    return clip;
}

std::shared_ptr<const Clip> ClipCache::load(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        entries_.remove(path);
        return nullptr;
    }
    Entry& entry = entries_[path];
    const QDateTime modified = info.lastModified();
    // A new entry has size -1, which no file has, so the first request goes on to decode.
    if (entry.size == info.size() && entry.modified == modified)
        return entry.clip;
    // Noted before decoding, so a file too large or impossible to open is not tried again at each
    // request. Voices still playing the old clip share its ownership and keep it.
    entry.size = info.size();
    entry.modified = modified;
    entry.clip = nullptr;
    QFile file(path);
    if (info.size() <= kMaxFileBytes && file.open(QIODevice::ReadOnly))
        entry.clip = decodeWav(file.readAll());
    return entry.clip;
}

std::int64_t Mixer::Playing::end() const
{
    // One past the last frame. A voice of 500 samples started at 1000 ends at 1500; stopped at
    // 1100 it ends at 1232, stopped at 1450 still at 1500.
    const auto natural = start + static_cast<std::int64_t>(clip->samples.size());
    return fadeFrom == kNoFade ? natural : std::min(natural, fadeFrom + kFadeFrames);
}

Mixer::Voice Mixer::start(std::shared_ptr<const Clip> clip, std::int64_t atFrame)
{
    // Numbers start at 1 and are not reused, which leaves 0 free to mean no voice.
    const Voice id = next_++;
    voices_.push_back({id, std::move(clip), atFrame, kNoFade});
    return id;
}

void Mixer::stop(Voice voice, std::int64_t atFrame)
{
    for (Playing& p : voices_)
        if (p.id == voice)
            p.fadeFrom = std::min(p.fadeFrom, std::max(atFrame, p.start));
}

void Mixer::render(std::int16_t* out, int count, std::int64_t from) const
{
    // Added up in 32 bits and limited only at the end: two samples of 30000 give 32767 instead of
    // wrapping round.
    std::vector<std::int32_t> sum(static_cast<std::size_t>(count), 0);
    const std::int64_t to = from + count;
    for (const Playing& p : voices_) {
        const std::int64_t first = std::max(from, p.start);
        const std::int64_t last = std::min(to, p.end());
        const std::int16_t* samples = p.clip->samples.data();
        for (std::int64_t f = first; f < last; ++f) {
            std::int32_t s = samples[f - p.start];
            if (f >= p.fadeFrom)
                s = static_cast<std::int32_t>(std::int64_t(s) * (p.fadeFrom + kFadeFrames - f) / kFadeFrames);
            sum[static_cast<std::size_t>(f - from)] += s;
        }
    }
    for (int i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[static_cast<std::size_t>(i)], -32768, 32767));
}

void Mixer::retire(std::int64_t frame, std::vector<Voice>& ended)
{
    std::erase_if(voices_, [&](const Playing& p) {
        if (p.end() > frame)
            return false;
        // A stop during the last frames counts too, even if the clip still reached its natural
        // end.
        if (p.fadeFrom == kNoFade)
            ended.push_back(p.id);
        return true;
    });
}

std::int64_t Mixer::endFrame() const
{
    std::int64_t last = 0;
    for (const Playing& p : voices_)
        last = std::max(last, p.end());
    return last;
}

std::int64_t Mixer::firstEndFrame() const
{
    // 0 could also be a real frame, so callers ask isIdle() first.
    if (voices_.empty())
        return 0;
    std::int64_t first = voices_.front().end();
    for (const Playing& p : voices_)
        first = std::min(first, p.end());
    return first;
}

std::vector<Mixer::Voice> Mixer::clear()
{
    std::vector<Voice> all;
    // Stopped voices still fading are included, unlike in retire().
    for (const Playing& p : voices_)
        all.push_back(p.id);
    voices_.clear();
    return all;
}

} // namespace SoundMix
