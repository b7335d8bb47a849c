// The pictures of the game "Wyłącz palnik": the scene with the boiler, the gas
// tank with its remote switch and the thermometer, the thermometer segments,
// the explosion, the level marks, the highlights and the two animations (the
// blinking light of the switch and the burner's flame). Everything is placed
// by the window's layout table.

#include "art/style.h"
#include "assets/generator.h"
#include "game/burnergame.h"
#include "game/gamelayout.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>
#include <functional>

namespace L = GameLayout;

namespace {

const QColor kSteel(150, 167, 184);
const QColor kSteelDark(74, 92, 110);
const QColor kSteelLight(196, 208, 219);
const QColor kCopper(184, 115, 51);
const QColor kCopperDark(130, 78, 32);
const QColor kTankRed(200, 62, 48);
const QColor kTankRedDark(140, 38, 30);
// Shared by the empty channel in drawThermometer() and the canvas of a segment picture, so the
// uncoloured top row of a segment matches the glass it is laid on.
const QColor kGlass(232, 240, 244);
const QColor kLampOff(120, 36, 36);
const QColor kLampOn(255, 40, 30);
const QColor kDisplay(24, 30, 38);

constexpr int kFloor = 430;                           // top of the floor
constexpr QRect kConsole{12, 446, 747, 88};           // the dark control desk
constexpr QRect kLevelBox{128, 451, 140, 78};         // "Stopień trudności:"
constexpr QRect kBoiler{318, 92, 190, 224};
// Stands on the floor: 232 + 198 = 430, which is kFloor. The foot ring is measured from the tank's
// bottom, so a change of y or height must keep that sum.
constexpr QRect kTank{66, 232, 96, 198};
constexpr QRect kSwitchBox{192, 313, 78, 64};
constexpr QRect kTube{664, 86, 44, 292};              // thermometer glass
// Lies on the tube's axis (664 + 44 / 2 = 686). With its glass rim of 5 the bulb reaches up to 398
// - 26 = 372, above the tube's end at 378, so the two outlines overlap and can merge into one
// shape.
constexpr QPoint kBulb{686, 398};
constexpr int kBulbRadius = 21;
constexpr QRect kTemperatureCaption{616, 424, 140, 18};
constexpr int kPipeY = 400;                            // gas pipe from the tank to the burner
constexpr int kBurnerTop = 371;                        // burner head right under the flame

// Radio circle of a level, inside the mark's rectangle and level with its caption.
QRectF levelCircle(const QRect& mark)
{
    // The offset depends only on the mark's corner. drawConsole() uses it for the empty circles
    // and levelMark() for the ticked one, so a ticked picture laid on its mark covers the empty
    // circle exactly.
    return QRectF(mark.left() + 3.5, mark.top() + 5.5, 14, 14);
}

QColor segmentColour(int number) // 1 green .. 9 red
{
    // Hue runs evenly from 120 degrees down to 0. With nine segments, number 5 gives 120 * 4 / 8 =
    // 60, a yellow. Numbers must stay within 1..kSegments, or the hue leaves that range.
    const double hue = 120.0 * (Burner::kSegments - number) / (Burner::kSegments - 1);
    return QColor::fromHsvF(hue / 360.0, 0.78, 0.86);
}

// Spreads the rivets so that the first sits on x0 and the last on x1. The count must be at least
// 2, because the spacing divides by count - 1.
void rivets(QPainter& p, double x0, double x1, double y, int count)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kSteelDark);
    for (int i = 0; i < count; ++i)
        p.drawEllipse(QPointF(x0 + (x1 - x0) * i / (count - 1), y), 1.8, 1.8);
    p.restore();
}

