/*
 * Maps stored numbers to what is drawn, giving nullopt for a number outside the known range so
 * that callers can tell it from a real colour or picture. Both colour lookups share one
 * bounds-checked template.
 */
#include "settings/exerciseappearance.h"

#include <array>

namespace ExerciseAppearance {

namespace {
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kLightBlue{0, 255, 255};
constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kSilver{192, 192, 192};

constexpr std::array<Rgb, 5> kLetterColours{kBlack, kMaroon, kNavy, kGreen, kYellow};
// The position is the meaning: entry 0 belongs to stored value 1, so reordering changes what
// existing settings show.
constexpr std::array<BoardFill, 4> kBoardFills{{
    {kWhite, false},
    {kLightBlue, false},
    {kGrey, false},
    {kSilver, true},
}};

// Values count from 1 and the table from 0: with five entries, 5 reads index 4, while 0 and 6 give
// nothing.
template <typename T, std::size_t N>
std::optional<T> pick(const std::array<T, N>& table, std::int32_t value)
{
    if (value < 1 || value > static_cast<std::int32_t>(N))
        return std::nullopt;
    return table[static_cast<std::size_t>(value - 1)];
}
} // namespace

std::optional<QString> keyboardPicture(std::int32_t layout, bool light, bool hands)
{
    if (layout < 1 || layout > 4)
        return std::nullopt;
    // Layout 2, dark, with hands gives "fx_key/klaw_t2cr.bmp".
    return QStringLiteral("fx_key/klaw_t%1%2%3.bmp")
        .arg(layout)
        .arg(light ? QLatin1Char('b') : QLatin1Char('c'))
        .arg(hands ? QStringLiteral("r") : QString());
}

std::optional<Rgb> letterColour(std::int32_t value)
{
    return pick(kLetterColours, value);
}

std::optional<BoardFill> boardFill(std::int32_t value)
{
    return pick(kBoardFills, value);
}

} // namespace ExerciseAppearance
