// The presentation "Klawiatura PC": eleven pages (ed_1) and the films of its
// first two pages, the parts of the keyboard and the fingers on the home row.

#include "art/style.h"
#include "assets/generator.h"
#include "assets/presentation_art.h"
#include "presentation/pages.h"

#include <QPainter>
#include <QPainterPath>
#include <map>

using namespace PresentationArt;

namespace {

// Width used by the still pages; the film frames are two pixels narrower, which is why the shared
// helpers below take a width that defaults to this one.
constexpr int W = kIllustrationWidth;
constexpr int H = kIllustrationHeight;

const QColor kAccent = Style::kOrangeDark;

// The width of the area decides the size here: 370 - 24 = 346 pixels over 22.5 units gives about
// 15.4 pixels a unit, so the keyboard is about 100 pixels high and sits near y 96 to 196. The
// labels of the pages that use this view are placed in the free bands above and below it.
KeyboardView wholeView(int width = W)
{
    // The area shrinks with `width`, so a film frame of 368 pixels gets a slightly smaller
    // keyboard with the same 12 pixel margins.
    return fitView(QRectF(12, 86, width - 24, 120), kWholeKeyboard);
}

// `top` is the top of the area, not of the keys: 342 pixels over 15 units gives 22.8 pixels a unit
// and a block 114 high, centred in 130, so the drawing starts 8 pixels below `top`. With 44 it
// covers about y 52 to 166.
KeyboardView mainView(qreal top = 44)
{
    return fitView(QRectF(14, top, W - 28, 130), kMainBlock);
}

// A row of small colour chips with names, centred on `y`.
void legend(QPainter& p, qreal y, const std::vector<std::pair<QColor, QString>>& items, int width = W)
{
    // The same font measures the names and draws them, otherwise the row would not be centred and
    // the names could run into the next chip.
    const QFont font = Style::sans(12);
    const QFontMetricsF m(font);
    qreal total = 0;
    for (const auto& [colour, name] : items)
        total += 14 + 5 + m.horizontalAdvance(name) + 14;
    // The loop adds a gap after the last name too; taking it off keeps the row centred. Two names
    // of 60 and 40 pixels give 93 + 73 - 14 = 152.
    total -= 14;
    qreal x = (width - total) / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto& [colour, name] : items) {
        p.setPen(QPen(colour.darker(125), 1));
        // The chip is lightened towards white because the keys it explains carry a tint of the
        // colour, not the full colour.
        p.setBrush(mix(colour, Qt::white, 0.35));
        p.drawRoundedRect(QRectF(x, y - 6, 14, 12), 3, 3);
        // 19 is the chip of 14 plus the gap of 5, the same widths that were summed for the total.
        x += 19;
        // The position and width are cut to whole pixels, so two pixels are added to leave room
        // for the end of the name.
        Style::caption(p, QRect(int(x), int(y - 9), int(m.horizontalAdvance(name)) + 2, 18), name, font, Style::kInk);
        x += m.horizontalAdvance(name) + 14;
    }
    p.restore();
}

// A heading line at the top of an illustration.
void heading(QPainter& p, const QString& text, int width = W)
{
    Style::caption(p, QRect(0, 10, width, 22), text, Style::sans(15, true), Style::kTitleGreen, Qt::AlignCenter);
}

// Returns a styler for drawKeyboard. The flag is captured by value, so the styler stays valid
// after this function has returned.
KeyStyler byFinger(bool strongHomeRow)
{
    return [strongHomeRow](const Key& k) -> std::optional<KeyLook> {
        // The zone has to be tested as well as the finger, because keys of the numeric block carry
        // a finger too and would otherwise be coloured along with the letters.
        if (k.zone != Zone::Alphanumeric || k.finger == Finger::None)
            return std::nullopt;
        KeyLook look = tinted(fingerColour(k.finger));
        static const QStringList home{QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("D"),
                                      QStringLiteral("F"), QStringLiteral("J"), QStringLiteral("K"),
                                      QStringLiteral("L"), QStringLiteral(";")};
        // The eight resting keys get the full finger colour instead of the tint, with a border
        // derived from the new fill. The ids must match those of the key table exactly.
        if (strongHomeRow && home.contains(k.id)) {
            look.fill = fingerColour(k.finger);
            look.border = look.fill.darker(140);
        }
        return look;
    };
}

// Builds a styler from a table of key ids; a key that is not in the table stays plain. An id that
// is spelled wrongly therefore gives no error, the key is just not coloured.
KeyStyler highlight(const std::map<QString, KeyLook>& looks)
{
    // The map is copied into the styler, since callers pass a temporary that a reference would not
    // keep alive.
    return [looks](const Key& k) -> std::optional<KeyLook> {
        const auto it = looks.find(k.id);
        if (it == looks.end())
            return std::nullopt;
        return it->second;
    };
}

// ---- page 1: the parts of the keyboard (and its film) -------------------

struct ZoneCallout {
    // Its numeric value is also the index into `shown` and the bit number in `labelled` of
    // partsPicture.
    Zone zone;
    // UTF-8 text, decoded with fromUtf8 when the label is drawn.
    const char* text;
    // In picture pixels, unlike the anchor, and shared by the page and the film, so it has to fit
    // the narrower film frame: the rightmost box ends at 222 + 126 = 348.
    QRectF box;
    QPointF anchorUnits; // where the pointer ends, in key units
};

// The entries stand in a different order from the Zone enumerators (Editing comes before
// Alphanumeric here), so a position in this table must not be used as a zone number; partsPicture
// goes through the `zone` field.
const std::array<ZoneCallout, 4> kZoneCallouts{{
    {Zone::Function, "klawisze funkcyjne", QRectF(20, 40, 130, 22), QPointF(8.5, 0.5)},
    {Zone::Editing, "blok edycyjny", QRectF(200, 40, 110, 22), QPointF(16.25, 2.0)},
    {Zone::Alphanumeric, "blok alfanumeryczny", QRectF(30, 226, 150, 22), QPointF(6, 4)},
    {Zone::Numeric, "blok numeryczny", QRectF(222, 226, 126, 22), QPointF(20.5, 4)},
}};

