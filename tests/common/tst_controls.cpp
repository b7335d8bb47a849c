// The painted controls draw exactly what the plain Qt widget or painter they
// stand for would: a text label's own layout against QLabel's drawing, a
// rounded shape's kept picture against the shape painted directly.

#include "common/controls.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QtTest>

namespace {

// Both drawn over the same opaque ground, so that antialiased edges count.
template <typename Paint>
QImage over(QSize size, Paint paint)
{
    // A new QImage holds uninitialised pixels, so the fill must come before painting. It also
    // gives two calls of the same size an identical start.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(240, 236, 226));
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace

// Qt Test runs each test slot once for every row added by the slot of the same name ending in
// _data. The widgets are local to the test slot, so a kept layout or picture never carries over
// from one row to the next.
class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void textLabelDrawsAsQLabel_data();
    void textLabelDrawsAsQLabel();
    void roundedShapeDrawsAsPainted_data();
    void roundedShapeDrawsAsPainted();
};

// Column names and types must match the QFETCH lines of the test. The alignment flags travel as an
// int and are cast back to Qt::Alignment there.
void ControlsTest::textLabelDrawsAsQLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("alignment");
    const int centre = Qt::AlignCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    QTest::newRow("a drill line with its appended space") << QStringLiteral("Ala ma kota. ") << 16 << false << centre;
    QTest::newRow("all Polish letters") << QStringLiteral("zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ ") << 16 << false << centre;
    QTest::newRow("the rest of a line, one letter gone")
        << QStringLiteral("omek pyta, czy może pisać o swoim psie. ") << 16 << false << centre;
    QTest::newRow("punctuation and quotes") << QStringLiteral("Nauczycielka mówi: \"Oczywiście!\" ") << 16 << false
                                            << centre;
    QTest::newRow("only the space awaiting Enter") << QStringLiteral(" ") << 16 << false << centre;
    QTest::newRow("wider than the label, clipped")
        << QStringLiteral("Bardzo długa linia tekstu, która nie mieści się w etykiecie o tej szerokości. ") << 16
        << false << centre;
    QTest::newRow("bold, left aligned") << QStringLiteral("wyniki zostaną wysłane później") << 12 << true << left;
    // A QLabel without a buddy draws ampersands as they stand, so all three must appear.
    QTest::newRow("an ampersand is a character") << QStringLiteral("a & b && c") << 16 << false << centre;
}

void ControlsTest::textLabelDrawsAsQLabel()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, alignment);
    const QRect place(0, 0, 425, 20);
    // Owns both labels and is never shown: render() draws a hidden widget too.
    QWidget window;
    auto* own = new TextLabel(&window, QStringLiteral("Own"), place, pixelSize, bold);
    auto* plain = new QLabel(&window);
    plain->setGeometry(place);
    // Sharing the font makes this a comparison of layout and drawing, not of which font was
    // chosen.
    plain->setFont(own->font());
    plain->setAttribute(Qt::WA_TranslucentBackground);
    // The cast gives both list elements one type, without which the loop's initializer list could
    // not be deduced.
    for (QLabel* label : {static_cast<QLabel*>(own), plain}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::Alignment(alignment));
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, QColor(128, 0, 0));
        label->setPalette(colours);
        label->setText(text);
    }
    // DrawChildren alone replaces render()'s default flags and so leaves out the widget's
    // background. The ground filled by over() stays visible around the letters.
    const QImage drawn = over(place.size(), [own](QPainter& p) { own->render(&p, {}, {}, QWidget::DrawChildren); });
    const QImage expected =
        over(place.size(), [plain](QPainter& p) { plain->render(&p, {}, {}, QWidget::DrawChildren); });
    // QImages are compared pixel by pixel with no tolerance, so one differently blended edge pixel
    // fails the row.
    QCOMPARE(drawn, expected);
    // Drawn again from the kept layout, and after a change of text.
    QCOMPARE(over(place.size(), [own](QPainter& p) { own->render(&p, {}, {}, QWidget::DrawChildren); }), expected);
    // Dropping the first character turns the row holding a single space into an empty text, so an
    // empty label is compared as well.
    own->setText(text.mid(1));
    plain->setText(text.mid(1));
    QCOMPARE(over(place.size(), [own](QPainter& p) { own->render(&p, {}, {}, QWidget::DrawChildren); }),
             over(place.size(), [plain](QPainter& p) { plain->render(&p, {}, {}, QWidget::DrawChildren); }));
}

void ControlsTest::roundedShapeDrawsAsPainted_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::newRow("a key outline") << QSize(35, 35) << QColor(0, 0, 255) << 3;
    QTest::newRow("the space bar") << QSize(218, 35) << QColor(0, 0, 255) << 3;
    QTest::newRow("the Enter outline") << QSize(45, 35) << QColor(255, 0, 0) << 4;
}

void ControlsTest::roundedShapeDrawsAsPainted()
{
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    QWidget window;
    auto* shape = new Shape(&window, QStringLiteral("Shape"), QRect(QPoint(), size));
    shape->setRounded(true);
    shape->setPen(colour, width);
    const QImage expected = over(size, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(colour, width);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // A pen is centred on its path, so half its width must lie inside the rectangle to avoid
        // clipping. For 35 by 35 and width 3 the path runs from 1.5 to 33.5 and the stroke covers
        // 0 to 35.
        const qreal inset = width / 2.0;
        p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()).adjusted(inset, inset, -inset, -inset), 6, 6);
    });
    for (int round = 0; round < 2; ++round) // painted, then from the kept picture
        QCOMPARE(over(size, [shape](QPainter& p) { shape->render(&p, {}, {}, QWidget::DrawChildren); }), expected);
    // An unlit shape must leave the bare ground, even though its picture was drawn just before.
    shape->setLit(false);
    QCOMPARE(over(size, [shape](QPainter& p) { shape->render(&p, {}, {}, QWidget::DrawChildren); }),
             over(size, [](QPainter&) {}));
}

// Widgets and fonts need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
