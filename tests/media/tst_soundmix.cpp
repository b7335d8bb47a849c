// The sound stream's mixing, without a sound server: WAV files decoded to the
// stream's format (and damaged ones refused), the cache that decodes a file
// once and again only when it changes, voices mixed and clipped, a voice cut
// off fading out without a click, the same stretch rendered again unchanged
// (the stream rewrites what it has queued), and the ends that are reported.

#include "media/soundmix.h"
#include "support/testfolder.h"

#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace SoundMix;

namespace {

QByteArray wav(int channels, int rate, int bits, const QByteArray& data, int format = 1,
               qint64 claimedBytes = -1)
{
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
    u32(static_cast<quint32>(36 + data.size()));
    out.append("WAVE");
    out.append("fmt ");
    u32(16);
    u16(static_cast<quint16>(format));
    u16(static_cast<quint16>(channels));
    u32(static_cast<quint32>(rate));
    u32(static_cast<quint32>(rate * channels * bits / 8));
    u16(static_cast<quint16>(channels * bits / 8));
    u16(static_cast<quint16>(bits));
    out.append("data");
    u32(static_cast<quint32>(claimedBytes >= 0 ? claimedBytes : data.size()));
    out.append(data);
    return out;
}

QByteArray pcm16(const std::vector<qint16>& samples)
{
    QByteArray out;
    for (qint16 s : samples) {
        char b[2];
        qToLittleEndian(s, b);
        out.append(b, 2);
    }
    return out;
}

// A steady tone of `frames` frames at `level`, a quarter period per 4 frames'
// worth of phase: loud enough that a cut without a fade would jump.
std::shared_ptr<const Clip> tone(int frames, int level = 20000)
{
    auto clip = std::make_shared<Clip>();
    for (int i = 0; i < frames; ++i)
        clip->samples.push_back(
            static_cast<qint16>(std::lround(level * std::sin(2 * std::numbers::pi * 440.0 * i / kRate))));
    return clip;
}

int largestStep(const std::vector<qint16>& s)
{
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::abs(int(s[i]) - int(s[i - 1])));
    return step;
}

std::vector<qint16> render(const Mixer& mixer, std::int64_t from, int count)
{
    std::vector<qint16> out(static_cast<std::size_t>(count));
    mixer.render(out.data(), count, from);
    return out;
}

} // namespace

class SoundMixTest : public QObject {
    Q_OBJECT
private slots:
    void decodesPcmToTheStreamFormat_data();
    void decodesPcmToTheStreamFormat();
    void refusesWhatIsNotPlayablePcm_data();
    void refusesWhatIsNotPlayablePcm();
    void cacheDecodesOnceAndAgainWhenTheFileChanges();
    void voicesMixAndClip();
    void aCutFadesOutWithoutAClick();
    void aStretchRendersTheSameAgainWithANewVoice();
    void onlyVoicesPlayedToTheirEndAreReported();
};

void SoundMixTest::decodesPcmToTheStreamFormat_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("samples");

    QTest::newRow("16-bit mono 44.1 kHz, trailing silence dropped")
        << wav(1, kRate, 16, pcm16({100, -200, 300, 0, 0, 0})) << QList<int>{100, -200, 300};
    QTest::newRow("16-bit stereo: channels averaged")
        << wav(2, kRate, 16, pcm16({100, 300, -1000, -3000})) << QList<int>{200, -2000};
    QTest::newRow("8-bit unsigned mono") << wav(1, kRate, 8, QByteArray("\x80\xc0\x40", 3))
                                         << QList<int>{0, 64 * 256, -64 * 256};
    QTest::newRow("22.05 kHz: every frame doubled, the odd ones between")
        << wav(1, kRate / 2, 16, pcm16({0, 1000, 2000})) << QList<int>{0, 500, 1000, 1500, 2000, 2000};
    QTest::newRow("a data size beyond the file: what is there plays")
        << wav(1, kRate, 16, pcm16({7, 8}), 1, 1000) << QList<int>{7, 8};
    QTest::newRow("nothing but silence: kept whole, a screen waits for its end")
        << wav(1, kRate, 16, pcm16({0, 0, 0, 0})) << QList<int>{0, 0, 0, 0};
}

void SoundMixTest::decodesPcmToTheStreamFormat()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, samples);
    const auto clip = decodeWav(file);
    QVERIFY(clip);
    QList<int> got;
    for (qint16 s : clip->samples)
        got << s;
    QCOMPARE(got, samples);
}

void SoundMixTest::refusesWhatIsNotPlayablePcm_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a sound at all, just some text");
    QTest::newRow("RIFF cut short") << wav(1, kRate, 16, pcm16({1, 2})).left(30);
    QTest::newRow("no data chunk") << wav(1, kRate, 16, {}).left(36);
    QTest::newRow("floating point samples") << wav(1, kRate, 32, pcm16({1, 2, 3, 4}), 3);
    QTest::newRow("24-bit samples") << wav(1, kRate, 24, QByteArray(9, '\x10'));
    QTest::newRow("no channels") << wav(0, kRate, 16, pcm16({1, 2}));
    QTest::newRow("rate 0") << wav(1, 0, 16, pcm16({1, 2}));
    QTest::newRow("no frame") << wav(1, kRate, 16, {});
}

