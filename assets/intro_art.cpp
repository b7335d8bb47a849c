// The intro film (the course's name typed in on key caps), the still title
// picture of the intro screen and the picture of the About window.

#include "app/aboutlayout.h"
#include "app/introlayout.h"
#include "art/style.h"
#include "assets/generator.h"
#include "common/version.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFilmFps = 25;
// At 25 frames a second this makes 110 frames, the last of them showing the title at 4.36 s.
constexpr double kFilmSeconds = 4.4;
const QString kName = QStringLiteral("ORBIKA");
const QString kSubtitle = QStringLiteral("kurs MASZYNOPISANIA");

constexpr int kCap = 56;
constexpr int kCapGap = 8;
constexpr int kCapsTop = 84;

// When each part of the title arrives, in seconds from the start of the film.
constexpr double kFirstCapAt = 0.2;
// Longer than kCapDrop, so each cap has landed before the next one starts. The sixth starts at
// 1.45 s and rests at 1.67 s, ahead of the subtitle at 2.0 s.
constexpr double kCapInterval = 0.25;
constexpr double kCapDrop = 0.22;
constexpr double kSubtitleFrom = 2.0;
constexpr double kSubtitleUntil = 3.2;
// The underline starts at kSubtitleUntil, when the last letter is typed, so it has 0.4 s to grow.
constexpr double kUnderlineUntil = 3.6;

// Fast at first, then slowing to a stop: halfway through the time, 0.5 gives 0.75. The clamp lets
// callers pass times before the start, which give 0, or after the end, which give 1.
double eased(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 1.0 - (1.0 - x) * (1.0 - x);
}