// Draws the keyboard and its labels for both the still page and one film frame. `shown` holds for
// each zone how far its colour has faded in, 0 to 1, and `labelled` has bit n set when the zone
// with value n gets its label; both are indexed by the value of Zone.
void partsPicture(QPainter& p, int width, const std::array<qreal, 4>& shown, int labelled)
{
    const KeyboardView view = wholeView(width);
    drawKeyboard(p, view, [&shown](const Key& k) -> std::optional<KeyLook> {
        const qreal t = shown[static_cast<std::size_t>(k.zone)];
        // A block that has not started to fade in keeps the plain look.
        if (t <= 0)
            return std::nullopt;
        KeyLook look = tinted(zoneColour(k.zone));
        const KeyLook plain = plainKey();
        // Fill and border fade from the plain key to the tint, at 0.5 halfway between them. The
        // ink is not faded: it is that of the tinted look from the first step.
        look.fill = mix(plain.fill, look.fill, t);
        look.border = mix(plain.border, look.border, t);
        return look;
    });
    for (int i = 0; i < 4; ++i) {
        const ZoneCallout& c = kZoneCallouts[static_cast<std::size_t>(i)];
        // For Editing, value 2, this tests bit 4; a mask of 0b0010 would show the alphanumeric
        // label alone.
        if (!(labelled & (1 << static_cast<int>(c.zone))))
            continue;
        const QColor colour = zoneColour(c.zone).darker(130);
        // The line leaves the box on the side facing the keyboard: a box at y 226 lies below it
        // and starts from its top edge, a box at y 40 lies above it and starts from its bottom
        // edge, 62.
        const QPointF from(c.box.center().x(), c.box.top() > 100 ? c.box.top() : c.box.bottom());
        // The line goes first so that the label is painted over its near end.
        pointer(p, from, view.map(c.anchorUnits), colour);
        callout(p, c.box, QString::fromUtf8(c.text), colour);
    }
}

QImage partsPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Cztery bloki klawiatury"));
    // All four blocks at full colour, and 0xF sets the four label bits.
    partsPicture(p, W, {1, 1, 1, 1}, 0xF);
    frame(p);
    return image;
}

// Each block lights up in turn with its name, then all of them together.
QImage partsFilmFrame(int f)
{
    // The frame is computed from `f` alone, with nothing carried over from the frame before, so
    // frames can be drawn in any order.
    QImage image = illustration(kFilmWidth, kFilmHeight);
    QPainter p(&image);
    heading(p, QStringLiteral("Cztery bloki klawiatury"), kFilmWidth);
    // These two numbers appear again as 12 + 4 * 22 in the film length passed to writeFilm at the
    // end; change both places together or the film ends too early or too late.
    constexpr int kIntro = 12;
    constexpr int kStep = 22;
    // The order in which the blocks light up, which is neither the order of the enum nor that of
    // the call-out table.
    const std::array<Zone, 4> order{Zone::Alphanumeric, Zone::Function, Zone::Editing, Zone::Numeric};
    std::array<qreal, 4> shown{};
    int labelled = 0;
    for (int i = 0; i < 4; ++i) {
        // The blocks start at frames 12, 34, 56 and 78. Each fades in over 8 frames and then stays
        // lit, because phase remains 1 after its range.
        const int start = kIntro + i * kStep;
        const qreal t = phase(f, start, start + 8);
        // Stored under the zone, not under the step `i`, since partsPicture looks it up by zone.
        shown[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = t;
        // The label appears halfway through the fade, at frames 16, 38, 60 and 82, and the bit
        // stays set for the later frames.
        if (f >= start + 4)
            labelled |= 1 << static_cast<int>(order[static_cast<std::size_t>(i)]);
    }
    partsPicture(p, kFilmWidth, shown, labelled);
    frame(p, kFilmWidth, kFilmHeight);
    return image;
}

// ---- page 2: the home row and the fingers (and its film) ----------------

const std::array<Finger, 5> kLegendFingers{Finger::LeftPinky, Finger::LeftRing, Finger::LeftMiddle,
                                           Finger::LeftIndex, Finger::Thumb};

// Puts the coloured keyboard in the upper part and below it five columns, one for each finger,
// that explain the colours for both hands.
QImage homeRowPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Każdy palec ma swoje klawisze"));
    const KeyboardView view = mainView(42);
    drawKeyboard(p, view, byFinger(true));
    // Which colour belongs to which finger: a chip of the left hand (L) and
    // one of the right hand (P) above each finger's name.
    p.setRenderHint(QPainter::Antialiasing);
    // Runs from little finger to thumb like kLegendFingers, so that index i means the same finger
    // on both hands and one name can stand under the pair of chips.
    const std::array<Finger, 5> right{Finger::RightPinky, Finger::RightRing, Finger::RightMiddle, Finger::RightIndex,
                                      Finger::Thumb};
    const qreal top = 180;
    // Five columns of 68 make 340 pixels, which leaves a margin of 15 on both sides of the 370
    // pixel picture.
    const qreal column = 68;
    for (int i = 0; i < 5; ++i) {
        const qreal x = 15 + i * column;
        for (int hand = 0; hand < 2; ++hand) {
            const Finger f = hand == 0 ? kLegendFingers[static_cast<std::size_t>(i)]
                                       : right[static_cast<std::size_t>(i)];
            // The two chips of 24 with a gap of 2 are 50 wide, so starting 25 left of the column's
            // middle centres the pair. In the first column they cover x 24 to 48 and 50 to 74.
            const QRectF chip(x + column / 2 - 25 + hand * 26, top, 24, 17);
            p.setPen(QPen(fingerColour(f).darker(130), 1));
            p.setBrush(fingerColour(f));
            p.drawRoundedRect(chip, 3, 3);
            Style::caption(p, chip.toRect(), hand == 0 ? QStringLiteral("L") : QStringLiteral("P"),
                           Style::sans(11, true), Style::kWhite, Qt::AlignCenter);
        }
        // The name is taken from the left-hand list but serves both chips above it.
        Style::caption(p, QRect(int(x), int(top + 20), int(column), 18),
                       fingerName(kLegendFingers[static_cast<std::size_t>(i)]), Style::sans(12), Style::kInk,
                       Qt::AlignCenter);
    }
    Style::caption(p, QRect(0, int(top + 40), W, 18), QStringLiteral("L – lewa ręka, P – prawa ręka"),
                   Style::sans(12), Style::kInkSoft, Qt::AlignCenter);
    callout(p, QRectF(90, 250, 190, 22), QStringLiteral("F i J mają wypukłości"), kAccent, 12);
    frame(p);
    return image;
}

