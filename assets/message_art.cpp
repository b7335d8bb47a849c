// Pictures of the message and login window: the background with its orange
// title band and painted OK button, the greyed OK, the arrow and the four
// figures that tell at a glance how things ended.

#include "art/style.h"
#include "assets/generator.h"
#include "results/messagelayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace L = MessageLayout;

namespace {

const QColor kBand{200, 96, 20};        // deep orange: the yellow title stays readable on it
const QColor kFrame{168, 156, 200};
const QColor kSkin{244, 204, 168};
const QColor kHair{92, 62, 40};
const QColor kCardRed{210, 44, 44};
const QColor kFolder{244, 196, 96};
const QColor kFolderDark{190, 140, 50};
const QColor kGreyButton{172, 172, 184};

// The OK button's shadow falls 2 px right and below, inside its 158 x 31.
QRect buttonFace(const QRect& area)
{
    // Both the OK in the background and the greyed one take their face from here, so the two faces
    // match in size and position: an area of 158 x 31 gives a face of 156 x 29.
    return area.adjusted(0, 0, -2, -2);
}

QImage transparent(const QSize& size)
{
    return Style::blank(size);
}

// Painted in layers on an opaque canvas: title band, white figure panel, OK button, and last the
// thin frame, which therefore runs over the ends of the band too.
QImage background()
{
    QImage image = Style::canvas(L::kWidth, L::kHeight, Style::kLavender);
    QPainter p(&image);
    Style::titleBar(p, L::kWidth, kBand, L::kTitleBandHeight);
    // The panel is grown from the figure's own rectangle, 6 px at the sides and 4 px above and
    // below, so moving the figure in the layout moves its panel with it.
    Style::panel(p, QRectF(L::kFigure).adjusted(-6, -4, 6, 4), Style::kWhite, kFrame);
    Style::button(p, buttonFace(L::kOkButton), QStringLiteral("OK"));
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    // A 1 px pen paints one pixel beyond the given width and height, hence the minus one: without
    // it the right and bottom edges would fall outside the image.
    p.drawRect(QRect(0, 0, L::kWidth - 1, L::kHeight - 1));
    return image;
}

QImage greyedOk()
{
    // The ground is the same lavender as the background's canvas, so the corners around the button
    // blend in when this opaque picture is laid over the painted OK.
    QImage image = Style::canvas(L::kOkGreyed.rect.width(), L::kOkGreyed.rect.height(), Style::kLavender);
    QPainter p(&image);
    Style::button(p, buttonFace(QRect(QPoint(0, 0), L::kOkGreyed.rect.size())), QStringLiteral("OK"), kGreyButton);
    return image;
}

QImage arrowPicture()
{
    QImage image = transparent(L::kOkArrow.rect.size());
    QPainter p(&image);
    Style::arrow(p, QRect(QPoint(0, 0), L::kOkArrow.rect.size()));
    return image;
}

void outlinePen(QPainter& p, qreal width = 1.2)
{
    // Only the pen changes here, the brush is the caller's business. Limb and hand leave their own
    // pen behind, so the figures call this again before the next outlined shape.
    p.setPen(QPen(Style::kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void head(QPainter& p, const QPointF& centre, qreal radius)
{
    outlinePen(p);
    p.setBrush(kSkin);
    p.drawEllipse(centre, radius, radius);
    // Hair: a cap over the top half.
    QPainterPath hair;
    // The arc starts at the left (180 degrees) and sweeps -180, which in Qt is clockwise, over the
    // top to the right. The curve back forms the hairline: for radius 9 its control point lies
    // 3.15 above the centre.
    hair.moveTo(centre + QPointF(-radius, 0));
    hair.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 180, -180);
    hair.quadTo(centre + QPointF(0, -radius * 0.35), centre + QPointF(-radius, 0));
    p.setBrush(kHair);
    p.drawPath(hair);
}

// Head and shoulders, as in a portrait or peeking out of a folder.
void bust(QPainter& p, const QPointF& headCentre, qreal radius, const QColor& shirt)
{
    // Shirt first, head second, so that the head covers the neckline. With radius 8 the shirt
    // begins 6.4 below the head's centre, and the head overlaps it by 1.6.
    outlinePen(p);
    p.setBrush(shirt);
    const qreal top = headCentre.y() + radius * 0.8;
    p.drawRoundedRect(QRectF(headCentre.x() - radius * 1.7, top, radius * 3.4, radius * 2.6), radius, radius);
    head(p, headCentre, radius);
}

void limb(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, qreal width)
{
    // The outline is a wider ink line under the coloured one: a limb of width 7 gets ink of 9.4,
    // which leaves 1.2 px showing on either side and around the round ends.
    p.setPen(QPen(Style::kInk, width + 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

void hand(QPainter& p, const QPointF& centre)
{
    outlinePen(p);
    p.setBrush(kSkin);
    p.drawEllipse(centre, 3.4, 3.4);
}

// A figure holding up a red card: abandoned attempts and the time limit.
QImage figureCard()
{
    QImage image = transparent(L::kFigure.size());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kShadow);
    p.drawEllipse(QPointF(31, 87), 20, 3);

    // Painting order gives the depth. Legs, lowered arm and its hand come before the body, whose
    // rectangle reaches down to y 69 and hides the tops of the legs at 66.
    limb(p, QPointF(25, 66), QPointF(24, 84), Style::kSlate, 7);
    limb(p, QPointF(36, 66), QPointF(38, 84), Style::kSlate, 7);
    limb(p, QPointF(21, 44), QPointF(14, 64), Style::kTitleTeal, 6);
    hand(p, QPointF(14, 65));
    outlinePen(p);
    p.setBrush(Style::kTitleTeal);
    p.drawRoundedRect(QRectF(18, 38, 25, 31), 6, 6);
    limb(p, QPointF(40, 43), QPointF(50, 22), Style::kTitleTeal, 6);
    head(p, QPointF(30, 28), 9);

    // The card is drawn around its own origin, moved to (55, 15) and tilted 12 degrees clockwise.
    // The restore matters, because the hand that follows is given in picture coordinates.
    p.save();
    p.translate(55, 15);
    p.rotate(12);
    outlinePen(p);
    p.setBrush(kCardRed);
    p.drawRoundedRect(QRectF(-8, -12, 16, 22), 2, 2);
    p.restore();
    // Drawn after the card so that the hand lies over its lower edge and seems to hold it; it sits
    // at the end of the raised arm.
    hand(p, QPointF(50, 21));
    return image;
}

// A document with a person's portrait: a finished exercise and its grade.
QImage figureDocument()
{
    QImage image = transparent(L::kFigure.size());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(9, 4, 54, 78);
    const qreal fold = 12;
    QPainterPath outline;
    // The top right corner is cut off: with the sheet's right edge at 63 and a fold of 12, the
    // outline runs from (51, 4) to (63, 16).
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kShadow);
    p.drawPath(outline.translated(2, 2));
    outlinePen(p);
    p.setBrush(Style::kPaper);
    p.drawPath(outline);
    // The path stays open on purpose of its shape: the fill closes it by itself, while the pen
    // draws just the two inner edges, the diagonal being there already from the outline.
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    p.setBrush(Style::kPaperShade);
    p.drawPath(corner);

    const QRectF portrait(14, 10, 20, 24);
    p.setPen(QPen(Style::kInkSoft, 1));
    p.setBrush(Style::kLavender);
    p.drawRect(portrait);
    p.save();
    // The shoulders reach down to about y 38.7 but the portrait ends at 34. The clip cuts them off
    // half a pixel inside the border, so the border line stays visible.
    p.setClipRect(portrait.adjusted(0.5, 0.5, -0.5, -0.5));
    bust(p, QPointF(24, 20), 5.5, Style::kButtonBlue);
    p.restore();

    p.setPen(QPen(Style::kInkSoft, 2, Qt::SolidLine, Qt::RoundCap));
    for (int y : {16, 22, 28})
        p.drawLine(QPointF(39, y), QPointF(y == 16 ? 47 : 56, y));
    for (int y : {42, 49, 56})
        p.drawLine(QPointF(15, y), QPointF(y == 56 ? 40 : 56, y));

    // The grade seal with a tick.
    p.setPen(QPen(Style::kOrangeDark, 1.2));
    p.setBrush(Style::kOrange);
    p.drawEllipse(QPointF(49, 70), 9, 9);
    p.setPen(QPen(Style::kWhite, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An open path is filled too if a brush is set, so without this the tick would become a
    // triangle.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(44.5, 70);
    tick.lineTo(48, 73.5);
    tick.lineTo(54, 66);
    p.drawPath(tick);
    return image;
}

// A die: the game won.
QImage figureDie()
{
    QImage image = transparent(L::kFigure.size());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kShadow);
    p.drawEllipse(QPointF(37, 82), 28, 5);

    // The four corners of the top face, a flat rhombus 60 wide and 32 high; `down` is the vertical
    // edge shared by the two side faces.
    const QPointF top(36, 12), right(66, 28), front(36, 44), left(6, 28);
    const QPointF down(0, 36);
    struct Face {
        QPointF origin, u, v;
        QColor fill;
    };
    // Each face as an origin and two edges; the pips are placed in its unit square.
    const Face faces[] = {
        {left, top - left, front - left, Style::kWhite},           // top
        {left, front - left, down, Style::kPaperShade},            // left
        {front, right - front, down, QColor(214, 206, 192)},       // right
    };
    // Indexed like `faces`: one pip on top, two on the left, five on the right. Positions are
    // fractions of a face, so both arrays must stay equal in length and order.
    const std::vector<std::vector<QPointF>> pips = {
        {{0.5, 0.5}},
        {{0.25, 0.25}, {0.75, 0.75}},
        {{0.22, 0.22}, {0.5, 0.5}, {0.78, 0.78}, {0.22, 0.78}, {0.78, 0.22}},
    };
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        const Face& f = faces[i];
        QPolygonF polygon{f.origin, f.origin + f.u, f.origin + f.u + f.v, f.origin + f.v};
        p.setPen(QPen(Style::kInk, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(f.fill);
        p.drawPolygon(polygon);
        // Maps the unit square onto the face: (a, b) goes to origin + a * u + b * v. On top, (0.5,
        // 0.5) gives (6 + 15 + 15, 28 - 8 + 8) = (36, 28), the middle of the rhombus. The round
        // pips are skewed along with it.
        const QTransform face(f.u.x(), f.u.y(), f.v.x(), f.v.y(), f.origin.x(), f.origin.y());
        p.save();
        p.setTransform(face, true);
        // A pen would be enlarged by the transform as well, some thirtyfold, and swamp the pips.
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? kCardRed : Style::kInk);
        for (const QPointF& pip : pips[i])
            p.drawEllipse(pip, 0.1, 0.1);
        p.restore();
    }
    return image;
}

// A folder with two people peeking out: choosing who is working.
QImage figureFolder()
{
    QImage image = transparent(L::kFigure.size());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kShadow);
    p.drawRoundedRect(QRectF(6, 26, 64, 58), 4, 4);

    outlinePen(p);
    p.setBrush(kFolderDark);
    QPainterPath back;
    back.moveTo(4, 82);
    back.lineTo(4, 18);
    back.lineTo(24, 18);
    back.lineTo(28, 24);
    back.lineTo(66, 24);
    back.lineTo(66, 82);
    back.closeSubpath();
    p.drawPath(back);

    // The people stand between the two covers: painted after the back and before the front, whose
    // upper edge at y 56 hides the lower part of their shirts.
    bust(p, QPointF(25, 42), 8, Style::kButtonBlue);
    bust(p, QPointF(47, 38), 8, Style::kTitleTeal);

    outlinePen(p);
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(4, 84);
    front.lineTo(2, 56);
    front.lineTo(68, 56);
    front.lineTo(66, 84);
    front.closeSubpath();
    p.drawPath(front);
    p.setPen(QPen(kFolderDark, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 66), QPointF(44, 66));
    return image;
}

} // namespace

// `ctx` comes from the macro. The pictures share no state, so their order here is free.
ORBIKA_ASSETS(messageWindow)
{
    ctx.writeDesign(QStringLiteral("message/background.png"), background());
    ctx.writeDesign(QStringLiteral("message/ok_grey.png"), greyedOk());
    ctx.writeDesign(QStringLiteral("message/arrow.png"), arrowPicture());
    ctx.writeDesign(QStringLiteral("message/figure_card.png"), figureCard());
    ctx.writeDesign(QStringLiteral("message/figure_document.png"), figureDocument());
    ctx.writeDesign(QStringLiteral("message/figure_die.png"), figureDie());
    ctx.writeDesign(QStringLiteral("message/figure_folder.png"), figureFolder());
}
