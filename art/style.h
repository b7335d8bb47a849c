#pragma once
// The one look of the course, used by every generated picture: a friendly
// school-book style with warm paper-white work areas, one deep colour per title
// bar, a dark slate side panel, orange accents and yellow hover highlights.
// Captions are painted at the rectangles of their hot spots, read from the
// windows' layout tables, so a caption and its hot spot never drift apart.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace Style {

// Palette.
inline const QColor kPaper{251, 248, 241};
inline const QColor kPaperShade{236, 230, 218};
inline const QColor kInk{43, 43, 43};
inline const QColor kInkSoft{96, 96, 96};
inline const QColor kSlate{47, 58, 74};
inline const QColor kSlateLight{70, 84, 104};
inline const QColor kTitleGreen{46, 125, 79};   // presentation window
inline const QColor kTitleTeal{31, 111, 107};   // exercise screen, main menu
inline const QColor kTitleOlive{92, 110, 40};   // game
inline const QColor kOrange{240, 138, 36};
inline const QColor kOrangeDark{196, 104, 18};
inline const QColor kYellow{255, 210, 63};
inline const QColor kButtonBlue{45, 108, 181};
inline const QColor kButtonBlueDark{30, 78, 140};
inline const QColor kLavender{238, 234, 248};
inline const QColor kShadow{0, 0, 0, 60};
inline const QColor kWhite{255, 255, 255};

constexpr int kRadius = 6;
constexpr int kTitleBarHeight = 48;

// Liberation Sans (metric-compatible Arial) for every caption.
QFont sans(int pixelSize, bool bold = false);
// Liberation Mono (metric-compatible Courier New).
QFont mono(int pixelSize, bool bold = false);

// The resolution every picture is rendered at: 1, or 2 for the sharp copies a
// screen with twice the pixel density shows. Drawing code stays in logical
// pixels either way; pictures made by the helpers below carry the ratio.
void setScale(int scale);
int scale();

// A fresh picture filled with one colour, `width` x `height` logical pixels.
QImage canvas(int width, int height, const QColor& fill = kPaper);
// A fresh transparent picture of `size` logical pixels.
QImage blank(const QSize& size);
// The part of a picture inside `rect`, given in logical pixels.
QImage crop(const QImage& image, const QRect& rect);
// A picture's size in logical pixels.
QSize logicalSize(const QImage& image);

// A rounded panel with a soft 2 px shadow.
void panel(QPainter& p, const QRectF& rect, const QColor& fill, const QColor& border = Qt::transparent);
// The title band across the top of a full-screen window.
void titleBar(QPainter& p, int width, const QColor& colour, int height = kTitleBarHeight);

enum class Icon { Help, About, Close, Back };
// The round icons at the top right of every full-screen window; the
// highlighted copy is the same icon in yellow, in exactly the same place.
void icon(QPainter& p, const QRect& rect, Icon kind, bool highlighted);

// What a text in a picture is for, and so how small it may be drawn.
enum class TextRole {
    Reading,  // captions, notices, numbers: kReadableCapHeight at the least
    KeyLabel, // a letter or name on a key of a small keyboard drawing: kKeyLabelCapHeight
              // at the least, else the key stays without it
    Shape,    // a glyph drawn as a shape (a digit rolling past, a symbol): not measured
};
// Cap heights in logical pixels (QFontMetrics at scale 1): 8 px is an 11 px
// Liberation Sans, 6 px an 8 px one.
constexpr int kReadableCapHeight = 8;
constexpr int kKeyLabelCapHeight = 6;
int minimumCapHeight(TextRole role);
// Whether `font`, as the painter would draw it at scale 1, is large enough.
bool largeEnough(const QFont& font, TextRole role);
// The smallest pixel size of Liberation Sans that is large enough for `role`.
int smallestPixelSize(TextRole role, bool bold = false);

// Every text of a picture is drawn through here, in the painter's font and
// pen: `flags` as for QPainter::drawText.
void text(QPainter& p, const QRectF& rect, int flags, const QString& text, TextRole role = TextRole::Reading);
// A text with its baseline starting at `origin`.
void text(QPainter& p, const QPointF& origin, const QString& text, TextRole role = TextRole::Reading);

// A text as it was drawn: the font at the size it came out (the painter's
// scaling included) and its rectangle in the picture's logical pixels.
struct DrawnText {
    QString text;
    QFont font;
    QRectF rect;
    TextRole role;
    QString picture; // the file the picture was written to, once known
};
// While recording, every text drawn through text() and the helpers below is
// kept; the generator writes the list for the tests that measure it.
void startRecordingTexts();
void stopRecordingTexts();
std::vector<DrawnText>& recordedTexts();
// Names the texts recorded since the last picture was written.
void nameRecordedTexts(const QString& picture);

// Text fitted into a rectangle, vertically centred.
void caption(QPainter& p, const QRect& rect, const QString& text, const QFont& font, const QColor& colour,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A caption's highlight: the same caption in yellow with an underline bar.
void highlightedCaption(QPainter& p, const QRect& rect, const QString& text, const QFont& font,
                        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// The yellow arrow that marks a button under the pointer.
void arrow(QPainter& p, const QRect& rect, const QColor& colour = kYellow);
// A push button with a painted caption.
void button(QPainter& p, const QRect& rect, const QString& text, const QColor& fill = kButtonBlue,
            int pixelSize = 16);
// The small orange dot marking a menu line.
void marker(QPainter& p, const QRect& rect);

} // namespace Style
