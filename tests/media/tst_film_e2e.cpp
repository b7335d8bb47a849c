// A film really plays into its rectangle: under an X server of the test's own
// the screen is grabbed while the film runs; the rectangle shows the film's
// changing frames, the window around it stays as it was, and the end-of-film
// notice arrives. Showing the film loads no graphics driver: under a software
// renderer that alone keeps some ninety megabytes resident.

#include "media/mediaplayer.h"
#include "support/headless.h"
#include "support/testfolder.h"
#include "testfilm.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>
#include <set>

namespace {

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The frame whose field colour `seen` is, or -1.
int frameShowing(const QColor& seen)
{
    for (int frame = 0; frame < TestFilm::kFrames; ++frame)
        if (distance(seen, TestFilm::colourOf(frame)) < 60)
            return frame;
    return -1;
}

} // namespace

class FilmTest : public QObject {
    Q_OBJECT
private slots:
    void filmShowsItsFramesInItsRectangle();
};

void FilmTest::filmShowsItsFramesInItsRectangle()
{
    ORBIKA_SKIP_WITHOUT_SERVERS();
    TestFolder folder;
    if (!TestFilm::write(folder.path(), QStringLiteral("fx_mov/test.avi")))
        QSKIP("ffmpeg is not installed");

    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setAutoFillBackground(true);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.setGeometry(0, 0, 771, 540);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect film(200, 246, 368, 288);
    MediaPlayer player(&window, QStringLiteral("MediaPlayer2"));
    QSignalSpy ended(&player, &MediaPlayer::notify);
    PlayFilm(player, QStringLiteral("fx_mov/test.avi"), &window, film.left(), film.top(), film.width(),
             film.height());

    // Grab the screen until the film ends: the middle of the film's field
    // (below the moving bar's path) must show several of its frames, the
    // window just outside the rectangle must stay white.
    std::set<int> framesSeen;
    int grabs = 0;
    QDeadlineTimer deadline(30000);
    while (ended.isEmpty() && !deadline.hasExpired()) {
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        ++grabs;
        const int frame = frameShowing(shot.pixelColor(film.center()));
        if (frame >= 0)
            framesSeen.insert(frame);
        for (const QPoint outside : {film.topLeft() - QPoint(6, 6), film.bottomRight() + QPoint(6, 6),
                                     QPoint(film.left() - 6, film.center().y())})
            QVERIFY2(distance(shot.pixelColor(outside), Qt::white) < 30,
                     qPrintable(QStringLiteral("the film spills over at %1,%2").arg(outside.x()).arg(outside.y())));
        QTest::qWait(30);
    }
    QCOMPARE(ended.count(), 1);
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char* driver : {"/dri/", "libLLVM", "libGLX_mesa"})
        QVERIFY2(!mapped.contains(driver), driver);
    QVERIFY2(framesSeen.size() >= 3, qPrintable(QStringLiteral("%1 frames seen in %2 grabs")
                                                     .arg(framesSeen.size())
                                                     .arg(grabs)));
}

ORBIKA_HEADLESS_MAIN(FilmTest, true, false)
#include "tst_film_e2e.moc"
