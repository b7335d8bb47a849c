// The main menu's pictures: the background with every caption painted at its
// hot spot, the eleven highlights, the submenu header and marker, and the three
// lesson panels that slide into the submenu.

#include "app/menulayout.h"
#include "art/style.h"
#include "assets/generator.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>

namespace L = MenuLayout;

namespace {

// These two panels are painted into the bare background, so the highlights, header and marker cut
// from that picture carry the panel colour wherever their rectangles lie on one.
constexpr QRectF kMenuColumn{8, 60, 264, 468};
constexpr QRectF kSubmenuBox{402, 100, 292, 206};
// Moves only the left edge of a caption in, so it also takes 6 px from the width that captionFont
// may fill.
constexpr int kCaptionInset = 6;
constexpr int kHeaderPixels = 20;
// A fixed size, unlike the menu captions, whose font shrinks until they fit: a title too wide at
// 13 px stops the build in lessonPanel.
constexpr int kPanelTitlePixels = 13;

// The eight exercise titles of each lesson, in submenu order.
const std::array<std::array<const char*, L::kLineCount>, 3> kPanelTitles{{
    {"A S D F i spacja", "J K L ; i spacja", "E I R U", "W O Q P", "T Y G H", "C , V M", "X . Z /", "B N ' i Enter"},
    {"[ ] 3 8 4 7", "1 2 9 0", "5 - 6 = i Backspace", "powtórka: A S D F J K L ;", "powtórka: E I R U W O Q P",
     "powtórka: T Y G H C , V M", "powtórka: X . Z / B N '", "powtórka: A S D F E I R U"},
    {"duże litery", "znaki nad cyframi", "polskie małe litery", "polskie duże litery", "ciągi liter",
     "krótkie wyrazy", "długie wyrazy", "pełne zdania"},
}};

QString captionOf(const L::MenuItem& item)
{
    return QString::fromUtf8(item.caption);
}

// The measuring in captionFont and the painting in paintItem both use this rectangle, so a caption
// that passed the check is drawn in the width it was checked against.
QRect textRect(const L::MenuItem& item)
{
    return L::captionRect(item).adjusted(kCaptionInset, 0, 0, 0);
}

// The largest caption font with which every menu caption fits its rectangle.
QFont captionFont()
{
    // Tries 20 px down to 11 px and takes the first size that suits every caption, so one long
    // caption makes all of them smaller. The menu keeps a single font size this way.
    for (int pixels = 20; pixels > 10; --pixels) {
        const QFont font = Style::sans(pixels, true);
        const QFontMetrics metrics(font);
        bool fits = true;
        // Icon items have no caption painted and are left out. The others keep 2 px to spare: in a
        // text rectangle 194 px wide, a caption may take up to 192 px.
        for (const L::MenuItem& item : L::kItems)
            if (!item.isIcon && metrics.horizontalAdvance(captionOf(item)) > textRect(item).width() - 2)
                fits = false;
        if (fits)
            return font;
    }
    // Reached when even 11 px is too wide. assetFailure does not come back, so no font needs to be
    // returned here.
    assetFailure(QStringLiteral("menu captions do not fit their hot spots"));
}

// Meant for icon items only: any index other than the two named gets the closing icon, a caption
// item's too.
Style::Icon iconOf(int item)
{
    switch (item) {
    case L::Pomoc:
        return Style::Icon::Help;
    case L::OProgramie:
        return Style::Icon::About;
    default:
        return Style::Icon::Close;
    }
}

// A stylised keyboard: three rows of caps, the home row keys in orange with
// the bumps of F and J.
void keyboard(QPainter& p, const QRect& area)
{
    // Ten caps a row take 10 * 36 + 9 * 6 = 414 px, and three rows take 3 * 36 + 2 * 6 = 120 px.
    // Only the top left of the area is used; its size does not scale or clip the caps.
    const std::array<const char*, 3> rows{"QWERTYUIOP", "ASDFGHJKL;", "ZXCVBNM,./"};
    constexpr int cap = 36;
    constexpr int gap = 6;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QString keys = QString::fromLatin1(rows[r]);
        // Each row starts 14 px further right than the one above, as on a real keyboard: 0, 14 and
        // 28 px.
        const int left = area.left() + static_cast<int>(r) * 14;
        const int top = area.top() + static_cast<int>(r) * (cap + gap);
        for (int k = 0; k < keys.size(); ++k) {
            const QRect rect(left + k * (cap + gap), top, cap, cap);
            // Positions 4 and 5 of the middle row are G and H, which no finger rests on, so they
            // stay white.
            const bool home = r == 1 && k != 4 && k != 5;
            Style::panel(p, rect, home ? QColor(253, 226, 196) : Style::kWhite, Style::kPaperShade.darker(115));
            Style::caption(p, rect, keys.mid(k, 1), Style::sans(16, true), home ? Style::kOrangeDark : Style::kInkSoft,
                           Qt::AlignCenter);
            if (r == 1 && (keys[k] == QLatin1Char('F') || keys[k] == QLatin1Char('J')))
                p.fillRect(QRect(rect.center().x() - 5, rect.bottom() - 6, 10, 2), Style::kOrangeDark);
        }
    }
}