// Which hand and finger type a character, and on which key.
struct Stroke {
    QChar ch;
    // Selects which of the two hands moves in the typing film.
    bool left;
    // Doubles as the index into Fingertips, which has the same order.
    int finger; // 0 thumb, 1 index ... 4 little
    // Id in the key table, used to find the place of the key and to recognise it while drawing.
    QString key;
};

// Turns a character into the key, hand and finger that type it, by reading the finger from the key
// table. The character must have a key of its own there, as no modifier is considered.
Stroke strokeOf(QChar c)
{
    // Letter keys have capital ids, so 'a' is looked up as "A"; the space has a word as its id and
    // needs its own case.
    const QString id = c == QLatin1Char(' ') ? QStringLiteral("Space") : QString(c.toUpper());
    const Key& k = key(id);
    switch (k.finger) {
    case Finger::LeftPinky: return {c, true, 4, id};
    case Finger::LeftRing: return {c, true, 3, id};
    case Finger::LeftMiddle: return {c, true, 2, id};
    case Finger::LeftIndex: return {c, true, 1, id};
    case Finger::RightIndex: return {c, false, 1, id};
    case Finger::RightMiddle: return {c, false, 2, id};
    case Finger::RightRing: return {c, false, 3, id};
    case Finger::RightPinky: return {c, false, 4, id};
    // The thumb ends up here, so the space is typed by the right hand, and the left thumb stays
    // still in the film.
    default: return {c, false, 0, id};
    }
}

// Its length sets the length of the film. Each character must be one that strokeOf can find in the
// key table.
const QString kTypedText = QStringLiteral("ala ma kota");
// Frames with both hands at rest before the first stroke.
constexpr int kTypingIntro = 16;
// The motion in typingFilmFrame is divided by hand into steps 0 to 6, so changing this number
// means changing the limits 3, 4, 5 and 7 there as well.
constexpr int kFramesPerStroke = 7;

