// The keyboard pictures of the exercise screen: a light and a dark keyboard for
// each of the four Backspace / Enter / right Shift / backslash arrangements,
// with and without hands resting on the home row, and the empty keyboard shown
// when the preview is off. Each picture is drawn at the size it is shown
// (550 x 195 at 55, 70 of the screen), so every key lies under its outline from
// the outline table.

#include "art/style.h"
#include "assets/generator.h"
#include "assets/keyboard_art.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "settings/exerciseappearance.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace {

namespace G = KeyboardGeometry;

const QRect kPicture = ExerciseLayout::kKeyboard.rect;

// Space between two neighbouring caps, and between a cap and its outline's edge.
constexpr int kCapInset = 2;
constexpr int kCapGap = 3;

struct Legend {
    QString main;    // the base character, or the key's name
    QString shifted; // the character with Shift, drawn above
    QString polish;  // the letter with right Alt, drawn in the corner
};

// A key cap in screen coordinates. The L-shaped Enter has two parts.
struct Cap {
    QRect part;
    QRect upperPart; // only for the L-shaped Enter
    bool outlined;   // an outline lies over it: its place is fixed by the table
    Legend legend;
    bool homeBump = false;
};

// The legends of a Polish keyboard with the US-style arrangement: Polish
// letters come with the right Alt.
Legend legendOf(const QString& key)
{
    static const QList<QPair<QString, Legend>> table{
        {"`", {"`", "~", {}}},   {"1", {"1", "!", {}}},  {"2", {"2", "@", {}}},  {"3", {"3", "#", {}}},
        {"4", {"4", "$", {}}},   {"5", {"5", "%", {}}},  {"6", {"6", "^", {}}},  {"7", {"7", "&", {}}},
        {"8", {"8", "*", {}}},   {"9", {"9", "(", {}}},  {"0", {"0", ")", {}}},  {"-", {"-", "_", {}}},
        {"=", {"=", "+", {}}},   {"[", {"[", "{", {}}},  {"]", {"]", "}", {}}},  {"\\", {"\\", "|", {}}},
        {";", {";", ":", {}}},   {"'", {"'", "\"", {}}}, {",", {",", "<", {}}},  {".", {".", ">", {}}},
        {"/", {"/", "?", {}}},   {"a", {"A", {}, "Ą"}},  {"c", {"C", {}, "Ć"}},  {"e", {"E", {}, "Ę"}},
        {"l", {"L", {}, "Ł"}},   {"n", {"N", {}, "Ń"}},  {"o", {"O", {}, "Ó"}},  {"s", {"S", {}, "Ś"}},
        {"x", {"X", {}, "Ź"}},   {"z", {"Z", {}, "Ż"}},  {"Alt", {"Alt Gr", {}, {}}},
        {"Backspace", {"Backspace", {}, {}}},
    };
    for (const auto& [name, legend] : table)
        if (name == key)
            return legend;
    if (key.size() == 1)
        return {key.toUpper(), {}, {}};
    return {key, {}, {}};
}

bool isLShapedEnter(int layout)
{
    return layout != 4;
}

// Every cap of one layout: the keys under the outlines at their outline
// places, and the keys no drill points at (Tab, Caps Lock, the bottom row's
// modifiers) fitted around them.
std::vector<Cap> capsOf(int layout)
{
    std::vector<Cap> caps;
    for (const G::Outline& o : G::kOutlines) {
        Cap cap{G::outlineRect(o.shape, layout), {}, true, legendOf(QString::fromUtf8(o.key))};
        if (o.shape == G::kEnter && isLShapedEnter(layout)) {
            cap.part = G::kEnterLowerPart;
            cap.upperPart = G::kEnterUpperPart;
        }
        cap.homeBump = o.key == std::string_view("f") || o.key == std::string_view("j");
        caps.push_back(cap);
    }
    const auto plain = [](int left, int top, int width, const QString& name) {
        return Cap{QRect(left, top, width, G::kOutlineHeight), {}, false, {name, {}, {}}};
    };
    caps.push_back(plain(63, G::kUpperTop, 54, QStringLiteral("Tab")));
    caps.push_back(plain(63, G::kHomeTop, 62, QStringLiteral("Caps Lock")));
    caps.push_back(plain(63, G::kSpaceTop, 48, QStringLiteral("Ctrl")));
    caps.push_back(plain(111, G::kSpaceTop, 42, QStringLiteral("Win")));
    caps.push_back(plain(153, G::kSpaceTop, 45, QStringLiteral("Alt")));
    caps.push_back(plain(460, G::kSpaceTop, 42, QStringLiteral("Win")));
    caps.push_back(plain(502, G::kSpaceTop, 42, QStringLiteral("Menu")));
    caps.push_back(plain(544, G::kSpaceTop, 49, QStringLiteral("Ctrl")));
    return caps;
}

