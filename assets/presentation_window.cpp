// The decoration of the presentation window: the green title bar with its
// three icons, the left strip, the navigation panel with the film button and
// the arrows in their normal, highlighted and greyed states. Every highlight
// is cut from a full rendering of its panel in the highlighted state, so it
// lies exactly over the original. The results window wears the same frame.

#include "art/style.h"
#include "assets/generator.h"
#include "presentation/presentationlayout.h"

#include <QPainter>
#include <QPainterPath>

namespace L = PresentationLayout;

namespace {

const QColor kGreyed(200, 200, 200);
const QColor kGreyedInk(160, 160, 160);
const QColor kStripTint(232, 241, 233);

// The part of a picture that covers `rect`, where the picture covers `area`.
QImage cut(const QImage& image, const QRect& area, const QRect& rect)
{
    return Style::crop(image, rect.translated(-area.topLeft()));
}

enum class State { Normal, Highlighted, Greyed };

QImage titleBar(State help, State about, State back)
{
    QImage image = Style::canvas(L::kTitleBar.rect.width(), L::kTitleBar.rect.height(), Style::kWhite);
    QPainter p(&image);
    Style::titleBar(p, L::kTitleBar.rect.width(), Style::kTitleGreen, L::kTitleBar.rect.height() - 2);
    // Drawn at the highlight rectangles, so the yellow copy covers the white icon exactly.
    Style::icon(p, L::kHelpHighlight.rect, Style::Icon::Help, help == State::Highlighted);
    Style::icon(p, L::kAboutHighlight.rect, Style::Icon::About, about == State::Highlighted);
    Style::icon(p, L::kBackToMenuHighlight.rect, Style::Icon::Back, back == State::Highlighted);
    return image;
}

// The strip left of the pages. The results window shows it `underTables`:
// without the green edge line and the home-row dots, which its table and the
// navy backdrop of its last-exercise box would cut into pieces.
QImage leftStrip(bool underTables)
{
    QImage image = Style::canvas(L::kLeftStrip.rect.width(), L::kLeftStrip.rect.height(), Style::kWhite);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int width = L::kLeftStrip.rect.width();
    const int height = L::kLeftStrip.rect.height();
    p.fillRect(QRect(0, 0, width - 6, height), kStripTint);
    if (!underTables)
        p.fillRect(QRect(width - 6, 0, 3, height), Style::kTitleGreen);
    // A column of key caps spelling the course's name, at the left edge so
    // that the results table, which covers the rest of the strip, leaves
    // them whole; beside them faint rows of key marks.
    const QString letters = QStringLiteral("ORBIKA");
    const int cap = 36;
    for (int i = 0; i < letters.size(); ++i) {
        const QRect key(8, 28 + i * 50, cap, cap);
        Style::panel(p, key, Style::kPaper, Style::kPaperShade);
        p.setPen(QPen(Style::kPaperShade, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(key).adjusted(5, 4, -5, -7), 4, 4);
        Style::caption(p, key.adjusted(0, -2, 0, -2), letters.mid(i, 1), Style::sans(19, true),
                       i == 0 ? Style::kOrangeDark : Style::kTitleGreen, Qt::AlignCenter);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 125, 79, 40));
        for (int j = 0; j < 3; ++j)
            p.drawRoundedRect(QRectF(56 + j * 17, key.top() + 11, 13, 13), 3, 3);
    }
    // Home-row dots near the foot of the strip.
    for (int i = 0; i < (underTables ? 0 : 4); ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i == 3 ? Style::kOrange : QColor(46, 125, 79, 90));
        p.drawEllipse(QPointF(26 + i * 20, height - 40), 5, 5);
    }
    return image;
}

// The film button: a rounded button with a strip of film and a play triangle.
void filmButton(QPainter& p, const QRect& rect, State state)
{
    const QColor fill = state == State::Highlighted ? Style::kYellow
                        : state == State::Greyed    ? kGreyed
                                                    : Style::kTitleGreen;
    const QColor ink = state == State::Highlighted ? Style::kInk : state == State::Greyed ? kGreyedInk.lighter(130)
                                                                                          : Style::kWhite;
    Style::panel(p, rect, fill, fill.darker(125));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect).adjusted(9, 7, -9, -8);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 2, 2);
    // Sprocket holes along the top and the bottom of the frame.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (qreal x = frame.left() + 3; x < frame.right() - 2; x += 6) {
        p.drawRect(QRectF(x, frame.top() + 2, 2.5, 2.5));
        p.drawRect(QRectF(x, frame.bottom() - 4.5, 2.5, 2.5));
    }
    QPainterPath play;
    const QPointF c = frame.center();
    play.moveTo(c + QPointF(-4, -5.5));
    play.lineTo(c + QPointF(6, 0));
    play.lineTo(c + QPointF(-4, 5.5));
    play.closeSubpath();
    p.drawPath(play);
    p.restore();
}

