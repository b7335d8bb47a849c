// The presentation "Stanowisko pracy": ten pages (ed_2) and the films of its
// pages 1, 2, 3, 6 and 7. Most pictures show the same workstation from the
// side: a desk with a keyboard and a monitor, a chair and a person whose
// joints follow the chair, the desk and the posture.

#include "art/style.h"
#include "assets/generator.h"
#include "assets/presentation_art.h"
#include "presentation/pages.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

using namespace PresentationArt;

namespace {

// The drawing size of the still pages; film frames keep the height H but pass kFilmWidth as their
// width, so helpers that place things from the right edge take a width argument.
constexpr int W = kIllustrationWidth;
constexpr int H = kIllustrationHeight;
// The y of the floor line. Chair wheels, desk leg and ankles are measured up from it, so they stay
// on the ground when the seat height changes.
constexpr qreal kFloor = 262;
// Angles are kept in degrees throughout; multiplying by this gives radians for the cosine and
// sine, dividing by it turns arc results back into degrees.
constexpr qreal kDeg = M_PI / 180.0;

const QColor kWood(201, 156, 104);
const QColor kWoodDark(150, 108, 64);
const QColor kChair(70, 84, 104);
const QColor kMonitor(50, 58, 70);
const QColor kScreen(138, 188, 232);
const QColor kSkin(238, 190, 156);
const QColor kSkinDark(190, 130, 96);
const QColor kShirt(79, 145, 210);
const QColor kTrousers(54, 70, 110);
const QColor kHair(96, 64, 40);
const QColor kMark = Style::kOrangeDark;
// Green marks what is correct, kMark is for measurements and guide lines, and the red for mistakes
// is written out where it is used.
const QColor kGood(46, 160, 67);

// The offset to a point at a given distance and direction. 0 points right, 90 down and -90 up, so
// polar(10, 90) is about (0, 10).
QPointF polar(qreal length, qreal degreesFromRight)
{
    // Screen coordinates: y grows downwards, angles grow clockwise.
    return {length * std::cos(degreesFromRight * kDeg), length * std::sin(degreesFromRight * kDeg)};
}

// The reverse of polar for the direction alone, in degrees from -180 to 180 and with the same
// clockwise sense. A zero vector gives 0.
qreal angleOf(const QPointF& v)
{
    return std::atan2(v.y(), v.x()) / kDeg;
}

// The middle joint of a two-part limb from `a` to `c`; `bendSign` chooses on
// which side of the line a-c the joint lies. An unreachable end stretches the
// limb towards it.
QPointF joint(const QPointF& a, QPointF& c, qreal l1, qreal l2, qreal bendSign)
{
    // The two ends must not coincide, because their distance is a divisor below.
    const QPointF d = c - a;
    qreal dist = std::hypot(d.x(), d.y());
    // Half a pixel short of full length, so that a stretched limb keeps a trace of a bend instead
    // of becoming a flat triangle.
    const qreal reach = l1 + l2 - 0.5;
    if (dist > reach) {
        // The end point is changed in the caller's variable. The caller has to draw with the moved
        // point, or the second segment would no longer have its length l2.
        c = a + d * (reach / dist);
        dist = reach;
    }
    // The law of cosines gives the angle at `a` between the line to `c` and the first segment. The
    // clamp keeps acos defined when the ends are closer together than the two lengths allow, and
    // against rounding.
    const qreal cosA = std::clamp((l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist), -1.0, 1.0);
    // Angles grow clockwise, so for a limb running to the right -1 lifts the joint above the line
    // a-c and 1 drops it below. For the default leg the line points 38.7 degrees down and the
    // triangle angle is 35.5, which leaves the thigh at about 3 degrees, nearly level.
    return a + polar(l1, angleOf(d) + bendSign * std::acos(cosA) / kDeg);
}

// Everything that can vary in the side view, in picture pixels and degrees. The defaults describe
// the correct workstation, so a film scene needs to set just the fields it animates. kMonitorLow
// fills the fields by position, so their order must not change without changing it too.
struct Scene {
    // Larger values mean a lower seat, since y grows downwards. The hip follows it and the feet do
    // not, so this one value changes the knee angle, the shoulder height and the elbow.
    qreal seatY = 194;       // top of the chair seat
    qreal deskTop = 150;     // top of the desk
    // Positive values tip the torso towards the desk; the upright posture of page 3 uses -3, a
    // slight recline.
    qreal lean = 0;          // torso lean forward, degrees
    qreal slouch = 0;        // 0 straight back .. 1 rounded back
    qreal headForward = 0;   // how far the head juts forward, pixels
    qreal headBow = 0;       // how far the head bows down, degrees
    // This point, the tilt and the size are repeated as the end values in monitorScene, so a
    // change here must be made there as well.
    QPointF screenTop{226, 78}; // top edge of the screen
    qreal screenTilt = 8;    // degrees backwards
    qreal screenSize = 52;
    bool sightLines = false;
    qreal wristBend = 0;     // degrees the hand bends up at the wrist
};

// The joints of the person in picture coordinates, worked out from a Scene by pose. The marks call
// pose again with the same Scene rather than storing positions, which keeps them on the drawn
// joints.
struct Body {
    QPointF hip, knee, ankle, toe, shoulder, elbow, wrist, fingertip, head, eye, spineControl;
};

// Builds the figure from the hip outwards: leg down to a fixed foot, torso up to the shoulder,
// then head and arm from the shoulder. The order matters because each part starts from a point
// found before it. The screen fields have no influence on the body.
Body pose(const Scene& s)
{
    Body b;
    b.hip = QPointF(102, s.seatY - 10);
    // A local copy, because joint may pull the end point in; the value is stored after the call.
    // The foot target does not depend on the seat, so the foot stays put while the chair moves.
    QPointF ankle(b.hip.x() + 86, kFloor - 9);
    // The minus sign puts the knee above the line from hip to ankle.
    b.knee = joint(b.hip, ankle, 74, 66, -1);
    b.ankle = ankle;
    b.toe = b.ankle + QPointF(20, 5);
    // -90 is straight up and lean turns it clockwise, towards the desk. With a lean of 24 the
    // shoulder lies about 33 pixels in front of the hip and 73 above it.
    b.shoulder = b.hip + polar(80, -90 + s.lean);
    const QPointF mid = (b.hip + b.shoulder) / 2;
    // 180 + lean is at right angles to the spine and points backwards. A quadratic curve reaches
    // half way to its control point, so a full slouch of 16 pixels rounds the back by about 8;
    // with slouch 0 the spine is straight.
    b.spineControl = mid + polar(16 * s.slouch, 180 + s.lean);
    b.head = b.shoulder + QPointF(5 + s.headForward, -25);
    // The eye sits in front of the head's centre and a little above it; headBow turns it
    // clockwise, which lowers it.
    b.eye = b.head + polar(10, -12 + s.headBow);
    // The hand rests 8 pixels above the desk, just over the keyboard wedge, which is up to 7 high.
    // As with the ankle, joint may move this copy.
    QPointF wrist(163, s.deskTop - 8);
    // The plus sign lets the elbow hang below the line from shoulder to wrist. With the defaults
    // the shoulder is at (102, 104) and the wrist at (163, 142), which puts the elbow near (112,
    // 151), level with the desk top at 150.
    b.elbow = joint(b.shoulder, wrist, 48, 52, 1);
    b.wrist = wrist;
    // The base angle of 8 degrees lets the hand slope down to the keys; bending the wrist up
    // subtracts from it.
    b.fingertip = b.wrist + polar(20, 8 - s.wristBend);
    return b;
}

// Draws both segments as one path, so the round join closes the bend without a gap or a doubled
// edge. Passing the same point for `b` and `c` gives a single segment, as the sleeve does. Pen and
// brush are left changed, so the caller must set its own afterwards.
void limb(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c, qreal width, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawFloor(QPainter& p, int width)
{
    p.fillRect(QRectF(0, kFloor, width, H - kFloor), Style::kPaperShade);
    p.setPen(QPen(Style::kPaperShade.darker(115), 1));
    p.drawLine(QPointF(0, kFloor), QPointF(width, kFloor));
}

// The wheels and base are tied to the floor and the seat and backrest to seatY, so raising the
// seat lengthens the gas lift. The horizontal positions are fixed to suit the hip at x 102, and
// the backrest does not follow the person's lean.
void drawChair(QPainter& p, qreal seatY)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kChair);
    // Base with wheels, gas lift, seat and backrest.
    p.drawRoundedRect(QRectF(74, kFloor - 16, 70, 6), 3, 3);
    p.drawEllipse(QPointF(80, kFloor - 6), 5, 5);
    p.drawEllipse(QPointF(138, kFloor - 6), 5, 5);
    p.setBrush(kChair.lighter(130));
    // The lift fills the gap between seat and base: 44 pixels at seat height 194 and 22 at 216.
    // The seat must stay above y 238, or the height would become negative.
    p.drawRect(QRectF(105, seatY + 8, 8, kFloor - 16 - seatY - 8));
    p.setBrush(kChair);
    p.drawRoundedRect(QRectF(68, seatY, 84, 10), 5, 5);
    QPainterPath back;
    back.moveTo(70, seatY + 2);
    back.lineTo(62, seatY - 86);
    p.setPen(QPen(kChair, 11, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(back);
    p.setPen(QPen(kChair.lighter(130), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, seatY + 2), QPointF(86, seatY + 4));
    p.restore();
}

// The front edge is fixed at x 150, which the desk-level line of chairMarks relies on; `right`
// moves the far end and the leg under it.
void drawDesk(QPainter& p, qreal deskTop, qreal right)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kWoodDark);
    p.drawRect(QRectF(right - 16, deskTop + 8, 8, kFloor - deskTop - 8));
    // Just a short stub under the front, so that the person's knees and shins remain visible.
    p.drawRect(QRectF(160, deskTop + 8, 6, 12));
    p.setBrush(kWood);
    p.drawRoundedRect(QRectF(150, deskTop, right - 150, 9), 2, 2);
    // The keyboard: a thin wedge near the front edge.
    p.setBrush(QColor(90, 96, 104));
    // The wedge is 7 pixels high at the back and 4 at the front, and the hand position in pose is
    // chosen to clear it.
    QPainterPath kb;
    kb.moveTo(160, deskTop);
    kb.lineTo(198, deskTop);
    kb.lineTo(198, deskTop - 7);
    kb.lineTo(162, deskTop - 4);
    kb.closeSubpath();
    p.drawPath(kb);
    p.restore();
}