// Two rectangles closer than the gap: the edge between them moves. An edge
// shared by two outlined keys goes to the middle of the outlines' overlap; a
// key without an outline simply makes room.
void separate(QRect& a, bool aFixed, QRect& b, bool bFixed)
{
    const QRect grown = a.adjusted(-kCapGap + 1, -kCapGap + 1, kCapGap - 1, kCapGap - 1);
    if (!grown.intersects(b))
        return;
    const QRect overlap = a.intersected(b.adjusted(-kCapGap, -kCapGap, kCapGap, kCapGap));
    const bool stacked = overlap.width() >= overlap.height();
    QRect* first = &a;
    QRect* second = &b;
    bool firstFixed = aFixed;
    bool secondFixed = bFixed;
    if (stacked ? a.center().y() > b.center().y() : a.center().x() > b.center().x()) {
        std::swap(first, second);
        std::swap(firstFixed, secondFixed);
    }
    // `first` is above (or left of) `second`.
    const int firstEnd = stacked ? first->bottom() + 1 : first->right() + 1;
    const int secondStart = stacked ? second->top() : second->left();
    int newEnd = firstEnd;
    int newStart = secondStart;
    if (firstFixed && secondFixed) {
        const int middle = (firstEnd + secondStart) / 2;
        newEnd = middle - kCapGap / 2;
        newStart = newEnd + kCapGap;
    } else if (firstFixed) {
        newStart = firstEnd + kCapGap;
    } else {
        newEnd = secondStart - kCapGap;
    }
    if (stacked) {
        first->setBottom(newEnd - 1);
        second->setTop(newStart);
    } else {
        first->setRight(newEnd - 1);
        second->setLeft(newStart);
    }
}

void fitCaps(std::vector<Cap>& caps)
{
    for (Cap& cap : caps) {
        cap.part = cap.part.adjusted(kCapInset, kCapInset, -kCapInset, -kCapInset);
        if (!cap.upperPart.isNull())
            cap.upperPart = cap.upperPart.adjusted(kCapInset, kCapInset, -kCapInset, 0);
    }
    for (std::size_t i = 0; i < caps.size(); ++i) {
        for (std::size_t j = i + 1; j < caps.size(); ++j) {
            Cap& a = caps[i];
            Cap& b = caps[j];
            separate(a.part, a.outlined, b.part, b.outlined);
            if (!a.upperPart.isNull())
                separate(a.upperPart, a.outlined, b.part, b.outlined);
            if (!b.upperPart.isNull())
                separate(b.upperPart, b.outlined, a.part, a.outlined);
        }
    }
}

struct Shade {
    QColor background; // outside the rounded case
    QColor caseColour;
    QColor caseEdge;
    QColor side;
    QColor face;
    QColor faceTop;
    QColor ink;
    QColor inkSoft;
    QColor polish;
};

const Shade kLight{Style::kPaper,          QColor(178, 170, 154), QColor(140, 133, 119),
                   QColor(214, 207, 193),  QColor(250, 248, 242), QColor(255, 255, 252),
                   QColor(40, 40, 44),     QColor(92, 92, 98),    Style::kOrangeDark};
const Shade kDark{Style::kPaper,          QColor(22, 24, 28),    QColor(8, 9, 11),
                  QColor(70, 75, 84),     QColor(40, 44, 51),    QColor(50, 55, 63),
                  QColor(244, 244, 244),  QColor(190, 194, 202), Style::kOrange};
const Shade kBlank{Style::kPaper,          QColor(206, 202, 194), QColor(184, 179, 170),
                   QColor(226, 222, 214),  QColor(236, 233, 227), QColor(240, 238, 233),
                   QColor(0, 0, 0, 0),     QColor(0, 0, 0, 0),    QColor(0, 0, 0, 0)};

