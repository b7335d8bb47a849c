// The exercise screen's design pictures (background with its painted captions,
// the highlights, the Enter outline, the board shadows, the text-set draw
// panel) and the 24 lesson boards ed_3/lek_N.bmp. Every caption and highlight
// is placed from the screen's layout table.

#include "art/style.h"
#include "assets/generator.h"
#include "assets/keyboard_art.h"
#include "engine/catalogue.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "engine/singlekeydrills.h"

#include <QPainter>
#include <QPainterPath>
#include <map>
#include <set>
#include <vector>

namespace L = ExerciseLayout;

namespace {

// The dark right-hand panel starts just right of the keyboard picture; the
// teal border on the left is as far from the keyboard's case as the panel.
constexpr int kPanelLeft = 606;
constexpr int kLeftBorder = KeyboardArt::kCaseLeft - (kPanelLeft - 1 - KeyboardArt::kCaseRight);
const QColor kCaptionGrey{190, 201, 216};
const QColor kWell{28, 35, 46};
const QColor kEnterRed{255, 0, 0};

// The frame around both gauges and the result panel below the button.
constexpr QRect kGaugeFrame{614, 58, 143, 126};
constexpr QRect kResultPanel{611, 284, 148, 246};
constexpr QRect kErrorCaption{606, 208, 92, 16};  // right-aligned, ends at Label5
constexpr QRect kStartCaption{626, 237, 131, 33}; // the button's text, right of the arrow

// Small captions above the three result values.
constexpr int kResultCaptionHeight = 15;
constexpr int kResultCaptionGap = 1;
QRect captionAbove(const QRect& value)
{
    return {value.left(), value.top() - kResultCaptionHeight - kResultCaptionGap, value.width(),
            kResultCaptionHeight};
}

enum class Lit { None, Help, About, Menu, Start, Results };

QImage crop(const QImage& image, const QRect& rect)
{
    return Style::crop(image, rect);
}

void gaugeWell(QPainter& p, const QRect& gauge)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCaptionGrey, 1));
    p.setBrush(kWell);
    p.drawRoundedRect(QRectF(gauge).adjusted(-2.5, -2.5, 2.5, 2.5), 3, 3);
    p.restore();
}

