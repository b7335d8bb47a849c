// The windows on a screen of twice the density (QT_SCALE_FACTOR=2, under Xvfb):
// the menu, an exercise, a presentation page, the game and the configuration
// dialog are grabbed at device resolution. This program runs twice: at scale 1
// it keeps its grabs; at scale 2 it compares with them.
//
// The measure is the width of an edge: along every row and column of a grab
// (grey levels), a run of steps in one direction that together climb at least
// 96 levels is an edge, and its width is the number of device pixels the run
// spans, counted inside the window's picture controls. Text drawn by Qt at
// scale 2 is the reference: a picture shown from
// its sharp copy has edges as narrow as the text's, a picture of the ordinary
// resolution stretched to twice its size (scale 1 upscaled) has wider ones.

#include "app/course.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "common/controls.h"
#include "coursewindows.h"
#include "support/controlof.h"
#include "settings/configdialogdriver.h"
#include "engine/exercisewindow.h"
#include "game/gamewindow.h"
#include "presentation/pages.h"
#include "presentation/presentationwindow.h"
#include "settings/configdialog.h"
#include "support/headless.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <QtTest>


namespace {

QString shotDir()
{
    return QStringLiteral(ORBIKA_SHOT_DIR);
}

struct EdgeWidth {
    qint64 total = 0; // device pixels spanned by all edges
    int edges = 0;
    double mean() const { return edges ? double(total) / edges : 0.0; }
};

void addEdges(const QImage& image, EdgeWidth& sum)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    qint64& total = sum.total;
    int& edges = sum.edges;
    const auto scan = [&](int count, const std::function<int(int)>& at) {
        int runStart = 0;
        int direction = 0;
        int climb = 0;
        for (int i = 1; i < count; ++i) {
            const int step = at(i) - at(i - 1);
            const int sign = std::abs(step) < 4 ? 0 : (step > 0 ? 1 : -1);
            if (sign != 0 && sign == direction) {
                climb += std::abs(step);
                continue;
            }
            if (direction != 0 && climb >= 96) {
                total += i - 1 - runStart;
                ++edges;
            }
            direction = sign;
            climb = std::abs(step);
            runStart = i - 1;
        }
    };
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        scan(grey.width(), [line](int x) { return int(line[x]); });
    }
    for (int x = 0; x < grey.width(); ++x)
        scan(grey.height(), [&grey, x](int y) { return int(grey.constScanLine(y)[x]); });
}

// The edges inside the given parts of a grab (device pixels).
EdgeWidth edgeWidth(const QImage& image, const QList<QRect>& parts)
{
    EdgeWidth sum;
    for (const QRect& part : parts)
        addEdges(image.copy(part), sum);
    return sum;
}

// Text as the windows draw it, at the ratio of this screen.
QImage referenceText(qreal ratio)
{
    QImage image(QSize(420, 40) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(4, 0, 412, 40), Qt::AlignVCenter, QStringLiteral("Zażółć gęślą jaźń. Lekcja 1, ćwiczenie nr 1"));
    return image;
}

} // namespace

class SharpScreensTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windows_data();
    void windows();
    void lessonPanelSlides();

private:
    // The window at device resolution; `pictures` receives where its
    // pictures lie, in the grab's device pixels.
    QImage grabWindow(const QString& name, QList<QRect>& pictures);
    std::unique_ptr<TestFolder> folder_;
    std::unique_ptr<CourseWindows> course_;
};

void SharpScreensTest::initTestCase()
{
    ORBIKA_SKIP_WITHOUT_SERVERS();
    folder_ = std::make_unique<TestFolder>(
        QStringList{"fx_snd", "fx_mov", "fx_key", "ed_1", "ed_2", "ed_3", "ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas",
                    "zdania.fas"});
    course_ = std::make_unique<CourseWindows>();
    course_->course().intro()->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    QDir().mkpath(shotDir());
}

void SharpScreensTest::cleanupTestCase()
{
    course_.reset();
    folder_.reset();
}

