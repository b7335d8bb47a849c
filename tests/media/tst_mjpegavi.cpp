// The index of the course's own films (JPEG pictures in an AVI file): the
// frame rate and every picture found in order; anything else (a sound track,
// another codec, no pictures, not an AVI file) is left to the media player.

#include "media/mjpegavi.h"
#include "support/testfolder.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Least significant byte first on every host, as RIFF wants: 40000 becomes 40 9C 00 00. The length
// 4 is explicit because `b` has no terminator and may hold zero bytes.
QByteArray u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray chunk(const QByteArray& id, const QByteArray& body)
{
    // The size leaves out the 8-byte header and the padding: "first" is stored in 14 bytes but
    // states 5.
    QByteArray out = id + u32(quint32(body.size())) + body;
    if (body.size() & 1)
        out.append('\0');
    return out;
}

// The kind counts as part of the body, so an empty list states a size of 4.
QByteArray list(const QByteArray& kind, const QByteArray& body)
{
    return chunk("LIST", kind + body);
}

// `type` and `handler` must be four bytes each, which puts the handler at offset 4 of a 56-byte
// header.
QByteArray stream(const QByteArray& type, const QByteArray& handler)
{
    return list("strl", chunk("strh", type + handler + QByteArray(48, '\0')) + chunk("strf", QByteArray(40, '\0')));
}

QByteArray avi(const QList<QByteArray>& streams, const QByteArray& movi, quint32 microsecondsPerFrame = 40000)
{
    QByteArray header = chunk("avih", u32(microsecondsPerFrame) + QByteArray(52, '\0'));
    for (const QByteArray& s : streams)
        header += s;
    // The index chunk is all zeros, so the pictures' places can be learnt only from the movi list.
    const QByteArray body = "AVI " + list("hdrl", header) + chunk("JUNK", QByteArray(10, '\0')) + list("movi", movi) +
                            chunk("idx1", QByteArray(16, '\0'));
    return "RIFF" + u32(quint32(body.size())) + body;
}

} // namespace

class MjpegAviTest : public QObject {
    Q_OBJECT
private slots:
    void readsTheFramesOfAJpegFilm();
    void leavesOtherFilmsToTheMediaPlayer_data();
    void leavesOtherFilmsToTheMediaPlayer();
};

void MjpegAviTest::readsTheFramesOfAJpegFilm()
{
    TestFolder folder;
    // The odd lengths put a padding byte after each chunk, and "ix00" stands among the pictures
    // without being one.
    const QByteArray movi = chunk("00dc", "first") + chunk("00dc", "second!") + chunk("ix00", "index") +
                            chunk("00db", "third");
    const QByteArray file = avi({stream("vids", "MJPG")}, movi, 83333);
    folder.write(QStringLiteral("film.avi"), file);
    const auto index = MjpegAvi::read(folder.file(QStringLiteral("film.avi")));
    QVERIFY(index);
    // 83333 microseconds are 83.333 ms, kept as whole milliseconds.
    QCOMPARE(index->frameMs, 83);
    QCOMPARE(index->frames.size(), std::size_t(3));
    const QList<QByteArray> expected{"first", "second!", "third"};
    // Offsets lead past the chunk header and sizes exclude the padding, or "first" would come back
    // with a sixth byte.
    for (std::size_t i = 0; i < 3; ++i)
        QCOMPARE(file.mid(index->frames[i].offset, index->frames[i].size), expected[qsizetype(i)]);

    // Cut off in the middle of the last picture: the pictures before it play.
    folder.write(QStringLiteral("cut.avi"), file.left(file.indexOf("third") + 2));
    // The last chunk still states 5 bytes but only "th" remains; the RIFF and movi sizes overrun
    // the end too.
    const auto cut = MjpegAvi::read(folder.file(QStringLiteral("cut.avi")));
    QVERIFY(cut);
    QCOMPARE(cut->frames.size(), std::size_t(2));
}

void MjpegAviTest::leavesOtherFilmsToTheMediaPlayer_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray pictures = chunk("00dc", "frame");
    QTest::newRow("with a sound track")
        << avi({stream("vids", "MJPG"), stream("auds", QByteArray(4, '\0'))}, pictures + chunk("01wb", "pcm"));
    QTest::newRow("another codec") << avi({stream("vids", "H264")}, pictures);
    QTest::newRow("no pictures") << avi({stream("vids", "MJPG")}, {});
    QTest::newRow("no stream header") << avi({}, pictures);
    // The explicit 12 keeps the zero bytes; without it the text would end after five.
    QTest::newRow("a WAV file") << QByteArray("RIFF\x04\0\0\0WAVE", 12);
    QTest::newRow("text") << QByteArray("not a film");
    QTest::newRow("empty") << QByteArray();
}

void MjpegAviTest::leavesOtherFilmsToTheMediaPlayer()
{
    QFETCH(QByteArray, file);
    TestFolder folder;
    folder.write(QStringLiteral("film.avi"), file);
    QVERIFY(!MjpegAvi::read(folder.file(QStringLiteral("film.avi"))));
}

// Needs no display, as only files are read.
QTEST_GUILESS_MAIN(MjpegAviTest)
#include "tst_mjpegavi.moc"
