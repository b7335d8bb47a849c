// The course's sounds, synthesised: clicks and ticks for the hot spots and the
// menu, the key sounds of the exercises and the game, fanfare, explosion, the
// draw's spinning wheel, the message window's two sounds and the default sound
// played in place of a missing file. 44.1 kHz, 16-bit mono WAV.
//
// Every sound starts at its first sample (a key sound must be heard as part of
// the key press) and ends with 300 ms of silence: the low-latency player drops
// the last ~170 ms of a file.

#include "assets/generator.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTailSeconds = 0.3;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

int frames(double seconds)
{
    return static_cast<int>(std::lround(seconds * kRate));
}

// A fixed-seed noise source: the files are the same on every build.
class Noise {
public:
    double next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state_ = 0x5eed;
};

// Noise through a one-pole low-pass: `smoothing` near 0 rumbles, near 1 hisses.
class Rumble {
public:
    double next(double smoothing)
    {
        low_ += (noise_.next() - low_) * smoothing;
        return low_;
    }

private:
    Noise noise_;
    double low_ = 0;
};

// Adds `voice(t)` for `seconds` starting at `start` (both in seconds).
void mix(Samples& out, double start, double seconds, const std::function<double(double)>& voice)
{
    const int first = frames(start);
    const int count = frames(seconds);
    if (static_cast<int>(out.size()) < first + count)
        out.resize(static_cast<std::size_t>(first + count), 0.0);
    // The last 10 ms fade out, so no voice ends with a click.
    const int fade = std::min(count, frames(0.01));
    for (int i = 0; i < count; ++i) {
        const double gain = i < count - fade ? 1.0 : static_cast<double>(count - i) / fade;
        out[static_cast<std::size_t>(first + i)] += gain * voice(static_cast<double>(i) / kRate);
    }
}

// A short linear rise, so a sound starts at once but without a crack.
double attack(double t, double seconds)
{
    return t < seconds ? t / seconds : 1.0;
}

double decay(double t, double tau)
{
    return std::exp(-t / tau);
}

// A soft release over the last `seconds` of a note of length `length`.
double release(double t, double length, double seconds)
{
    return t > length - seconds ? std::max(0.0, (length - t) / seconds) : 1.0;
}

// A square-like wave from its first odd harmonics: buzzy but not harsh.
double buzz(double t, double frequency)
{
    double v = 0;
    for (int k = 1; k <= 13; k += 2)
        v += std::sin(kTwoPi * frequency * k * t) / k;
    return v * 0.8;
}

// A brass-like tone: the first harmonics of a saw with a little vibrato.
double brass(double t, double frequency)
{
    const double f = frequency * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t));
    double v = 0;
    for (int k = 1; k <= 8; ++k)
        v += std::sin(kTwoPi * f * k * t) / k;
    return v * 0.55;
}

// A bell: a partial and its octave, ringing out.
double bell(double t, double frequency, double tau)
{
    return (std::sin(kTwoPi * frequency * t) + 0.35 * std::sin(kTwoPi * frequency * 2.01 * t) * decay(t, tau / 3)) *
           decay(t, tau) * attack(t, 0.002);
}

// A tick: a high partial and a burst of noise, both gone within milliseconds.
void tick(Samples& out, double start, double frequency, double level, Noise& noise)
{
    mix(out, start, 0.03, [&](double t) {
        return level * (0.7 * std::sin(kTwoPi * frequency * t) * decay(t, 0.006) + 0.5 * noise.next() * decay(t, 0.0015));
    });
}

