// A film really plays into its rectangle: under an X server of the test's own
// the screen is grabbed while the film runs; the rectangle shows the film's
// changing frames, the window around it stays as it was, and the end-of-film
// notice arrives. Showing the film loads no graphics driver: under a software
// renderer that alone keeps some ninety megabytes resident.

#include "media/filmview.h"
#include "media/mediaplayer.h"
#include "support/headless.h"
#include "support/testfolder.h"
#include "testfilm.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>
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

// Calls `painted` at every paint event of `widget`.
class PaintFollower : public QObject {
public:
    PaintFollower(QWidget* widget, std::function<void()> painted) : widget_(widget), painted_(std::move(painted))
    {
        widget_->installEventFilter(this);
    }
    ~PaintFollower() override { widget_->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_();
        return false;
    }

private:
    QWidget* widget_;
    std::function<void()> painted_;
};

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

    // Grab the screen after every picture the film's field paints, until the
    // film ends: the middle of the field (below the moving bar's path) must
    // show several of its frames, the window just outside the rectangle must
    // stay white. Grabbing follows the paints, not a clock, so a slow machine
    // sees as many pictures as a fast one.
    std::set<int> framesSeen;
    int grabs = 0;
    bool spilled = false;
    auto* field = window.findChild<FilmView*>();
    QVERIFY(field);
    bool grabPending = false;
    auto grabScreen = [&] {
        grabPending = false;
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        ++grabs;
        const int frame = frameShowing(shot.pixelColor(film.center()));
        if (frame >= 0)
            framesSeen.insert(frame);
        for (const QPoint outside : {film.topLeft() - QPoint(6, 6), film.bottomRight() + QPoint(6, 6),
                                     QPoint(film.left() - 6, film.center().y())})
            if (distance(shot.pixelColor(outside), Qt::white) >= 30) {
                spilled = true;
                qWarning("the film spills over at %d,%d", outside.x(), outside.y());
            }
    };
    PaintFollower follower(field, [&] {
        // After the paint has reached the screen: the next turn of the event loop.
        if (!grabPending) {
            grabPending = true;
            QTimer::singleShot(0, &window, grabScreen);
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QVERIFY(!spilled);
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
