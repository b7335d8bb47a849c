#include "engine/scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Scoring {

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSpeedPerPoint = 25; // zn/min per speed point
constexpr long double kFailingPrecision = 70; // at or below: "niedostateczny" whatever the speed

struct SpeedRow {
    int from; // lowest S of the row; rows in ascending order
    const char* sentence;
};

constexpr SpeedRow kSpeedSentences[] = {
    {0, "Zbyt długo szukasz klawiszy... "},
    {70, "Piszesz stanowczo zbyt wolno. "},
    {90, "Prędkość pisania niska. "},
    {110, "Szybkość pisania dostateczna. "},
    {135, "Szybkość pisania dobra. "},
    {165, "Szybkość pisania bardzo dobra! "},
    {205, "Doskonała szybkość pisania!! "},
    {240, "Niesamowita szybkość!! "},
};

struct GradeRow {
    int from;
    const char* grade;
};

constexpr GradeRow kGrades[] = {
    {21, "celujący"}, {19, "bardzo dobry"}, {16, "dobry"}, {12, "dostateczny"}, {9, "mierny"},
};
constexpr const char* kFailingGrade = "niedostateczny";

// A fast run with this many errors gets one sentence about both.
constexpr long double kOverridePrecision = 65;
constexpr SpeedRow kOverrideSentences[] = {
    {107, "Ćwiczenie wykonano w niezłym czasie, ale ze zbyt dużą liczbą błędów."},
    {137, "Ćwiczenie zostało wykonane szybko, ale z gigantyczną liczbą błędów... Musisz to poprawić."},
    {160, "Ćwiczenie zostało wykonane błyskawicznie, lecz z potworną liczbą błędów... Popraw to."},
};

template <std::size_t N>
const char* rowFor(const SpeedRow (&rows)[N], int s)
{
    const char* sentence = nullptr;
    for (const SpeedRow& row : rows)
        if (s >= row.from)
            sentence = row.sentence;
    return sentence;
}

// Characters per minute, cut to a whole number. A run shorter than one tick
// of the clock counts as one second, so the speed stays finite.
long double speedOf(std::int32_t n, std::int32_t t)
{
    if (t < 1)
        t = 1;
    if (t < kSecondsPerMinute)
        return std::trunc((static_cast<long double>(kSecondsPerMinute) / t) * n);
    return std::trunc(n / (static_cast<long double>(t) / kSecondsPerMinute));
}

int precisionPoints(long double p, std::int32_t plannedLength)
{
    int points = static_cast<int>(std::trunc((p - 40) / 5)) + 1;
    if (p == 100 && plannedLength == 150)
        ++points;
    if (p <= 98)
        --points;
    if (p <= 89)
        --points;
    if (p <= 77)
        --points;
    return points;
}

QString linkWord(int s)
{
    if (s >= 70 && s <= 109)
        return QStringLiteral(" też ");
    if (s >= 135 && s <= 239)
        return QStringLiteral(" jednak ");
    return QStringLiteral(" ");
}

QString precisionSentence(long double p, const QString& link)
{
    if (p < 60)
        return QStringLiteral("Ilość popełnionych błędów jest za duża!!");
    if (p < 75)
        return QStringLiteral("W ćwiczeniu było") + link + QStringLiteral("zbyt dużo błędów.");
    if (p < 90)
        return QStringLiteral("Musisz") + link + QStringLiteral("pisać znacznie dokładniej.");
    if (p < 95)
        return QStringLiteral("Musisz poprawić precyzję.");
    if (p < 100)
        return QStringLiteral("Robisz minimalną ilość błędów, ale spróbuj to poprawić.");
    return QStringLiteral("Ćwiczenie wykonane bez błędów! BRAWO!!");
}

} // namespace

QString oneDecimal(double value)
{
    // d.ddddddddddddddddde±XX: 18 significant digits of the exact binary value.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", value < 0 ? 0.0 : value);
    std::string digits;
    for (const char* c = buffer; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

    // Keep the digits up to the first decimal; the next one decides the rounding.
    const int kept = exponent + 2;
    if (kept < 0)
        return QStringLiteral("0.0");
    const bool roundUp = kept < static_cast<int>(digits.size()) && digits[static_cast<std::size_t>(kept)] >= '5';
    digits.resize(static_cast<std::size_t>(kept), '0');
    if (roundUp) {
        int i = kept - 1;
        for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else
            digits.insert(digits.begin(), '1');
    }
    while (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    const std::string whole = digits.substr(0, digits.size() - 1);
    return QString::fromStdString(whole) + QLatin1Char('.') + QLatin1Char(digits.back());
}

Verdict score(const Run& run)
{
    Verdict v;

    const long double speed = speedOf(run.typedCount, run.elapsedSeconds);
    v.SpeedValue = static_cast<double>(speed);
    const int s = static_cast<int>(v.SpeedValue);
    v.SpeedText = QString::number(s) + QStringLiteral(" zn/min");

    const long double charsPerPercent = static_cast<long double>(run.plannedLength) / 100;
    v.CharsPerPercent = static_cast<double>(charsPerPercent);
    // The division uses the exact P / 100, not the stored 64-bit copy: through
    // a 64-bit 2.2 or 2.24 a flawless run of 220 or 224 positions would come
    // out just under 100 and miss its "BRAWO!!".
    long double precision = 0;
    if (run.plannedLength > 0)
        precision = static_cast<long double>(run.plannedLength - run.errorCount) / charsPerPercent;
    if (!(precision >= 0))
        precision = 0;
    v.PrecisionValue = static_cast<double>(precision);
    v.PrecisionText = oneDecimal(v.PrecisionValue) + QLatin1Char('%');

    // From here on the precision is the stored value, as the grade sees it.
    const long double p = v.PrecisionValue;
    v.GradeText = QString::fromUtf8(kFailingGrade);
    if (p > kFailingPrecision) {
        v.PrecisionPoints = precisionPoints(p, run.plannedLength);
        v.SpeedPoints = static_cast<std::int32_t>(std::trunc(v.SpeedValue / kSpeedPerPoint));
        v.GradePoints = v.SpeedPoints - 1 + v.PrecisionPoints;
        for (const GradeRow& row : kGrades) {
            if (v.GradePoints >= row.from) {
                v.GradeText = QString::fromUtf8(row.grade);
                break;
            }
        }
    }

    v.LinkWord = linkWord(s);
    v.Comment = QString::fromUtf8(rowFor(kSpeedSentences, s < 0 ? 0 : s)) + precisionSentence(p, v.LinkWord);
    if (p <= kOverridePrecision)
        if (const char* override = rowFor(kOverrideSentences, s))
            v.Comment = QString::fromUtf8(override);
    return v;
}

QList<GradeThreshold> gradeThresholds(double p, std::int32_t plannedLength)
{
    QList<GradeThreshold> thresholds;
    if (!(p > kFailingPrecision))
        return thresholds;
    // GradePoints = trunc(speed / 25) - 1 + precision points, so a grade
    // needs trunc(speed / 25) >= from + 1 - precision points.
    const int precision = precisionPoints(p, plannedLength);
    for (const GradeRow& row : kGrades)
        thresholds.append({QString::fromUtf8(row.grade), std::max(0, (row.from + 1 - precision) * kSpeedPerPoint)});
    return thresholds;
}

} // namespace Scoring
