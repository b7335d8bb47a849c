// The buttons of the results window: "Wyczyść zestawienie wyników", the
// switch between the table and the progress chart, and the export, each with
// the arrow that marks it under the pointer. The window's frame (title bar,
// left strip, navigation panel) is the presentation window's own picture,
// shown at the same places: the two layout tables must agree on them.

#include "art/style.h"
#include "assets/generator.h"
#include "presentation/presentationlayout.h"
#include "results/resultslayout.h"

#include <QPainter>
#include <string_view>

namespace L = ResultsWindowLayout;
namespace P = PresentationLayout;

namespace {

constexpr bool samePlace(const Place& a, const Place& b)
{
    return std::string_view(a.name) == std::string_view(b.name) && a.rect.left() == b.rect.left()
           && a.rect.top() == b.rect.top() && a.rect.width() == b.rect.width() && a.rect.height() == b.rect.height();
}
static_assert(L::kWidth == P::kWidth && L::kHeight == P::kHeight);
static_assert(samePlace(L::kTitleBar, P::kTitleBar) && samePlace(L::kTitle, P::kTitle)
              && samePlace(L::kLeftStrip, P::kLeftStrip) && samePlace(L::kNavigationPanel, P::kNavigationPanel));
static_assert(samePlace(L::kHelp, P::kHelp) && samePlace(L::kHelpHighlight, P::kHelpHighlight)
              && samePlace(L::kAbout, P::kAbout) && samePlace(L::kAboutHighlight, P::kAboutHighlight)
              && samePlace(L::kBackToMenu, P::kBackToMenu)
              && samePlace(L::kBackToMenuHighlight, P::kBackToMenuHighlight));

// A button of the results window: `picture` holds it, the caption sits in
// the hot spot right of the place of the arrow.
struct ResultsButton {
    QRect picture;
    QRect hotSpot;
    QRect arrow;
};
constexpr ResultsButton kClearButton{L::kClearButton.rect, L::kClear.rect, L::kClearArrow.rect};
constexpr ResultsButton kProgressButton{L::kProgressButton.rect, L::kProgressToggle.rect, L::kProgressArrow.rect};
constexpr ResultsButton kExportButton{L::kExportButton.rect, L::kExport.rect, L::kExportArrow.rect};

QRect faceOf(const ResultsButton& b)
{
    return b.picture.adjusted(2, 2, -4, -4);
}

// The caption's room: the button's face less the arrow's place, and as much
// again on the right, so the caption sits in the middle of the face.
QRect captionRoom(const ResultsButton& b)
{
    const QRect face = faceOf(b);
    const int side = b.arrow.right() + 1 - face.left() + 4;
    return QRect(face.left() + side, face.top(), face.width() - 2 * side, face.height());
}

constexpr int kLargestCaption = 15;

// One size for the captions of all the buttons: the largest at which each
// fits its room.
int captionPixels()
{
    const std::pair<const ResultsButton*, QString> captions[] = {
        {&kClearButton, QStringLiteral("Wyczyść zestawienie wyników")},
        {&kProgressButton, QStringLiteral("Postępy")},
        {&kProgressButton, QStringLiteral("Tabela")},
        {&kExportButton, QStringLiteral("Eksportuj")},
    };
    int size = kLargestCaption;
    for (const auto& [button, text] : captions)
        while (size > Style::smallestPixelSize(Style::TextRole::Reading, true)
               && QFontMetrics(Style::sans(size, true)).horizontalAdvance(text) > captionRoom(*button).width())
            --size;
    return size;
}

QImage resultsButton(const ResultsButton& b, const QString& text, bool marked)
{
    QImage image = Style::canvas(b.picture.width(), b.picture.height(), Style::kWhite);
    QPainter p(&image);
    p.translate(-b.picture.topLeft());
    Style::panel(p, QRectF(faceOf(b)), Style::kButtonBlue, Style::kButtonBlueDark);
    Style::caption(p, captionRoom(b), text, Style::sans(captionPixels(), true), Style::kWhite, Qt::AlignCenter);
    if (marked)
        Style::arrow(p, b.arrow);
    return image;
}

void writeResultsButton(AssetContext& ctx, const QString& name, const ResultsButton& b, const QString& text)
{
    ctx.writeDesign(QStringLiteral("results/%1_button.png").arg(name), resultsButton(b, text, false));
    // The arrow is cut from the marked button, so it lies exactly over it.
    ctx.writeDesign(QStringLiteral("results/%1_arrow.png").arg(name),
                    Style::crop(resultsButton(b, text, true), b.arrow.translated(-b.picture.topLeft())));
}

} // namespace

ORBIKA_ASSETS(resultsWindow)
{
    writeResultsButton(ctx, QStringLiteral("clear"), kClearButton, QStringLiteral("Wyczyść zestawienie wyników"));
    writeResultsButton(ctx, QStringLiteral("progress"), kProgressButton, QStringLiteral("Postępy"));
    writeResultsButton(ctx, QStringLiteral("table"), kProgressButton, QStringLiteral("Tabela"));
    writeResultsButton(ctx, QStringLiteral("export"), kExportButton, QStringLiteral("Eksportuj"));
}