// The title at time t; a large t gives the finished title.
QImage title(const QSize& size, double t)
{
    QImage image = Style::canvas(size.width(), size.height(), Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Six caps of 56 and five gaps of 8 make a row 376 wide, which the next line centres.
    const int rowWidth = kName.size() * kCap + (kName.size() - 1) * kCapGap;
    const int left = (size.width() - rowWidth) / 2;
    for (int i = 0; i < kName.size(); ++i) {
        const double since = t - (kFirstCapAt + i * kCapInterval);
        // A negative time means that this cap has not arrived yet.
        if (since < 0)
            continue;
        const double drop = eased(since / kCapDrop);
        // The cap falls the last 40 units to its resting place. Halfway through the drop, eased
        // gives 0.75 and the cap is still 10 above it.
        const QRect cap(left + i * (kCap + kCapGap), kCapsTop - static_cast<int>(std::lround((1.0 - drop) * 40)), kCap,
                        kCap);
        // The same value fades the cap in as it falls. Opacity stays set on the painter, so it has
        // to go back to 1 after the loop or the subtitle would inherit it.
        p.setOpacity(drop);
        Style::panel(p, cap, Style::kPaper, Style::kPaperShade);
        p.fillRect(QRect(cap.left() + 8, cap.bottom() - 7, cap.width() - 16, 3), Style::kOrange);
        // The letter's box is moved up by 4 to leave room for the orange mark at the foot of the
        // cap.
        Style::caption(p, cap.adjusted(0, -4, 0, -4), kName.mid(i, 1), Style::sans(32, true), Style::kInk,
                       Qt::AlignCenter);
    }
    p.setOpacity(1.0);

    const QRect subtitle(0, 170, size.width(), 40);
    const double typed = std::clamp((t - kSubtitleFrom) / (kSubtitleUntil - kSubtitleFrom), 0.0, 1.0);
    // Rounding down shows a letter only once its full share of the time has passed: at 2.6 s, half
    // of 19 characters is 9.5, so nine appear, "kurs MASZ".
    const int letters = static_cast<int>(std::floor(typed * kSubtitle.size()));
    const QFont font = Style::sans(26, true);
    const QFontMetrics metrics(font);
    // Centred by the width of the whole subtitle rather than the part typed so far, so the text
    // does not slide left as letters are added.
    const int textLeft = (size.width() - metrics.horizontalAdvance(kSubtitle)) / 2;
    const QString shown = kSubtitle.left(letters);
    if (t >= kSubtitleFrom) {
        Style::caption(p, subtitle.adjusted(textLeft, 0, 0, 0), shown, font, Style::kYellow);
        // A text cursor while typing, blinking twice a second afterwards.
        const bool cursorOn = typed < 1.0 || std::fmod(t, 0.5) < 0.25;
        // The cursor is gone for good from 4.0 s, so the film ends on a still title and a large t
        // never shows it.
        if (cursorOn && t < kFilmSeconds - 0.4) {
            const int x = textLeft + metrics.horizontalAdvance(shown) + 2;
            p.fillRect(QRect(x, subtitle.top() + 8, 3, 26), Style::kOrange);
        }
    }
    // Before 3.2 s the argument is negative and eased gives 0, so nothing is drawn. At 3.4 s the
    // line already has three quarters of its full width.
    const double underline = eased((t - kSubtitleUntil) / (kUnderlineUntil - kSubtitleUntil));
    if (underline > 0) {
        const int full = metrics.horizontalAdvance(kSubtitle);
        p.fillRect(QRect(textLeft, subtitle.bottom() + 6, static_cast<int>(full * underline), 4), Style::kOrange);
    }
    // The last line appears at once, without a fade, when the underline is complete. It stays for
    // the final 20 frames.
    if (t >= kUnderlineUntil) {
        Style::caption(p, QRect(0, 250, size.width(), 30), QStringLiteral("nauka pisania dziesięcioma palcami"),
                       Style::sans(17), Style::kPaperShade, Qt::AlignCenter);
    }
    return image;
}

// The key cap of the course's icon, drawn large.
void keyCap(QPainter& p, const QRectF& rect)
{
    Style::panel(p, rect, Style::kPaper, Style::kPaperShade);
    // The mark covers the middle 40 percent of the cap's width, so it stays centred if the cap is
    // resized.
    p.fillRect(QRectF(rect.left() + rect.width() * 0.3, rect.bottom() - 9, rect.width() * 0.4, 3), Style::kOrange);
    Style::caption(p, rect.toRect().adjusted(0, -4, 0, -4), QStringLiteral("a"), Style::sans(36, true), Style::kInk,
                   Qt::AlignCenter);
}

QImage about()
{
    const QSize size = AboutLayout::kSize;
    QImage image = Style::canvas(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The text, divider and credits below are placed relative to the band's height, so changing it
    // moves them together.
    constexpr int band = 104;
    Style::titleBar(p, size.width(), Style::kTitleTeal, band);
    keyCap(p, QRectF(26, 20, 64, 64));
    Style::caption(p, QRect(112, 16, 360, 44), QStringLiteral("Orbika"), Style::sans(36, true), Style::kWhite);
    Style::caption(p, QRect(114, 58, 360, 28), QStringLiteral("kurs MASZYNOPISANIA"), Style::sans(18),
                   Style::kPaperShade);

    Style::caption(p, QRect(28, band + 18, 444, 24), QStringLiteral("wersja ") + QLatin1String(kVersion), Style::sans(16, true),
                   Style::kOrangeDark);
    // Style::text takes no font or colour here, so both must be set on the painter before each
    // call.
    p.setFont(Style::sans(15));
    p.setPen(Style::kInk);
    Style::text(p, QRect(28, band + 50, 444, 80), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Nauka pisania dziesięcioma palcami: trzy lekcje po osiem ćwiczeń, prezentacje "
                              "klawiatury i stanowiska pracy, gra „Wyłącz palnik” i zestawienie wyników."));
    p.fillRect(QRect(28, band + 140, 444, 1), Style::kPaperShade);
    p.setPen(Style::kInkSoft);
    p.setFont(Style::sans(14));
    Style::text(p, QRect(28, band + 152, 444, 70), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Program, rysunki, dźwięki i filmy: zespół kursu Orbika.\n"
                              "Wszystkie obrazy, dźwięki i filmy powstają podczas budowania programu."));
    // A hairline frame keeps the picture apart from the menu behind it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Style::kSlateLight);
    p.setBrush(Qt::NoBrush);
    // A one-unit pen draws its right and bottom edges just beyond the rectangle's size, hence the
    // reduction by 1. The logical size keeps the frame in the painter's coordinates when the image
    // has more pixels in the sharp pass.
    p.drawRect(QRect(QPoint(0, 0), Style::logicalSize(image)).adjusted(0, 0, -1, -1));
    return image;
}

} // namespace

ORBIKA_ASSETS(introAndAbout)
{
    // Rounding rather than truncating protects the count from a product that falls just under a
    // whole number.
    const int frames = static_cast<int>(std::lround(kFilmSeconds * kFilmFps));
    ctx.writeFilm(QString::fromLatin1(IntroLayout::kFilm), frames, kFilmFps,
                  [](int frame) { return title(IntroLayout::kFilmSize, double(frame) / kFilmFps); });
    // In the sharp pass writeFilm returns at once, so only this picture is drawn again.
    ctx.writeDesign(QStringLiteral("about/about.png"), about());
}
