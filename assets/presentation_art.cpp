/*
 * Draws the pictures of a presentation and supplies the tools for its illustrations. Text pages go
 * from a marked-up source file through a small parser into HTML, which is laid out, checked for
 * size and written as one picture per page. The illustration helpers paint on a caller's painter
 * and restore its state afterwards. The keyboard is a table of keys in key units, built once; a
 * view maps those units to pixels, and the drawing of keys, lamps and hands goes through that same
 * view, so fingertips land on the keys at whatever scale is chosen.
 */
#include "assets/presentation_art.h"

#include "art/style.h"
#include "assets/generator.h"
#include "presentation/pages.h"
#include "presentation/presentationlayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

namespace PresentationArt {

// ---- text pictures ------------------------------------------------------

namespace {

// One page as parsed: the title is plain text, the html a body fragment of paragraphs and lists
// that textPicture wraps in a body element.
struct PageText {
    QString title;
    QString html;
};

QString inlineMarkup(const QString& text)
{
    // Escaping has to come before the bold tags are inserted, or they would be escaped as well.
    // The match is the shortest possible, so "**a** and **b**" gives two bold words; a lone pair
    // of asterisks stays as it is.
    QString html = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    return html;
}

// "= Title" starts a page, a blank line ends a paragraph, "- " starts a list
// item, "#" starts a comment line.
std::vector<PageText> parsePages(const QString& source)
{
    // Works line by line with two pieces of state: the paragraph collected so far and whether a
    // list is open. After a title, the lines "one", "two", "- x" and a blank give <p>one
    // two</p><ul><li>x</li></ul>.
    std::vector<PageText> pages;
    QString paragraph;
    bool inList = false;
    const auto flushParagraph = [&] {
        // Text that comes before the first title has no page to go to and is dropped. Markup is
        // applied to the joined paragraph, so bold text may run across a line break in the source.
        if (!paragraph.isEmpty() && !pages.empty())
            pages.back().html += QStringLiteral("<p>") + inlineMarkup(paragraph) + QStringLiteral("</p>");
        paragraph.clear();
    };
    const auto closeList = [&] {
        if (inList && !pages.empty())
            pages.back().html += QStringLiteral("</ul>");
        inList = false;
    };
    for (const QString& raw : source.split(QLatin1Char('\n'))) {
        // Trimming also removes a carriage return left over by the split. It takes the blank after
        // a bare "=" or "-" too, so such a line counts as ordinary text.
        const QString line = raw.trimmed();
        // A comment line is skipped before anything is flushed, so it does not interrupt the
        // paragraph or list around it.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1String("= "))) {
            flushParagraph();
            closeList();
            pages.push_back({line.mid(2).trimmed(), {}});
        } else if (line.isEmpty()) {
            flushParagraph();
            closeList();
        } else if (line.startsWith(QLatin1String("- "))) {
            flushParagraph();
            if (!inList && !pages.empty())
                pages.back().html += QStringLiteral("<ul>");
            inList = true;
            pages.back().html += QStringLiteral("<li>") + inlineMarkup(line.mid(2)) + QStringLiteral("</li>");
        } else {
            // A plain line after a list item starts a new paragraph, it does not continue the
            // item. Thus a paragraph and a list are never open together.
            if (inList)
                closeList();
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    // The source need not end with a blank line: whatever is still open belongs to the last page.
    flushParagraph();
    closeList();
    return pages;
}

constexpr int kTextBodyPixels = 15;
constexpr int kTextTitlePixels = 19;
// These rectangles are in pixels of the text picture. The body's size is also the limit that the
// laid out text is checked against.
const QRect kTitleRect{16, 7, 520, 26};
const QRect kNumberRect{540, 7, 82, 26};
const QRect kBodyRect{16, 43, 606, 140};

// `number` counts from 1 and is shown as "number / count"; `where` serves only to name the source
// in a failure message.
QImage textPicture(const PageText& page, int number, int count, const QString& where)
{
    const QRect& area = PresentationLayout::kTextPicture.rect;
    QImage image = Style::canvas(area.width(), area.height(), Style::kWhite);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Style::panel(p, QRectF(0.5, 0.5, area.width() - 3, area.height() - 3), Style::kPaper, Style::kPaperShade);
    Style::caption(p, kTitleRect, page.title, Style::sans(kTextTitlePixels, true), Style::kTitleGreen);
    Style::caption(p, kNumberRect, QStringLiteral("%1 / %2").arg(number).arg(count), Style::sans(13),
                   Style::kInkSoft, Qt::AlignRight | Qt::AlignVCenter);
    p.fillRect(QRect(kTitleRect.left(), 36, kNumberRect.right() - kTitleRect.left(), 1), Style::kPaperShade);
    // Three pixels high, from y 35 to 37, so it sits centred on the thin grey line at 36 and has
    // to be painted after it.
    p.fillRect(QRect(kTitleRect.left(), 35, 48, 3), Style::kOrange);

    // Measured with the same font the title is painted in. Too long a title stops the generator
    // rather than ending up cut off in the picture.
    if (QFontMetrics(Style::sans(kTextTitlePixels, true)).horizontalAdvance(page.title) > kTitleRect.width())
        assetFailure(QStringLiteral("%1: the title \"%2\" is too long").arg(where, page.title));

    QTextDocument doc;
    // The document has a margin of its own by default, which would shift the text and use up part
    // of the body's height.
    doc.setDocumentMargin(0);
    doc.setIndentWidth(14);
    doc.setDefaultFont(Style::sans(kTextBodyPixels));
    // The style sheet must be set before the HTML, since Qt does not apply it to content that is
    // already there. The list indent of 1 counts in steps of the indent width, here 14 px.
    doc.setDefaultStyleSheet(QStringLiteral("p { margin-top: 0px; margin-bottom: 6px; }"
                                            "ul { margin-top: 0px; margin-bottom: 6px; -qt-list-indent: 1; }"
                                            "li { margin-bottom: 1px; }"
                                            "b { color: #24623e; }"));
    doc.setHtml(QStringLiteral("<body style=\"color: #2b2b2b\">") + page.html + QStringLiteral("</body>"));
    // The width has to be fixed before the height is asked for, because the line breaks decide the
    // height.
    doc.setTextWidth(kBodyRect.width());
    if (doc.size().height() > kBodyRect.height())
        assetFailure(QStringLiteral("%1: the text of \"%2\" does not fit its picture (%3 of %4 pixels)")
                         .arg(where, page.title)
                         .arg(doc.size().height())
                         .arg(kBodyRect.height()));
    // From here on the painter's origin is the body's corner, as the document draws itself from
    // (0, 0). Anything in picture coordinates has to be painted before this.
    p.translate(kBodyRect.topLeft());
    doc.drawContents(&p, QRectF(0, 0, kBodyRect.width(), kBodyRect.height()));
    return image;
}

} // namespace

// Reads and parses the whole source first, then writes one picture per page. File names use the
// index from 0, the number shown in the picture counts from 1.
void writeTextPictures(AssetContext& ctx, const Presentations::Presentation& presentation, const QString& sourceFile)
{
    const QString relative = QStringLiteral("text/presentation/") + sourceFile;
    const std::vector<PageText> pages = parsePages(QString::fromUtf8(ctx.readSource(relative)));
    // The loop below indexes the parsed pages by the presentation's page count, so the two must
    // agree before it starts.
    if (static_cast<int>(pages.size()) != presentation.pageCount)
        assetFailure(QStringLiteral("%1 holds %2 pages, the presentation has %3")
                         .arg(relative)
                         .arg(pages.size())
                         .arg(presentation.pageCount));
    const QString folder = QString::fromLatin1(presentation.folder);
    for (int i = 0; i < presentation.pageCount; ++i)
        ctx.writeBmp(Presentations::textPictureFile(folder, i),
                     textPicture(pages[static_cast<std::size_t>(i)], i + 1, presentation.pageCount, relative));
}

// ---- illustrations ------------------------------------------------------

QImage illustration(int width, int height)
{
    return Style::canvas(width, height, Style::kPaper);
}

void frame(QPainter& p, int width, int height)
{
    p.save();
    // Antialiasing is off so that the 1 px line fills whole pixels instead of blurring over two.
    // Width and height are reduced by one to keep the right and bottom lines inside the image.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Style::kPaperShade, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(0, 0, width - 1, height - 1));
    p.restore();
}

void callout(QPainter& p, const QRectF& rect, const QString& text, const QColor& accent, int pixelSize, bool bold)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(accent, 1.2));
    // Nearly opaque white: the text stays readable while a trace of the drawing beneath shows
    // through.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(rect, 4, 4);
    p.setPen(Style::kInk);
    p.setFont(Style::sans(pixelSize, bold));
    Style::text(p, rect, Qt::AlignCenter, text);
    p.restore();
}

