// Sharp pictures for screens of twice the density. The generator's copies: one
// for every picture, exactly twice its pixels, and showing the same picture
// (halved, it matches the ordinary one, so nothing is cropped, shifted or drawn
// at the wrong size). The windows' loading: the sharp copy only above ratio 1,
// the ordinary picture, untouched, at ratio 1. This program runs twice, at
// QT_SCALE_FACTOR 1 and 2.

#include "common/controls.h"
#include "common/hidpi.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QtTest>

void initDesignResources();

namespace {

QString designDir()
{
    return QStringLiteral(ORBIKA_DESIGN_DIR);
}

// How far a sharp copy is from the ordinary picture: the mean
// difference per channel (0..255) and the share of pixels off by more than a
// quarter of the range in some channel. Antialiased edges and text, drawn at
// twice the resolution, differ a little everywhere along them; a shifted or
// wrongly cropped picture differs a lot over whole areas.
struct Difference {
    double mean = 0;
    double farOff = 0;
};

Difference difference(const QImage& ordinary, const QImage& sharp)
{
    // Both are compared at a quarter of the ordinary size: fine detail (text
    // hinted for its size, a hatch pattern of device pixels) averages out, a
    // misplaced part of the picture does not.
    const QSize size = (ordinary.size() / 4).expandedTo(QSize(1, 1));
    const QImage a = ordinary.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = sharp.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    qint64 far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int d[4] = {std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                              std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))};
            sum += d[0] + d[1] + d[2] + d[3];
            if (*std::max_element(d, d + 4) > 64)
                ++far;
        }
    }
    const double pixels = double(a.width()) * a.height();
    return {sum / (4 * pixels), far / pixels};
}

// Every generated picture and its sharp copy, by their paths.
QList<QPair<QString, QString>> pictures()
{
    QList<QPair<QString, QString>> pairs;
    QDirIterator design(designDir(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (design.hasNext()) {
        const QString path = design.next();
        if (!path.contains(QLatin1String("@2x")) && !path.contains(QLatin1String("/icons/")))
            pairs.append({path, designDir() + QLatin1Char('/') + Hidpi::sharpDesign(path.mid(designDir().size() + 1))});
    }
    const QString program = TestFolder::builtProgramDir();
    QDirIterator files(program, {QStringLiteral("*.bmp")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        pairs.append({path, program + QLatin1Char('/') + Hidpi::sharpProgramFile(path.mid(program.size() + 1))});
    }
    return pairs;
}

} // namespace

class SharpPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initDesignResources(); }
    void names_data();
    void names();
    void everyPictureHasAFaithfulSharpCopy();
    void programPictureFollowsTheScreen();
    void designPictureFollowsTheScreen_data();
    void designPictureFollowsTheScreen();
};

void SharpPicturesTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("program");
    QTest::newRow("design") << QStringLiteral("menu/header.png") << QStringLiteral("menu/header@2x.png")
                            << QStringLiteral("menu/header@2x.png");
    QTest::newRow("program bitmap") << QStringLiteral("fx_key/klaw_tcr.bmp") << QStringLiteral("fx_key/klaw_tcr@2x.bmp")
                                    << QStringLiteral("fx_key/klaw_tcr@2x.png");
    QTest::newRow("Windows separator") << QStringLiteral("ed_3\\lek_1.bmp") << QStringLiteral("ed_3\\lek_1@2x.bmp")
                                       << QStringLiteral("ed_3\\lek_1@2x.png");
    QTest::newRow("dot in a folder, none in the file") << QStringLiteral("a.b/c") << QStringLiteral("a.b/c@2x")
                                                       << QStringLiteral("a.b/c@2x.png");
}

void SharpPicturesTest::names()
{
    QFETCH(QString, name);
    QFETCH(QString, design);
    QFETCH(QString, program);
    QCOMPARE(Hidpi::sharpDesign(name), design);
    QCOMPARE(Hidpi::sharpProgramFile(name), program);
}