// Works out from the frame number which character is being typed and how far the finger has got,
// then draws keys, hands, text and cursor from that. Keys come before hands because the hands are
// half transparent and lie on top.
QImage typingFilmFrame(int f)
{
    QImage image = illustration(kFilmWidth, kFilmHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const KeyboardView view = fitView(QRectF(12, 66, kFilmWidth - 24, 130), kMainBlock);

    // The intro needs its own case: integer division rounds towards zero, so frame 15 would give
    // -1 / 7 = 0 and start the first stroke too early. Frame 16 gives stroke 0 and frame 23 gives
    // stroke 1.
    const int strokeIndex = f < kTypingIntro ? -1 : (f - kTypingIntro) / kFramesPerStroke;
    const int within = f < kTypingIntro ? 0 : (f - kTypingIntro) % kFramesPerStroke;
    // False in the intro and again once the text is finished: 11 characters take 77 frames, so
    // from frame 93 the index is 11 or more. This also guards the access to kTypedText below.
    const bool typing = strokeIndex >= 0 && strokeIndex < kTypedText.size();
    const Stroke stroke = typing ? strokeOf(kTypedText[strokeIndex]) : Stroke{};
    // 0..1..0: the finger reaches the key, presses it and comes home.
    const qreal reach = typing ? (within < 3 ? phase(within, 0, 3) : within < 5 ? 1.0 : 1 - phase(within, 4, 7)) : 0;
    // Steps 0 to 2 move the finger out, 3 and 4 hold the key down, 5 and 6 bring the finger back.
    // The next stroke starts with a reach of 0, so the finger is home again before another one
    // sets off.
    const bool pressed = typing && within >= 3 && within < 5;

    drawKeyboard(p, view, [&](const Key& k) -> std::optional<KeyLook> {
        static const QStringList home{QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("D"),
                                      QStringLiteral("F"), QStringLiteral("J"), QStringLiteral("K"),
                                      QStringLiteral("L"), QStringLiteral(";")};
        // Tested before the home row, because a pressed key such as A is itself a home key and
        // would otherwise keep its pale tint.
        if (pressed && k.id == stroke.key) {
            KeyLook look = tinted(fingerColour(k.finger));
            look.fill = fingerColour(k.finger);
            look.border = look.fill.darker(150);
            return look;
        }
        // The resting keys stay tinted through the whole film, also while another key is pressed.
        if (home.contains(k.id))
            return tinted(fingerColour(k.finger));
        return std::nullopt;
    });

    for (const bool left : {true, false}) {
        // Both hands start from the resting position in each frame; then at most one fingertip of
        // one hand is moved.
        Fingertips tips = homeFingertips(view, left);
        if (typing && stroke.left == left) {
            auto& tip = tips[static_cast<std::size_t>(stroke.finger)];
            // Aims a little below the middle of the key, 0.12 of a unit or about 2.8 pixels at
            // this scale.
            QPointF target = view.centreOf(stroke.key) + QPointF(0, 0.12 * view.scale());
            // The thumb already rests on the space bar, so it dips by 0.15 of a unit where it is
            // instead of sliding to the middle of the bar.
            if (stroke.finger == 0)
                target = tip + QPointF(0, 0.15 * view.scale());
            // With a reach of 0 the tip stays at home, with 1 it is on the target.
            tip = mix(tip, target, reach);
        }
        drawHand(p, view, tips, left);
    }

    // The typed text in a line above the keyboard.
    const int typed = std::clamp(strokeIndex + (within >= 3 ? 1 : 0), 0, static_cast<int>(kTypedText.size()));
    const QRectF line(84, 14, kFilmWidth - 168, 34);
    Style::panel(p, line, Style::kWhite, Style::kPaperShade);
    const QFont font = Style::mono(20, true);
    p.setFont(font);
    p.setPen(QColor(128, 0, 0));
    // A character appears at the moment its key goes down: frame 18 still shows nothing, frame 19
    // shows "a". The count is clamped, as it is -1 in the intro and runs past the length of the
    // text in the closing frames.
    const QString text = kTypedText.left(typed);
    const QRectF textRect = line.adjusted(12, 0, -12, 0);
    Style::text(p, textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
    // The cursor is shown for five frames and hidden for five, a third of a second each at 15
    // frames a second.
    if ((f / 5) % 2 == 0) {
        // Measured with the font the text is drawn in, so the cursor follows the last character,
        // and it also moves on after a typed space.
        const qreal x = textRect.left() + QFontMetricsF(font).horizontalAdvance(text) + 1;
        p.fillRect(QRectF(x, line.top() + 8, 2, line.height() - 16), QColor(128, 0, 0));
    }
    frame(p, kFilmWidth, kFilmHeight);
    return image;
}

// Intro, strokes and a pause of 20 frames with the finished text: 16 + 11 * 7 + 20 = 113 frames,
// about seven and a half seconds.
int typingFilmFrames()
{
    return kTypingIntro + static_cast<int>(kTypedText.size()) * kFramesPerStroke + 20;
}

// ---- page 3: the letter rows --------------------------------------------

QImage letterRowsPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Trzy rzędy liter"));
    const QColor upper(66, 133, 204), home(102, 187, 106), lower(255, 167, 38);
    const KeyboardView view = mainView(44);
    drawKeyboard(p, view, [&](const Key& k) -> std::optional<KeyLook> {
        // Picks the letter keys by their legend: one character, and a letter. Digits, punctuation
        // and keys with a word on them stay plain.
        if (k.label.size() != 1 || !k.label[0].isLetter())
            return std::nullopt;
        // Comparing with == works because 2.5 and 3.5 are exact in binary floating point. The
        // digit row begins at 1.5, so the letter rows begin at 2.5, 3.5 and 4.5.
        if (k.units.top() == 2.5)
            return tinted(upper);
        if (k.units.top() == 3.5)
            return tinted(home);
        // What is left after the two tests is the bottom letter row.
        return tinted(lower);
    });
    // The index finger reaches up and to the left, and down and to the right.
    const QPointF f = view.centreOf(QStringLiteral("F"));
    const auto reachArrow = [&](const QString& to) {
        const QPointF t = view.centreOf(to);
        // The arrow covers the part from 18 to 86 percent of the way between the key centres, so
        // that its ends keep clear of the middle of both keys.
        arrowLine(p, mix(f, t, 0.18), mix(f, t, 0.86), Style::kOrangeDark, 2.4);
    };
    reachArrow(QStringLiteral("R"));
    reachArrow(QStringLiteral("V"));
    // Gets the same three colours as the styler above, so a changed colour shows up in the keys
    // and in the legend.
    legend(p, 200, {{upper, QStringLiteral("rząd górny")}, {home, QStringLiteral("podstawowy")},
                    {lower, QStringLiteral("rząd dolny")}});
    callout(p, QRectF(40, 226, 290, 40),
            QStringLiteral("Lewy palec wskazujący: R F V i T G B\nprawy palec wskazujący: U J M i Y H N"), kAccent,
            12, false);
    frame(p);
    return image;
}

// ---- page 4: digits and symbols -----------------------------------------

QImage digitsPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Cyfry i znaki nad nimi"));
    // Shows three rows of the main block, from the digits at 1.5 down to the home row, which ends
    // at 4.5. The width limits the scale to 22.8 pixels a unit, so the rows are about 68 pixels
    // high.
    const KeyboardView view = fitView(QRectF(14, 42, W - 28, 100), QRectF(0, 1.5, 15, 3));
    drawKeyboard(p, view, [](const Key& k) -> std::optional<KeyLook> {
        if (k.zone != Zone::Alphanumeric || k.finger == Finger::None)
            return std::nullopt;
        KeyLook look = tinted(fingerColour(k.finger));
        // The digit row keeps its tint, the rows below are paled by 60 percent to keep the eye on
        // the digits. Backspace lies in the digit row but types no character, so it is paled too.
        if (k.units.top() != 1.5 || k.id == QLatin1String("Backspace"))
            look.fill = mix(look.fill, Qt::white, 0.6);
        return look;
    });
    // The column of the left middle finger: 3, E, D, each key outlined.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Style::kOrangeDark, 2.2));
    p.setBrush(Qt::NoBrush);
    const QStringList column{QStringLiteral("3"), QStringLiteral("E"), QStringLiteral("D")};
    for (const QString& id : column)
        p.drawRoundedRect(view.rectOf(id), 4, 4);
    // Short links between neighbouring keys of the column: each runs from 0.38 of a unit below the
    // centre of one key to 0.38 above the centre of the next, crossing just the edge between them.
    // Three keys give two links.
    for (int i = 0; i + 1 < column.size(); ++i)
        p.drawLine(view.rectOf(column[i]).center() + QPointF(0, 0.38 * view.scale()),
                   view.rectOf(column[i + 1]).center() - QPointF(0, 0.38 * view.scale()));
    const QRectF d = view.rectOf(QStringLiteral("D"));
    callout(p, QRectF(128, 156, 190, 22), QStringLiteral("3, E i D: ten sam palec"), kAccent, 12);
    // Starts at the middle of the label's left edge (156 + 11 = 167) and ends just under the D
    // key.
    pointer(p, QPointF(128, 167), QPointF(d.center().x(), d.bottom() + 2), kAccent);

    const std::array<std::pair<const char*, const char*>, 3> examples{
        {{"1", "!"}, {"2", "@"}, {"9", "("}}};
    for (int i = 0; i < 3; ++i) {
        // Boxes at x 22, 134 and 246, each 102 wide with gaps of 10; the last ends at 348, leaving
        // the same margin of 22 on the right.
        const QRectF box(22 + i * 112, 200, 102, 44);
        Style::panel(p, box, Style::kWhite, Style::kPaperShade);
        Style::caption(p, box.toRect(),
                       QStringLiteral("Shift + %1 = %2").arg(QLatin1String(examples[static_cast<std::size_t>(i)].first),
                                                             QLatin1String(examples[static_cast<std::size_t>(i)].second)),
                       Style::sans(14, true), Style::kInk, Qt::AlignCenter);
    }
    Style::caption(p, QRect(0, 252, W, 20), QStringLiteral("Znak z górnej połowy klawisza wpisujesz z klawiszem Shift"),
                   Style::sans(12), Style::kInkSoft, Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 5: Shift and capitals -----------------------------------------

void curvedArrow(QPainter& p, const QPointF& from, const QPointF& to, qreal bend, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Control point of the curve. Since y grows downwards, a positive bend makes the arrow sag,
    // and the curve itself goes half as far as the control point: a bend of 58 gives a sag of 29
    // pixels.
    const QPointF mid = (from + to) / 2 + QPointF(0, bend);
    QPainterPath path;
    path.moveTo(from);
    path.quadTo(mid, to);
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    // Without this the open path would be filled with whatever brush the painter had.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // A quadratic curve arrives along the line from its control point to its end, so this
    // direction lines the head up with the stroke.
    arrowHead(p, to, to - mid, colour, 8);
    p.restore();
}

QImage shiftPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Shift naciska druga ręka"));
    const QColor leftColour(66, 133, 204), rightColour(236, 112, 170);
    const KeyboardView view = mainView(44);
    KeyLook leftLook = tinted(leftColour), rightLook = tinted(rightColour);
    // Colours go by pair, not by hand: a Shift key shares its colour with the letter on the
    // opposite side, the one it is held for.
    drawKeyboard(p, view, highlight({{QStringLiteral("LShift"), leftLook},
                                     {QStringLiteral("L"), leftLook},
                                     {QStringLiteral("RShift"), rightLook},
                                     {QStringLiteral("A"), rightLook},
                                     {QStringLiteral("Caps"), tinted(QColor(160, 160, 160))}}));
    // The two arrows run in opposite directions and cross, so they are given different bends, 58
    // and 40, to be told apart.
    curvedArrow(p, view.centreOf(QStringLiteral("A")) + QPointF(0, 8),
                view.centreOf(QStringLiteral("RShift")) + QPointF(0, 10), 58, rightColour.darker(120));
    curvedArrow(p, view.centreOf(QStringLiteral("L")) + QPointF(0, 8),
                view.centreOf(QStringLiteral("LShift")) + QPointF(0, 10), 40, leftColour.darker(120));
    const QRectF a(24, 214, 152, 44), l(194, 214, 152, 44);
    Style::panel(p, a, Style::kWhite, rightColour);
    Style::panel(p, l, Style::kWhite, leftColour);
    // The box is 44 high; the adjustments leave a strip of 21 pixels at the top for the keys and
    // one of 22 at the bottom for the result.
    Style::caption(p, a.toRect().adjusted(0, 3, 0, -20), QStringLiteral("prawy Shift + a"), Style::sans(12),
                   Style::kInk, Qt::AlignCenter);
    Style::caption(p, a.toRect().adjusted(0, 20, 0, -2), QStringLiteral("= A"), Style::sans(16, true), Style::kInk,
                   Qt::AlignCenter);
    Style::caption(p, l.toRect().adjusted(0, 3, 0, -20), QStringLiteral("lewy Shift + l"), Style::sans(12),
                   Style::kInk, Qt::AlignCenter);
    Style::caption(p, l.toRect().adjusted(0, 20, 0, -2), QStringLiteral("= L"), Style::sans(16, true), Style::kInk,
                   Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 6: Enter, Backspace and Space ---------------------------------

QImage editKeysPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Enter, Backspace i spacja"));
    const QColor enter(66, 133, 204), back(229, 115, 115), space(102, 187, 106);
    // Set lower than on the other pages, because the Backspace label and its pointer need the
    // space between the heading and the keys.
    const KeyboardView view = mainView(70);
    drawKeyboard(p, view, highlight({{QStringLiteral("Enter"), tinted(enter)},
                                     {QStringLiteral("Backspace"), tinted(back)},
                                     {QStringLiteral("Space"), tinted(space)}}));
    const QRectF backBox(196, 38, 160, 22), enterBox(214, 222, 142, 22), spaceBox(30, 236, 160, 22);
    // All three lines are drawn before the labels. They start to the right of the middle of their
    // boxes.
    pointer(p, QPointF(backBox.center().x() + 40, backBox.bottom()), view.centreOf(QStringLiteral("Backspace")),
            back.darker(130));
    pointer(p, QPointF(enterBox.center().x() + 30, enterBox.top()), view.centreOf(QStringLiteral("Enter")),
            enter.darker(130));
    pointer(p, QPointF(spaceBox.center().x() + 30, spaceBox.top()), view.centreOf(QStringLiteral("Space")),
            space.darker(130));
    callout(p, backBox, QStringLiteral("Backspace – usuń znak"), back.darker(130));
    callout(p, enterBox, QStringLiteral("Enter – nowy akapit"), enter.darker(130));
    callout(p, spaceBox, QStringLiteral("spacja – kciuk"), space.darker(130));
    frame(p);
    return image;
}

// ---- page 7: Polish letters with the right Alt --------------------------

QImage polishLettersPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Prawy Alt + litera = polska litera"));
    const QColor letter(255, 183, 77), alt(229, 115, 115);
    std::map<QString, KeyLook> looks;
    // The two strings are read in parallel, position by position, and must have equal lengths: A
    // gives ą, and X gives ź while Z gives ż. A letter added to one needs its partner at the same
    // place in the other.
    const QString base = QStringLiteral("ACELNOSXZ");
    const QString polish = QStringLiteral("ąćęłńóśźż");
    for (int i = 0; i < base.size(); ++i) {
        KeyLook look = tinted(letter);
        // The plain letter moves to the upper legend and the Polish one becomes the main legend,
        // so the key shows both.
        look.upper = QString(base[i]);
        look.label = QString(polish[i]);
        // The id of a letter key is its capital letter, so the same character serves as the key of
        // the map.
        looks[QString(base[i])] = look;
    }
    looks[QStringLiteral("AltGr")] = tinted(alt);
    const KeyboardView view = mainView(44);
    drawKeyboard(p, view, highlight(looks));
    pointer(p, QPointF(300, 206), view.centreOf(QStringLiteral("AltGr")), alt.darker(130));
    callout(p, QRectF(232, 206, 122, 22), QStringLiteral("prawy Alt (AltGr)"), alt.darker(130));
    const QStringList examples{QStringLiteral("AltGr + A = ą"), QStringLiteral("AltGr + L = ł"),
                               QStringLiteral("AltGr + Z = ż"), QStringLiteral("AltGr + X = ź")};
    for (int i = 0; i < 4; ++i) {
        // Two columns and two rows: i % 2 picks the column, i / 2 the row. The last example, i =
        // 3, lands at x 130, y 244.
        const QRectF box(18 + (i % 2) * 112, 212 + (i / 2) * 32, 104, 26);
        Style::panel(p, box, Style::kWhite, letter.darker(120));
        Style::caption(p, box.toRect(), examples[i], Style::sans(13, true), Style::kInk, Qt::AlignCenter);
    }
    Style::caption(p, QRect(236, 236, 120, 40), QStringLiteral("+ Shift:\nĄ Ć Ę Ł Ń Ó Ś Ź Ż"), Style::sans(12),
                   Style::kInk, Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 8: the lock keys ----------------------------------------------

QImage lockKeysPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Klawisze blokady i ich lampki"));
    const QColor lock(66, 133, 204);
    const KeyboardView view = wholeView();
    // Besides the coloured keys this lights the first two lamps, Num Lock and Caps Lock, and
    // leaves Scroll Lock dark, so both states can be seen.
    drawKeyboard(p, view,
                 highlight({{QStringLiteral("Caps"), tinted(lock)},
                            {QStringLiteral("NumLock"), tinted(lock)},
                            {QStringLiteral("ScrLk"), tinted(lock)}}),
                 {true, true, false});
    const QColor ink = lock.darker(130);
    const QRectF caps(14, 226, 100, 22), num(250, 226, 100, 22), scroll(150, 40, 100, 22), lamps(268, 40, 88, 22);
    pointer(p, QPointF(caps.center().x(), caps.top()), view.centreOf(QStringLiteral("Caps")), ink);
    pointer(p, QPointF(num.center().x(), num.top()), view.centreOf(QStringLiteral("NumLock")), ink);
    pointer(p, QPointF(scroll.center().x(), scroll.bottom()), view.centreOf(QStringLiteral("ScrLk")), ink);
    // Points at the middle one of the three lamps. lampRect gives key units, which is why the
    // centre goes through view.map.
    pointer(p, QPointF(lamps.center().x(), lamps.bottom()), view.map(lampRect(1).center()), QColor(46, 160, 67));
    callout(p, caps, QStringLiteral("Caps Lock"), ink);
    callout(p, num, QStringLiteral("Num Lock"), ink);
    callout(p, scroll, QStringLiteral("Scroll Lock"), ink);
    callout(p, lamps, QStringLiteral("lampki"), QColor(46, 160, 67));
    Style::caption(p, QRect(0, 254, W, 22), QStringLiteral("Świecąca lampka: blokada jest włączona"),
                   Style::sans(12), Style::kInkSoft, Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 9: the numeric block ------------------------------------------

QImage numericPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Blok numeryczny"));
    // 180 by 225 pixels for 4 by 5 units is exactly 45 pixels a unit in both directions, so the
    // block fills the area without any space to centre.
    const KeyboardView view = fitView(QRectF(22, 42, 180, 225), kNumericBlock);
    drawKeyboard(p, view, [](const Key& k) -> std::optional<KeyLook> {
        if (k.zone != Zone::Numeric)
            return std::nullopt;
        KeyLook look = tinted(fingerColour(k.finger));
        // The resting keys of the numeric block get the full colour, in the same way as the home
        // row on page 2.
        if (k.id == QLatin1String("Num4") || k.id == QLatin1String("Num5") || k.id == QLatin1String("Num6")) {
            look.fill = fingerColour(k.finger);
            look.border = look.fill.darker(140);
        }
        return look;
    });
    // The key lists are typed by hand and not read from the key table, so a changed finger there
    // has to be repeated here. The colour and the name do come from the finger.
    const std::array<std::pair<Finger, const char*>, 5> rows{{{Finger::RightIndex, "7 4 1"},
                                                              {Finger::RightMiddle, "/ 8 5 2"},
                                                              {Finger::RightRing, "* 9 6 3 ,"},
                                                              {Finger::RightPinky, "- + Enter"},
                                                              {Finger::Thumb, "0"}}};
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        const auto& [finger, keys] = rows[static_cast<std::size_t>(i)];
        // Five rows 38 pixels apart, from y 62 to 214; the last one ends at 243, just above the
        // call-out at 250.
        const qreal y = 62 + i * 38;
        p.setPen(QPen(fingerColour(finger).darker(130), 1));
        p.setBrush(fingerColour(finger));
        p.drawRoundedRect(QRectF(218, y + 4, 16, 16), 3, 3);
        Style::caption(p, QRect(242, int(y) - 4, 120, 16), fingerName(finger), Style::sans(12), Style::kInkSoft);
        Style::caption(p, QRect(242, int(y) + 11, 120, 18), QString::fromLatin1(keys), Style::sans(14, true),
                       Style::kInk);
    }
    callout(p, QRectF(214, 250, 146, 22), QStringLiteral("na 5 jest wypukłość"), kAccent, 12);
    frame(p);
    return image;
}

// ---- page 10: function and control keys ---------------------------------

QImage functionKeysPage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Klawisze funkcyjne i sterujące"));
    // Two of the colours come from zoneColour so that these blocks look as they do on page 1; the
    // control keys have a colour of their own.
    const QColor fn = zoneColour(Zone::Function), control(144, 164, 174), editing = zoneColour(Zone::Editing);
    // These keys are chosen by id, since they are no zone of their own that the styler could test
    // for.
    const QStringList controls{QStringLiteral("LCtrl"), QStringLiteral("RCtrl"), QStringLiteral("LAlt"),
                               QStringLiteral("Tab"),   QStringLiteral("LWin"),  QStringLiteral("RWin"),
                               QStringLiteral("Menu")};
    const KeyboardView view = wholeView();
    drawKeyboard(p, view, [&](const Key& k) -> std::optional<KeyLook> {
        if (k.zone == Zone::Function)
            return tinted(fn);
        if (k.zone == Zone::Editing)
            return tinted(editing);
        if (controls.contains(k.id))
            return tinted(control);
        return std::nullopt;
    });
    const QRectF fBox(20, 40, 150, 22), eBox(226, 40, 130, 22), cBox(14, 228, 120, 22), aBox(150, 228, 130, 22);
    // The labels stand for groups, so each pointer goes to one member of its group: F6, Home, left
    // Ctrl and the left arrow.
    pointer(p, QPointF(fBox.center().x(), fBox.bottom()), view.centreOf(QStringLiteral("F6")), fn.darker(130));
    pointer(p, QPointF(eBox.center().x(), eBox.bottom()), view.centreOf(QStringLiteral("Home")), editing.darker(130));
    pointer(p, QPointF(cBox.center().x(), cBox.top()), view.centreOf(QStringLiteral("LCtrl")), control.darker(130));
    pointer(p, QPointF(aBox.center().x(), aBox.top()), view.centreOf(QStringLiteral("Left")), editing.darker(130));
    callout(p, fBox, QStringLiteral("Esc i F1–F12"), fn.darker(130));
    callout(p, eBox, QStringLiteral("Home, End, PgUp..."), editing.darker(130));
    callout(p, cBox, QStringLiteral("Ctrl, Alt, Tab"), control.darker(130));
    callout(p, aBox, QStringLiteral("strzałki"), editing.darker(130));
    Style::caption(p, QRect(0, 256, W, 20), QStringLiteral("Ctrl+C kopiuj   Ctrl+V wklej   Ctrl+Z cofnij"),
                   Style::sans(12, true), Style::kInkSoft, Qt::AlignCenter);
    frame(p);
    return image;
}

// ---- page 11: keyboard care ---------------------------------------------

void cup(QPainter& p, const QPointF& at)
{
    // The painter is moved to `at` and the cup drawn around the origin, so the state must be
    // restored or later drawing would be shifted as well.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(at);
    p.setPen(QPen(QColor(120, 80, 50), 1.5));
    p.setBrush(QColor(250, 250, 250));
    QPainterPath body;
    body.moveTo(-18, -22);
    body.lineTo(18, -22);
    body.lineTo(14, 20);
    body.quadTo(0, 26, -14, 20);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right: from -90
    // through 180 degrees gives the right half of the circle, the handle.
    p.drawArc(QRectF(12, -12, 18, 18), -90 * 16, 180 * 16);
    p.setBrush(QColor(130, 80, 40));
    // Drawn after the body so that the drink covers its straight upper edge.
    p.drawEllipse(QRectF(-17, -26, 34, 8));
    // Steam.
    p.setPen(QPen(QColor(160, 160, 160), 1.5));
    // Three wisps at x -9, 0 and 9, each an S curve that rises from -32 to -52.
    for (int i = -1; i <= 1; ++i) {
        QPainterPath steam;
        steam.moveTo(i * 9, -32);
        steam.cubicTo(i * 9 - 5, -40, i * 9 + 5, -44, i * 9, -52);
        p.drawPath(steam);
    }
    p.restore();
}

// Drawn upright with the handle above the origin and the bristles around and below it, then turned
// about `at`. The angle is in degrees, and positive values turn clockwise on the screen.
void brush(QPainter& p, const QPointF& at, qreal angle)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(at);
    p.rotate(angle);
    p.setPen(QPen(QColor(120, 70, 30), 1));
    p.setBrush(QColor(196, 132, 68));
    p.drawRoundedRect(QRectF(-4, -56, 8, 40), 3, 3);
    p.setBrush(QColor(180, 180, 190));
    // Overlaps the lower end of the handle by two pixels, so it has to come after it.
    p.drawRect(QRectF(-6, -18, 12, 8));
    p.setPen(QPen(QColor(60, 50, 40), 1.2));
    // Six bristles at -5, -3, -1, 1, 3 and 5. The factor 1.3 spreads them towards the tips, from 5
    // to 6.5 pixels at the outside.
    for (int i = -5; i <= 5; i += 2)
        p.drawLine(QPointF(i, -10), QPointF(i * 1.3, 8));
    p.restore();
}