QByteArray wav(Samples samples)
{
    samples.resize(samples.size() + static_cast<std::size_t>(frames(kTailSeconds)), 0.0);
    const double peak = std::max(1e-9, std::abs(*std::max_element(samples.begin(), samples.end(), [](double a, double b) {
        return std::abs(a) < std::abs(b);
    })));
    // Each sound is mixed to its own loudness; only a sum that clips is scaled down.
    const double scale = peak > 0.95 ? 0.95 / peak : 1.0;

    const auto dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    const auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    const auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    u32(36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(dataBytes);
    for (double s : samples)
        u16(static_cast<quint16>(static_cast<qint16>(std::lround(std::clamp(s * scale, -1.0, 1.0) * 32767))));
    return out;
}

Samples click()
{
    Noise noise;
    Samples s;
    tick(s, 0, 3200, 0.75, noise);
    return s;
}

Samples doubleClick()
{
    Noise noise;
    Samples s;
    tick(s, 0, 1700, 0.6, noise);
    tick(s, 0.045, 1500, 0.5, noise);
    return s;
}

Samples softTick()
{
    Samples s;
    mix(s, 0, 0.05, [](double t) {
        const double f = 900 + 500 * decay(t, 0.01); // a little downward chirp
        return 0.35 * std::sin(kTwoPi * f * t) * decay(t, 0.012) * attack(t, 0.001);
    });
    return s;
}

Samples whoosh()
{
    Rumble rumble;
    Samples s;
    mix(s, 0, 0.45, [&](double t) {
        const double swell = std::sin(std::numbers::pi * t / 0.45);
        return swell * (0.45 * rumble.next(0.05 + 0.3 * t) + 0.2 * std::sin(kTwoPi * (300 * t + 1400 * t * t)));
    });
    return s;
}

Samples correctKey()
{
    // A short, bright wooden "tock": loud from the first millisecond.
    Noise noise;
    Samples s;
    mix(s, 0, 0.09, [&](double t) {
        return attack(t, 0.0007) *
               (0.55 * std::sin(kTwoPi * 1320 * t) * decay(t, 0.016) +
                0.25 * std::sin(kTwoPi * 2640 * t) * decay(t, 0.008) + 0.25 * noise.next() * decay(t, 0.0015));
    });
    return s;
}

Samples wrongKey()
{
    // A low double buzz, unmistakably different from the correct key.
    Samples s;
    for (const double start : {0.0, 0.12}) {
        mix(s, start, 0.1, [](double t) {
            return 0.42 * (buzz(t, 150) + 0.6 * buzz(t, 157)) * attack(t, 0.002) * release(t, 0.1, 0.02);
        });
    }
    return s;
}

Samples fanfare()
{
    Samples s;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.6 : 0.13;
        mix(s, i * 0.14, length, [&, i](double t) {
            return 0.5 * brass(t, notes[i]) * attack(t, 0.01) * release(t, length, i == 3 ? 0.3 : 0.03);
        });
    }
    return s;
}

Samples explosion()
{
    Rumble rumble;
    Samples s;
    mix(s, 0, 1.6, [&](double t) {
        // Noise whose brightness and loudness fall away, over a falling thump.
        const double noise = rumble.next(0.01 + 0.3 * decay(t, 0.08));
        const double thump = std::sin(kTwoPi * (70 * t - 15 * t * t)) * decay(t, 0.25);
        return attack(t, 0.003) * (2.5 * noise * decay(t, 0.5) + 0.7 * thump);
    });
    return s;
}

Samples spinningWheel()
{
    // The clicks of a wheel that slows down, then a final clunk.
    Noise noise;
    Samples s;
    double at = 0;
    double interval = 0.035;
    while (at < 1.7) {
        tick(s, at, 2600, 0.5, noise);
        at += interval;
        interval *= 1.075;
    }
    mix(s, at, 0.12, [](double t) { return 0.6 * std::sin(kTwoPi * 330 * t) * decay(t, 0.03) * attack(t, 0.001); });
    return s;
}

Samples alert()
{
    Samples s;
    mix(s, 0, 0.35, [](double t) { return 0.45 * bell(t, 880, 0.12); });
    mix(s, 0.17, 0.5, [](double t) { return 0.45 * bell(t, 587.33, 0.16); });
    return s;
}

Samples finished()
{
    Samples s;
    const double notes[] = {659.25, 783.99, 1046.5};
    for (int i = 0; i < 3; ++i)
        mix(s, i * 0.15, 0.7, [&, i](double t) { return 0.38 * bell(t, notes[i], 0.22); });
    return s;
}

Samples defaultSound()
{
    Samples s;
    mix(s, 0, 0.5, [](double t) { return 0.4 * bell(t, 740, 0.14); });
    return s;
}

} // namespace

ORBIKA_ASSETS(sounds)
{
    const struct {
        const char* file;
        Samples (*make)();
    } sounds[] = {
        {"fx_snd/key_kli1.wav", click},       {"fx_snd/key_kli2.wav", doubleClick},
        {"fx_snd/key_pk.wav", softTick},      {"fx_snd/fx1.wav", whoosh},
        {"fx_snd/key_ok.wav", correctKey},    {"fx_snd/key_wr.wav", wrongKey},
        {"fx_snd/key_fan.wav", fanfare},      {"fx_snd/key_wyb.wav", explosion},
        {"fx_snd/key_kolo.wav", spinningWheel}, {"fx_snd/win_err.wav", alert},
        {"fx_snd/win_end.wav", finished},     {"fx_snd/default.wav", defaultSound},
    };
    for (const auto& sound : sounds)
        ctx.writeProgramFile(QString::fromLatin1(sound.file), wav(sound.make()));
}