// A line with a dot at its target end; `to` is the spot being pointed at.
void pointer(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.4));
    p.drawLine(from, to);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(to, 2.6, 2.6);
    p.restore();
}

// The sign is given in fractions of the radius and so grows with the badge. For radius 10 the tick
// runs from (-4.8, 0.2) through (-1.2, 3.8) to (5, -3.6) around the centre, with a pen of 2.8.
void badge(QPainter& p, const QPointF& centre, qreal radius, bool right)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = right ? QColor(46, 160, 67) : QColor(214, 48, 49);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, radius * 0.28, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const qreal r = radius;
    if (right) {
        QPainterPath tick;
        tick.moveTo(centre + QPointF(-0.48 * r, 0.02 * r));
        tick.lineTo(centre + QPointF(-0.12 * r, 0.38 * r));
        tick.lineTo(centre + QPointF(0.5 * r, -0.36 * r));
        p.drawPath(tick);
    } else {
        p.drawLine(centre + QPointF(-0.38 * r, -0.38 * r), centre + QPointF(0.38 * r, 0.38 * r));
        p.drawLine(centre + QPointF(-0.38 * r, 0.38 * r), centre + QPointF(0.38 * r, -0.38 * r));
    }
    p.restore();
}

// Angles are in degrees, counter-clockwise from the right, as Qt has them. Since y grows downwards
// in the picture, the sines below carry a minus sign to turn an angle into a direction.
void angleMark(QPainter& p, const QPointF& vertex, qreal radius, qreal startDeg, qreal spanDeg, const QString& text,
               const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(vertex.x() - radius, vertex.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, so 90 degrees become 1440.
    p.drawArc(box, static_cast<int>(startDeg * 16), static_cast<int>(spanDeg * 16));
    p.setFont(Style::sans(12, true));
    const QSizeF size(QFontMetricsF(p.font()).horizontalAdvance(text) + 6, 16);
    QPointF at;
    if (std::abs(spanDeg) >= 45) {
        // A wide angle holds its label between its arms.
        const qreal mid = (startDeg + spanDeg / 2) * M_PI / 180.0;
        // The label sits on the bisector, 12 px beyond the arc. With start 0, span 90 and radius
        // 30 it is 42 px from the vertex at 45 degrees, about (29.7, -29.7).
        at = vertex + QPointF(std::cos(mid), -std::sin(mid)) * (radius + 12);
    } else {
        // A narrow one would have both arms cross it: the label goes outside,
        // beside the first arm, far enough that the arm clears its corners.
        const qreal start = startDeg * M_PI / 180.0;
        const QPointF along(std::cos(start), -std::sin(start));
        // The unit vector at right angles to the first arm, on the side the span does not open to.
        // For start 0 and a positive span the angle opens upwards, so this is (0, 1), downwards.
        const QPointF away = spanDeg > 0 ? QPointF(std::sin(start), std::cos(start))
                                         : QPointF(-std::sin(start), -std::cos(start));
        // Half the label's height, plus what its half width takes up along a sloping arm, plus 4
        // px of air. A horizontal arm gives 8 + 0 + 4 = 12.
        const qreal clearance = size.height() / 2 + size.width() / 2 * std::abs(std::tan(start)) + 4;
        at = vertex + along * (radius + 4) + away * clearance;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRoundedRect(QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height()), 3, 3);
    }
    p.setPen(colour.darker(120));
    Style::text(p, QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height()),
                Qt::AlignCenter, text);
    p.restore();
}

