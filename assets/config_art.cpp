// The pictures of "Konfiguracja": the sound pictures, the four key layouts,
// the three lock keys and the colour swatches, at the sizes of the dialog's
// layout table. The layout pictures are cut from the exercise screen's
// keyboard pictures, so they show each layout exactly as the exercise does.

#include "art/style.h"
#include "assets/generator.h"
#include "assets/keyboard_art.h"
#include "engine/exerciselayout.h"
#include "engine/keyboardgeometry.h"
#include "settings/configlayout.h"
#include "settings/exerciseappearance.h"

#include <QPainter>
#include <QPainterPath>

namespace L = ConfigLayout;
namespace K = KeyboardGeometry;

namespace {

// Paints the pictures of a configuration dialog and hands each one to the generator context. The
// block at the end drives everything: for each control name it looks up the picture's file name
// and rectangle in the dialog's layout table, calls one painter function for a picture of that
// size, and writes the result. The painters share no changing state, so the order of the writes
// carries no meaning here. The small helpers for keys, labels and symbols draw into a painter that
// their caller has opened on the picture.
const QColor kKeyFace{255, 255, 255};
const QColor kLampOff{70, 110, 78};

QImage transparentCanvas(const QRect& rect)
{
    return Style::canvas(rect.width(), rect.height(), Qt::transparent);
}

// One key cap: a rounded face over a darker base, like the keyboard picture.
void keyCap(QPainter& p, const QRectF& rect, const QColor& face)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A darker factor of 135 divides the brightness by 1.35, so a white face gets a base of about
    // 189 grey.
    p.setBrush(face.darker(135));
    p.drawRoundedRect(rect, 4, 4);
    p.setBrush(face);
    // The face is inset by 3.5 px at the bottom but only 1 px at the top, which leaves the base
    // visible as the key's front edge.
    p.drawRoundedRect(rect.adjusted(1.5, 1, -1.5, -3.5), 3.5, 3.5);
    p.restore();
}

void keyLabel(QPainter& p, const QRectF& rect, const QString& text, const QColor& ink, int pixelSize = 10,
              Qt::Alignment align = Qt::AlignCenter)
{
    // The 4 px taken off the bottom keep the text on the face, clear of the 3.5 px strip of base
    // below it.
    Style::caption(p, rect.adjusted(3, 1, -3, -4).toRect(), text, Style::sans(pixelSize, true), ink, align);
}

// --- the sound pictures ----------------------------------------------------