QPainterPath roundedPath(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// The outline of a cap's side and of its top face, in picture coordinates.
QPainterPath capPath(const Cap& cap, qreal inLeft, qreal inTop, qreal inRight, qreal inBottom, qreal radius)
{
    const QPointF origin = kPicture.topLeft();
    const auto inner = [&](const QRect& r) {
        return QRectF(r).translated(-origin).adjusted(inLeft, inTop, -inRight, -inBottom);
    };
    QPainterPath path = roundedPath(inner(cap.part), radius);
    if (!cap.upperPart.isNull()) {
        // The upper part reaches down into the lower one, so the two join
        // without a seam.
        QRect upper = cap.upperPart;
        upper.setBottom(cap.part.bottom());
        path = path.united(roundedPath(inner(upper), radius));
    }
    return path.simplified();
}

// The top face of a cap, where the legends are written: the one-row part, or
// the upper part of the L-shaped Enter.
QRectF faceOf(const Cap& cap)
{
    const QRect r = cap.upperPart.isNull() ? cap.part : cap.upperPart;
    return QRectF(r).translated(-QPointF(kPicture.topLeft())).adjusted(3, 2, -3, -5);
}

// Writes `text` with its baseline at `baseline`, from `left` (or ending at
// `left` when `alignRight`).
void legendText(QPainter& p, const QString& text, int pixelSize, const QColor& colour, qreal left, qreal baseline,
                bool alignRight = false)
{
    p.setFont(Style::sans(pixelSize, true));
    p.setPen(colour);
    const qreal x = alignRight ? left - p.fontMetrics().horizontalAdvance(text) : left;
    Style::text(p, QPointF(x, baseline), text, Style::TextRole::KeyLabel);
}

void drawLegend(QPainter& p, const Cap& cap, const Shade& shade)
{
    const Legend& legend = cap.legend;
    const QRectF face = faceOf(cap);
    const qreal left = face.left() + 3;
    if (legend.main == QLatin1String("Space"))
        return;
    if (!legend.shifted.isEmpty()) {
        legendText(p, legend.shifted, 11, shade.inkSoft, left, face.top() + 10);
        legendText(p, legend.main, 12, shade.ink, left, face.bottom() - 2);
    } else if (legend.main.size() == 1) {
        legendText(p, legend.main, 15, shade.ink, left, face.top() + 13);
    } else {
        QString text = legend.main;
        int size = 10;
        if (text == QLatin1String("Backspace") && face.width() < 40) {
            text = QStringLiteral("←");
            size = 15;
        } else if (text == QLatin1String("Enter")) {
            text = QStringLiteral("Enter ↵");
        }
        // A name too long for its key even at the smallest readable size is
        // left out: the key's shape says enough.
        const int smallest = Style::smallestPixelSize(Style::TextRole::KeyLabel, true);
        p.setFont(Style::sans(size, true));
        while (size > smallest && p.fontMetrics().horizontalAdvance(text) > face.width() - 4)
            p.setFont(Style::sans(--size, true));
        if (p.fontMetrics().horizontalAdvance(text) <= face.width() - 4)
            legendText(p, text, size, shade.inkSoft, left, face.bottom() - 3);
    }
    if (!legend.polish.isEmpty())
        legendText(p, legend.polish, 11, shade.polish, face.right() - 2, face.bottom() - 2, true);
    if (cap.homeBump) {
        // The raised mark that lets the index fingers find the home row.
        p.setPen(Qt::NoPen);
        p.setBrush(shade.side);
        p.drawRoundedRect(QRectF(face.center().x() - 5, face.bottom() - 4, 10, 2.5), 1, 1);
    }
}

void drawCap(QPainter& p, const Cap& cap, const Shade& shade, bool legends)
{
    p.setPen(Qt::NoPen);
    p.setBrush(shade.side);
    p.drawPath(capPath(cap, 0, 0, 0, 0, 5));
    p.setBrush(shade.face);
    p.drawPath(capPath(cap, 3, 2, 3, 5, 4));
    // A faint highlight along the face's top edge.
    p.setBrush(shade.faceTop);
    p.save();
    p.setClipPath(capPath(cap, 3, 2, 3, 5, 4));
    const QRectF face = faceOf(cap);
    p.drawRect(QRectF(face.left(), face.top(), face.width(), 4));
    p.restore();
    if (legends)
        drawLegend(p, cap, shade);
}

// A finger from its base to its tip, narrowing towards the tip.
QPainterPath finger(const QPointF& base, const QPointF& tip, qreal baseWidth, qreal tipWidth)
{
    const QPointF along = tip - base;
    const qreal length = std::hypot(along.x(), along.y());
    const QPointF across = QPointF(-along.y(), along.x()) / length;
    QPainterPath path;
    path.moveTo(base + across * baseWidth / 2);
    path.lineTo(tip + across * tipWidth / 2);
    path.lineTo(tip - across * tipWidth / 2);
    path.lineTo(base - across * baseWidth / 2);
    path.closeSubpath();
    path.addEllipse(tip, tipWidth / 2, tipWidth / 2);
    path.addEllipse(base, baseWidth / 2, baseWidth / 2);
    return path.simplified();
}

// Two hands resting on the home row: the fingertips on the lower half of
// A S D F and J K L ;, the thumbs on the space bar. Drawn on a layer of their
// own (silhouette edge first, then the skin over every part, so no seam shows
// where a finger meets the palm) and laid over the keyboard see-through, so
// the keys under the fingers stay readable.
void drawHands(QPainter& painter, int layout)
{
    const QPointF origin = kPicture.topLeft();
    const auto tipOn = [&](const char* key) {
        for (const G::Outline& o : G::kOutlines)
            if (std::string_view(o.key) == key)
                return QRectF(G::outlineRect(o.shape, layout)).center() - origin + QPointF(0, 10);
        return QPointF();
    };
    struct Hand {
        const char* fingers[4]; // little finger first
        qreal palmX;            // picture coordinates
        qreal thumbX;
    };
    const Hand hands[2] = {
        {{"a", "s", "d", "f"}, 150, 222},
        {{";", "l", "k", "j"}, 355, 284},
    };
    const qreal spaceY = QRectF(G::outlineRect(G::kSpace, layout)).center().y() - origin.y();
    const qreal palmY = 204;

    std::vector<QPainterPath> parts;
    std::vector<QPointF> tips;
    for (const Hand& hand : hands) {
        QPainterPath palm;
        palm.addEllipse(QPointF(hand.palmX, palmY), 68, 36);
        parts.push_back(palm);
        for (int i = 0; i < 4; ++i) {
            const QPointF tip = tipOn(hand.fingers[i]);
            const QPointF base(hand.palmX + (tip.x() - hand.palmX) * 0.75, palmY - 26);
            parts.push_back(finger(base, tip, i == 0 ? 18 : 21, i == 0 ? 13 : 15));
            tips.push_back(tip);
        }
        const QPointF thumbTip(hand.thumbX, spaceY + 3);
        const QPointF thumbBase(hand.palmX + (hand.thumbX - hand.palmX) * 0.35, palmY - 14);
        parts.push_back(finger(thumbBase, thumbTip, 26, 17));
        tips.push_back(thumbTip);
    }

    QImage layer = Style::blank(kPicture.size());
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin(236, 194, 158);
    const QColor skinEdge(150, 98, 68);
    p.setPen(QPen(skinEdge, 3));
    p.setBrush(skinEdge);
    for (const QPainterPath& part : parts)
        p.drawPath(part);
    p.setPen(Qt::NoPen);
    p.setBrush(skin);
    for (const QPainterPath& part : parts)
        p.drawPath(part);
    p.setBrush(QColor(250, 230, 216));
    for (const QPointF& tip : tips)
        p.drawRoundedRect(QRectF(tip.x() - 4.5, tip.y() - 5, 9, 7), 3, 3);
    p.end();

    painter.save();
    painter.setOpacity(0.78);
    painter.drawImage(0, 0, layer);
    painter.restore();
}

QImage keyboardPicture(int layout, const Shade& shade, bool legends, bool hands)
{
    QImage image = Style::canvas(kPicture.width(), kPicture.height(), shade.background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(shade.caseEdge, 1));
    p.setBrush(shade.caseColour);
    const QRectF caseRect(KeyboardArt::kCaseLeft - kPicture.left(), 0, KeyboardArt::kCaseRight + 1 - KeyboardArt::kCaseLeft,
                          kPicture.height());
    p.drawRoundedRect(caseRect.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);

    std::vector<Cap> caps = capsOf(layout);
    fitCaps(caps);
    for (const Cap& cap : caps)
        drawCap(p, cap, shade, legends);
    if (hands)
        drawHands(p, layout);
    return image;
}

} // namespace

QImage KeyboardArt::lightKeyboard(int layout)
{
    return keyboardPicture(layout, kLight, true, false);
}

ORBIKA_ASSETS(keyboardPictures)
{
    for (int layout = 1; layout <= 4; ++layout) {
        for (const bool light : {true, false}) {
            for (const bool hands : {false, true}) {
                const QString name = *ExerciseAppearance::keyboardPicture(layout, light, hands);
                ctx.writeBmp(name, keyboardPicture(layout, light ? kLight : kDark, true, hands));
            }
        }
    }
    ctx.writeBmp(ExerciseAppearance::kKeyboardPlaceholder, keyboardPicture(1, kBlank, false, false));
}
