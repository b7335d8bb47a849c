// What the exercise screen shows after every key press is what it would
// paint afresh. The screen repaints only what a key changed (outlines lit and
// put out in place, rounded outlines copied from a kept picture, the text
// lines drawn from kept layouts, the gauges' changed rows): a repaint that
// leaves a stale outline, counter, gauge row or text line behind shows here
// as a difference between the window's own pixels and a fresh painting of it.

#include "common/controls.h"
#include "common/cp1250.h"
#include "engine/catalogue.h"
#include "engine/lessonfile.h"
#include "support/exercisescreen.h"

#include <QScreen>
#include <QtTest>

void initDesignResources();

namespace {

// Lines as a drill of full sentences has them: Polish letters, punctuation,
// lines of different lengths (each set the same).
const QStringList kSentences{
    QStringLiteral("Tomek pyta, czy może pisać o swoim psie."),
    QStringLiteral("Nauczycielka uśmiecha się i mówi: \"Oczywiście!\""),
    QStringLiteral("Po dzwonku wszyscy wybiegają na korytarz."),
    QStringLiteral("Źle."),
    QStringLiteral("Zażółć gęślą jaźń."),
    QStringLiteral("Koniec."),
};

QByteArray lessonFile()
{
    LessonFile::LineBytes lines;
    for (int i = 0; i < kSentences.size(); ++i)
        lines[static_cast<std::size_t>(i)] = Cp1250::encode(kSentences[i]);
    QByteArray file;
    for (int set = 0; set < LessonFile::kSetCount; ++set)
        file += LessonFile::encodeRecord(lines);
    return file;
}

QImage rgb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ScreenRepaintTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initDesignResources(); }
    void everyKeyLeavesTheScreenAsFreshlyPainted_data();
    void everyKeyLeavesTheScreenAsFreshlyPainted();
};

void ScreenRepaintTest::everyKeyLeavesTheScreenAsFreshlyPainted_data()
{
    QTest::addColumn<int>("exercise");
    QTest::addColumn<int>("wrongEvery"); // every n-th key is a wrong one
    QTest::addColumn<int>("keys");       // 0: to the end of the run
    QTest::newRow("exercise 1, to the end and its verdict, every fifth wrong") << 1 << 5 << 0;
    QTest::newRow("exercise 7, every second wrong") << 7 << 2 << 60;
    QTest::newRow("exercise 11, with Backspace") << 11 << 4 << 60;
    QTest::newRow("exercise 20, Polish letters") << 20 << 3 << 60;
    QTest::newRow("text drill, to the end, every seventh wrong") << 24 << 7 << 0;
    QTest::newRow("text drill, all right") << 24 << 1000 << 120;
}

void ScreenRepaintTest::everyKeyLeavesTheScreenAsFreshlyPainted()
{
    QFETCH(int, exercise);
    QFETCH(int, wrongEvery);
    QFETCH(int, keys);
    ExerciseScreen s(exercise, {1});
    if (Catalogue::isTextDrill(exercise))
        s.folder.write(Catalogue::lessonFile(exercise), lessonFile());
    QVERIFY(s.exposed());
    s.start();
    QVERIFY(s.form.running());
    // The window's pixels once the repaint a change asked for has been done.
    auto shown = [&s] {
        QCoreApplication::sendPostedEvents();
        return rgb(s.form.screen()->grabWindow(s.form.winId()));
    };
    QCOMPARE(shown(), rgb(s.form.grab()));
    for (int i = 1; s.form.running() && (keys == 0 || i <= keys); ++i) {
        const QChar expected = s.state().ExpectedChar.isEmpty() ? Cp1250::decodeByte(s.state().TargetKey)
                                                                : s.state().ExpectedChar.front();
        s.type(i % wrongEvery == 0 ? QChar(u'~') : expected);
        const QImage screen = shown();
        const QImage fresh = rgb(s.form.grab());
        if (screen != fresh) {
            screen.save(QStringLiteral("screen-repaint-shown.png"));
            fresh.save(QStringLiteral("screen-repaint-fresh.png"));
            QFAIL(qPrintable(QStringLiteral("key %1 ('%2'): the screen differs from a fresh painting "
                                            "(both saved in the test's folder)")
                                 .arg(i)
                                 .arg(expected)));
        }
    }
    if (keys == 0)
        QVERIFY(!s.form.running());
}

QTEST_MAIN(ScreenRepaintTest)
#include "tst_screenrepaint.moc"