QImage SharpScreensTest::grabWindow(const QString& name, QList<QRect>& pictures)
{
    QWidget* window = nullptr;
    std::unique_ptr<ConfigDialog> dialog;
    if (name == QLatin1String("menu")) {
        window = course_->course().mainMenu();
        window->show();
        course_->course().mainMenu()->start();
    } else if (name == QLatin1String("exercise")) {
        auto* exercise = course_->course().exercise();
        exercise->open(9);
        window = exercise;
        window->show();
    } else if (name == QLatin1String("presentation")) {
        course_->course().presentation()->open(Presentations::kKeyboard);
        window = course_->course().presentation();
        window->show();
    } else if (name == QLatin1String("game")) {
        course_->course().game()->newGame();
        window = course_->course().game();
        window->show();
    } else {
        dialog = std::make_unique<ConfigDialog>();
        ConfigDialogDriver::open(*dialog);
        window = dialog.get();
    }
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    // What showing the window posted (layouts, deferred settings) is done
    // before the grab, which paints the window itself.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    for (const Picture* picture : window->findChildren<Picture*>())
        if (picture->isVisible() && !picture->pixmap().isNull()) {
            const QRect logical(picture->mapTo(window, QPoint(0, 0)), picture->size());
            pictures.append(QRect(logical.topLeft() * ratio, logical.size() * ratio).intersected(shot.rect()));
        }
    window->hide();
    return shot;
}

void SharpScreensTest::windows_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"menu", "exercise", "presentation", "game", "dialog"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void SharpScreensTest::windows()
{
    QFETCH(QString, name);
    const qreal ratio = qApp->devicePixelRatio();
    QList<QRect> pictures;
    const QImage shot = grabWindow(name, pictures);
    QVERIFY(!shot.isNull());
    QVERIFY(!pictures.isEmpty());
    const QString file = shotDir() + QStringLiteral("/scale%1-%2.png").arg(int(ratio)).arg(name);
    QVERIFY(shot.save(file));
    if (ratio == 1)
        return;

    QCOMPARE(ratio, 2.0);
    const QImage ordinary(shotDir() + QStringLiteral("/scale1-%1.png").arg(name));
    if (ordinary.isNull())
        QSKIP("no grab at scale 1: run the scale 1 test first");
    QCOMPARE(shot.size(), ordinary.size() * 2);
    const QImage upscaled = ordinary.scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage reference = referenceText(ratio);
    const EdgeWidth text = edgeWidth(reference, {reference.rect()});
    const EdgeWidth sharp = edgeWidth(shot, pictures);
    const EdgeWidth stretched = edgeWidth(upscaled, pictures);
    qInfo("%s: edge width text %.2f, pictures at scale 2 %.2f (%d edges), at scale 1 upscaled %.2f (%d edges)",
          qPrintable(name), text.mean(), sharp.mean(), sharp.edges, stretched.mean(), stretched.edges);
    QVERIFY(sharp.edges > 1000);
    QVERIFY2(sharp.mean() <= text.mean() + 0.1, qPrintable(QStringLiteral("%1: edges %2 px wide, text %3 px")
                                                                .arg(name).arg(sharp.mean()).arg(text.mean())));
    QVERIFY(sharp.mean() < stretched.mean());
}

// The lesson panel slides the same at either scale (counted in logical
// pixels) and, at scale 2, shows the sharp copy of its picture.
void SharpScreensTest::lessonPanelSlides()
{
    namespace L = MenuLayout;
    MainMenuWindow* menu = course_->course().mainMenu();
    menu->show();
    menu->start();
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const qreal ratio = menu->devicePixelRatioF();
    emit controlOf<HotSpot>(*menu, L::kItems[L::Lekcja1].spot)->clicked();
    QCOMPARE(menu->panelTop(), 0);
    QTRY_VERIFY(!controlOf<QTimer>(*menu, QStringLiteral("Timer1"))->isActive());
    QCOMPARE(menu->panelTop(), -L::kPanelLeadIn);

    const QImage shown =
        controlOf<Picture>(*menu, L::kLessonPanel)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), L::kLessonPanel.rect.size() * ratio);
    const QImage picture = loadProgramImage(QString::fromLatin1(L::kPanelPictures[0]), ratio)
                               .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), L::kPanelPictureSize * ratio);
    QCOMPARE(shown, picture.copy(QRect(QPoint(0, L::kPanelLeadIn) * ratio, shown.size())));
    QVERIFY(menu->grab().save(shotDir() + QStringLiteral("/scale%1-menu-panel.png").arg(int(ratio))));
    menu->hide();
}

ORBIKA_HEADLESS_MAIN(SharpScreensTest, true, false)
#include "tst_sharpscreens.moc"