void drawMonitor(QPainter& p, const Scene& s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF top = s.screenTop;
    // 90 is straight down, and the tilt turns the lower end towards the person, so the top leans
    // away. With size 52 and tilt 8 the bottom edge lies about 7 pixels nearer than the top.
    const QPointF bottom = top + polar(s.screenSize, 90 + s.screenTilt);
    const QPointF mid = (top + bottom) / 2 + QPointF(7, 0);
    // Stand: from the back of the screen down to a foot on the desk.
    p.setPen(QPen(kMonitor.lighter(120), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mid, QPointF(mid.x() + 6, s.deskTop - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kMonitor);
    p.drawRoundedRect(QRectF(mid.x() - 12, s.deskTop - 5, 40, 5), 2, 2);
    // The screen seen edge-on: its front face towards the person.
    p.setPen(QPen(kMonitor, 11, Qt::SolidLine, Qt::RoundCap));
    // The stroke is 11 wide, so shifting it 5 pixels to the right leaves its front face close to
    // screenTop. That is the point where the sight lines and the distance mark end.
    p.drawLine(top + QPointF(5, 0), bottom + QPointF(5, 0));
    p.setPen(QPen(kScreen, 3, Qt::SolidLine, Qt::RoundCap));
    // Shifted to the front and shortened by 3 pixels at both ends, so that the dark case shows
    // around the lit face.
    p.drawLine(top + QPointF(-1, 3), bottom + QPointF(-1, -3));
    p.restore();
}

// Paints from back to front: leg, torso, neck, head, then the arm, which has to come last because
// it crosses the torso. The body must come from pose with the same scene, since the head's bow is
// read from the scene and the positions from the body.
void drawPerson(QPainter& p, const Scene& s, const Body& b)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Leg: thigh and shin, then the shoe.
    limb(p, b.hip, b.knee, b.ankle, 17, kTrousers);
    p.setPen(QPen(QColor(40, 40, 40), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(b.ankle + QPointF(-2, 3), b.toe);
    // Torso: a thick stroke along the spine, rounded when slouching.
    QPainterPath spine;
    spine.moveTo(b.hip + QPointF(-2, 0));
    spine.quadTo(b.spineControl, b.shoulder);
    p.setPen(QPen(kShirt, 28, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spine);
    // Neck and head, with hair at the back and a nose in front.
    p.setPen(QPen(kSkin, 9, Qt::SolidLine, Qt::RoundCap));
    // The neck starts inside the torso and ends inside the head, so the head drawn over it hides
    // its round end.
    p.drawLine(b.shoulder + QPointF(2, -6), b.head + QPointF(-2, 8));
    p.setPen(QPen(kSkinDark, 1));
    p.setBrush(kSkin);
    p.drawEllipse(b.head, 15, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kHair);
    QPainterPath hair;
    hair.moveTo(b.head + polar(16, 200 + s.headBow));
    // arcTo counts angles anticlockwise while polar counts them clockwise, hence the negated start
    // angle. The arc runs clockwise from 200 over the crown to 350 in polar's terms, and closing
    // it draws the straight hairline.
    hair.arcTo(QRectF(b.head.x() - 16, b.head.y() - 17, 32, 33), -200 - s.headBow, -150);
    hair.closeSubpath();
    p.drawPath(hair);
    p.setBrush(kSkin);
    p.setPen(QPen(kSkinDark, 1));
    // Nose, eye and hair share headBow, so they turn together around the head's centre while the
    // head's outline stays as it is.
    const QPointF nose = b.head + polar(15, 8 + s.headBow);
    p.drawEllipse(nose, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(b.eye, 1.8, 1.8);
    // Arm: upper arm in the sleeve, forearm and hand.
    limb(p, b.shoulder + QPointF(0, 4), b.elbow, b.elbow, 13, kShirt);
    p.setPen(QPen(kSkin, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(b.elbow, b.wrist);
    p.setPen(QPen(kSkin, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(b.wrist, b.fingertip);
    p.restore();
}

void drawSightLines(QPainter& p, const Scene& s, const Body& b)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF top = s.screenTop;
    // Half the screen's size along the same tilted axis that drawMonitor uses, so the second line
    // meets the middle of the face.
    const QPointF centre = top + polar(s.screenSize / 2, 90 + s.screenTilt);
    p.setPen(QPen(kMark, 1.4, Qt::DashLine));
    p.drawLine(b.eye, top + QPointF(-2, 0));
    p.drawLine(b.eye, centre + QPointF(-2, 0));
    p.restore();
}

// The whole side view: floor, chair, desk, monitor and the person.
QImage sideView(const Scene& s, int width = W)
{
    // The width affects the canvas and the floor alone; furniture and person keep their absolute
    // positions, so the stills and the film frames line up. The painting order puts the person
    // over the chair and desk, and the sight lines over everything.
    QImage image = illustration(width, H);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawFloor(p, width);
    drawChair(p, s.seatY);
    drawDesk(p, s.deskTop, 300);
    drawMonitor(p, s);
    const Body b = pose(s);
    drawPerson(p, s, b);
    if (s.sightLines)
        drawSightLines(p, s, b);
    return image;
}

// ---- page 1: the monitor (and its film) ---------------------------------

const Scene kMonitorLow{194, 150, 8, 0.2, 6, 22, QPointF(212, 94), 0, 46, false};

// Blends from kMonitorLow at t 0 to the correct arrangement at t 1. Seat and desk are left out
// because kMonitorLow has the same heights as the defaults. The sight lines are switched on at
// both ends, whatever kMonitorLow says.
Scene monitorScene(qreal t)
{
    Scene s;
    s.lean = mix(kMonitorLow.lean, 0, t);
    s.slouch = mix(kMonitorLow.slouch, 0, t);
    s.headForward = mix(kMonitorLow.headForward, 0, t);
    s.headBow = mix(kMonitorLow.headBow, 0, t);
    s.screenTop = mix(kMonitorLow.screenTop, QPointF(226, 78), t);
    s.screenTilt = mix(kMonitorLow.screenTilt, 8, t);
    s.screenSize = mix(kMonitorLow.screenSize, 52, t);
    s.sightLines = true;
    return s;
}

void monitorMarks(QPainter& p, const Scene& s, qreal show, int width)
{
    // Nothing to draw while the marks are still hidden, so the pose need not be worked out for
    // those frames.
    if (show <= 0)
        return;
    p.save();
    p.setOpacity(show);
    const Body b = pose(s);
    // Measured level at y 46, above the head, from the eye to the front of the screen. The dotted
    // lines below lead from that height down to the two measured points.
    dimension(p, QPointF(b.eye.x() + 2, 46), QPointF(s.screenTop.x(), 46), QStringLiteral("50–70 cm"), kMark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMark, 1, Qt::DotLine));
    p.drawLine(QPointF(b.eye.x() + 2, 52), b.eye);
    p.drawLine(QPointF(s.screenTop.x(), 52), s.screenTop);
    angleMark(p, b.eye, 44, -20, 20, QStringLiteral("15–20°"), kMark);
    badge(p, QPointF(width - 28, 30), 13, true);
    callout(p, QRectF(width - 126, 104, 118, 22), QStringLiteral("oczy = góra ekranu"), kMark, 11);
    p.restore();
}

// The screen and the person move between frames 18 and 58 and the marks fade in from 60 to 70,
// after the movement, so the labels never sit on a moving picture.
QImage monitorFrame(int f)
{
    const qreal t = phase(f, 18, 58);
    const Scene s = monitorScene(t);
    QImage image = sideView(s, kFilmWidth);
    QPainter p(&image);
    // The cross is shown in the first half of the movement; the tick belongs to monitorMarks and
    // comes with the labels, so the corner is empty in between.
    if (t < 0.5)
        badge(p, QPointF(kFilmWidth - 28, 30), 13, false);
    monitorMarks(p, s, phase(f, 60, 70), kFilmWidth);
    frame(p, kFilmWidth, H);
    return image;
}

// Uses the film's final scene with its marks at full strength, so the still and the end of the
// film show the same thing.
QImage monitorPage()
{
    const Scene s = monitorScene(1);
    QImage image = sideView(s);
    QPainter p(&image);
    monitorMarks(p, s, 1, W);
    frame(p);
    return image;
}

// ---- page 2: desk and chair height (and its film) -----------------------

Scene chairScene(qreal t)
{
    Scene s;
    // From 216 up to 194, as smaller y is higher. At 216 the elbow hangs near y 171, about 20
    // pixels below the desk top, and the knee rises above the hip; at 194 the elbow reaches the
    // desk's level and the thigh is nearly flat.
    s.seatY = mix(216, 194, t);
    return s;
}

void chairMarks(QPainter& p, const Scene& s, qreal show, int width)
{
    if (show <= 0)
        return;
    p.save();
    p.setOpacity(show);
    const Body b = pose(s);
    // The vertices of both angle marks follow the pose, but the angles and the 90° labels are
    // constants. They are meant for the finished scene, so they should not be shown while the
    // chair moves.
    angleMark(p, b.elbow, 14, 0, 90, QStringLiteral("90°"), kMark);
    angleMark(p, b.knee, 14, 180, 90, QStringLiteral("90°"), kMark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMark, 1.2, Qt::DashLine));
    // Extends the desk top to the left, past the elbow, to show that the two are level; it ends at
    // x 150, where the desk begins.
    p.drawLine(QPointF(b.elbow.x() - 30, s.deskTop), QPointF(150, s.deskTop));
    callout(p, QRectF(width - 128, 176, 116, 22), QStringLiteral("blat = łokcie"), kMark, 12);
    callout(p, QRectF(width - 128, 232, 116, 22), QStringLiteral("stopy na podłodze"), kMark, 12);
    badge(p, QPointF(width - 28, 30), 13, true);
    p.restore();
}

// The chair rises between frames 15 and 55, and the explanations fade in from 58 to 68.
QImage chairFrame(int f)
{
    const qreal t = phase(f, 15, 55);
    const Scene s = chairScene(t);
    QImage image = sideView(s, kFilmWidth);
    QPainter p(&image);
    if (t < 0.5) {
        badge(p, QPointF(kFilmWidth - 28, 30), 13, false);
        callout(p, QRectF(kFilmWidth - 150, 60, 138, 22), QStringLiteral("krzesło za nisko"), QColor(214, 48, 49));
    }
    // Arrows along the gas lift while the chair goes up.
    if (t > 0 && t < 1) {
        // Strictly between 0 and 1, so the arrow is absent both while the low chair is shown at
        // rest and once it has arrived.
        arrowLine(p, QPointF(40, 236), QPointF(40, 192), kMark, 2.5);
    }
    chairMarks(p, s, phase(f, 58, 68), kFilmWidth);
    frame(p, kFilmWidth, H);
    return image;
}

QImage chairPage()
{
    const Scene s = chairScene(1);
    QImage image = sideView(s);
    QPainter p(&image);
    chairMarks(p, s, 1, W);
    frame(p);
    return image;
}

// ---- page 3: posture (and its film) -------------------------------------

Scene postureScene(qreal t)
{
    Scene s;
    // The end values differ from the Scene default only here: -3 leans the back against the chair
    // instead of holding it vertical.
    s.lean = mix(24, -3, t);
    s.slouch = mix(1, 0, t);
    s.headForward = mix(14, 0, t);
    s.headBow = mix(18, 0, t);
    return s;
}

QImage postureFrame(int f)
{
    const qreal t = phase(f, 18, 56);
    const Scene s = postureScene(t);
    QImage image = sideView(s, kFilmWidth);
    QPainter p(&image);
    // One badge for the whole film, changing from cross to tick half way through the movement,
    // together with the disappearance of the warning below.
    badge(p, QPointF(kFilmWidth - 28, 30), 13, t >= 0.5);
    const qreal show = phase(f, 58, 66);
    if (show > 0) {
        p.setOpacity(show);
        callout(p, QRectF(kFilmWidth - 138, 176, 126, 22), QStringLiteral("plecy oparte"), kGood, 12);
        callout(p, QRectF(kFilmWidth - 138, 204, 126, 22), QStringLiteral("ramiona luźno"), kGood, 12);
        callout(p, QRectF(kFilmWidth - 138, 232, 126, 22), QStringLiteral("głowa prosto"), kGood, 12);
    } else if (t < 0.5) {
        // Reached only before the labels start to fade in. Between the middle of the movement and
        // frame 58 neither text is shown.
        callout(p, QRectF(kFilmWidth - 138, 204, 126, 22), QStringLiteral("garbienie się"), QColor(214, 48, 49), 12);
    }
    frame(p, kFilmWidth, H);
    return image;
}

QImage posturePage()
{
    // The upright posture, and the slouch beside it in a small picture.
    const Scene s = postureScene(1);
    QImage image = sideView(s);
    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The crop of 290 by 250 has the same proportions as the inset of 108 by 93, so the figure is
    // reduced to about 37 percent without being squeezed.
    const QImage wrong = Style::crop(sideView(postureScene(0)), QRect(30, 20, 290, 250));
    const QRectF inset(W - 118, 10, 108, 93);
    p.drawImage(inset, wrong);
    p.setPen(QPen(Style::kPaperShade.darker(120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inset);
    badge(p, inset.topRight() + QPointF(-10, 10), 9, false);
    // The tick moves left of its place in the film because the inset fills the top right corner.
    badge(p, QPointF(W - 130, 30), 13, true);
    callout(p, QRectF(W - 138, 204, 126, 22), QStringLiteral("plecy oparte"), kGood, 12);
    callout(p, QRectF(W - 138, 232, 126, 22), QStringLiteral("głowa prosto"), kGood, 12);
    frame(p);
    return image;
}

// ---- page 4: lighting, seen from above ----------------------------------

// A small plan of a room: a window in one wall, a desk with a monitor.
void roomPlan(QPainter& p, const QRectF& room, int windowSide, bool right)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 3));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(room);
    // The window: 0 left wall, 1 wall behind the monitor, 2 wall behind the person.
    QLineF window;
    // The direction from the window into the room; each case sets it to point away from its own
    // wall.
    QPointF rayDir;
    const qreal cx = room.center().x();
    if (windowSide == 0) {
        window = QLineF(room.left(), room.center().y() - 24, room.left(), room.center().y() + 24);
        rayDir = QPointF(1, 0);
    } else if (windowSide == 1) {
        window = QLineF(cx - 24, room.top(), cx + 24, room.top());
        rayDir = QPointF(0, 1);
    } else {
        window = QLineF(cx - 24, room.bottom(), cx + 24, room.bottom());
        rayDir = QPointF(0, -1);
    }
    p.setPen(QPen(QColor(120, 190, 240), 6));
    p.drawLine(window);
    // Sun rays from the window.
    p.setPen(QPen(QColor(255, 196, 0, 170), 2, Qt::DashLine));
    for (int i = -1; i <= 1; ++i) {
        // Half the window's length as a vector, so the offsets work for a window on any of the
        // walls. For the 48 pixel window the three rays start 14.4 pixels before the middle, at
        // it, and 14.4 after it.
        const QPointF along = (window.p2() - window.p1()) / 2.0;
        const QPointF start = window.center() + along * (i * 0.6);
        // The length grows with the room: 64 pixels in the plan 200 wide and 32 in those 100 wide.
        p.drawLine(start, start + rayDir * (room.width() * 0.32));
    }
    // Desk, monitor (thick line with its screen towards the person) and person.
    const QRectF desk(cx - 30, room.center().y() - 22, 60, 26);
    p.setPen(QPen(kWoodDark, 1));
    p.setBrush(kWood);
    p.drawRect(desk);
    p.setPen(QPen(kMonitor, 5, Qt::SolidLine, Qt::RoundCap));
    // The monitor stands at the desk's upper edge and the person below the desk, which makes the
    // top wall the one behind the monitor and the bottom wall the one behind the person.
    p.drawLine(QPointF(cx - 16, desk.top() + 6), QPointF(cx + 16, desk.top() + 6));
    p.setPen(Qt::NoPen);
    p.setBrush(kShirt);
    p.drawEllipse(QPointF(cx, desk.bottom() + 14), 12, 8);
    p.setBrush(kHair);
    p.drawEllipse(QPointF(cx, desk.bottom() + 13), 6, 6);
    p.restore();
    // Drawn after the restore, so it starts from the caller's painter state; the smaller plans get
    // a smaller badge.
    badge(p, room.topRight() + QPointF(-4, 4), room.width() > 150 ? 13 : 9, right);
}

// The recommended plan, with the window at the side, is large; the two discouraged ones stand
// small beneath it.
QImage lightingPage()
{
    QImage image = illustration();
    QPainter p(&image);
    roomPlan(p, QRectF(20, 24, 200, 160), 0, true);
    callout(p, QRectF(236, 70, 118, 40), QStringLiteral("okno z boku\nekranu"), kGood, 12);
    roomPlan(p, QRectF(26, 206, 100, 68), 1, false);
    roomPlan(p, QRectF(150, 206, 100, 68), 2, false);
    Style::caption(p, QRect(256, 202, 108, 72), QStringLiteral("nie przed sobą\ni nie za plecami"),
                   Style::sans(11, true), Style::kInk, Qt::AlignCenter);
    Style::caption(p, QRect(236, 122, 124, 40), QStringLiteral("widok z góry"), Style::sans(11), Style::kInkSoft,
                   Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 5: the document holder, seen from the front -------------------

QImage documentHolderPage()
{
    QImage image = illustration();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The y of the desk's back edge; the feet of the monitor and the holder are computed from it,
    // so both stand on the desk.
    const qreal desk = 206;
    p.fillRect(QRectF(0, desk, W, H - desk), kWood);
    p.fillRect(QRectF(0, desk, W, 6), kWoodDark);
    // Monitor in the middle.
    const QRectF screen(108, 60, 150, 100);
    p.setPen(Qt::NoPen);
    p.setBrush(kMonitor);
    p.drawRoundedRect(screen.adjusted(-7, -7, 7, 7), 5, 5);
    // The neck runs from the case at y 167 to 203 and so overlaps the foot, which begins at 200.
    p.drawRect(QRectF(screen.center().x() - 6, screen.bottom() + 7, 12, desk - screen.bottom() - 10));
    p.drawRoundedRect(QRectF(screen.center().x() - 30, desk - 6, 60, 6), 2, 2);
    p.setBrush(kScreen);
    p.drawRect(screen);
    p.setBrush(QColor(255, 255, 255, 170));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(screen.left() + 12, screen.top() + 14 + i * 15, 90 + (i % 2) * 30, 5));
    // The holder with its sheet, beside the monitor at the same height.
    const QRectF sheet(284, 66, 66, 88);
    p.setBrush(QColor(120, 120, 120));
    p.drawRect(QRectF(sheet.center().x() - 3, sheet.bottom(), 6, desk - sheet.bottom()));
    p.drawRoundedRect(QRectF(sheet.left() - 6, sheet.bottom() - 4, sheet.width() + 12, 8), 3, 3);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    p.setPen(QPen(QColor(150, 150, 150), 1.5));
    for (int i = 0; i < 8; ++i)
        p.drawLine(QPointF(sheet.left() + 8, sheet.top() + 12 + i * 9),
                   QPointF(sheet.right() - 8 - (i % 3) * 8, sheet.top() + 12 + i * 9));
    // The keyboard in front.
    const KeyboardView view = fitView(QRectF(96, 222, 176, 56), kMainBlock);
    drawKeyboard(p, view);
    // The same height: a dashed line across the tops.
    p.setPen(QPen(kMark, 1.5, Qt::DashLine));
    // At y 62 the line passes between the top of the screen at 60 and the top of the sheet at 66,
    // touching both closely enough to show one height.
    p.drawLine(QPointF(20, 62), QPointF(W - 10, 62));
    callout(p, QRectF(12, 30, 140, 22), QStringLiteral("ta sama wysokość"), kMark, 12);
    // A sheet lying flat beside the keyboard: the wrong way.
    QPainterPath flat;
    // A slanted four-sided shape, so the sheet looks as if it lies on the desk, in contrast to the
    // upright sheet in the holder.
    flat.moveTo(18, 262);
    flat.lineTo(70, 262);
    flat.lineTo(80, 240);
    flat.lineTo(30, 240);
    flat.closeSubpath();
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::white);
    p.drawPath(flat);
    badge(p, QPointF(76, 238), 9, false);
    badge(p, QPointF(sheet.right(), sheet.top()), 11, true);
    frame(p);
    return image;
}

// ---- page 6: keyboard and mouse from above (and its film) ---------------

void mouseFromAbove(QPainter& p, const QPointF& centre)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 116, 124), 1.2));
    p.setBrush(QColor(236, 238, 242));
    p.drawRoundedRect(QRectF(centre.x() - 13, centre.y() - 20, 26, 40), 12, 13);
    p.drawLine(QPointF(centre.x(), centre.y() - 20), QPointF(centre.x(), centre.y() - 6));
    p.setPen(QPen(QColor(120, 120, 120), 1.2));
    QPainterPath cable;
    cable.moveTo(centre.x(), centre.y() - 20);
    cable.cubicTo(centre.x(), centre.y() - 40, centre.x() + 20, centre.y() - 50, centre.x() + 14, centre.y() - 80);
    // Without this the mouse's light brush would fill the area between the curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(cable);
    p.restore();
}

// The hands come down onto the home row; F and J light up under the index fingers.
QImage keyboardFromAbove(qreal handsIn, qreal marks, int width)
{
    // `handsIn` runs from 0, hands below the keys, to 1, fingers on the home row; `marks` is the
    // strength of the lit keys and the labels. The film and the still page share this function,
    // which keeps their layouts equal.
    QImage image = illustration(width, H);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The desk's front edge and the body's centre line.
    p.fillRect(QRectF(0, 0, width, 250), QColor(233, 214, 186));
    p.fillRect(QRectF(0, 250, width, 4), kWoodDark);
    const KeyboardView view = fitView(QRectF(34, 84, 250, 100), kMainBlock);
    // The body's centre line goes midway between F and J, which need not be the middle of the
    // keyboard.
    const qreal centreX = (view.centreOf(QStringLiteral("F")).x() + view.centreOf(QStringLiteral("J")).x()) / 2;
    drawKeyboard(p, view, [marks](const Key& k) -> std::optional<KeyLook> {
        // While the marks are hidden no key gets a look of its own; afterwards the fill and border
        // of these two blend from the plain look to the highlight as `marks` grows.
        if ((k.id == QLatin1String("F") || k.id == QLatin1String("J")) && marks > 0) {
            KeyLook look = plainKey();
            look.fill = mix(look.fill, Style::kYellow, marks);
            look.border = mix(look.border, kMark, marks);
            return look;
        }
        return std::nullopt;
    });
    mouseFromAbove(p, QPointF(view.target.right() + 30, view.target.center().y() + 10));
    for (const bool left : {true, false}) {
        Fingertips tips = homeFingertips(view, left);
        // Both hands slide straight up from below: 150 pixels down at handsIn 0, 75 at one half,
        // none at 1. The sideways positions are right from the start.
        for (QPointF& tip : tips)
            tip += QPointF(0, (1 - handsIn) * 150);
        drawHand(p, view, tips, left, 0.85);
    }
    if (marks > 0) {
        p.setOpacity(marks);
        p.setPen(QPen(kMark, 1.5, Qt::DashLine));
        p.drawLine(QPointF(centreX, 40), QPointF(centreX, H));
        callout(p, QRectF(centreX - 80, 14, 160, 22), QStringLiteral("F i J na środku ciała"), kMark, 12);
        // Spans the desk between the keyboard's lower edge and the front edge painted at y 250,
        // which is the room left for resting the wrists.
        dimension(p, QPointF(width - 36, view.target.bottom() + 6), QPointF(width - 36, 250),
                  QStringLiteral("10–15 cm"), kMark);
        callout(p, QRectF(view.target.right() - 4, 36, 78, 22), QStringLiteral("mysz obok"), kGood, 12);
    }
    frame(p, width, H);
    return image;
}

// The marks begin at frame 50, five frames after the hands have arrived.
QImage handsOnKeysFrame(int f)
{
    return keyboardFromAbove(phase(f, 10, 45), phase(f, 50, 62), kFilmWidth);
}

// ---- page 7: hands and wrists from the side (and its film) --------------

// A close view of a forearm and a hand over a keyboard; `bend` lifts the hand
// at the wrist (degrees).
void wristView(QPainter& p, const QRectF& area, qreal bend)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.topLeft());
    // The drawing below is made in a space of 340 by 200, which the film and page use at full size
    // and the inset at half. An area with other proportions would distort it.
    p.scale(area.width() / 340.0, area.height() / 200.0);
    // Desk and keyboard profile.
    p.fillRect(QRectF(0, 160, 340, 40), kWood);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 96, 104));
    QPainterPath kb;
    kb.moveTo(150, 160);
    kb.lineTo(320, 160);
    kb.lineTo(320, 140);
    kb.lineTo(155, 150);
    kb.closeSubpath();
    p.drawPath(kb);
    p.setBrush(QColor(230, 232, 236));
    // The caps climb 2.2 pixels for each step of 31, roughly following the sloping top of the
    // wedge.
    for (int i = 0; i < 5; ++i)
        p.drawRoundedRect(QRectF(165 + i * 31, 139 - i * 2.2, 24, 9), 2, 2);
    // Forearm level with the keyboard, from the elbow at the left.
    const QPointF elbow(10, 112);
    // The same height as the elbow, so the forearm is level and the bend comes from the hand
    // alone.
    const QPointF wrist(170, 112);
    p.setPen(QPen(kSkinDark, 1));
    p.setBrush(kSkin);
    QPainterPath forearm;
    forearm.moveTo(40, 97);
    forearm.cubicTo(100, 95, 140, 101, wrist.x() + 4, wrist.y() - 10);
    forearm.lineTo(wrist.x() + 4, wrist.y() + 10);
    forearm.cubicTo(140, 124, 100, 129, 40, 128);
    forearm.closeSubpath();
    p.drawPath(forearm);
    p.setPen(Qt::NoPen);
    p.setBrush(kShirt);
    p.drawRoundedRect(QRectF(elbow.x() - 14, 92, 66, 40), 8, 8);
    // The hand, turned up at the wrist by `bend`: palm, curved fingers
    // resting on the keys, and the thumb below.
    p.save();
    // Moves the origin to the wrist, so the hand and thumb are drawn relative to it and the
    // rotation turns them about the joint.
    p.translate(wrist);
    // A positive angle turns clockwise in QPainter, so the minus sign raises the fingers.
    p.rotate(-bend);
    QPainterPath hand;
    hand.moveTo(0, -10);
    hand.cubicTo(20, -13, 40, -12, 56, -6);
    hand.cubicTo(74, 0, 84, 10, 86, 28);
    hand.quadTo(86, 35, 79, 34);
    hand.cubicTo(77, 22, 70, 14, 56, 12);
    hand.cubicTo(40, 12, 20, 12, 0, 10);
    hand.closeSubpath();
    p.setPen(QPen(kSkinDark, 1));
    p.setBrush(kSkin);
    p.drawPath(hand);
    QPainterPath thumb;
    thumb.moveTo(22, 8);
    thumb.cubicTo(36, 12, 48, 18, 54, 26);
    thumb.quadTo(52, 32, 46, 28);
    thumb.cubicTo(40, 22, 30, 18, 18, 12);
    thumb.closeSubpath();
    p.drawPath(thumb);
    p.setPen(QPen(kSkinDark, 0.8));
    p.drawLine(QPointF(60, -3), QPointF(76, 10));
    p.setBrush(QColor(250, 222, 205));
    p.drawEllipse(QPointF(83, 27), 3, 4);
    // Back to the forearm's coordinates; otherwise the guide lines would be shifted and turned
    // along with the hand.
    p.restore();
    const qreal a = -bend;
    // The line of forearm and hand.
    p.setPen(QPen(bend > 6 ? QColor(214, 48, 49) : kGood, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The guide runs 22 pixels above the arm, level as far as the wrist, then 70 pixels along the
    // hand's direction. With a bend of 32 it rises by about 37 pixels; with 0 the two pieces form
    // one straight line.
    p.drawLine(elbow + QPointF(60, -22), wrist + QPointF(0, -22));
    p.drawLine(wrist + QPointF(0, -22), wrist + QPointF(0, -22) + polar(70, a));
    p.restore();
}

QImage wristFrame(int f)
{
    const qreal t = phase(f, 20, 55);
    QImage image = illustration(kFilmWidth, H);
    QPainter p(&image);
    // The hand sinks from a bend of 32 degrees to straight between frames 20 and 55. The badge and
    // the caption change together half way.
    wristView(p, QRectF(14, 50, 340, 200), mix(32, 0, t));
    badge(p, QPointF(kFilmWidth - 30, 30), 14, t >= 0.5);
    callout(p, QRectF(20, 18, 220, 24),
            t >= 0.5 ? QStringLiteral("nadgarstek prosto") : QStringLiteral("nadgarstek zgięty w górę"),
            t >= 0.5 ? kGood : QColor(214, 48, 49), 13);
    frame(p, kFilmWidth, H);
    return image;
}

QImage wristPage()
{
    QImage image = illustration();
    QPainter p(&image);
    wristView(p, QRectF(14, 60, 340, 200), 0);
    // The wrong way in a small picture at the top right.
    QImage wrong = illustration(170, 100);
    {
        // The inner block ends this painter before the picture is used, so the drawing is finished
        // when it is copied into the page.
        QPainter q(&wrong);
        wristView(q, QRectF(0, 0, 170, 100), 32);
    }
    const QRectF inset(W - 128, 10, 118, 70);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(inset, wrong);
    p.setPen(QPen(Style::kPaperShade.darker(120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inset);
    badge(p, inset.topRight() + QPointF(-10, 10), 9, false);
    badge(p, QPointF(W - 150, 30), 14, true);
    callout(p, QRectF(20, 18, 180, 24), QStringLiteral("nadgarstek prosto"), kGood, 13);
    frame(p);
    return image;
}

// ---- page 8: breaks and exercises ---------------------------------------

void stretchingFigure(QPainter& p, const QPointF& feet, qreal armsUp)
{
    // `feet` is the point on the floor midway between the feet, and the rest of the body is
    // stacked upwards from it. `armsUp` runs from hanging arms at 0 to raised arms at 1.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF hip = feet + QPointF(0, -78);
    const QPointF shoulder = hip + QPointF(0, -62);
    p.setPen(QPen(kTrousers, 15, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hip + QPointF(-7, 0), feet + QPointF(-14, 0));
    p.drawLine(hip + QPointF(7, 0), feet + QPointF(14, 0));
    p.setPen(QPen(kShirt, 30, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hip + QPointF(0, -8), shoulder + QPointF(0, 6));
    for (const int side : {-1, 1}) {
        const QPointF s = shoulder + QPointF(side * 13, 2);
        // The left arm's angles mirror the right's: 180 - 70 is 110 and 180 + 60 is 240. Writing
        // 240 rather than -120 makes the left arm swing outwards through 180, as the right one
        // does through 0, instead of across the body.
        const QPointF elbow = s + polar(34, side > 0 ? mix(70, -60, armsUp) : mix(110, 240, armsUp));
        const QPointF hand = elbow + polar(32, side > 0 ? mix(80, -80, armsUp) : mix(100, 260, armsUp));
        p.setPen(QPen(kShirt, 11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(s, elbow);
        p.setPen(QPen(kSkin, 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(elbow, hand);
    }
    p.setPen(QPen(kSkinDark, 1));
    p.setBrush(kSkin);
    p.drawEllipse(shoulder + QPointF(0, -20), 14, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(kHair);
    // drawChord takes sixteenths of a degree, so this is a half turn, giving a cap of hair over
    // the top of the head.
    p.drawChord(QRectF(shoulder.x() - 14, shoulder.y() - 36, 28, 22), 0, 180 * 16);
    p.restore();
}

void clock(QPainter& p, const QPointF& centre, qreal radius, qreal minutes)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMonitor, 3));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kMonitor, 1.5));
    for (int i = 0; i < 12; ++i)
        p.drawLine(centre + polar(radius * 0.8, i * 30), centre + polar(radius * 0.92, i * 30));
    p.setPen(QPen(kMark, 3, Qt::SolidLine, Qt::RoundCap));
    // Six degrees for each minute, counted from -90, the top of the dial; 15 minutes would point
    // to 0, straight right.
    p.drawLine(centre, centre + polar(radius * 0.7, -90 + minutes * 6));
    p.setPen(QPen(kMonitor, 3.5, Qt::SolidLine, Qt::RoundCap));
    // The short hand is fixed at one o'clock and does not move with `minutes`.
    p.drawLine(centre, centre + polar(radius * 0.45, -90 + 30));
    p.restore();
}

QImage breaksPage()
{
    QImage image = illustration();
    QPainter p(&image);
    drawFloor(p, W);
    stretchingFigure(p, QPointF(236, 256), 1);
    clock(p, QPointF(74, 82), 40, 0);
    callout(p, QRectF(24, 132, 100, 24), QStringLiteral("co godzinę"), kMark, 13);
    callout(p, QRectF(18, 164, 112, 24), QStringLiteral("5 min przerwy"), kGood, 13);
    // Arrows around the figure's hands: up and down.
    for (const int side : {-1, 1})
        arrowLine(p, QPointF(236 + side * 70, 92), QPointF(236 + side * 70, 44), kMark, 2);
    Style::caption(p, QRect(150, 18, 172, 20), QStringLiteral("wstań i przeciągnij się"), Style::sans(12, true),
                   Style::kInk, Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 9: eyes --------------------------------------------------------

void eye(QPainter& p, const QPointF& centre, qreal size)
{
    // All measures are fractions of `size`, half the eye's width. The lids reach 0.45 of it at
    // their highest, because a quadratic curve gets half way to its control point, so the iris
    // with radius 0.36 fits between them. It sits off centre to the right, towards the window on
    // the page.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(centre + QPointF(-size, 0));
    outline.quadTo(centre + QPointF(0, -size * 0.9), centre + QPointF(size, 0));
    outline.quadTo(centre + QPointF(0, size * 0.9), centre + QPointF(-size, 0));
    p.setPen(QPen(kMonitor, 2.5));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 140, 90));
    p.drawEllipse(centre + QPointF(size * 0.25, 0), size * 0.36, size * 0.36);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(centre + QPointF(size * 0.25, 0), size * 0.16, size * 0.16);
    p.setBrush(Qt::white);
    p.drawEllipse(centre + QPointF(size * 0.32, -size * 0.1), size * 0.06, size * 0.06);
    p.restore();
}

void windowWithTree(QPainter& p, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, QColor(190, 225, 250));
    p.fillRect(QRectF(rect.left(), rect.bottom() - 26, rect.width(), 26), QColor(150, 200, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 84, 50));
    // The trunk ends 20 pixels above the lower edge, inside the grass, which is 26 high.
    p.drawRect(QRectF(rect.center().x() + 10, rect.bottom() - 54, 8, 34));
    p.setBrush(QColor(70, 150, 80));
    p.drawEllipse(QPointF(rect.center().x() + 14, rect.bottom() - 62), 26, 24);
    p.setBrush(QColor(255, 220, 90));
    p.drawEllipse(QPointF(rect.left() + 24, rect.top() + 22), 11, 11);
    p.setPen(QPen(QColor(245, 245, 245), 7));
    p.setBrush(Qt::NoBrush);
    // The frame is painted after the view, so its wide stroke covers the edges of the sky and
    // grass.
    p.drawRect(rect);
    p.drawLine(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    p.restore();
}

QImage eyesPage()
{
    QImage image = illustration();
    QPainter p(&image);
    windowWithTree(p, QRectF(214, 34, 132, 150));
    eye(p, QPointF(70, 108), 36);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kMark, 1.8, Qt::DashLine));
    // From just beyond the eye's right corner at x 106 to a point inside the window, whose left
    // edge is at 214.
    p.drawLine(QPointF(112, 108), QPointF(226, 112));
    callout(p, QRectF(128, 86, 70, 20), QStringLiteral("ok. 6 m"), kMark, 12);
    const std::array<std::pair<const char*, const char*>, 3> rule{
        {{"20 min", "co 20 minut"}, {"20 s", "przez 20 sekund"}, {"6 m", "patrz w dal"}}};
    for (int i = 0; i < 3; ++i) {
        // Boxes 104 wide at steps of 116 leave gaps of 12; the third ends at x 354.
        const QRectF box(18 + i * 116, 206, 104, 56);
        Style::panel(p, box, Style::kWhite, Style::kPaperShade);
        Style::caption(p, box.toRect().adjusted(0, 4, 0, -24), QString::fromUtf8(rule[static_cast<std::size_t>(i)].first),
                       Style::sans(18, true), Style::kTitleGreen, Qt::AlignCenter);
        Style::caption(p, box.toRect().adjusted(0, 30, 0, -4),
                       QString::fromUtf8(rule[static_cast<std::size_t>(i)].second), Style::sans(11), Style::kInk,
                       Qt::AlignCenter);
    }
    frame(p);
    return image;
}

// ---- page 10: the checklist ---------------------------------------------

QImage checklistPage()
{
    QImage image = illustration();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A clipboard with a sheet.
    const QRectF board(62, 16, 246, 262);
    p.setPen(Qt::NoPen);
    p.setBrush(kWoodDark);
    p.drawRoundedRect(board, 8, 8);
    p.setBrush(Qt::white);
    p.drawRect(board.adjusted(10, 18, -10, -10));
    p.setBrush(QColor(160, 166, 174));
    p.drawRoundedRect(QRectF(board.center().x() - 34, board.top() - 4, 68, 20), 5, 5);
    const QStringList items{QStringLiteral("stopy na podłodze"), QStringLiteral("kolana i łokcie: 90°"),
                            QStringLiteral("plecy oparte"),      QStringLiteral("monitor 50–70 cm"),
                            QStringLiteral("F i J na środku"),   QStringLiteral("nadgarstki prosto"),
                            QStringLiteral("okno z boku"),       QStringLiteral("przerwa co godzinę")};
    for (int i = 0; i < items.size(); ++i) {
        // Rows 28 pixels apart. The eighth starts at y 246 and its caption ends at 268, exactly
        // the lower edge of the sheet, so another item would need a smaller step or a taller
        // board.
        const qreal y = board.top() + 34 + i * 28;
        const QRectF box(board.left() + 22, y + 3, 16, 16);
        p.setPen(QPen(QColor(150, 150, 150), 1.2));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(QPen(kGood, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(box.left() + 3, box.center().y());
        tick.lineTo(box.left() + 7, box.bottom() - 3);
        // The tick's long stroke deliberately runs past the box's corner; it is drawn after the
        // box, so it lies on top.
        tick.lineTo(box.right() + 2, box.top() - 3);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        Style::caption(p, QRect(int(box.right()) + 10, int(y), 170, 22), items[i], Style::sans(13), Style::kInk);
    }
    frame(p);
    return image;
}

} // namespace

ORBIKA_ASSETS(presentationWorkstation)
{
    const Presentations::Presentation& pres = Presentations::kWorkstation;
    writeTextPictures(ctx, pres, QStringLiteral("stanowisko.txt"));
    // The order is the page order, as the loop below uses the index as the page number. The lambda
    // captures nothing, so it converts to a plain function pointer and fits beside the functions
    // without arguments.
    const std::array<QImage (*)(), 10> pages{
        monitorPage,        chairPage, posturePage, lightingPage, documentHolderPage,
        [] { return keyboardFromAbove(1, 1, W); }, wristPage, breaksPage, eyesPage, checklistPage};
    // Compared before the loop, which runs to pageCount and indexes this array with it.
    if (static_cast<int>(pages.size()) != pres.pageCount)
        assetFailure(QStringLiteral("the workstation presentation needs %1 illustrations").arg(pres.pageCount));
    const QString folder = QString::fromLatin1(pres.folder);
    for (int i = 0; i < pres.pageCount; ++i)
        ctx.writeBmp(Presentations::illustrationFile(folder, i), pages[static_cast<std::size_t>(i)]());

    // Page numbers count from 0 here, so 0, 1, 2, 5 and 6 are pages 1, 2, 3, 6 and 7. Each length
    // exceeds the last frame of that film's phases, for example 84 against 70 here, so the
    // finished picture stays on view at the end. Lengthening a phase means checking its number
    // here.
    ctx.writeFilm(Presentations::filmOf(pres, 0), 84, kFilmFps, monitorFrame);
    ctx.writeFilm(Presentations::filmOf(pres, 1), 84, kFilmFps, chairFrame);
    ctx.writeFilm(Presentations::filmOf(pres, 2), 84, kFilmFps, postureFrame);
    ctx.writeFilm(Presentations::filmOf(pres, 5), 80, kFilmFps, handsOnKeysFrame);
    ctx.writeFilm(Presentations::filmOf(pres, 6), 75, kFilmFps, wristFrame);
}