void arrowHead(QPainter& p, const QPointF& tip, const QPointF& direction, const QColor& colour, qreal size)
{
    // Only the direction counts, its length is divided out. A zero vector has no direction, so
    // nothing is drawn and the division below is avoided.
    const qreal len = std::hypot(direction.x(), direction.y());
    if (len <= 0)
        return;
    const QPointF u = direction / len;
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(tip);
    // The base lies `size` behind the tip and reaches 0.55 of `size` to either side, along the
    // normal `n`.
    head.lineTo(tip - u * size + n * size * 0.55);
    head.lineTo(tip - u * size - n * size * 0.55);
    head.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(head, colour);
    p.restore();
}

void arrowLine(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, qreal width)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    // The head is four line widths long. The shaft stops 0.8 of that before the tip, under the
    // head, so its round end does not stick out at the point: with width 2 the head is 8 long and
    // the shaft ends 6.4 short.
    const qreal head = 4 * width;
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    // An arrow no longer than its head is drawn as the head alone, which also keeps a zero length
    // out of the division.
    if (len > head)
        p.drawLine(from, to - d / len * (head * 0.8));
    arrowHead(p, to, d, colour, head);
    p.restore();
}

void dimension(QPainter& p, const QPointF& a, const QPointF& b, const QString& text, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.3));
    p.drawLine(a, b);
    // The direction passed is a - b at one end and b - a at the other, so both heads point
    // outwards.
    arrowHead(p, a, a - b, colour, 7);
    arrowHead(p, b, b - a, colour, 7);
    const QPointF mid = (a + b) / 2;
    const QFont font = Style::sans(11, true);
    const qreal w = QFontMetrics(font).horizontalAdvance(text) + 8;
    // The callout comes last, as its white box has to interrupt the line behind the text.
    callout(p, QRectF(mid.x() - w / 2, mid.y() - 8, w, 16), text, colour, 11);
    p.restore();
}