void cloth(QPainter& p, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(rect.topLeft() + QPointF(6, 4));
    // One control point lies above the edge and one below it, which gives the wave; the bottom
    // edge is made the same way. The outline can thus pass slightly beyond `rect`.
    path.cubicTo(rect.center().x(), rect.top() - 6, rect.center().x(), rect.top() + 10, rect.right() - 4, rect.top());
    path.lineTo(rect.bottomRight() - QPointF(8, 2));
    path.cubicTo(rect.center().x(), rect.bottom() + 6, rect.center().x(), rect.bottom() - 8, rect.left(), rect.bottom());
    path.closeSubpath();
    p.setPen(QPen(QColor(30, 110, 160), 1.2));
    p.setBrush(QColor(120, 190, 230));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 140), 1));
    // Three slanted folds at a quarter, half and three quarters of the width, in half transparent
    // white so that the blue shows through.
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(rect.left() + i * rect.width() / 4, rect.top() + 5),
                   QPointF(rect.left() + i * rect.width() / 4 - 3, rect.bottom() - 5));
    p.restore();
}

QImage carePage()
{
    QImage image = illustration();
    QPainter p(&image);
    heading(p, QStringLiteral("Czysta klawiatura działa dłużej"));
    const KeyboardView view = fitView(QRectF(70, 118, 230, 90), kMainBlock);
    // No styler is given, so the keys have their plain look and the crumbs stand out.
    drawKeyboard(p, view);
    // Crumbs between the keys, swept off by the brush.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 120, 60));
    // Fixed picture positions inside the keyboard, which covers about x 70 to 300 and y 125 to
    // 201; if the view above is moved, these have to move with it.
    for (const QPointF& c : {QPointF(150, 160), QPointF(162, 175), QPointF(205, 150), QPointF(240, 182),
                             QPointF(188, 190), QPointF(258, 158)})
        p.drawEllipse(c, 1.8, 1.4);
    cup(p, QPointF(50, 96));
    badge(p, QPointF(78, 66), 11, false);
    // The turn of 30 degrees leans the handle to the right, so its end lies near (320, 60). The
    // badge that follows is drawn over it.
    brush(p, QPointF(292, 108), 30);
    badge(p, QPointF(322, 62), 11, true);
    cloth(p, QRectF(146, 222, 80, 28));
    badge(p, QPointF(240, 236), 11, true);
    Style::caption(p, QRect(8, 124, 60, 60), QStringLiteral("bez\njedzenia\ni picia"), Style::sans(11, true),
                   Style::kInk, Qt::AlignCenter);
    Style::caption(p, QRect(304, 124, 62, 40), QStringLiteral("pędzelek"), Style::sans(11, true), Style::kInk,
                   Qt::AlignCenter);
    Style::caption(p, QRect(40, 252, 290, 22), QStringLiteral("lekko wilgotna ściereczka"), Style::sans(12, true),
                   Style::kInk, Qt::AlignCenter);
    frame(p);
    return image;
}

} // namespace

