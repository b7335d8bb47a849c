#pragma once
// Drawing helpers shared by the pages and films of the two presentations:
// the text pictures, the illustration frame with its call-outs and badges, a
// PC keyboard drawn from a key table, and hands resting on it.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class AssetContext;
class QPainter;

namespace Presentations {
struct Presentation;
}

namespace PresentationArt {

constexpr int kIllustrationWidth = 370;
constexpr int kIllustrationHeight = 288;
// Films play into a rectangle two pixels narrower than the illustration.
constexpr int kFilmWidth = 368;
constexpr int kFilmHeight = 288;
constexpr int kFilmFps = 15;

// ---- text pictures ------------------------------------------------------

// Reads the page texts of a presentation (assets/text/presentation/<file>),
// checks that there is one per page and writes the text pictures of all pages.
void writeTextPictures(AssetContext& ctx, const Presentations::Presentation& presentation,
                       const QString& sourceFile);

// ---- illustrations ------------------------------------------------------

// A fresh illustration (or film frame) with the paper ground.
QImage illustration(int width = kIllustrationWidth, int height = kIllustrationHeight);
// The thin frame around an illustration, drawn last.
void frame(QPainter& p, int width = kIllustrationWidth, int height = kIllustrationHeight);
// A short label on a white rounded ground with a thin border in `accent`.
void callout(QPainter& p, const QRectF& rect, const QString& text, const QColor& accent, int pixelSize = 12,
             bool bold = true);
// A line from a call-out to what it names, ending in a dot.
void pointer(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour);
// A round badge: a green tick for the right way, a red cross for the wrong one.
void badge(QPainter& p, const QPointF& centre, qreal radius, bool right);
// An arc with its angle written beside it (degrees, 0 = right, counter-clockwise).
void angleMark(QPainter& p, const QPointF& vertex, qreal radius, qreal startDeg, qreal spanDeg, const QString& text,
               const QColor& colour);
// A filled arrow head with its tip at `tip`, pointing along `direction`.
void arrowHead(QPainter& p, const QPointF& tip, const QPointF& direction, const QColor& colour, qreal size = 8);
// A straight arrow from `from` to `to`.
void arrowLine(QPainter& p, const QPointF& from, const QPointF& to, const QColor& colour, qreal width = 2.2);
// A measuring arrow with a label in its middle.
void dimension(QPainter& p, const QPointF& a, const QPointF& b, const QString& text, const QColor& colour);
// Linear interpolation helpers for films.
qreal mix(qreal a, qreal b, qreal t);
QPointF mix(const QPointF& a, const QPointF& b, qreal t);
QColor mix(const QColor& a, const QColor& b, qreal t);
// 0..1 over the frames [from, to], eased at both ends; 0 before, 1 after.
qreal phase(int frame, int from, int to);

// ---- keyboard -----------------------------------------------------------

enum class Zone { Function, Alphanumeric, Editing, Numeric };
enum class Finger { None, LeftPinky, LeftRing, LeftMiddle, LeftIndex, Thumb, RightIndex, RightMiddle, RightRing,
                    RightPinky };

struct Key {
    QString id;    // unique: "A", "1", "LShift", "Num7", "Enter", "NumEnter"
    QString label; // main legend
    QString upper; // legend of the shifted character, or the second legend of a numeric key
    QRectF units;  // place in key units: 1 unit is the pitch of a letter key
    Zone zone;
    Finger finger;
};

// Every key of a 105-key PC keyboard with its Polish programmer's legends.
const std::vector<Key>& keyboard();
const Key& key(const QString& id);
// The L-shaped Enter of the main block.
bool isBigEnter(const Key& key);

// Units of the whole keyboard, of the main block and of the numeric block.
constexpr QRectF kWholeKeyboard{0, 0, 22.5, 6.5};
constexpr QRectF kMainBlock{0, 1.5, 15, 5};
constexpr QRectF kNumericBlock{18.5, 1.5, 4, 5};
// The three lamps above the numeric block: Num Lock, Caps Lock, Scroll Lock.
QRectF lampRect(int index);

QColor fingerColour(Finger finger);
QColor zoneColour(Zone zone);
QString fingerName(Finger finger); // "mały", "serdeczny", ...

struct KeyLook {
    QColor fill;
    QColor ink;
    QColor border;
    QString label; // replaces the legend when not empty
    QString upper; // replaces the upper legend when not empty
};
// The look of one key, or nothing for the plain white key.
using KeyStyler = std::function<std::optional<KeyLook>(const Key&)>;
KeyLook plainKey();
KeyLook tinted(const QColor& colour); // a key filled with a light tint of `colour`

// Maps key units onto a rectangle of the picture.
struct KeyboardView {
    QRectF target; // where the keyboard is drawn
    QRectF units;  // which part of the keyboard
    qreal scale() const { return target.width() / units.width(); }
    QRectF map(const QRectF& unitRect) const;
    QPointF map(const QPointF& unitPoint) const;
    QPointF centreOf(const QString& id) const;
    QRectF rectOf(const QString& id) const;
};
// A view of `units` as large as fits `area`, centred in it.
KeyboardView fitView(const QRectF& area, const QRectF& units);

// The case, the keys (styled by `style`) and, when the view shows them, the lamps.
void drawKeyboard(QPainter& p, const KeyboardView& view, const KeyStyler& style = {},
                  const std::array<bool, 3>& lampsOn = {false, false, false});

// ---- hands --------------------------------------------------------------

// Fingertips of one hand in picture coordinates: thumb, index, middle, ring, little.
using Fingertips = std::array<QPointF, 5>;
// Where the fingertips rest on the home row (and the thumb on the space bar).
Fingertips homeFingertips(const KeyboardView& view, bool left);
// A hand seen from above, half transparent so the keys show through.
void drawHand(QPainter& p, const KeyboardView& view, const Fingertips& tips, bool left, qreal opacity = 0.78);

} // namespace PresentationArt