// Everything of the background except the captions and icons, which the
// highlights repaint over a crop of this picture.
QImage bareBackground()
{
    QImage image = Style::canvas(L::kWidth, L::kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Style::titleBar(p, L::kWidth, Style::kTitleTeal);
    Style::caption(p, QRect(18, 0, 120, Style::kTitleBarHeight), QStringLiteral("Orbika"), Style::sans(26, true),
                   Style::kWhite);
    Style::caption(p, QRect(124, 3, 300, Style::kTitleBarHeight), QStringLiteral("kurs MASZYNOPISANIA"),
                   Style::sans(16), Style::kPaperShade);

    Style::panel(p, kMenuColumn, Style::kSlate);
    Style::caption(p, QRect(24, 74, 230, 22), QStringLiteral("MENU GŁÓWNE"), Style::sans(13, true), Style::kOrange);
    p.fillRect(QRect(24, 100, 230, 2), Style::kOrange);
    // Thin rules between the groups: presentations, lessons, game, results and settings.
    for (int y : {211, 355, 420})
        p.fillRect(QRect(24, y, 230, 1), Style::kSlateLight);

    Style::caption(p, QRect(290, 58, 470, 30), QStringLiteral("Trzy lekcje po osiem ćwiczeń, gra i prezentacje"),
                   Style::sans(16), Style::kInkSoft);
    Style::panel(p, kSubmenuBox, Style::kSlate);
    // Style::text is given no font or colour, unlike Style::caption, so both are set on the
    // painter first.
    p.setFont(Style::sans(15));
    p.setPen(Style::kPaperShade);
    Style::text(p, L::kLessonPanel.rect.adjusted(16, 10, -16, -10), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Wybierz lekcję z menu po lewej: tu pojawią się jej ćwiczenia."));

    keyboard(p, QRect(300, 336, 440, 120));
    Style::caption(p, QRect(290, 482, 470, 26), QStringLiteral("Palce na rzędzie środkowym, wzrok na ekranie."),
                   Style::sans(16, true), Style::kInkSoft, Qt::AlignCenter);
    return image;
}

// The rectangle says where the item's highlight area lies in the picture being painted: its screen
// place for the background, (0, 0) for a highlight picture. Both go through here, so the
// highlighted caption lands exactly over the plain one.
void paintItem(QPainter& p, int index, const QRect& rect, bool highlighted)
{
    const L::MenuItem& item = L::kItems[static_cast<std::size_t>(index)];
    if (item.isIcon) {
        Style::icon(p, rect, iconOf(index), highlighted);
        return;
    }
    // Keeps the caption's offset within the highlight area. With the area at (20, 120) and the
    // text at (26, 122), a highlight picture gets its text at (6, 2); on the background the shift
    // is zero.
    const QRect text = textRect(item).translated(rect.topLeft() - item.highlight.rect.topLeft());
    if (highlighted)
        Style::highlightedCaption(p, text, captionOf(item), captionFont());
    else
        Style::caption(p, text, captionOf(item), captionFont(), Style::kWhite);
}

QImage crop(const QImage& image, const QRect& rect)
{
    return Style::crop(image, rect);
}

// Must be given the background without captions, or the white caption would show through behind
// the highlighted one.
QImage highlight(const QImage& bare, int index)
{
    const QRect rect = L::kItems[static_cast<std::size_t>(index)].highlight.rect;
    QImage image = crop(bare, rect);
    QPainter p(&image);
    paintItem(p, index, QRect(QPoint(0, 0), rect.size()), true);
    return image;
}

QImage header(const QImage& bare)
{
    QImage image = crop(bare, L::kSubmenuHeader.rect);
    QPainter p(&image);
    const QRect rect(0, 0, L::kSubmenuHeader.rect.width(), L::kSubmenuHeader.rect.height());
    Style::caption(p, rect.adjusted(4, 0, 0, -4), QStringLiteral("ćwiczenia"), Style::sans(kHeaderPixels, true),
                   Style::kYellow);
    // The caption's rectangle stops 4 px above the bottom to leave room for this rule. In a header
    // 30 px high the text has rows 0 to 25 and the rule rows 26 to 28.
    p.fillRect(QRect(4, rect.bottom() - 3, 40, 3), Style::kOrange);
    return image;
}

QImage marker(const QImage& bare)
{
    QImage image = crop(bare, L::marker(0));
    QPainter p(&image);
    Style::marker(p, QRect(QPoint(0, 0), L::kMarkerSize));
    return image;
}

// A lesson's panel: the lead-in with the lesson's name, then the eight
// titles, each level with its submenu line once the picture has slid up.
QImage lessonPanel(int lesson)
{
    // Filled with the same colour as the submenu box it slides into. The lesson counts from 1 to 3
    // and is lowered by one to index the titles.
    QImage image = Style::canvas(L::kPanelPictureSize.width(), L::kPanelPictureSize.height(), Style::kSlate);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect leadIn(0, 0, L::kPanelPictureSize.width(), L::kPanelLeadIn);
    Style::caption(p, leadIn.adjusted(0, 30, 0, -70), QStringLiteral("Lekcja %1").arg(lesson), Style::sans(26, true),
                   Style::kWhite, Qt::AlignCenter);
    p.fillRect(QRect(L::kPanelPictureSize.width() / 2 - 24, 84, 48, 3), Style::kOrange);
    Style::caption(p, leadIn.adjusted(0, 92, 0, -30), QStringLiteral("osiem ćwiczeń"), Style::sans(15),
                   Style::kPaperShade, Qt::AlignCenter);

    const QFont number = Style::sans(kPanelTitlePixels, true);
    const QFont title = Style::sans(kPanelTitlePixels);
    // The screen position of the picture's top left once it has slid up by the lead-in. With the
    // panel at (410, 110) and a lead-in of 150 px this is (410, -40), so a submenu line at (412,
    // 114) is painted at (2, 154).
    const QPoint origin = L::kLessonPanel.rect.topLeft() - QPoint(0, L::kPanelLeadIn);
    for (int i = 0; i < L::kLineCount; ++i) {
        const QRect line = L::line(i).translated(-origin);
        const QString text = QString::fromUtf8(kPanelTitles[static_cast<std::size_t>(lesson - 1)][static_cast<std::size_t>(i)]);
        // Of the line's width, 20 px go to the number column and 2 px stay spare. A longer title
        // stops the build instead of being cut off.
        if (QFontMetrics(title).horizontalAdvance(text) > line.width() - 22)
            assetFailure(QStringLiteral("panel title too long: %1").arg(text));
        Style::caption(p, QRect(line.left(), line.top(), 20, line.height()), QStringLiteral("%1.").arg(i + 1), number,
                       Style::kOrange);
        Style::caption(p, line.adjusted(20, 0, 0, 0), text, title, Style::kWhite);
    }
    return image;
}

} // namespace

// main runs a job that wrote pictures a second time at scale 2, so everything is drawn afresh here
// and nothing is kept between runs.
ORBIKA_ASSETS(mainMenu)
{
    // Painting on the copy leaves this picture without captions, as the highlights need it.
    const QImage bare = bareBackground();
    QImage background = bare;
    {
        // The inner block ends this painter before the finished background is written.
        QPainter p(&background);
        for (int i = 0; i < L::kItemCount; ++i)
            paintItem(p, i, L::kItems[static_cast<std::size_t>(i)].highlight.rect, false);
    }
    ctx.writeDesign(QStringLiteral("menu/background.png"), background);
    // File numbers start at 1 while items count from 0, so item 0 becomes highlight_1.png;
    // reordering the items changes which file shows which caption.
    for (int i = 0; i < L::kItemCount; ++i)
        ctx.writeDesign(QStringLiteral("menu/highlight_%1.png").arg(i + 1), highlight(bare, i));
    ctx.writeDesign(QStringLiteral("menu/header.png"), header(bare));
    ctx.writeDesign(QStringLiteral("menu/marker.png"), marker(bare));
    for (int lesson = 1; lesson <= 3; ++lesson)
        ctx.writeBmp(QString::fromLatin1(L::kPanelPictures[static_cast<std::size_t>(lesson - 1)]), lessonPanel(lesson));
}