// The whole screen as painted, with one part drawn highlighted; the highlight
// pictures are cut from these copies, so they sit exactly over the normal look.
QImage background(Lit lit)
{
    QImage image = Style::canvas(L::kWidth, L::kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    Style::titleBar(p, L::kWidth, Style::kTitleTeal);
    p.fillRect(QRect(0, Style::kTitleBarHeight, kLeftBorder, L::kHeight), Style::kTitleTeal);
    p.fillRect(QRect(kLeftBorder, Style::kTitleBarHeight + 2, 2, L::kHeight), Style::kShadow);
    Style::icon(p, L::kHelpHighlight.rect, Style::Icon::Help, lit == Lit::Help);
    Style::icon(p, L::kAboutHighlight.rect, Style::Icon::About, lit == Lit::About);
    Style::icon(p, L::kBackToMenuHighlight.rect, Style::Icon::Back, lit == Lit::Menu);

    // Right-hand panel.
    const QRect panel(kPanelLeft, Style::kTitleBarHeight, L::kWidth - kPanelLeft, L::kHeight);
    p.fillRect(panel, Style::kSlate);
    p.fillRect(QRect(kPanelLeft - 2, Style::kTitleBarHeight + 2, 2, L::kHeight), Style::kShadow);

    Style::panel(p, kGaugeFrame, Style::kSlateLight);
    gaugeWell(p, L::kProgress.rect);
    gaugeWell(p, L::kErrors.rect);
    const int middleLeft = L::kProgress.rect.right() + 6;
    const int middleWidth = L::kErrors.rect.left() - 6 - middleLeft;
    Style::caption(p, QRect(middleLeft, L::kProgress.rect.top(), middleWidth, 16), QStringLiteral("POSTĘP"),
                   Style::sans(12, true), Style::kWhite, Qt::AlignLeft | Qt::AlignVCenter);
    Style::caption(p, QRect(middleLeft, L::kErrors.rect.bottom() - 15, middleWidth, 16), QStringLiteral("BŁĘDY"),
                   Style::sans(12, true), Style::kWhite, Qt::AlignRight | Qt::AlignVCenter);
    // Thin leaders from the captions to their gauges.
    p.setPen(QPen(Style::kOrange, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(middleLeft, L::kProgress.rect.top() + 20),
               QPointF(middleLeft + 34, L::kProgress.rect.top() + 20));
    p.drawLine(QPointF(middleLeft + middleWidth - 34, L::kErrors.rect.bottom() - 19),
               QPointF(middleLeft + middleWidth, L::kErrors.rect.bottom() - 19));

    // The text drills' draw panel covers the caption down to its bottom edge:
    // no descender may show below it.
    p.save();
    p.setClipRect(
        QRect(kPanelLeft, kErrorCaption.top(), L::kWidth, L::kDrawPanel.rect.bottom() + 1 - kErrorCaption.top()));
    Style::caption(p, kErrorCaption, QStringLiteral("Ilość błędów :"), Style::sans(13), kCaptionGrey,
                   Qt::AlignRight | Qt::AlignVCenter);
    p.restore();

    // START / STOP: the arrow of the highlight stands at the button's left end.
    Style::button(p, L::kStartStop.rect, QString());
    Style::caption(p, kStartCaption, QStringLiteral("START / STOP"), Style::sans(15, true), Style::kWhite,
                   Qt::AlignCenter);
    if (lit == Lit::Start)
        Style::arrow(p, L::kStartStopArrow.rect);

    // Result panel.
    Style::panel(p, kResultPanel, Style::kSlateLight);
    if (lit == Lit::Results) {
        p.setPen(Qt::NoPen);
        p.setBrush(Style::kOrange);
        p.drawRoundedRect(QRectF(L::kResultsHeader.rect).adjusted(1, 1, -1, -1), Style::kRadius, Style::kRadius);
        Style::caption(p, L::kResultsHeader.rect, QStringLiteral("Wyniki"), Style::sans(17, true), Style::kWhite,
                       Qt::AlignCenter);
    } else {
        Style::caption(p, L::kResultsHeader.rect, QStringLiteral("Wyniki"), Style::sans(17, true), Style::kWhite,
                       Qt::AlignCenter);
        p.fillRect(QRect(L::kResultsHeader.rect.left() + 12, L::kResultsHeader.rect.bottom() - 1,
                         L::kResultsHeader.rect.width() - 24, 1),
                   kCaptionGrey);
    }
    const QFont small = Style::sans(11, true);
    Style::caption(p, captionAbove(L::kSpeed.rect), QStringLiteral("PRĘDKOŚĆ :"), small, kCaptionGrey);
    Style::caption(p, captionAbove(L::kPrecision.rect), QStringLiteral("PRECYZJA :"), small, kCaptionGrey);
    Style::caption(p, captionAbove(L::kGrade.rect), QStringLiteral("OCENA :"), small, kCaptionGrey);
    p.fillRect(QRect(L::kComment.rect.left(), L::kComment.rect.top() - 4, L::kComment.rect.width() - 2, 1),
               Style::kSlate);
    return image;
}

// The red L-shaped outline of the two-row Enter key, over a transparent ground.
QImage enterOutline()
{
    QImage image = Style::blank(L::kEnterOutline.rect.size());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal pen = 4;
    const qreal in = pen / 2;
    const qreal w = L::kEnterOutline.rect.width();
    const qreal h = L::kEnterOutline.rect.height();
    // The upper part is narrower: the ] key stands left of it.
    const qreal step = 28;
    const qreal middle = 35;
    QPainterPath path;
    path.moveTo(step + in, in);
    path.lineTo(w - in, in);
    path.lineTo(w - in, h - in);
    path.lineTo(in, h - in);
    path.lineTo(in, middle);
    path.lineTo(step + in, middle);
    path.closeSubpath();
    p.setPen(QPen(kEnterRed, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return image;
}

// A soft shadow fading away from the board, offset so it starts past the corner.
QImage shadow(const QSize& size, bool below)
{
    QImage image = Style::blank(size);
    QPainter p(&image);
    const int depth = below ? size.height() : size.width();
    for (int i = 0; i < depth; ++i) {
        const int alpha = 70 * (depth - i) / depth;
        const QColor c(0, 0, 0, alpha);
        if (below)
            p.fillRect(QRect(depth, i, size.width() - depth, 1), c);
        else
            p.fillRect(QRect(i, depth, 1, size.height() - depth), c);
    }
    return image;
}

// The text-set draw panel of exercises 21..24 covers the gauges; the draw
// button stands at Label22's place.
constexpr QRect kNumberBox = L::kDrawNumberBox;
QImage drawPanel(bool lit)
{
    // Over the screen's own ground, so its edge left of the dark panel stays unseen.
    const QRect area = L::kDrawPanel.rect;
    QImage image = crop(background(Lit::None), area);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-area.topLeft());
    p.fillRect(QRect(kPanelLeft, area.top(), area.right() + 1 - kPanelLeft, area.height()), Style::kSlate);

    Style::panel(p, kGaugeFrame.adjusted(0, 0, 0, 30), Style::kSlateLight);
    Style::caption(p, QRect(kGaugeFrame.left(), kGaugeFrame.top() + 4, kGaugeFrame.width(), 16),
                   QStringLiteral("ZESTAW TEKSTÓW"), Style::sans(12, true), Style::kWhite, Qt::AlignCenter);
    Style::caption(p, QRect(kGaugeFrame.left(), kGaugeFrame.top() + 20, kGaugeFrame.width(), 14),
                   QStringLiteral("numer"), Style::sans(11), kCaptionGrey, Qt::AlignCenter);
    Style::panel(p, kNumberBox, Style::kWhite, Style::kPaperShade);

    Style::caption(p, QRect(kGaugeFrame.left() + 6, L::kDraw.rect.top(), L::kDraw.rect.left() - kGaugeFrame.left() - 10,
                            L::kDraw.rect.height()),
                   QStringLiteral("Losuj"), Style::sans(13, true), lit ? Style::kYellow : Style::kWhite,
                   Qt::AlignRight | Qt::AlignVCenter);
    // The button: an orange die.
    const QRectF button = QRectF(L::kDrawHighlight.rect).adjusted(2, 2, -2, -2);
    p.setPen(QPen(lit ? Style::kYellow : Style::kOrangeDark, lit ? 2.5 : 1));
    p.setBrush(Style::kOrange);
    p.drawRoundedRect(button, 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kWhite);
    const QPointF c = button.center();
    const qreal d = button.width() / 4.2;
    for (const QPointF offset : {QPointF(-d, -d), QPointF(d, -d), QPointF(0, 0), QPointF(-d, d), QPointF(d, d)})
        p.drawEllipse(c + offset, 2.4, 2.4);
    return image;
}

// ---------------------------------------------------------------- lesson boards

struct BoardKey {
    QRect rect;        // layout-1 form coordinates
    QString label;
    int shape;         // outline number, 0 for keys no drill uses
};

QString keyLabel(const char* key)
{
    const QString k = QString::fromLatin1(key);
    if (k == QLatin1String("Backspace"))
        return QStringLiteral("←");
    if (k == QLatin1String("Space"))
        return {};
    if (k.size() == 1)
        return k.toUpper();
    return k;
}

QString labelOfShape(int shape)
{
    for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines)
        if (o.shape == shape)
            return keyLabel(o.key);
    return {};
}

std::vector<BoardKey> boardKeys()
{
    std::vector<BoardKey> keys;
    for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines) {
        if (o.shape == KeyboardGeometry::kEnter)
            continue; // drawn as the L-shaped key
        keys.push_back({o.rect, keyLabel(o.key), o.shape}); // the backslash in line with its row
    }
    // Keys no exercise drills, so the strip reads as a keyboard.
    using KeyboardGeometry::key;
    keys.push_back({key(63, KeyboardGeometry::kUpperTop, 52), QStringLiteral("Tab"), 0});
    keys.push_back({key(63, KeyboardGeometry::kHomeTop, 60), QStringLiteral("Caps"), 0});
    keys.push_back({key(63, KeyboardGeometry::kSpaceTop, 48), QStringLiteral("Ctrl"), 0});
    keys.push_back({key(150, KeyboardGeometry::kSpaceTop, 46), QStringLiteral("Alt"), 0});
    keys.push_back({key(545, KeyboardGeometry::kSpaceTop, 47), QStringLiteral("Ctrl"), 0});
    return keys;
}

// The key set of an exercise and the characters drilled on each key that its
// cap does not already show (ą on A, ! on 1).
struct BoardMarks {
    std::set<int> keys;
    std::map<int, QString> extra;
    QString characters; // the drilled characters, for exercises whose description does not list them
};

BoardMarks marksOf(int n)
{
    BoardMarks marks;
    if (SingleKeyDrills::hasDrill(n)) {
        for (std::uint8_t shape : SingleKeyDrills::keySetOutlines(n))
            marks.keys.insert(shape);
        QStringList seen;
        for (char16_t key : SingleKeyDrills::drill(n).draws) {
            const SingleKeyDrills::Target& t = *SingleKeyDrills::targetOfKey(key);
            QString shown = SingleKeyDrills::shownText(t).replace(QStringLiteral("&&"), QStringLiteral("&"));
            if (!seen.contains(shown))
                seen << shown;
            const int base = t.outlines[0];
            if (shown.size() == 1 && shown.toUpper() != labelOfShape(base))
                marks.extra[base] = shown;
        }
        if (n > 16)
            marks.characters = seen.join(QLatin1Char(' '));
    } else {
        // Text drills: every letter and the keys of punctuation, Shift and right Alt.
        for (const KeyboardGeometry::Outline& o : KeyboardGeometry::kOutlines)
            if (o.shape >= 24 && o.shape != KeyboardGeometry::kBackslash)
                marks.keys.insert(o.shape);
    }
    return marks;
}

void keyCap(QPainter& p, const QRectF& r, bool marked, qreal scale)
{
    p.setPen(QPen(marked ? Style::kOrangeDark : QColor(196, 188, 172), 1));
    p.setBrush(marked ? Style::kOrange : Style::kPaperShade);
    p.drawRoundedRect(r, 3 * scale + 1, 3 * scale + 1);
}

// A key's label on the small keyboard: a letter as large as a caption (12 px),
// a name at the smallest readable size; a name that does not fit
// is left out, the key's shape stays.
void miniLabel(QPainter& p, const QRectF& key, const QString& label, int letterSize, bool marked)
{
    const bool name = label.size() > 2;
    const int smallest = Style::smallestPixelSize(Style::TextRole::KeyLabel, marked);
    const QFont font = Style::sans(name ? smallest : std::max(letterSize, smallest + 4), marked);
    if (QFontMetrics(font).horizontalAdvance(label) > key.width() - 2)
        return;
    p.save();
    p.setFont(font);
    p.setPen(marked ? Style::kInk : Style::kInkSoft);
    Style::text(p, key, Qt::AlignCenter, label, Style::TextRole::KeyLabel);
    p.restore();
}

void miniKeyboard(QPainter& p, const QRectF& area, const BoardMarks& marks)
{
    // Layout-1 keyboard bounds in form coordinates.
    const QRectF bounds(63, KeyboardGeometry::kDigitTop, 593 - 63,
                        KeyboardGeometry::kSpaceTop + KeyboardGeometry::kOutlineHeight - KeyboardGeometry::kDigitTop);
    const qreal scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    const QPointF origin(area.center().x() - bounds.width() * scale / 2, area.center().y() - bounds.height() * scale / 2);
    auto map = [&](const QRectF& r) {
        return QRectF(origin.x() + (r.left() - bounds.left()) * scale, origin.y() + (r.top() - bounds.top()) * scale,
                      r.width() * scale, r.height() * scale)
            .adjusted(1, 1, -1, -1);
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const int labelSize = static_cast<int>(KeyboardGeometry::kOutlineHeight * scale * 0.5);
    for (const BoardKey& k : boardKeys()) {
        const bool marked = k.shape && marks.keys.count(k.shape);
        const QRectF r = map(k.rect);
        keyCap(p, r, marked, scale);
        QString label = k.label;
        // A key drilled for another character (ą on A, ! on 1) shows that character.
        if (auto it = marks.extra.find(k.shape); it != marks.extra.end())
            label = it->second;
        miniLabel(p, r, label, labelSize, marked);
    }
    // The two-row Enter key.
    const bool enterMarked = marks.keys.count(KeyboardGeometry::kEnter);
    const QRectF upper = map(QRectF(545, KeyboardGeometry::kUpperTop, 48, KeyboardGeometry::kOutlineHeight));
    const QRectF lower = map(QRectF(516, KeyboardGeometry::kHomeTop, 77, KeyboardGeometry::kOutlineHeight));
    QPainterPath enter;
    enter.moveTo(upper.topLeft());
    enter.lineTo(upper.topRight());
    enter.lineTo(lower.bottomRight());
    enter.lineTo(lower.bottomLeft());
    enter.lineTo(lower.left(), upper.bottom() + 1);
    enter.lineTo(upper.left(), upper.bottom() + 1);
    enter.closeSubpath();
    p.setPen(QPen(enterMarked ? Style::kOrangeDark : QColor(196, 188, 172), 1));
    p.setBrush(enterMarked ? Style::kOrange : Style::kPaperShade);
    p.drawPath(enter);
    miniLabel(p, lower, QStringLiteral("Enter"), labelSize, enterMarked);
    p.restore();
}

constexpr QSize kBoardSize{480, 130};
constexpr int kBoardTextWidth = 168;

QImage lessonBoard(int n)
{
    QImage image = Style::canvas(kBoardSize.width(), kBoardSize.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Style::panel(p, QRectF(1, 1, kBoardSize.width() - 4, kBoardSize.height() - 4), Style::kWhite, Style::kPaperShade);

    const int left = 12;
    const int width = kBoardTextWidth - left;
    Style::caption(p, QRect(left, 8, width, 22), QStringLiteral("Lekcja %1").arg(Catalogue::lessonOf(n)),
                   Style::sans(19, true), Style::kTitleTeal);
    Style::caption(p, QRect(left, 30, width, 18), QStringLiteral("ćwiczenie nr %1").arg(Catalogue::numberInLesson(n)),
                   Style::sans(14), Style::kInk);
    p.fillRect(QRect(left, 52, 40, 3), Style::kOrange);

    const BoardMarks marks = marksOf(n);
    const QRect describe(left, 60, width, marks.characters.isEmpty() ? 62 : 36);
    p.setFont(Style::sans(13));
    p.setPen(Style::kInk);
    Style::text(p, describe, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Catalogue::material(n));
    if (!marks.characters.isEmpty())
        Style::caption(p, QRect(left, 96, width, 24), marks.characters, Style::sans(17, true), Style::kOrangeDark);

    miniKeyboard(p, QRectF(kBoardTextWidth, 8, kBoardSize.width() - kBoardTextWidth - 10, kBoardSize.height() - 16),
                 marks);
    return image;
}

} // namespace

ORBIKA_ASSETS(exerciseScreen)
{
    ctx.writeDesign(QStringLiteral("exercise/background.png"), background(Lit::None));
    ctx.writeDesign(QStringLiteral("exercise/help_hi.png"), crop(background(Lit::Help), L::kHelpHighlight.rect));
    ctx.writeDesign(QStringLiteral("exercise/about_hi.png"), crop(background(Lit::About), L::kAboutHighlight.rect));
    ctx.writeDesign(QStringLiteral("exercise/menu_hi.png"), crop(background(Lit::Menu), L::kBackToMenuHighlight.rect));
    ctx.writeDesign(QStringLiteral("exercise/start_hi.png"), crop(background(Lit::Start), L::kStartStopArrow.rect));
    ctx.writeDesign(QStringLiteral("exercise/results_hi.png"), crop(background(Lit::Results), L::kResultsHeader.rect));
    ctx.writeDesign(QStringLiteral("exercise/enter_outline.png"), enterOutline());
    ctx.writeDesign(QStringLiteral("exercise/shadow_below.png"), shadow(L::kBoardShadowBelow.rect.size(), true));
    ctx.writeDesign(QStringLiteral("exercise/shadow_right.png"), shadow(L::kBoardShadowRight.rect.size(), false));
    ctx.writeDesign(QStringLiteral("exercise/draw_panel.png"), drawPanel(false));
    ctx.writeDesign(QStringLiteral("exercise/draw_hi.png"),
                    crop(drawPanel(true), L::kDrawHighlight.rect.translated(-L::kDrawPanel.rect.topLeft())));

    for (int n = 1; n <= Catalogue::kExerciseCount; ++n)
        ctx.writeBmp(Catalogue::boardPicture(n), lessonBoard(n));
}
