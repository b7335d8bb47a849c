// The generated keyboard pictures, stretched to the keyboard control as the
// exercise screen shows them: every key under its outline, for every layout,
// shade and hands choice.
//
// A key's edges are found by walking from the middle of its outline outwards
// until the keyboard case shows between the keys. Each edge must lie within
// 2 px of the outline's edge; where two outlines of the table overlap, the
// edge may sit anywhere in the shared strip.

#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "settings/exerciseappearance.h"
#include "support/testfolder.h"

#include <QImage>
#include <QtTest>

namespace G = KeyboardGeometry;

namespace {

constexpr int kTolerance = 2;
const QRect kControl = ExerciseLayout::kKeyboard.rect;

struct Key {
    QString name;
    QRect outline;        // screen coordinates
    int horizontalY = -1; // the row to walk along for the left and right edges (default: middle)
    int verticalX = -1;   // the column to walk along for the top and bottom edges (default: middle)
};

QList<Key> keysOf(int layout)
{
    QList<Key> keys;
    for (const G::Outline& o : G::kOutlines) {
        Key key{QString::fromUtf8(o.key), G::outlineRect(o.shape, layout)};
        if (o.shape == G::kEnter && layout != 4) {
            // The L-shaped Enter: its whole picture outline; its sides are
            // found along the lower part, its top along the upper part.
            key.outline = G::kEnterPicture;
            key.horizontalY = G::kEnterLowerPart.center().y();
            key.verticalX = G::kEnterUpperPart.center().x();
        }
        keys.append(key);
    }
    return keys;
}

int colourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The skin of the hands, whatever lies under it: warm, moderately saturated.
bool isSkin(QRgb c)
{
    const int rg = qRed(c) - qGreen(c);
    const int gb = qGreen(c) - qBlue(c);
    return rg >= 18 && rg <= 60 && gb >= 15 && gb <= 60;
}

struct Picture {
    QImage image;
    QRgb caseColour;
    bool hands;

    QRgb at(const QPoint& screen) const { return image.pixel(screen - kControl.topLeft()); }
    bool isCase(const QPoint& screen) const { return colourDistance(at(screen), caseColour) < 24; }
    bool inside(const QPoint& screen) const { return image.rect().contains(screen - kControl.topLeft()); }
};

// The first point from `from` in direction `step` where the case shows (two
// pixels of it, so the rim of a letter never passes for a gap); the key's edge
// is the point before it. Nothing when a hand covers the way.
std::optional<int> walkToEdge(const Picture& picture, QPoint from, const QPoint& step)
{
    for (QPoint p = from; picture.inside(p + step); p += step) {
        if (picture.hands && isSkin(picture.at(p)))
            return std::nullopt;
        if (picture.isCase(p) && picture.isCase(p + step)) {
            const QPoint edge = p - step;
            return step.x() != 0 ? edge.x() : edge.y();
        }
    }
    return std::nullopt;
}

// How far other outlines reach into `outline` across each of its edges.
struct Slack {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Slack slackOf(const Key& key, const QList<Key>& keys)
{
    Slack slack;
    for (const Key& other : keys) {
        if (other.name == key.name && other.outline == key.outline)
            continue;
        const QRect shared = key.outline.intersected(other.outline);
        if (shared.isEmpty())
            continue;
        if (shared.width() >= shared.height()) {
            int& side = other.outline.center().y() > key.outline.center().y() ? slack.bottom : slack.top;
            side = std::max(side, shared.height());
        } else {
            int& side = other.outline.center().x() > key.outline.center().x() ? slack.right : slack.left;
            side = std::max(side, shared.width());
        }
    }
    return slack;
}

QString pictureName(int layout, bool light, bool hands)
{
    return *ExerciseAppearance::keyboardPicture(layout, light, hands);
}

Picture load(const QString& name, bool hands)
{
    QImage image(TestFolder::builtProgramDir() + QLatin1Char('/') + name);
    if (image.isNull())
        return {};
    // Shown stretched to the control, whatever size the file has.
    image = image.convertToFormat(QImage::Format_RGB32)
                .scaled(kControl.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The case shows in the margin left of the keys, halfway down.
    const QRgb caseColour = image.pixel(3, kControl.height() / 2);
    return {image, caseColour, hands};
}

} // namespace

class KeyboardPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyLiesUnderItsOutline_data();
    void everyKeyLiesUnderItsOutline();
    void handsLeaveTheKeysWhereTheyAre_data();
    void handsLeaveTheKeysWhereTheyAre();
    void placeholderShowsNoLegend();
};

void KeyboardPicturesTest::everyKeyLiesUnderItsOutline_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hands");
    for (int layout = 1; layout <= 4; ++layout)
        for (const bool light : {true, false})
            for (const bool hands : {false, true}) {
                const QString file = pictureName(layout, light, hands);
                QTest::addRow("%s", qPrintable(file)) << layout << file << hands;
            }
}