// Strokes the same path twice: first wider by 2 in the edge colour, then at full width on top,
// which leaves a rim of 1 on either side. Flat caps stop the pipe exactly at the path's end
// points.
void pipe(QPainter& p, const QPainterPath& path, double width, const QColor& colour, const QColor& edge)
{
    p.save();
    // Without this a bent path would also be filled, as if its two ends were joined.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(edge, width + 2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

// Has to run first in scene(), since it fills the whole width below the title bar and would cover
// anything painted earlier.
void drawRoom(QPainter& p)
{
    // A pale wall with faint tiles, then the floor.
    p.fillRect(QRect(0, Style::kTitleBarHeight, L::kWidth, kFloor - Style::kTitleBarHeight), Style::kPaper);
    p.setPen(QPen(QColor(0, 0, 0, 10), 1));
    for (int y = Style::kTitleBarHeight + 40; y < kFloor; y += 40)
        p.drawLine(0, y, L::kWidth, y);
    p.fillRect(QRect(0, kFloor, L::kWidth, L::kHeight - kFloor), Style::kPaperShade);
    p.fillRect(QRect(0, kFloor, L::kWidth, 2), QColor(0, 0, 0, 40));
}

void drawBoiler(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A QRectF's right() and bottom() are the true edges, here 508 and 316, while those of the
    // QRect are one less. The offsets below count from the true edges.
    const QRectF b(kBoiler);

    // Hot-water pipes up to the ceiling.
    for (double x : {b.left() + 44, b.right() - 44}) {
        QPainterPath up;
        // Starts 6 inside the boiler, so the body painted later hides the joint. The upper end
        // stops at the title bar, which scene() has already painted and which a longer pipe would
        // run over.
        up.moveTo(x, b.top() + 6);
        up.lineTo(x, Style::kTitleBarHeight);
        pipe(p, up, 10, kCopper, kCopperDark);
    }

    // Legs and the frame that holds the burner.
    p.setPen(QPen(kSteelDark, 1));
    p.setBrush(kSteelDark);
    // The legs begin 6 above the body's lower edge, for the same overlap, and end on the floor.
    // Each foot is 22 wide and centred under its leg of 10.
    p.drawRect(QRectF(b.left() + 12, b.bottom() - 6, 10, kFloor - b.bottom() + 6));
    p.drawRect(QRectF(b.right() - 22, b.bottom() - 6, 10, kFloor - b.bottom() + 6));
    p.drawRect(QRectF(b.left() + 6, kFloor - 6, 22, 6));
    p.drawRect(QRectF(b.right() - 28, kFloor - 6, 22, 6));

    // The body: a standing cylinder with domed ends.
    Style::panel(p, b, kSteel, kSteelDark);
    p.setPen(Qt::NoPen);
    // A pale strip on the left and a dark one on the right, both translucent, make the flat panel
    // look round.
    p.setBrush(QColor(255, 255, 255, 50));
    p.drawRoundedRect(QRectF(b.left() + 14, b.top() + 10, 22, b.height() - 20), 8, 8);
    p.setBrush(QColor(0, 0, 0, 25));
    p.drawRoundedRect(QRectF(b.right() - 30, b.top() + 10, 20, b.height() - 20), 8, 8);
    for (double y : {b.top() + 22, b.bottom() - 22}) {
        p.setPen(QPen(kSteelDark, 2));
        p.drawLine(QPointF(b.left() + 2, y), QPointF(b.right() - 2, y));
        rivets(p, b.left() + 10, b.right() - 10, y + 6, 12);
    }

    // The pressure gauge on the front.
    const QPointF dial(b.center().x(), b.top() + 86);
    p.setPen(QPen(kSteelDark, 3));
    p.setBrush(Style::kWhite);
    p.drawEllipse(dial, 30, 30);
    p.setPen(QPen(Style::kInk, 1.5));
    for (int i = 0; i <= 8; ++i) {
        // Nine ticks cover 270 degrees clockwise: i = 0 at 225 (lower left), i = 4 at 90 (straight
        // up), i = 8 at -45 (lower right). The sine is negated because y grows downwards on the
        // screen.
        const double a = qDegreesToRadians(225.0 - 270.0 * i / 8);
        const QPointF dir(std::cos(a), -std::sin(a));
        // The pen is not set back, so ticks 6, 7 and 8 form the red zone.
        if (i >= 6)
            p.setPen(QPen(QColor(210, 40, 30), 2.5));
        p.drawLine(dial + dir * 20, dial + dir * 26);
    }
    // A fixed reading at 0.3 of the scale: 225 - 81 = 144 degrees, between ticks 2 and 3 and well
    // short of the red zone that starts at 0.75.
    const double needle = qDegreesToRadians(225.0 - 270.0 * 0.3);
    p.setPen(QPen(Style::kInk, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(dial, dial + QPointF(std::cos(needle), -std::sin(needle)) * 22);
    p.setBrush(Style::kInk);
    p.drawEllipse(dial, 3, 3);

    // A name plate below the gauge.
    Style::panel(p, QRectF(b.center().x() - 36, b.top() + 136, 72, 26), kCopper, kCopperDark);
    p.setPen(QPen(kCopperDark, 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(b.center().x() - 26, b.top() + 143 + 6 * i),
                   QPointF(b.center().x() + 26, b.top() + 143 + 6 * i));

    // The sensor line to the thermometer.
    QPainterPath sensor;
    // Runs right from the boiler at y 268, down at x 650 and into the bulb at y 398.
    sensor.moveTo(b.right(), b.top() + 176);
    sensor.lineTo(kTube.left() - 14, b.top() + 176);
    sensor.lineTo(kTube.left() - 14, kBulb.y());
    // The line ends at x 665, while the bulb's glass begins at 660. drawThermometer() paints over
    // that end, so it must come after drawBoiler().
    sensor.lineTo(kBulb.x() - kBulbRadius, kBulb.y());
    pipe(p, sensor, 3, kSteelDark, Style::kInk);
    p.restore();
}

void drawBurnerAndGasLine(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // QRect::center() gives a whole pixel, and the extra half moves to the middle of it. A
    // rectangle 5 wide starting at 10 has center() 12 but its true middle at 12.5.
    const double cx = L::kFlame.rect.center().x() + 0.5;

    // Gas pipe: out of the tank's foot, along the floor, up into the burner.
    QPainterPath gas;
    // Starts a few units inside the tank, which is already painted, so no gap shows at the side.
    // At y 400 the tank's lower corner, 30 high, is just beginning to curve away.
    gas.moveTo(kTank.right() - 4, kPipeY);
    gas.lineTo(cx, kPipeY);
    // The open end of the pipe, 8 below the burner's top, disappears under the head, which is 11
    // high and painted afterwards.
    gas.lineTo(cx, kBurnerTop + 8);
    pipe(p, gas, 7, QColor(232, 196, 40), QColor(150, 120, 20));

    // The valve the remote switch closes.
    const QRectF valve(292, kPipeY - 11, 24, 22);
    Style::panel(p, valve, kTankRed, kTankRedDark);
    p.setPen(QPen(Style::kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(valve.center().x(), valve.top()), QPointF(valve.center().x(), valve.top() - 9));
    p.drawLine(QPointF(valve.center().x() - 8, valve.top() - 9), QPointF(valve.center().x() + 8, valve.top() - 9));

    // The burner head under the flame, with its row of jets.
    const QRectF head(cx - 34, kBurnerTop, 68, 11);
    Style::panel(p, head, kSteelDark, Style::kInk);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kInk);
    // Seven jets 8 apart span 48, which leaves 10 free at each end of the 68 wide head.
    for (int i = 0; i < 7; ++i)
        p.drawEllipse(QPointF(head.left() + 10 + i * 8, head.top() + 3), 1.6, 1.6);
    p.restore();
}

void drawTankAndSwitch(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t(kTank);

    // Gas cylinder: red body, domed top, valve and a foot ring.
    QPainterPath body;
    body.addRoundedRect(t, 34, 30);
    p.setPen(QPen(kTankRedDark, 2));
    p.setBrush(kTankRed);
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 55));
    p.drawRoundedRect(QRectF(t.left() + 12, t.top() + 24, 14, t.height() - 50), 7, 7);
    // A pale label across the tank. The single line below runs through its middle: 92 + 30 / 2 =
    // 107.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(t.left() + 8, t.top() + 92, t.width() - 16, 30), 4, 4);
    p.setPen(QPen(kTankRedDark, 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(t.left() + 16, t.top() + 107), QPointF(t.right() - 16, t.top() + 107));
    p.setBrush(kSteelDark);
    p.setPen(QPen(Style::kInk, 1));
    p.drawRect(QRectF(t.center().x() - 8, t.top() - 18, 16, 20));
    p.drawRoundedRect(QRectF(t.center().x() - 18, t.top() - 26, 36, 9), 3, 3);
    p.drawRect(QRectF(t.left() + 6, t.bottom() - 10, t.width() - 12, 10));

    // The remote switch: a box on a post, its lamp on top, a cable to the valve.
    const QRectF box(kSwitchBox);
    p.setBrush(kSteelDark);
    // The post and its foot are painted before the box, whose panel then covers the join at the
    // top.
    p.drawRect(QRectF(box.center().x() - 4, box.bottom(), 8, kFloor - box.bottom()));
    p.drawRect(QRectF(box.center().x() - 16, kFloor - 5, 32, 5));
    QPainterPath cable;
    cable.moveTo(box.right(), box.bottom() - 14);
    // The first control point is level with the start, so the cable leaves the box sideways. The
    // second is straight above the end, so it comes down vertically on the valve's handle.
    cable.cubicTo(box.right() + 30, box.bottom() - 14, 304, 350, 304, kPipeY - 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Style::kInk, 2.5));
    p.drawPath(cable);
    Style::panel(p, box, QColor(236, 196, 60), QColor(160, 120, 20));
    // Black-and-yellow warning stripes along the bottom of the box.
    p.save();
    // The slanted stripes begin left of the box and lean 10 to the right, so they overhang the
    // strip at both ends. The clip trims them to an even band.
    p.setClipRect(QRectF(box.left() + 4, box.bottom() - 14, box.width() - 8, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kInk);
    // A step of 12 with stripes 6 wide gives black and yellow bands of equal width.
    for (double x = box.left() - 10; x < box.right(); x += 12) {
        QPolygonF stripe;
        stripe << QPointF(x, box.bottom() - 4) << QPointF(x + 6, box.bottom() - 4)
               << QPointF(x + 16, box.bottom() - 14) << QPointF(x + 10, box.bottom() - 14);
        p.drawPolygon(stripe);
    }
    // Removes the clip again. The lever lies above the stripe band and would otherwise not appear
    // at all.
    p.restore();
    // The switch lever.
    const QPointF pivot(box.center().x(), box.top() + 30);
    p.setPen(QPen(Style::kInk, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, pivot + QPointF(14, -14));
    p.setPen(QPen(Style::kInk, 1));
    p.setBrush(Style::kInk);
    p.drawEllipse(pivot + QPointF(14, -14), 4, 4);
    p.setBrush(kSteelLight);
    p.drawEllipse(pivot, 6, 6);
    p.restore();
}

// The lamp of the remote switch in its rectangle; `glow` 0 is off, 1 is fully lit.
void drawLamp(QPainter& p, const QRect& r, double glow)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // All positions come from r, because scene() draws the lamp in place while the frames of
    // light.gif draw it in a rectangle moved to (0, 0). Both have to land on the same pixels of
    // the scene.
    const QPointF c(r.center().x() + 0.5, r.top() + 23);
    if (glow > 0) {
        QRadialGradient halo(c, 23);
        // The halo goes behind the dome and fades to nothing at its rim, its centre growing
        // stronger with the glow: alpha 100 at 0.5, 200 at 1.
        halo.setColorAt(0, QColor(255, 80, 60, int(200 * glow)));
        halo.setColorAt(1, QColor(255, 80, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(c, 23, 23);
    }
    // Socket, then the glass dome.
    p.setPen(QPen(Style::kInk, 1));
    p.setBrush(kSteelDark);
    p.drawRoundedRect(QRectF(c.x() - 15, r.bottom() - 9, 30, 9), 2, 2);
    QPainterPath dome;
    dome.moveTo(c.x() - 12, r.bottom() - 8);
    dome.lineTo(c.x() - 12, c.y());
    // Qt counts angles anticlockwise, so a sweep of -180 from the left side passes over the top. A
    // positive sweep would bend the dome downwards.
    dome.arcTo(QRectF(c.x() - 12, c.y() - 12, 24, 24), 180, -180);
    dome.lineTo(c.x() + 12, r.bottom() - 8);
    dome.closeSubpath();
    // Blends each channel in a straight line from off to on: at glow 0.5 red is halfway between
    // 120 and 255. A glow above 1 could push a channel out of the range fromRgbF() accepts.
    const QColor lit = glow > 0 ? QColor::fromRgbF(kLampOff.redF() + (kLampOn.redF() - kLampOff.redF()) * glow,
                                                   kLampOff.greenF() + (kLampOn.greenF() - kLampOff.greenF()) * glow,
                                                   kLampOff.blueF() + (kLampOn.blueF() - kLampOff.blueF()) * glow)
                                : kLampOff;
    p.setPen(QPen(kLampOff.darker(150), 1.2));
    p.setBrush(lit);
    p.drawPath(dome);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70 + int(120 * glow)));
    p.drawEllipse(QPointF(c.x() - 5, c.y() - 4), 3.5, 5);
    // Rays appear only near full light. The lit frames of light.gif have glows of about 0.38,
    // 0.92, 0.92 and 0.38, so only the middle two show them.
    if (glow > 0.6) {
        p.setPen(QPen(QColor(255, 120, 90, int(255 * glow)), 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 5; ++i) {
            // Five rays at 0, 45, 90, 135 and 180 degrees fan out over the upper half only, clear
            // of the socket.
            const double a = qDegreesToRadians(180.0 * i / 4);
            const QPointF dir(std::cos(a), -std::sin(a));
            p.drawLine(c + dir * 15, c + dir * 21);
        }
    }
    p.restore();
}

void drawThermometer(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Glass tube and bulb.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(kTube), 20, 20);
    glass.addEllipse(QPointF(kBulb), kBulbRadius + 5, kBulbRadius + 5);
    // The tube and bulb overlap. The default odd-even rule would leave a hole there; the winding
    // rule fills both as one shape.
    glass.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kShadow);
    p.drawPath(glass.translated(2, 2));
    p.setPen(QPen(kSteelDark, 2));
    p.setBrush(Style::kWhite);
    // simplified() merges the two outlines, so the pen does not draw the edges that lie inside the
    // joined shape.
    p.drawPath(glass.simplified());
    p.setPen(Qt::NoPen);
    // The bulb has the colour of segment 1 and is part of the background, so it looks filled even
    // when no segment is shown.
    p.setBrush(segmentColour(1));
    p.drawEllipse(QPointF(kBulb), kBulbRadius, kBulbRadius);
    // Joins the bulb to the channel. It starts 2 above the channel's lower end so that no gap is
    // left, and the glass fill below covers that excess.
    p.drawRect(QRectF(L::kSegmentLeft, L::kSegmentBottom - 2, L::kSegmentWidth, kBulb.y() - L::kSegmentBottom));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QPointF(kBulb.x() - 7, kBulb.y() - 7), 5, 7);
    p.restore();

    // The empty channel the segments fill, with a tick at every segment.
    const QRect channel(L::kSegmentLeft, L::segment(Burner::kSegments).top(), L::kSegmentWidth,
                        L::kSegmentBottom - L::segment(Burner::kSegments).top());
    p.fillRect(channel, kGlass);
    p.setPen(QPen(kSteelLight, 1));
    for (int n = 1; n <= Burner::kSegments; ++n) {
        const QRect s = L::segment(n);
        p.drawLine(s.left(), s.top(), s.right(), s.top());
        // The two-pixel ticks beside the tube turn red from segment 8 on. This limit is a plain
        // number and does not follow kSegments.
        p.setPen(QPen(n >= 8 ? QColor(210, 40, 30) : kSteelDark, 2));
        // Odd segments get a tick 10 long and even ones 5, like the long and short marks of a
        // ruler.
        p.drawLine(kTube.right() + 4, s.top(), kTube.right() + (n % 2 ? 14 : 9), s.top());
        // Back to the thin pale pen, since the next round starts with the line inside the channel.
        p.setPen(QPen(kSteelLight, 1));
    }
    // The critical mark above the top segment.
    p.setPen(QPen(QColor(210, 40, 30), 3));
    p.drawLine(kTube.right() + 4, channel.top() - 1, kTube.right() + 18, channel.top() - 1);

    Style::caption(p, kTemperatureCaption, QStringLiteral("TEMPERATURA"), Style::sans(13, true), Style::kInk,
                   Qt::AlignCenter);
}

void drawConsole(QPainter& p)
{
    Style::panel(p, kConsole, Style::kSlate, Style::kInk);

    // Level box with two radio circles.
    Style::panel(p, kLevelBox, Style::kSlateLight, Style::kInk);
    Style::caption(p, QRect(kLevelBox.left() + 8, kLevelBox.top() + 4, kLevelBox.width() - 12, 18),
                   QStringLiteral("Stopień trudności:"), Style::sans(12, true), Style::kWhite);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Both circles stay empty here. The choice is shown by level_mark.png, which has its own white
    // circle under the tick.
    for (const QRect& mark : {L::kAmateurMark.rect, L::kExpertMark.rect}) {
        p.setPen(QPen(Style::kInk, 1.5));
        p.setBrush(Style::kWhite);
        p.drawEllipse(levelCircle(mark));
    }
    p.restore();
    const auto levelCaption = [&](const QRect& hotSpot, const QRect& mark, const QString& text) {
        // Level with the circle, starting right of it, inside the hot spot.
        const QRectF circle = levelCircle(mark);
        // The + 1 is needed because QRect::right() is the last column inside the rectangle, so the
        // caption ends flush with the hot spot. For a mark at top 100 the circle's centre is
        // 112.5, cut to 112, and the text box spans 104 to 120.
        const QRect r(L::kLevelCaptionLeft, int(circle.center().y()) - 8, hotSpot.right() - L::kLevelCaptionLeft + 1,
                      16);
        Style::caption(p, r, text, Style::sans(13), Style::kWhite);
    };
    levelCaption(L::kAmateur.rect, L::kAmateurMark.rect, QStringLiteral("amator"));
    levelCaption(L::kExpert.rect, L::kExpertMark.rect, QStringLiteral("ekspert"));

    // The code field: a dark display in a bezel.
    Style::panel(p, L::kCode.rect.adjusted(-7, -6, 7, 6), Style::kSlateLight, Style::kInk);
    p.fillRect(L::kCode.rect, kDisplay);
    p.fillRect(QRect(L::kCode.rect.left(), L::kCode.rect.top(), L::kCode.rect.width(), 2), QColor(0, 0, 0, 90));

    Style::button(p, L::kStartStop.rect, QStringLiteral("START / STOP"), Style::kButtonBlue, 15);
}

// Paints from back to front, and the order matters: the gas pipe overlaps the tank, and the bulb
// hides the end of the boiler's sensor line. The lamp is drawn unlit and the icons unhighlighted,
// because their other states are separate pictures.
QImage scene()
{
    QImage image = Style::canvas(L::kWidth, L::kHeight);
    QPainter p(&image);
    drawRoom(p);
    Style::titleBar(p, L::kWidth, Style::kTitleOlive);
    Style::icon(p, L::kHelpHighlight.rect, Style::Icon::Help, false);
    Style::icon(p, L::kAboutHighlight.rect, Style::Icon::About, false);
    Style::icon(p, L::kBackToMenuHighlight.rect, Style::Icon::Back, false);
    drawTankAndSwitch(p);
    drawLamp(p, L::kSwitchLight.rect, 0);
    drawBurnerAndGasLine(p);
    drawBoiler(p);
    drawThermometer(p);
    drawConsole(p);
    return image;
}

QImage segment(int number)
{
    // L::segment() gives the place in the window, while this function of the same name paints the
    // picture. Only the size is used here.
    const QRect r = L::segment(number);
    QImage image = Style::canvas(r.width(), r.height(), kGlass);
    QPainter p(&image);
    const QColor c = segmentColour(number);
    // Row 0 keeps the glass colour and acts as the gap between one segment and the next when they
    // are stacked.
    p.fillRect(QRect(0, 1, r.width(), r.height() - 1), c);
    p.fillRect(QRect(4, 3, 6, r.height() - 5), c.lighter(130));
    p.fillRect(QRect(r.width() - 6, 1, 6, r.height() - 1), c.darker(115));
    return image;
}

QImage levelMark()
{
    QImage image = Style::canvas(L::kAmateurMark.rect.width(), L::kAmateurMark.rect.height(), Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // levelCircle() works in window coordinates, so the mark's corner is subtracted to get picture
    // coordinates: the circle always starts at (3.5, 5.5).
    const QRectF circle = levelCircle(L::kAmateurMark.rect).translated(-L::kAmateurMark.rect.topLeft());
    p.setPen(QPen(Style::kInk, 1.5));
    p.setBrush(Style::kWhite);
    p.drawEllipse(circle);
    // A bold tick that leaves the circle at the top right, as drawn by hand.
    QPainterPath tick;
    // Runs from (6.5, 12.5) down to (10, 16.5) inside the circle, then up to 2 short of the
    // picture's right edge. The width comes from the amateur mark, so the picture fits the expert
    // mark only while both have the same size.
    tick.moveTo(circle.left() + 3, circle.center().y());
    tick.lineTo(circle.center().x() - 0.5, circle.bottom() - 3);
    tick.lineTo(L::kAmateurMark.rect.width() - 2, 2);
    p.setPen(QPen(Style::kOrangeDark, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return image;
}

QImage explosion()
{
    const QRect r = L::kExplosion.rect;
    QImage image = Style::canvas(r.width(), r.height(), Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(5); // fixed, so every build paints the same splash
    // The centre lies 10 below the middle of the picture; drops, splashes and the yellow core all
    // share it.
    const QPointF c(r.width() / 2.0, r.height() / 2.0 + 10);

    // A splash: rounded rays of random length around a ragged body.
    const auto splash = [&](double rx, double ry, int rays, double reach) {
        QPainterPath path;
        // Turns an angle and a fraction k of the radii into a point on an ellipse around c; k = 1
        // is the full radius.
        const auto at = [&](double angle, double k) { return c + QPointF(std::cos(angle) * rx * k, std::sin(angle) * ry * k); };
        const double step = 2 * M_PI / rays;
        path.moveTo(at(0, 0.6));
        for (int i = 0; i < rays; ++i) {
            // Each random draw has its own statement, which fixes their order. Inside one call's
            // arguments C++ would leave the order open, and the same seed could give another
            // shape. Here the ray's axis falls between 0.3 and 0.7 of its own sector, so rays
            // never swap places.
            const double a = step * (i + 0.3 + random.bounded(0.4));
            // The tip lies between 1 - reach and 1: with a reach of 0.4, rays are 0.6 to 1.0 of
            // the radius long.
            const double tip = 1.0 - reach + random.bounded(reach);
            const double valley = 0.58 + random.bounded(0.1);
            const double width = step * (0.08 + random.bounded(0.12));
            // Three curves make a ray: up from the valley, round over the tip, and down to the
            // next sector's border.
            path.quadTo(at(a - width * 2, valley + 0.04), at(a - width, tip));
            path.quadTo(at(a, tip + 0.06), at(a + width, tip));
            // The last ray ends at 0.6 rather than at a random valley, because the path began at
            // 0.6 at the same angle. The outline therefore closes without a step.
            path.quadTo(at(a + width * 2, valley + 0.04), at(step * (i + 1), i + 1 == rays ? 0.6 : valley));
        }
        path.closeSubpath();
        return path;
    };

    // Black drops thrown around the splash.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    // The drops draw from the same random sequence as the three splashes after them, so another
    // count or an extra draw here changes the shape of every splash.
    for (int i = 0; i < 26; ++i) {
        const double a = random.bounded(2 * M_PI);
        const double d = 0.8 + random.bounded(0.18);
        const double size = 3 + random.bounded(8.0);
        // Drops lie 0.8 to 0.98 of the way out, on an ellipse whose height is cut by 14 because
        // the centre is below the middle.
        p.drawEllipse(c + QPointF(std::cos(a) * r.width() / 2 * d, std::sin(a) * (r.height() / 2 - 14) * d), size, size);
    }
    // Black, red, orange and yellow are painted from largest to smallest, each leaving a ring of
    // the one beneath.
    p.drawPath(splash(r.width() / 2.0 - 12, r.height() / 2.0 - 26, 23, 0.4));
    p.setBrush(QColor(196, 24, 24));
    p.drawPath(splash(r.width() * 0.3, r.height() * 0.34, 15, 0.3));
    p.setBrush(QColor(240, 110, 30));
    p.drawPath(splash(r.width() * 0.16, r.height() * 0.19, 11, 0.3));
    p.setBrush(Style::kYellow);
    p.drawEllipse(c, r.width() * 0.05, r.height() * 0.06);
    return image;
}

QImage transparentImage(const QRect& r)
{
    return Style::canvas(r.width(), r.height(), Qt::transparent);
}

// A frame of the burner's flame over the scene behind it.
QImage flameFrame(const QImage& behind, int frame, int frames)
{
    // Each frame starts from the bare scene, so tongues of earlier frames do not pile up.
    QImage image = behind.copy();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = Style::logicalSize(image).width();
    const double h = Style::logicalSize(image).height();
    // One full turn over the whole loop. With 10 frames a step is 36 degrees, and the step after
    // frame 9 leads back to frame 0.
    const double phase = 2 * M_PI * frame / frames;
    // Tongues of the flame: each sways and stretches on its own rhythm.
    const auto tongue = [&](double x, double width, double height, double sway, const QColor& colour) {
        QPainterPath path;
        const double base = h - 1;
        path.moveTo(x - width / 2, base);
        // Only the tip and the control points beside it move with sway. The foot stays at x, so
        // the flame remains seated on the burner.
        path.cubicTo(x - width / 2, base - height * 0.5, x + sway - width * 0.2, base - height * 0.7, x + sway,
                     base - height);
        path.cubicTo(x + sway + width * 0.2, base - height * 0.7, x + width / 2, base - height * 0.5, x + width / 2,
                     base);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
    };
    // The factors 1, 2 and 3 are whole numbers, so each wave is back at its start when the loop
    // ends; a factor such as 1.5 would make the flame jump. The offsets keep the waves out of
    // step.
    const double flicker[3] = {std::sin(phase), std::sin(2 * phase + 1.3), std::sin(3 * phase + 2.1)};
    // Painted from back to front: orange tongues, yellow ones, the blue base and the pale core. A
    // side tongue varies between 0.43 and 0.67 of the height, the middle one between 0.76 and
    // 0.96.
    tongue(w * 0.2, 18, h * (0.55 + 0.12 * flicker[1]), 3 * flicker[2], QColor(240, 110, 30));
    tongue(w * 0.8, 18, h * (0.55 + 0.12 * flicker[2]), 3 * flicker[0], QColor(240, 110, 30));
    tongue(w * 0.5, 32, h * (0.86 + 0.1 * flicker[0]), 4 * flicker[1], QColor(240, 110, 30));
    tongue(w * 0.32, 12, h * (0.5 + 0.1 * flicker[0]), 2 * flicker[1], Style::kYellow);
    tongue(w * 0.68, 12, h * (0.5 + 0.1 * flicker[1]), 2 * flicker[2], Style::kYellow);
    tongue(w * 0.5, 20, h * (0.62 + 0.1 * flicker[2]), 3 * flicker[0], Style::kYellow);
    // No sway and no flicker: the blue band at the foot stays still while the rest moves.
    tongue(w * 0.5, w - 4, h * 0.16, 0, QColor(70, 120, 230));
    tongue(w * 0.5, 10, h * (0.3 + 0.05 * flicker[1]), 0, QColor(255, 245, 200));
    return image;
}

} // namespace

ORBIKA_ASSETS(gameWindow)
{
    // Painted once and used three times: as the background picture and as the source of the crops
    // behind both animations, so the frames match the scene around them.
    const QImage background = scene();
    ctx.writeDesign(QStringLiteral("game/background.png"), background);
    for (int n = 1; n <= Burner::kSegments; ++n)
        ctx.writeDesign(QStringLiteral("game/segment%1.png").arg(n), segment(n));
    ctx.writeDesign(QStringLiteral("game/explosion.png"), explosion());
    ctx.writeDesign(QStringLiteral("game/level_mark.png"), levelMark());

    const auto iconHighlight = [](const QRect& r, Style::Icon kind) {
        QImage image = transparentImage(r);
        QPainter p(&image);
        // The rectangle keeps its size but moves to the origin, since the picture holds nothing
        // but the icon. Laid at the same place in the window, it covers the plain icon from
        // scene().
        Style::icon(p, QRect(QPoint(0, 0), r.size()), kind, true);
        return image;
    };
    ctx.writeDesign(QStringLiteral("game/help_hi.png"), iconHighlight(L::kHelpHighlight.rect, Style::Icon::Help));
    ctx.writeDesign(QStringLiteral("game/about_hi.png"), iconHighlight(L::kAboutHighlight.rect, Style::Icon::About));
    ctx.writeDesign(QStringLiteral("game/menu_hi.png"), iconHighlight(L::kBackToMenuHighlight.rect, Style::Icon::Back));
    QImage arrow = transparentImage(L::kStartStopArrow.rect);
    {
        // The inner block ends the painter before writeDesign() reads the picture.
        QPainter p(&arrow);
        Style::arrow(p, QRect(QPoint(0, 0), L::kStartStopArrow.rect.size()));
    }
    ctx.writeDesign(QStringLiteral("game/start_hi.png"), arrow);

    // The animations are opaque: each frame carries the scene behind it.
    constexpr int kLightFrames = 8;
    // Frames 0 to 3 are lit and 4 to 7 dark. The added 0.5 samples the sine in the middle of each
    // step, so the first lit frame already has a glow of 0.38 rather than 0.
    ctx.writeGif(QStringLiteral("game/light.gif"), true, kLightFrames, 120, [&](int frame) {
        QImage image = Style::crop(background, L::kSwitchLight.rect);
        QPainter p(&image);
        // Half a period lit (brightening then dimming), half dark.
        const double glow = frame < kLightFrames / 2 ? std::sin(M_PI * (frame + 0.5) / (kLightFrames / 2)) : 0.0;
        drawLamp(p, QRect(QPoint(0, 0), L::kSwitchLight.rect.size()), glow);
        return image;
    });
    constexpr int kFlameFrames = 10;
    // Cropped once, outside the callback, because the scene behind the flame is the same for all
    // frames.
    const QImage behindFlame = Style::crop(background, L::kFlame.rect);
    ctx.writeGif(QStringLiteral("game/flame.gif"), true, kFlameFrames, 70,
                 [&](int frame) { return flameFrame(behindFlame, frame, kFlameFrames); });
}