void SoundMixTest::refusesWhatIsNotPlayablePcm()
{
    QFETCH(QByteArray, file);
    QVERIFY(!decodeWav(file));
}

void SoundMixTest::cacheDecodesOnceAndAgainWhenTheFileChanges()
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("key.wav"));
    ClipCache cache;
    QVERIFY(!cache.load(path)); // missing

    folder.write(QStringLiteral("key.wav"), wav(1, kRate, 16, pcm16({5, 6})));
    const auto first = cache.load(path);
    QVERIFY(first);
    QCOMPARE(cache.load(path).get(), first.get()); // not decoded again

    // Damaged in place (another size): refused from now on, and remembered so.
    folder.write(QStringLiteral("key.wav"), QByteArray("garbage"));
    QVERIFY(!cache.load(path));
    QVERIFY(!cache.load(path));

    folder.write(QStringLiteral("key.wav"), wav(1, kRate, 16, pcm16({9, 10, 11})));
    const auto mended = cache.load(path);
    QVERIFY(mended);
    QCOMPARE(mended->samples.size(), std::size_t(3));

    QFile::remove(path);
    QVERIFY(!cache.load(path));
}

void SoundMixTest::voicesMixAndClip()
{
    auto loud = std::make_shared<Clip>();
    loud->samples = {30000, -30000, 1000, 1000};
    auto soft = std::make_shared<Clip>();
    soft->samples = {10000, -10000, 500};
    Mixer mixer;
    mixer.start(loud, 10);
    mixer.start(soft, 11);
    const std::vector<qint16> out = render(mixer, 9, 7);
    QCOMPARE(out, (std::vector<qint16>{0, 30000, -30000 + 10000, 1000 - 10000, 1000 + 500, 0, 0}));
    mixer.start(soft, 20);
    mixer.start(soft, 20);
    mixer.start(soft, 20);
    mixer.start(soft, 20);
    QCOMPARE(render(mixer, 20, 2), (std::vector<qint16>{32767, -32768}));
}

void SoundMixTest::aCutFadesOutWithoutAClick()
{
    const auto clip = tone(kRate);
    const int ownStep = largestStep(clip->samples);
    // Cut at every phase of the wave's first period: never a jump larger than
    // the tone's own plus the fade's slope (a cut without the fade jumps by up
    // to the whole level, 20000), and silence once the fade has run out.
    const int fadeSlope = 20000 / kFadeFrames + 1;
    for (int cut = 1000; cut < 1000 + kRate / 440; cut += 7) {
        Mixer mixer;
        const auto voice = mixer.start(clip, 0);
        mixer.stop(voice, cut);
        const std::vector<qint16> out = render(mixer, 0, cut + kFadeFrames + 100);
        QVERIFY2(largestStep(out) <= ownStep + fadeSlope, qPrintable(QStringLiteral("cut at %1").arg(cut)));
        for (int i = cut + kFadeFrames; i < int(out.size()); ++i)
            QCOMPARE(out[std::size_t(i)], qint16(0));
    }
    // Cut off by the next voice of the same kind as a key is: the new sound
    // starts within the old one's fade, and the sum does not jump either.
    Mixer mixer;
    const auto first = mixer.start(clip, 0);
    mixer.stop(first, 1234);
    mixer.start(clip, 1234);
    QVERIFY(largestStep(render(mixer, 0, 3000)) <= 2 * ownStep);
}

void SoundMixTest::aStretchRendersTheSameAgainWithANewVoice()
{
    const auto clip = tone(2000);
    Mixer mixer;
    const auto first = mixer.start(clip, 0);
    const std::vector<qint16> before = render(mixer, 500, 1000);
    QCOMPARE(render(mixer, 500, 1000), before);
    // A voice started (and another stopped) later leaves the earlier frames as they were.
    mixer.start(clip, 1200);
    mixer.stop(first, 1300);
    const std::vector<qint16> after = render(mixer, 500, 1000);
    QVERIFY(std::equal(before.begin(), before.begin() + 700, after.begin()));
    QVERIFY(!std::equal(before.begin() + 700, before.end(), after.begin() + 700));
}

void SoundMixTest::onlyVoicesPlayedToTheirEndAreReported()
{
    Mixer mixer;
    const auto whole = mixer.start(tone(100), 0);
    const auto cut = mixer.start(tone(1000), 0);
    const auto later = mixer.start(tone(100), 500);
    mixer.stop(cut, 50);
    std::vector<Mixer::Voice> ended;
    mixer.retire(99, ended);
    QVERIFY(ended.empty());
    mixer.retire(100, ended);
    QCOMPARE(ended, std::vector<Mixer::Voice>{whole});
    QVERIFY(!mixer.isIdle());
    QCOMPARE(mixer.endFrame(), std::int64_t(600));
    ended.clear();
    mixer.retire(600, ended);
    QCOMPARE(ended, std::vector<Mixer::Voice>{later}); // the cut voice went silently
    QVERIFY(mixer.isIdle());
}

QTEST_GUILESS_MAIN(SoundMixTest)
#include "tst_soundmix.moc"