void KeyboardPicturesTest::everyKeyLiesUnderItsOutline()
{
    QFETCH(int, layout);
    QFETCH(QString, file);
    QFETCH(bool, hands);
    const Picture picture = load(file, hands);
    QVERIFY2(!picture.image.isNull(), qPrintable(file + QStringLiteral(" is missing")));

    const QList<Key> keys = keysOf(layout);
    QStringList faults;
    int edgesChecked = 0;
    for (const Key& key : keys) {
        const QRect o = key.outline;
        const Slack slack = slackOf(key, keys);
        const int y = key.horizontalY >= 0 ? key.horizontalY : o.center().y();
        const int x = key.verticalX >= 0 ? key.verticalX : o.center().x();
        const struct {
            const char* side;
            QPoint from;
            QPoint step;
            int expected;
            int inward; // +1 when a smaller value lies inside the outline
            int slack;
        } edges[] = {
            {"left", {x, y}, {-1, 0}, o.left(), -1, slack.left},
            {"right", {x, y}, {1, 0}, o.right(), 1, slack.right},
            {"top", {x, y}, {0, -1}, o.top(), -1, slack.top},
            {"bottom", {x, y}, {0, 1}, o.bottom(), 1, slack.bottom},
        };
        for (const auto& edge : edges) {
            const std::optional<int> found = walkToEdge(picture, edge.from, edge.step);
            if (!found) {
                if (!hands)
                    faults << QStringLiteral("%1: no %2 edge").arg(key.name, edge.side);
                continue;
            }
            ++edgesChecked;
            // Positive: the key's edge lies inside the outline.
            const int inside = (edge.expected - *found) * edge.inward;
            if (inside < -kTolerance || inside > kTolerance + edge.slack)
                faults << QStringLiteral("%1 (%2,%3 %4x%5): %6 edge at %7, outline at %8")
                              .arg(key.name)
                              .arg(o.left())
                              .arg(o.top())
                              .arg(o.width())
                              .arg(o.height())
                              .arg(edge.side)
                              .arg(*found)
                              .arg(edge.expected);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // The hands cover the keys below the home row only: most edges stay visible.
    QVERIFY2(edgesChecked >= keys.size() * 4 * 2 / 3, qPrintable(QString::number(edgesChecked)));
}

void KeyboardPicturesTest::handsLeaveTheKeysWhereTheyAre_data()
{
    QTest::addColumn<QString>("plainFile");
    QTest::addColumn<QString>("handsFile");
    for (int layout = 1; layout <= 4; ++layout)
        for (const bool light : {true, false}) {
            const QString hands = pictureName(layout, light, true);
            QTest::addRow("%s", qPrintable(hands)) << pictureName(layout, light, false) << hands;
        }
}

void KeyboardPicturesTest::handsLeaveTheKeysWhereTheyAre()
{
    QFETCH(QString, plainFile);
    QFETCH(QString, handsFile);
    const Picture plain = load(plainFile, false);
    const Picture hands = load(handsFile, true);
    QVERIFY(!plain.image.isNull() && !hands.image.isNull());
    int skin = 0;
    int differing = 0;
    for (int y = 0; y < plain.image.height(); ++y)
        for (int x = 0; x < plain.image.width(); ++x) {
            const QRgb h = hands.image.pixel(x, y);
            if (isSkin(h))
                ++skin;
            else if (colourDistance(h, plain.image.pixel(x, y)) > 60)
                ++differing;
        }
    const int area = plain.image.width() * plain.image.height();
    // Hands are there, they do not hide the keyboard, and outside them (save
    // their antialiased rims) the keyboard is the plain one.
    QVERIFY2(skin > area / 20 && skin < area / 3, qPrintable(QString::number(skin)));
    QVERIFY2(differing < area / 100, qPrintable(QString::number(differing)));
}

void KeyboardPicturesTest::placeholderShowsNoLegend()
{
    const Picture placeholder = load(ExerciseAppearance::kKeyboardPlaceholder, false);
    QVERIFY(!placeholder.image.isNull());
    // A blank keyboard: no dark legend pixel anywhere on a pale picture.
    int darkest = 255 * 3;
    for (int y = 0; y < placeholder.image.height(); ++y)
        for (int x = 0; x < placeholder.image.width(); ++x) {
            const QRgb c = placeholder.image.pixel(x, y);
            darkest = std::min(darkest, qRed(c) + qGreen(c) + qBlue(c));
        }
    QVERIFY2(darkest > 3 * 150, qPrintable(QString::number(darkest)));
}

QTEST_MAIN(KeyboardPicturesTest)
#include "tst_keyboardpictures.moc"