// Plain linear interpolation: t = 0 gives a, t = 1 gives b. There is no clamping, so a t outside
// that range goes beyond the ends.
qreal mix(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

QPointF mix(const QPointF& a, const QPointF& b, qreal t)
{
    return a + (b - a) * t;
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // Alpha is blended like the other channels. Here t should stay within 0 to 1, because the
    // channels are meant to be fractions in that range.
    return QColor::fromRgbF(static_cast<float>(mix(a.redF(), b.redF(), t)),
                            static_cast<float>(mix(a.greenF(), b.greenF(), t)),
                            static_cast<float>(mix(a.blueF(), b.blueF(), t)),
                            static_cast<float>(mix(a.alphaF(), b.alphaF(), t)));
}

// Progress of an animation step, with a soft start and end. Frame 5 of a step from 0 to 20 has t =
// 0.25 and returns 0.0625 * 2.5 = 0.156, where a straight line would give 0.25.
qreal phase(int frame, int from, int to)
{
    if (frame <= from)
        return 0;
    // The two tests together also cover from == to: a frame is then either at or before the one or
    // past the other, so the division by zero below is not reached.
    if (frame >= to)
        return 1;
    const qreal t = static_cast<qreal>(frame - from) / (to - from);
    return t * t * (3 - 2 * t);
}

// ---- keyboard -----------------------------------------------------------

namespace {

using F = Finger;

// Positions are in key units, one being the pitch of a letter key, with y 0 at the function row
// and the digit row at 1.5. The main block's rows all end at x 15, so a change of one width has to
// be made up elsewhere in its row.
std::vector<Key> buildKeyboard()
{
    std::vector<Key> keys;
    const auto add = [&](const QString& id, const QString& label, const QString& upper, qreal x, qreal y, qreal w,
                         qreal h, Zone zone, Finger finger) {
        keys.push_back({id, label, upper, QRectF(x, y, w, h), zone, finger});
    };
    // A row of one-unit keys: id and label are the same, `upper` pairs by index.
    const auto row = [&](const QStringList& labels, const QStringList& uppers, qreal x, qreal y,
                         std::initializer_list<Finger> fingers) {
        // The finger list is walked in step with the labels and has no bounds check: it needs at
        // least one entry per label. A shorter `uppers` is fine, the rest get an empty legend.
        auto finger = fingers.begin();
        for (int i = 0; i < labels.size(); ++i, ++finger)
            add(labels[i], labels[i], i < uppers.size() ? uppers[i] : QString(), x + i, y, 1, 1, Zone::Alphanumeric,
                *finger);
    };

    // Function row.
    add(QStringLiteral("Esc"), QStringLiteral("Esc"), {}, 0, 0, 1, 1, Zone::Function, F::None);
    for (int i = 0; i < 12; ++i) {
        // The integer division adds half a unit after each group of four: F4 stands at 5, F5 at
        // 6.5 and F12 at 14, ending flush with the main block.
        const qreal x = 2 + i + (i / 4) * 0.5;
        const QString name = QStringLiteral("F%1").arg(i + 1);
        add(name, name, {}, x, 0, 1, 1, Zone::Function, F::None);
    }
    add(QStringLiteral("PrtSc"), QStringLiteral("PrtSc"), {}, 15.25, 0, 1, 1, Zone::Editing, F::None);
    add(QStringLiteral("ScrLk"), QStringLiteral("ScrLk"), {}, 16.25, 0, 1, 1, Zone::Editing, F::None);
    add(QStringLiteral("Pause"), QStringLiteral("Pause"), {}, 17.25, 0, 1, 1, Zone::Editing, F::None);

    // Digit row.
    row(QString::fromUtf8("` 1 2 3 4 5 6 7 8 9 0 - =").split(QLatin1Char(' ')),
        QString::fromUtf8("~ ! @ # $ % ^ & * ( ) _ +").split(QLatin1Char(' ')), 0, 1.5,
        {F::LeftPinky, F::LeftPinky, F::LeftRing, F::LeftMiddle, F::LeftIndex, F::LeftIndex, F::RightIndex,
         F::RightIndex, F::RightMiddle, F::RightRing, F::RightPinky, F::RightPinky, F::RightPinky});
    add(QStringLiteral("Backspace"), QStringLiteral("Backspace"), {}, 13, 1.5, 2, 1, Zone::Alphanumeric,
        F::RightPinky);

    // Upper letter row.
    add(QStringLiteral("Tab"), QStringLiteral("Tab"), {}, 0, 2.5, 1.5, 1, Zone::Alphanumeric, F::LeftPinky);
    // The "-" entries only hold the place of keys without a second legend, so that the brackets
    // keep their index. They are cleared at the end of this function.
    row(QStringLiteral("Q W E R T Y U I O P [ ]").split(QLatin1Char(' ')),
        QStringLiteral("- - - - - - - - - - { }").split(QLatin1Char(' ')), 1.5, 2.5,
        {F::LeftPinky, F::LeftRing, F::LeftMiddle, F::LeftIndex, F::LeftIndex, F::RightIndex, F::RightIndex,
         F::RightMiddle, F::RightRing, F::RightPinky, F::RightPinky, F::RightPinky});
    // This is the bounding box of an L-shaped key. It overlaps "]", which spans 12.5 to 13.5, so
    // drawing must go by isBigEnter and not by this rectangle.
    add(QStringLiteral("Enter"), QStringLiteral("Enter"), {}, 12.75, 2.5, 2.25, 2, Zone::Alphanumeric,
        F::RightPinky);

    // Home row.
    add(QStringLiteral("Caps"), QStringLiteral("Caps Lock"), {}, 0, 3.5, 1.75, 1, Zone::Alphanumeric, F::LeftPinky);
    row(QStringLiteral("A S D F G H J K L ; '").split(QLatin1Char(' ')),
        QStringLiteral("- - - - - - - - - : \"").split(QLatin1Char(' ')), 1.75, 3.5,
        {F::LeftPinky, F::LeftRing, F::LeftMiddle, F::LeftIndex, F::LeftIndex, F::RightIndex, F::RightIndex,
         F::RightMiddle, F::RightRing, F::RightPinky, F::RightPinky});

    // Lower row.
    add(QStringLiteral("LShift"), QStringLiteral("Shift"), {}, 0, 4.5, 2.25, 1, Zone::Alphanumeric, F::LeftPinky);
    row(QStringLiteral("Z X C V B N M , . / \\").split(QLatin1Char(' ')),
        QStringLiteral("- - - - - - - < > ? |").split(QLatin1Char(' ')), 2.25, 4.5,
        {F::LeftPinky, F::LeftRing, F::LeftMiddle, F::LeftIndex, F::LeftIndex, F::RightIndex, F::RightIndex,
         F::RightMiddle, F::RightRing, F::RightPinky, F::RightPinky});
    add(QStringLiteral("RShift"), QStringLiteral("Shift"), {}, 13.25, 4.5, 1.75, 1, Zone::Alphanumeric,
        F::RightPinky);

    // Bottom row.
    qreal x = 0;
    // Widths differ here, so x is accumulated. The eight keys add up to 3.75 + 6.25 + 5 = 15
    // units.
    for (const auto& [id, label, w, finger] :
         std::initializer_list<std::tuple<const char*, const char*, qreal, Finger>>{
             {"LCtrl", "Ctrl", 1.25, F::LeftPinky}, {"LWin", "Win", 1.25, F::None},
             {"LAlt", "Alt", 1.25, F::None},       {"Space", "", 6.25, F::Thumb},
             {"AltGr", "AltGr", 1.25, F::Thumb},   {"RWin", "Win", 1.25, F::None},
             {"Menu", "Menu", 1.25, F::None},      {"RCtrl", "Ctrl", 1.25, F::RightPinky}}) {
        add(QString::fromLatin1(id), QString::fromLatin1(label), {}, x, 5.5, w, 1, Zone::Alphanumeric, finger);
        x += w;
    }

    // Editing block and arrows.
    const QStringList editing{QStringLiteral("Insert"), QStringLiteral("Home"), QStringLiteral("PgUp"),
                              QStringLiteral("Delete"), QStringLiteral("End"), QStringLiteral("PgDn")};
    // Two rows of three, by remainder and integer division: Delete, at i = 3, lands at (15.25,
    // 2.5), right below Insert.
    for (int i = 0; i < 6; ++i)
        add(editing[i], editing[i], {}, 15.25 + i % 3, 1.5 + i / 3, 1, 1, Zone::Editing, F::None);
    add(QStringLiteral("Up"), QString::fromUtf8("↑"), {}, 16.25, 4.5, 1, 1, Zone::Editing, F::None);
    add(QStringLiteral("Left"), QString::fromUtf8("←"), {}, 15.25, 5.5, 1, 1, Zone::Editing, F::None);
    add(QStringLiteral("Down"), QString::fromUtf8("↓"), {}, 16.25, 5.5, 1, 1, Zone::Editing, F::None);
    add(QStringLiteral("Right"), QString::fromUtf8("→"), {}, 17.25, 5.5, 1, 1, Zone::Editing, F::None);

    // Numeric block, with the second legend each key has without Num Lock.
    const auto num = [&](const QString& id, const QString& label, const QString& second, qreal nx, qreal ny,
                         qreal w, qreal h, Finger finger) {
        // Callers give places within the block; its corner is at (18.5, 1.5), level with the digit
        // row.
        add(id, label, second, 18.5 + nx, 1.5 + ny, w, h, Zone::Numeric, finger);
    };
    num(QStringLiteral("NumLock"), QStringLiteral("Num"), {}, 0, 0, 1, 1, F::RightIndex);
    num(QStringLiteral("NumDiv"), QStringLiteral("/"), {}, 1, 0, 1, 1, F::RightMiddle);
    num(QStringLiteral("NumMul"), QStringLiteral("*"), {}, 2, 0, 1, 1, F::RightRing);
    num(QStringLiteral("NumSub"), QStringLiteral("-"), {}, 3, 0, 1, 1, F::RightPinky);
    num(QStringLiteral("Num7"), QStringLiteral("7"), QStringLiteral("Home"), 0, 1, 1, 1, F::RightIndex);
    num(QStringLiteral("Num8"), QStringLiteral("8"), QString::fromUtf8("↑"), 1, 1, 1, 1, F::RightMiddle);
    num(QStringLiteral("Num9"), QStringLiteral("9"), QStringLiteral("PgUp"), 2, 1, 1, 1, F::RightRing);
    num(QStringLiteral("NumAdd"), QStringLiteral("+"), {}, 3, 1, 1, 2, F::RightPinky);
    num(QStringLiteral("Num4"), QStringLiteral("4"), QString::fromUtf8("←"), 0, 2, 1, 1, F::RightIndex);
    num(QStringLiteral("Num5"), QStringLiteral("5"), {}, 1, 2, 1, 1, F::RightMiddle);
    num(QStringLiteral("Num6"), QStringLiteral("6"), QString::fromUtf8("→"), 2, 2, 1, 1, F::RightRing);
    num(QStringLiteral("Num1"), QStringLiteral("1"), QStringLiteral("End"), 0, 3, 1, 1, F::RightIndex);
    num(QStringLiteral("Num2"), QStringLiteral("2"), QString::fromUtf8("↓"), 1, 3, 1, 1, F::RightMiddle);
    num(QStringLiteral("Num3"), QStringLiteral("3"), QStringLiteral("PgDn"), 2, 3, 1, 1, F::RightRing);
    num(QStringLiteral("NumEnter"), QStringLiteral("Enter"), {}, 3, 3, 1, 2, F::RightPinky);
    num(QStringLiteral("Num0"), QStringLiteral("0"), QStringLiteral("Ins"), 0, 4, 2, 1, F::Thumb);
    num(QStringLiteral("NumDec"), QStringLiteral(","), QStringLiteral("Del"), 2, 4, 1, 1, F::RightRing);

    // Removes the placeholder dashes. Asking for a single letter as the label limits this to the
    // letter keys, so a real "-" legend elsewhere would survive.
    for (Key& k : keys)
        if (k.upper == QLatin1String("-") && k.label.size() == 1 && k.label[0].isLetter())
            k.upper.clear();
    return keys;
}

constexpr qreal kKeyGap = 0.07; // units between neighbouring key caps

QPainterPath keyShape(const KeyboardView& view, const Key& k)
{
    // Half the gap is taken off each side, so two neighbours together leave the full gap between
    // them.
    const qreal g = kKeyGap * view.scale() / 2;
    const qreal r = 0.12 * view.scale();
    QPainterPath path;
    if (isBigEnter(k)) {
        // The upper part is 1.5 units wide, the lower 2.25.
        const QRectF top = view.map(QRectF(13.5, 2.5, 1.5, 1)).adjusted(g, g, -g, 0);
        const QRectF bottom = view.map(QRectF(12.75, 3.5, 2.25, 1)).adjusted(g, -g, -g, -g);
        QPainterPath a, b;
        // The upper part is stretched downwards into the lower one. They have to overlap, or the
        // union would remain two separate shapes with a seam instead of one outline.
        a.addRoundedRect(top.adjusted(0, 0, 0, 2 * g), r, r);
        b.addRoundedRect(bottom, r, r);
        path = a.united(b).simplified();
    } else {
        path.addRoundedRect(view.map(k.units).adjusted(g, g, -g, -g), r, r);
    }
    return path;
}

// The smallest legend a keyboard drawing shows.
int smallestLegend(bool bold)
{
    return Style::smallestPixelSize(Style::TextRole::KeyLabel, bold);
}

// A legend fitted into `rect`, shrunk down to the smallest readable size at
// most; one that does not fit even then is left out (false).
bool fitText(QPainter& p, const QRectF& rect, const QString& text, qreal pixelSize, bool bold, const QColor& colour,
             Qt::Alignment align)
{
    if (text.isEmpty())
        return false;
    const int smallest = smallestLegend(bold);
    // The wanted size is raised to the smallest readable one first, so the loop below only ever
    // shrinks towards that limit and stops there.
    QFont font = Style::sans(std::max(smallest, static_cast<int>(std::lround(pixelSize))), bold);
    while (QFontMetricsF(font).horizontalAdvance(text) > rect.width() && font.pixelSize() > smallest)
        font.setPixelSize(font.pixelSize() - 1);
    const QFontMetricsF metrics(font);
    // One pixel of excess width is tolerated. Height is judged by the capitals alone, without the
    // space a font reserves above and below them.
    if (metrics.horizontalAdvance(text) > rect.width() + 1 || metrics.capHeight() > rect.height())
        return false;
    p.setFont(font);
    p.setPen(colour);
    Style::text(p, rect, static_cast<int>(align), text, Style::TextRole::KeyLabel);
    return true;
}

} // namespace

const std::vector<Key>& keyboard()
{
    // Built at the first call and constant from then on, so the references handed out by key()
    // stay valid for the rest of the run.
    static const std::vector<Key> keys = buildKeyboard();
    return keys;
}

// Looks a key up by its id, not its label: both Shift keys are labelled alike, but their ids are
// LShift and RShift. An unknown id is a failure, and as no return follows, that call must not come
// back.
const Key& key(const QString& id)
{
    for (const Key& k : keyboard())
        if (k.id == id)
            return k;
    assetFailure(QStringLiteral("no key \"%1\" on the presentation keyboard").arg(id));
}

bool isBigEnter(const Key& key)
{
    // Compares the id, so the Enter of the numeric block, NumEnter, is an ordinary rectangle.
    return key.id == QLatin1String("Enter");
}

QRectF lampRect(int index)
{
    // In key units, beside the function row above the numeric block: the three lamps start at x
    // 18.7, 20 and 21.3.
    return {18.7 + index * 1.3, 0.35, 0.3, 0.3};
}

QColor fingerColour(Finger finger)
{
    switch (finger) {
    case Finger::LeftPinky: return {229, 115, 115};
    case Finger::LeftRing: return {255, 167, 38};
    case Finger::LeftMiddle: return {238, 200, 50};
    case Finger::LeftIndex: return {124, 179, 66};
    case Finger::Thumb: return {144, 164, 174};
    case Finger::RightIndex: return {38, 166, 154};
    case Finger::RightMiddle: return {66, 133, 204};
    case Finger::RightRing: return {149, 117, 205};
    case Finger::RightPinky: return {236, 112, 170};
    case Finger::None: break;
    }
    // Reached for Finger::None: keys without a finger of their own get a neutral grey.
    return {200, 200, 200};
}

QColor zoneColour(Zone zone)
{
    switch (zone) {
    case Zone::Function: return {255, 183, 77};
    case Zone::Alphanumeric: return {102, 187, 106};
    case Zone::Editing: return {79, 155, 230};
    case Zone::Numeric: return {171, 120, 200};
    }
    return {200, 200, 200};
}

QString fingerName(Finger finger)
{
    // The name does not tell the hand, left and right share it. Finger::None gives an empty
    // string.
    switch (finger) {
    case Finger::LeftPinky:
    case Finger::RightPinky: return QStringLiteral("mały");
    case Finger::LeftRing:
    case Finger::RightRing: return QStringLiteral("serdeczny");
    case Finger::LeftMiddle:
    case Finger::RightMiddle: return QString::fromUtf8("środkowy");
    case Finger::LeftIndex:
    case Finger::RightIndex: return QString::fromUtf8("wskazujący");
    case Finger::Thumb: return QStringLiteral("kciuk");
    case Finger::None: break;
    }
    return {};
}

KeyLook plainKey()
{
    // The two empty strings are the legends; drawKeyboard then falls back on the key's own.
    return {QColor(252, 252, 250), Style::kInk, QColor(168, 170, 172), {}, {}};
}

KeyLook tinted(const QColor& colour)
{
    // The fill goes 55 percent of the way to white, which keeps the dark legend readable, while
    // the border is a darker shade of the full colour.
    return {mix(colour, Qt::white, 0.55), Style::kInk, colour.darker(125), {}, {}};
}

QRectF KeyboardView::map(const QRectF& unitRect) const
{
    // One scale serves both directions, so keys keep their proportions. The view's `units` corner
    // is moved to the corner of `target`.
    const qreal s = scale();
    return {target.left() + (unitRect.left() - units.left()) * s, target.top() + (unitRect.top() - units.top()) * s,
            unitRect.width() * s, unitRect.height() * s};
}

QPointF KeyboardView::map(const QPointF& unitPoint) const
{
    const qreal s = scale();
    return {target.left() + (unitPoint.x() - units.left()) * s, target.top() + (unitPoint.y() - units.top()) * s};
}

QRectF KeyboardView::rectOf(const QString& id) const
{
    const Key& k = key(id);
    // For Enter this is the lower, wider part, whose middle lies on the home row. The middle of
    // the whole bounding box would fall on the line between two rows.
    if (isBigEnter(k))
        return map(QRectF(12.75, 3.5, 2.25, 1));
    return map(k.units);
}

QPointF KeyboardView::centreOf(const QString& id) const
{
    return rectOf(id).center();
}

KeyboardView fitView(const QRectF& area, const QRectF& units)
{
    // The smaller of the two scales makes the part fit both ways, and the rest is split evenly. An
    // area of 640 x 200 for 22.5 x 6.5 units gives a scale of 28.4 and a target 640 x 185, with
    // about 7.5 px free above and below.
    const qreal s = std::min(area.width() / units.width(), area.height() / units.height());
    const QSizeF size(units.width() * s, units.height() * s);
    const QPointF topLeft(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2);
    return {QRectF(topLeft, size), units};
}

void drawKeyboard(QPainter& p, const KeyboardView& view, const KeyStyler& style, const std::array<bool, 3>& lampsOn)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal s = view.scale();
    // The case around the shown part.
    const QRectF caseRect = view.target.adjusted(-0.25 * s, -0.25 * s, 0.25 * s, 0.25 * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(caseRect.translated(2, 3), 0.35 * s, 0.35 * s);
    p.setBrush(QColor(214, 218, 224));
    p.setPen(QPen(QColor(160, 166, 174), 1));
    p.drawRoundedRect(caseRect, 0.35 * s, 0.35 * s);
    // Set only after the case and its shadow are painted, as the shadow reaches beyond it. Keys
    // that are partly in view are drawn whole and cut off at the edge of the case.
    p.setClipRect(caseRect);

    for (const Key& k : keyboard()) {
        if (!view.units.intersects(k.units))
            continue;
        // A key looks plain if there is no styler at all or if the styler returns nothing for it.
        const KeyLook look = style ? style(k).value_or(plainKey()) : plainKey();
        const QPainterPath shape = keyShape(view, k);
        // The skirt of the cap and its lighter top face.
        p.setPen(QPen(look.border, 1));
        p.setBrush(look.fill.darker(112));
        p.drawPath(shape);
        const QRectF face = shape.boundingRect();
        QTransform shrink;
        // Shrinks the shape about its own centre and lifts it a little; the calls take effect on a
        // point in reverse order. At 40 px per unit the face is 8 px lower than the skirt and 2 px
        // raised, which leaves 2 px of skirt above and 6 below.
        shrink.translate(face.center().x(), face.center().y() - 0.05 * s);
        shrink.scale((face.width() - 0.16 * s) / face.width(), (face.height() - 0.2 * s) / face.height());
        shrink.translate(-face.center().x(), -face.center().y());
        p.setPen(Qt::NoPen);
        p.setBrush(look.fill);
        p.drawPath(shrink.map(shape));

        // An empty legend in the look means "keep the key's own", so a styler can replace a legend
        // but not blank it out.
        const QString label = look.label.isEmpty() ? k.label : look.label;
        const QString upper = look.upper.isEmpty() ? k.upper : look.upper;
        QRectF legend = isBigEnter(k) ? view.map(QRectF(13.5, 2.5, 1.5, 1)) : view.map(k.units);
        legend.adjust(0.12 * s, 0.08 * s, -0.12 * s, -0.14 * s);
        const bool single = label.size() == 1;
        // Where the key is too small for two legends of a readable size, it
        // shows its main legend alone, larger.
        const bool roomForTwo = 0.3 * s >= smallestLegend(false) && legend.height() >= 2.2 * smallestLegend(true);
        if (!upper.isEmpty() && !roomForTwo) {
            fitText(p, legend, label, 0.42 * s, true, look.ink, Qt::AlignCenter);
        } else if (k.zone == Zone::Numeric && !upper.isEmpty()) {
            // The numeric block has its main legend on top and the second below; the branch after
            // this one, for the other keys, is the other way round.
            fitText(p, legend, label, 0.42 * s, true, look.ink, Qt::AlignHCenter | Qt::AlignTop);
            fitText(p, legend, upper, 0.24 * s, false, look.ink, Qt::AlignHCenter | Qt::AlignBottom);
        } else if (!upper.isEmpty()) {
            fitText(p, legend, upper, 0.3 * s, false, look.ink, Qt::AlignLeft | Qt::AlignTop);
            fitText(p, legend, label, 0.34 * s, true, look.ink, Qt::AlignLeft | Qt::AlignBottom);
        } else if (single) {
            fitText(p, legend, label, 0.42 * s, true, look.ink, Qt::AlignCenter);
        } else {
            // Names such as Tab or Backspace, small and at the lower left. Space comes here too,
            // but its empty label makes fitText draw nothing.
            fitText(p, legend, label, 0.25 * s, false, look.ink, Qt::AlignLeft | Qt::AlignBottom);
        }
        // The bumps of F, J and 5 on the numeric block.
        if (k.id == QLatin1String("F") || k.id == QLatin1String("J") || k.id == QLatin1String("Num5")) {
            const QRectF r = view.map(k.units);
            p.setPen(QPen(look.ink, std::max(1.0, 0.05 * s), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r.center().x() - 0.14 * s, r.bottom() - 0.2 * s),
                       QPointF(r.center().x() + 0.14 * s, r.bottom() - 0.2 * s));
        }
    }

    const QStringList lampNames{QStringLiteral("Num"), QStringLiteral("Caps"), QStringLiteral("Scroll")};
    // `lampsOn` follows the order of the names above. A lamp outside the shown part is skipped
    // together with its caption.
    for (int i = 0; i < 3; ++i) {
        const QRectF lamp = lampRect(i);
        if (!view.units.intersects(lamp))
            continue;
        const QRectF r = view.map(lamp);
        p.setPen(QPen(QColor(120, 120, 120), 0.8));
        p.setBrush(lampsOn[static_cast<std::size_t>(i)] ? QColor(80, 220, 90) : QColor(160, 170, 160));
        p.drawEllipse(r.center(), r.width() / 2, r.width() / 2);
        fitText(p, QRectF(r.center().x() - 0.6 * s, r.bottom() + 0.02 * s, 1.2 * s, 0.35 * s), lampNames[i],
                0.24 * s, false, Style::kInkSoft, Qt::AlignHCenter | Qt::AlignTop);
    }
    p.restore();
}

// ---- hands --------------------------------------------------------------

Fingertips homeFingertips(const KeyboardView& view, bool left)
{
    // Ordered from index finger to little finger, so that the tips run thumb, index, middle, ring,
    // little. drawHand relies on this order for its knuckles and widths.
    const QStringList ids = left ? QStringList{QStringLiteral("F"), QStringLiteral("D"), QStringLiteral("S"),
                                               QStringLiteral("A")}
                                 : QStringList{QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"),
                                               QStringLiteral(";")};
    const QRectF space = view.map(key(QStringLiteral("Space")).units);
    const qreal s = view.scale();
    Fingertips tips;
    // The thumbs rest on the space bar, 1.1 units to either side of its middle. The other tips sit
    // slightly below the centres of their keys.
    tips[0] = QPointF(space.center().x() + (left ? -1.1 : 1.1) * s, space.center().y());
    for (int i = 0; i < 4; ++i)
        tips[static_cast<std::size_t>(i + 1)] = view.centreOf(ids[i]) + QPointF(0, 0.12 * s);
    return tips;
}

void drawHand(QPainter& p, const KeyboardView& view, const Fingertips& tips, bool left, qreal opacity)
{
    const qreal s = view.scale();
    const Fingertips home = homeFingertips(view, left);
    // The hand keeps its shape and follows its home position; each finger
    // reaches from its knuckle to its tip.
    const qreal side = left ? -1 : 1;
    const QPointF homeIndex = home[1];
    // Palm and knuckles are derived from the home position and not from `tips`. Moving a single
    // tip therefore stretches that finger only and leaves the rest of the hand in place.
    const QPointF palm = homeIndex + QPointF(side * 1.35 * s, 2.75 * s);
    const std::array<QPointF, 5> knuckles{
        palm + QPointF(-side * 1.0 * s, -0.2 * s), // thumb base
        homeIndex + QPointF(side * 0.2 * s, 1.6 * s),
        home[2] + QPointF(side * 0.08 * s, 1.55 * s),
        home[3] + QPointF(-side * 0.04 * s, 1.55 * s),
        home[4] + QPointF(-side * 0.12 * s, 1.45 * s),
    };
    const std::array<qreal, 5> widths{0.56, 0.5, 0.52, 0.48, 0.42};
    const QColor skin(238, 190, 156);
    const QColor outline(190, 130, 96);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    QPainterPath hand;
    QPainterPath palmPath;
    palmPath.moveTo(knuckles[1]);
    palmPath.lineTo(knuckles[4]);
    palmPath.lineTo(palm + QPointF(side * 0.8 * s, 1.2 * s));
    palmPath.lineTo(palm + QPointF(-side * 0.7 * s, 1.25 * s));
    palmPath.lineTo(knuckles[0]);
    palmPath.closeSubpath();
    // The stroke around the palm's corner points adds a quarter of a unit on each side and rounds
    // the corners; joined with the polygon it gives the soft shape of the palm.
    QPainterPathStroker roundPalm;
    roundPalm.setWidth(0.5 * s);
    roundPalm.setJoinStyle(Qt::RoundJoin);
    hand = palmPath.united(roundPalm.createStroke(palmPath));
    // The forearm leaves the picture downwards.
    QPainterPath arm;
    // Starts at 1.1 units below the palm's centre, while the palm reaches 1.2 and more, so the two
    // overlap and merge without a gap.
    arm.moveTo(palm + QPointF(side * 0.75 * s, 1.1 * s));
    arm.lineTo(palm + QPointF(side * 1.1 * s, 4.5 * s));
    arm.lineTo(palm + QPointF(-side * 0.85 * s, 4.5 * s));
    arm.lineTo(palm + QPointF(-side * 0.65 * s, 1.1 * s));
    arm.closeSubpath();
    hand = hand.united(arm);
    for (std::size_t i = 0; i < 5; ++i) {
        QPainterPath bone;
        bone.moveTo(knuckles[i]);
        bone.lineTo(tips[i]);
        QPainterPathStroker stroker;
        stroker.setWidth(widths[i] * s);
        stroker.setCapStyle(Qt::RoundCap);
        // A finger is a thick line with round ends, turned into an area and added to the hand.
        // With everything in one path, the outline runs around the whole hand, and a reduced
        // opacity does not show the joints as darker patches.
        hand = hand.united(stroker.createStroke(bone));
    }
    hand = hand.simplified();
    p.setPen(QPen(outline, 1.2));
    p.setBrush(skin);
    p.drawPath(hand);
    // Nails.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 222, 205));
    for (std::size_t i = 0; i < 5; ++i) {
        const QPointF dir = tips[i] - knuckles[i];
        const qreal len = std::hypot(dir.x(), dir.y());
        // A tip lying practically on its knuckle has no usable direction, so that nail is left out
        // instead of dividing by almost nothing.
        if (len < 1)
            continue;
        // Set back from the tip along the finger by 0.12 units, so the nail stays on the finger
        // whichever way it reaches.
        const QPointF nail = tips[i] - dir / len * (0.12 * s);
        p.drawEllipse(nail, widths[i] * s * 0.26, widths[i] * s * 0.3);
    }
    p.restore();
}

} // namespace PresentationArt