// An arrow button; `left` mirrors it to point back.
void arrowButton(QPainter& p, const QRect& hotSpot, const QRect& arrowRect, bool left, State state)
{
    const QColor colour = state == State::Highlighted ? Style::kYellow
                          : state == State::Greyed    ? kGreyed
                                                      : Style::kTitleGreen;
    p.save();
    if (state == State::Greyed) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(245, 245, 245));
        p.drawRoundedRect(QRectF(hotSpot).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    if (left) {
        p.translate(arrowRect.left() + arrowRect.right() + 1, 0);
        p.scale(-1, 1);
    }
    Style::arrow(p, arrowRect, colour);
    p.restore();
}

struct NavStates {
    State film = State::Normal;
    State previous = State::Normal;
    State next = State::Normal;
};

QImage navigationPanel(NavStates s)
{
    QImage image = Style::canvas(L::kNavigationPanel.rect.width(), L::kNavigationPanel.rect.height(), Style::kWhite);
    QPainter p(&image);
    p.translate(-L::kNavigationPanel.rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Style::kPaperShade, 1));
    p.setBrush(Style::kPaper);
    p.drawRoundedRect(QRectF(L::kNavigationPanel.rect).adjusted(0.5, 0.5, 8, 8), Style::kRadius, Style::kRadius);
    filmButton(p, L::kFilmButtonHighlight.rect, s.film);
    arrowButton(p, L::kPrevious.rect, L::kPreviousHighlight.rect, true, s.previous);
    arrowButton(p, L::kNext.rect, L::kNextHighlight.rect, false, s.next);
    return image;
}

} // namespace

ORBIKA_ASSETS(presentationWindow)
{
    ctx.writeDesign(QStringLiteral("presentation/title_bar.png"), titleBar(State::Normal, State::Normal, State::Normal));
    ctx.writeDesign(QStringLiteral("presentation/help_hi.png"),
                    cut(titleBar(State::Highlighted, State::Normal, State::Normal), L::kTitleBar.rect, L::kHelpHighlight.rect));
    ctx.writeDesign(QStringLiteral("presentation/about_hi.png"),
                    cut(titleBar(State::Normal, State::Highlighted, State::Normal), L::kTitleBar.rect, L::kAboutHighlight.rect));
    ctx.writeDesign(QStringLiteral("presentation/menu_hi.png"),
                    cut(titleBar(State::Normal, State::Normal, State::Highlighted), L::kTitleBar.rect, L::kBackToMenuHighlight.rect));
    ctx.writeDesign(QStringLiteral("presentation/left_strip.png"), leftStrip(false));
    ctx.writeDesign(QStringLiteral("presentation/left_strip_tables.png"), leftStrip(true));

    ctx.writeDesign(QStringLiteral("presentation/nav_panel.png"), navigationPanel({}));
    ctx.writeDesign(QStringLiteral("presentation/film_hi.png"),
                    cut(navigationPanel({State::Highlighted}), L::kNavigationPanel.rect, L::kFilmButtonHighlight.rect));
    ctx.writeDesign(QStringLiteral("presentation/film_off.png"),
                    cut(navigationPanel({State::Greyed}), L::kNavigationPanel.rect, L::kFilmButtonOff.rect));
    ctx.writeDesign(QStringLiteral("presentation/prev_hi.png"),
                    cut(navigationPanel({State::Normal, State::Highlighted}), L::kNavigationPanel.rect, L::kPreviousHighlight.rect));
    ctx.writeDesign(QStringLiteral("presentation/prev_off.png"),
                    cut(navigationPanel({State::Normal, State::Greyed}), L::kNavigationPanel.rect, L::kPreviousOff.rect));
    ctx.writeDesign(QStringLiteral("presentation/next_hi.png"),
                    cut(navigationPanel({State::Normal, State::Normal, State::Highlighted}), L::kNavigationPanel.rect, L::kNextHighlight.rect));
    ctx.writeDesign(QStringLiteral("presentation/next_off.png"),
                    cut(navigationPanel({State::Normal, State::Normal, State::Greyed}), L::kNavigationPanel.rect, L::kNextOff.rect));
}
