// The text-set draw animation of the exercise screen: two counter wheels
// spinning in a paper window, shown where the drawn number then appears.

#include "art/style.h"
#include "assets/generator.h"
#include "engine/exerciselayout.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kFrames = 6;
constexpr int kFrameMs = 70;
constexpr int kDigitPx = 27; // the size of the drawn number that replaces the animation
constexpr int kDigitPitch = 30;

// One wheel of digits, rolled by `offset` pixels; neighbours above and below
// show as the wheel turns, with a faint trail for the motion.
void wheel(QPainter& p, const QRectF& window, int firstDigit, qreal offset)
{
    p.save();
    p.setClipRect(window);
    p.setFont(Style::sans(kDigitPx, true));
    for (int k = -1; k <= 1; ++k) {
        const int digit = (firstDigit + k + 10) % 10;
        const QRectF cell = window.translated(0, k * kDigitPitch + offset);
        QColor trail = Style::kInk;
        trail.setAlpha(50);
        p.setPen(trail);
        Style::text(p, cell.translated(0, -6), Qt::AlignCenter, QString::number(digit), Style::TextRole::Shape);
        p.setPen(Style::kInk);
        Style::text(p, cell, Qt::AlignCenter, QString::number(digit));
    }
    p.restore();
}

QImage drawFrame(int frame)
{
    namespace L = ExerciseLayout;
    const QSize size = L::kDrawAnimation.rect.size(); // 82 x 34
    QImage image = Style::canvas(size.width(), size.height(), Style::kSlateLight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The number box of the draw panel, painted the same way, so the
    // animation lies on it without a seam.
    const QRectF box = QRectF(L::kDrawNumberBox).translated(-QPointF(L::kDrawAnimation.rect.topLeft()));
    Style::panel(p, box, Style::kWhite, Style::kPaperShade);
    const QRectF window = box.adjusted(3, 3, -3, -3);

    // The two wheels turn at different speeds, so the pair never repeats a number.
    const qreal step = kDigitPitch / 2.0;
    const QRectF tens(window.left() + 12, window.top(), window.width() / 2 - 12, window.height());
    const QRectF units(window.center().x(), window.top(), window.width() / 2 - 12, window.height());
    wheel(p, tens, (frame * 3) % 10, std::fmod(frame * step, kDigitPitch));
    wheel(p, units, (frame * 7 + 2) % 10, std::fmod(frame * step * 1.5, kDigitPitch));

    // Shading at the top and bottom edges makes the wheels look round.
    QPainterPath clip;
    clip.addRoundedRect(window, Style::kRadius - 2, Style::kRadius - 2);
    p.setClipPath(clip);
    for (const bool top : {true, false}) {
        QLinearGradient shade(0, top ? window.top() : window.bottom(), 0,
                              top ? window.top() + 8 : window.bottom() - 8);
        shade.setColorAt(0, QColor(0, 0, 0, 45));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(window, shade);
    }
    p.setClipping(false);
    // The orange pointer marks at both sides of the reading line.
    p.setPen(Qt::NoPen);
    p.setBrush(Style::kOrange);
    const qreal mid = window.center().y();
    p.drawPolygon(QPolygonF{{window.left(), mid - 4}, {window.left() + 5, mid}, {window.left(), mid + 4}});
    p.drawPolygon(QPolygonF{{window.right(), mid - 4}, {window.right() - 5, mid}, {window.right(), mid + 4}});
    return image;
}

} // namespace

ORBIKA_ASSETS(drawAnimation)
{
    ctx.writeGif(QStringLiteral("exercise/draw_anim.gif"), true, kFrames, kFrameMs, drawFrame);
}