// Writes the assets of the keyboard presentation in three steps: the text pictures, one
// illustration for each page, and the two films.
ORBIKA_ASSETS(presentationKeyboard)
{
    const Presentations::Presentation& pres = Presentations::kKeyboard;
    writeTextPictures(ctx, pres, QStringLiteral("klawiatura.txt"));
    // Functions, not finished images, so each picture is drawn when its file is written. The
    // position in the array is the page number counted from 0, so the order here decides which
    // picture goes with which text.
    const std::array<QImage (*)(), 11> pages{partsPage,       homeRowPage,    letterRowsPage, digitsPage,
                                             shiftPage,       editKeysPage,   polishLettersPage, lockKeysPage,
                                             numericPage,     functionKeysPage, carePage};
    static_assert(pages.size() == 11);
    // The loop below counts to pres.pageCount and uses that count to index `pages`, so the two
    // must agree: with a twelfth page and no drawing for it, the index would run past the array.
    if (static_cast<int>(pages.size()) != pres.pageCount)
        assetFailure(QStringLiteral("the keyboard presentation needs %1 illustrations").arg(pres.pageCount));
    const QString folder = QString::fromLatin1(pres.folder);
    for (int i = 0; i < pres.pageCount; ++i)
        ctx.writeBmp(Presentations::illustrationFile(folder, i), pages[static_cast<std::size_t>(i)]());

    // 12 frames of intro, 22 for each of the four blocks and 30 more with all of them lit: 130
    // frames, a little under nine seconds.
    ctx.writeFilm(Presentations::filmOf(pres, 0), 12 + 4 * 22 + 30, kFilmFps, partsFilmFrame);
    // The film of the second page takes its length from the typed text, so a new text needs no
    // change here.
    ctx.writeFilm(Presentations::filmOf(pres, 1), typingFilmFrames(), kFilmFps, typingFilmFrame);
}