void SharpPicturesTest::everyPictureHasAFaithfulSharpCopy()
{
    const auto pairs = pictures();
    QVERIFY(pairs.size() > 150);
    QStringList failures;
    for (const auto& [ordinaryPath, sharpPath] : pairs) {
        const QImage ordinary(ordinaryPath);
        const QImage sharp(sharpPath);
        QVERIFY2(!ordinary.isNull(), qPrintable(ordinaryPath));
        if (sharp.isNull() || sharp.size() != ordinary.size() * 2) {
            failures << QStringLiteral("%1: no copy of twice the size").arg(sharpPath);
            continue;
        }
        const Difference d = difference(ordinary, sharp);
        if (qEnvironmentVariableIsSet("ORBIKA_SHOW_DIFFERENCES"))
            qInfo("%6.2f %7.4f %s", d.mean, d.farOff, qPrintable(sharpPath));
        if (d.mean > 8 || d.farOff > 0.02)
            failures << QStringLiteral("%1: mean %2, %3 % far off").arg(sharpPath).arg(d.mean).arg(d.farOff * 100);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A picture of the program folder: the sharp copy at ratio 2 (unreadable copy:
// the ordinary picture), the ordinary picture at ratio 1 whatever lies beside it.
void SharpPicturesTest::programPictureFollowsTheScreen()
{
    TestFolder folder;
    QImage ordinary(10, 6, QImage::Format_RGB888);
    ordinary.fill(Qt::red);
    QImage sharp(20, 12, QImage::Format_RGB888);
    sharp.fill(Qt::blue);
    QVERIFY(ordinary.save(folder.file(QStringLiteral("a.bmp")), "BMP"));
    QVERIFY(sharp.save(folder.file(QStringLiteral("a@2x.png")), "PNG"));
    QVERIFY(QFile::copy(folder.file(QStringLiteral("a.bmp")), folder.file(QStringLiteral("b.bmp"))));
    folder.write(QStringLiteral("b@2x.png"), "not a picture");

    const QImage atOne = loadProgramImage(QStringLiteral("a.bmp"), 1);
    QCOMPARE(atOne.devicePixelRatio(), 1.0);
    QCOMPARE(atOne.pixelColor(0, 0), QColor(Qt::red));
    const QImage atTwo = loadProgramImage(QStringLiteral("a.bmp"), 2);
    QCOMPARE(atTwo.devicePixelRatio(), 2.0);
    QCOMPARE(atTwo.size(), QSize(20, 12));
    QCOMPARE(atTwo.pixelColor(0, 0), QColor(Qt::blue));
    const QImage fallBack = loadProgramImage(QStringLiteral("b.bmp"), 2);
    QCOMPARE(fallBack.devicePixelRatio(), 1.0);
    QCOMPARE(fallBack.size(), QSize(10, 6));

    // A picture control keeps its logical size and shows what suits its screen.
    QWidget window;
    Picture picture(&window, QStringLiteral("Image1"), QRect(0, 0, 1, 1), false);
    picture.loadFile(QStringLiteral("a.bmp"));
    QCOMPARE(picture.size(), QSize(10, 6));
    const bool sharpScreen = picture.devicePixelRatioF() > 1;
    QCOMPARE(picture.pixmap().devicePixelRatio(), sharpScreen ? 2.0 : 1.0);
    QCOMPARE(picture.pixmap().toImage().pixelColor(0, 0), sharpScreen ? QColor(Qt::blue) : QColor(Qt::red));
    QCOMPARE(picture.loadedFile(), QStringLiteral("a.bmp"));
}

// A design picture shows the copy that suits its screen, whether it is decoded
// when first asked for or ahead on another thread; what is set after
// decodeAhead wins over the picture decoded ahead.
void SharpPicturesTest::designPictureFollowsTheScreen_data()
{
    QTest::addColumn<bool>("ahead");
    QTest::addColumn<QString>("then");
    QTest::newRow("decoded when asked for") << false << QString();
    QTest::newRow("decoded ahead") << true << QString();
    QTest::newRow("decoded ahead, then another design") << true << QStringLiteral("design");
    QTest::newRow("decoded ahead, then a picture set") << true << QStringLiteral("pixmap");
    QTest::newRow("decoded ahead, then cleared") << true << QStringLiteral("clear");
}

void SharpPicturesTest::designPictureFollowsTheScreen()
{
    QFETCH(bool, ahead);
    QFETCH(QString, then);
    QWidget window;
    Picture picture(&window, QStringLiteral("Image1"), QRect(0, 0, 10, 10));
    picture.setDesign(QStringLiteral("menu/background.png"));
    if (ahead)
        picture.decodeAhead();
    QString design = QStringLiteral("menu/background.png");
    if (then == QLatin1String("design")) {
        design = QStringLiteral("menu/header.png");
        picture.setDesign(design);
    } else if (then == QLatin1String("pixmap")) {
        QPixmap red(3, 2);
        red.fill(Qt::red);
        picture.setPixmap(red);
        QCOMPARE(picture.pixmap().size(), QSize(3, 2));
        QCOMPARE(picture.pixmap().toImage().pixelColor(1, 1), QColor(Qt::red));
        return;
    } else if (then == QLatin1String("clear")) {
        picture.clear();
        QVERIFY(picture.pixmap().isNull());
        return;
    }
    const QImage ordinary(QStringLiteral(":/design/") + design);
    const QPixmap shown = picture.pixmap();
    QCOMPARE(shown.deviceIndependentSize().toSize(), ordinary.size());
    if (picture.devicePixelRatioF() > 1) {
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), ordinary.size() * 2);
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/design/") + Hidpi::sharpDesign(design)).convertToFormat(QImage::Format_ARGB32));
    } else {
        QCOMPARE(shown.devicePixelRatio(), 1.0);
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32), ordinary.convertToFormat(QImage::Format_ARGB32));
    }
}

QTEST_MAIN(SharpPicturesTest)
#include "tst_sharppictures.moc"