void loudspeaker(QPainter& p, QPointF at, qreal size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(at);
    // The shape is drawn on a 40-unit grid and scaled as a whole, pen widths included. A size of
    // 44 gives a factor of 1.1.
    p.scale(size / 40.0, size / 40.0);
    p.setPen(QPen(Style::kSlate.darker(130), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Style::kSlate);
    p.drawRoundedRect(QRectF(0, 13, 10, 14), 2, 2);
    QPainterPath cone;
    cone.moveTo(10, 13);
    cone.lineTo(22, 3);
    cone.lineTo(22, 37);
    cone.lineTo(10, 27);
    cone.closeSubpath();
    p.setBrush(Style::kSlateLight);
    p.drawPath(cone);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Style::kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal r = 7 + 6 * i;
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so each wave runs
        // from -45 to +45 degrees and opens to the right. The radii are 7, 13 and 19; the widest
        // wave reaches x = 41 plus half the pen, slightly beyond the nominal size.
        p.drawArc(QRectF(22 - r, 20 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    p.restore();
}

void pointer(QPainter& p, QPointF tip)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    // Offsets from the tip, which is the first point, so the caller places the arrow by the spot
    // it points at.
    const QPointF points[] = {{0, 0}, {0, 16}, {4, 12.5}, {7, 19}, {9.5, 18}, {6.5, 11.5}, {11.5, 11.5}};
    arrow.moveTo(tip + points[0]);
    for (const QPointF& pt : points)
        arrow.lineTo(tip + pt);
    arrow.closeSubpath();
    p.setPen(QPen(Style::kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Style::kWhite);
    p.drawPath(arrow);
    p.restore();
}

QImage menuSoundPicture(const QRect& rect)
{
    QImage image = transparentCanvas(rect);
    QPainter p(&image);
    loudspeaker(p, {2, 26}, 44);
    const QRectF menu(52, 8, 64, 82);
    Style::panel(p, menu, Style::kPaper, Style::kPaperShade.darker(115));
    p.fillRect(QRectF(menu.left() + 1, menu.top() + 1, menu.width() - 2, 12), Style::kTitleTeal);
    for (int line = 0; line < 4; ++line) {
        // The four lines fall at y = 30, 46, 62 and 78.
        const qreal y = menu.top() + 22 + 16 * line;
        const bool pointed = line == 1;
        // The bar goes down before the marker and the text stroke, which would otherwise be
        // hidden. For the second line it spans y 41 to 55, centred on the stroke at 46 to 50.
        if (pointed)
            p.fillRect(QRectF(menu.left() + 3, y - 5, menu.width() - 6, 14), Style::kSlate);
        Style::marker(p, QRect(int(menu.left()) + 5, int(y) - 1, 7, 7));
        p.fillRect(QRectF(menu.left() + 16, y, pointed ? 38 : 32 - 4 * line, 4),
                   pointed ? Style::kYellow : Style::kInkSoft);
    }
    // Drawn last so that the pointer lies over the highlighted line.
    pointer(p, {94, 40});
    return image;
}

QImage exerciseSoundPicture(const QRect& rect)
{
    QImage image = transparentCanvas(rect);
    QPainter p(&image);
    const QRectF key(6, 30, 46, 46);
    keyCap(p, key, kKeyFace);
    keyLabel(p, key, QStringLiteral("A"), Style::kInk, 20);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Style::kOrange, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal r = 8 + 7 * i;
        // The waves are centred 2 px right of the key's edge at x = 52 and level with its middle
        // at y = 53.
        p.drawArc(QRectF(54 - r, 53 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
    }
    // The error signal: a red badge with an exclamation mark.
    const QRectF badge(40, 12, 26, 26);
    p.setPen(QPen(QColor(150, 20, 20), 1.5));
    p.setBrush(QColor(215, 45, 40));
    // The badge overlaps the key's top right corner, so it has to be painted after the key.
    p.drawEllipse(badge);
    Style::caption(p, badge.toRect(), QStringLiteral("!"), Style::sans(20, true), Style::kWhite, Qt::AlignCenter);
    return image;
}

// --- the keyboard layouts --------------------------------------------------

// The pictures are the right end of the exercise screen's keyboard picture of
// each layout, with the keys that differ between the layouts marked in
// orange, like the outline of a key to press.
constexpr QPoint kLayoutCropFromRight{110, 1}; // from the picture's top right

QPainterPath markOf(const QRect& outline)
{
    // The 1.5 px inset exceeds half of the 2.5 px pen used for the marks, so the stroke stays
    // inside the key's outline.
    QPainterPath path;
    path.addRoundedRect(QRectF(outline).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);
    return path;
}

QImage layoutPicture(int layout, const QRect& rect)
{
    const QRect keyboard = ExerciseLayout::kKeyboard.rect;
    const QImage whole = KeyboardArt::lightKeyboard(layout);
    // The width must be the logical one: at scale 2 the raw pixel width is doubled and the crop
    // would start in the wrong place. The crop begins 110 px from the right edge, so a wider
    // target rectangle would reach past the picture.
    const QPoint cropTopLeft(Style::logicalSize(whole).width() - kLayoutCropFromRight.x(), kLayoutCropFromRight.y());
    QImage image = Style::crop(whole, QRect(cropTopLeft, rect.size()));

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Key outlines are in the exercise screen's coordinates. Taking off both the keyboard's
    // position and the crop's offset brings them into this picture: an outline starting 5 px right
    // of the crop's left edge lands at x = 5.
    p.translate(-(keyboard.topLeft() + cropTopLeft));
    QPainterPath marks;
    for (int shape : {K::kBackspace, K::kBackslash, K::kRightShift})
        marks.addPath(markOf(K::outlineRect(shape, layout)));
    // Layout 4 has a plain rectangular Enter key; the other layouts have one made of two parts.
    if (layout == 4) {
        marks.addPath(markOf(K::outlineRect(K::kEnter, layout)));
    } else {
        QRect upper = K::kEnterUpperPart;
        // The upper part is stretched to the bottom of the lower one so that the two overlap.
        // Without this, their insets would leave a gap and the union would be two separate shapes
        // instead of one L-shaped contour.
        upper.setBottom(K::kEnterLowerPart.bottom());
        marks.addPath(markOf(upper).united(markOf(K::kEnterLowerPart)).simplified());
    }
    p.setPen(QPen(Style::kOrange, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(marks);

    // The frame belongs to the picture's own edges, so the shift used for the key marks must be
    // undone first.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Style::kInkSoft, 1));
    // The half-pixel inset puts the 1 px line on pixel centres, so the whole frame lies inside the
    // picture.
    p.drawRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

// --- the lock keys -----------------------------------------------------------

QImage lockKeyPicture(const QString& label, const QRect& rect)
{
    QImage image = transparentCanvas(rect);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 8 px at each side, 14 px above for the lamp and 6 px below: an 80 x 70 picture would
    // get a 64 x 50 key.
    const QRectF key(8, 14, rect.width() - 16, rect.height() - 20);
    keyCap(p, key, kKeyFace);
    keyLabel(p, key.adjusted(2, 4, -2, 0), label, Style::kInk, 13, Qt::AlignLeft | Qt::AlignTop);
    // The key's lamp, dark: the option switches the lock off before each exercise.
    const QRectF lamp(rect.width() - 24, 2, 14, 14);
    p.setPen(QPen(kLampOff.darker(150), 1.2));
    p.setBrush(kLampOff);
    p.drawEllipse(lamp);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(lamp.left() + 3, lamp.top() + 2.5, 5, 4));
    return image;
}

// --- the colour swatches -----------------------------------------------------

QImage swatchPicture(const ExerciseAppearance::Rgb& rgb, bool hatched, const QRect& rect)
{
    const QColor colour(rgb.red, rgb.green, rgb.blue);
    // A hatched fill lies over white, as the exercise board draws it.
    QImage image = Style::canvas(rect.width(), rect.height(), hatched ? QColor(Qt::white) : colour);
    QPainter p(&image);
    if (hatched)
        p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), QBrush(colour, Qt::CrossPattern));
    p.setPen(QPen(Style::kInkSoft, 1));
    p.drawRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()).adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

QString designName(const char* pictureName)
{
    // The control's text in the layout table serves as the file name of its picture.
    return QString::fromUtf8(L::control(pictureName).text);
}

QRect rectOf(const char* pictureName)
{
    return L::control(pictureName).rect;
}

} // namespace

ORBIKA_ASSETS(configurationDialog)
{
    ctx.writeDesign(designName("Image5"), menuSoundPicture(rectOf("Image5")));
    ctx.writeDesign(designName("Image6"), exerciseSoundPicture(rectOf("Image6")));

    const char* layouts[] = {"Image1", "Image2", "Image3", "Image4"};
    // Layouts are numbered from 1, so Image4 receives layout 4.
    for (int i = 0; i < 4; ++i)
        ctx.writeDesign(designName(layouts[i]), layoutPicture(i + 1, rectOf(layouts[i])));

    ctx.writeDesign(designName("Image7"), lockKeyPicture(QStringLiteral("Num\nLock"), rectOf("Image7")));
    ctx.writeDesign(designName("Image8"), lockKeyPicture(QStringLiteral("Caps\nLock"), rectOf("Image8")));
    ctx.writeDesign(designName("Image9"), lockKeyPicture(QStringLiteral("Scroll\nLock"), rectOf("Image9")));

    // The swatches show the exercise screen's own colours and fills, value by value.
    const char* letterSwatches[] = {"Image10", "Image11", "Image12", "Image13", "Image14"};
    // Values start at 1 and the array at 0: value 1 fills Image10 and value 5 fills Image14. A
    // further swatch needs a matching value in ExerciseAppearance, because the result is
    // dereferenced directly.
    for (int value = 1; value <= int(std::size(letterSwatches)); ++value) {
        const char* name = letterSwatches[value - 1];
        ctx.writeDesign(designName(name), swatchPicture(*ExerciseAppearance::letterColour(value), false, rectOf(name)));
    }
    const char* boardSwatches[] = {"Image15", "Image16", "Image17", "Image18"};
    for (int value = 1; value <= int(std::size(boardSwatches)); ++value) {
        const char* name = boardSwatches[value - 1];
        const ExerciseAppearance::BoardFill fill = *ExerciseAppearance::boardFill(value);
        // The fill itself decides between a plain and a hatched swatch; values 1 to 4 go to
        // Image15 to Image18.
        ctx.writeDesign(designName(name), swatchPicture(fill.colour, fill.crossHatch, rectOf(name)));
    }
}
