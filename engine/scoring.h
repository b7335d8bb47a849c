#pragma once
// The verdict of a completed run: speed in characters per minute, precision in
// percent, a school grade in words and a comment sentence.

#include <QList>
#include <QString>
#include <cstdint>

namespace Scoring {

struct Run {
    std::int32_t typedCount = 0;     // key presses, right or wrong
    std::int32_t elapsedSeconds = 0; // whole seconds since the first key press
    std::int32_t plannedLength = 0;  // 150 for the single-key drills, the text length otherwise
    std::int32_t errorCount = 0;
};

struct Verdict {
    double SpeedValue = 0;       // characters per minute, already cut to a whole number
    double CharsPerPercent = 0;  // plannedLength / 100
    double PrecisionValue = 0;   // percent of key presses without error, never below 0
    // Left at 0 when the precision is too low to earn a grade.
    std::int32_t SpeedPoints = 0;
    std::int32_t PrecisionPoints = 0;
    std::int32_t GradePoints = 0;
    QString LinkWord;

    QString SpeedText;     // "120 zn/min"
    QString PrecisionText; // "98.0%"
    QString GradeText;     // "dostateczny"
    QString Comment;       // speed sentence + precision sentence, or one overriding sentence
};

Verdict score(const Run& run);

// The lowest speed (zn/min) that earns each passing grade at precision `p`
// (percent) on a text of `plannedLength` positions, best grade first; 0 when
// the precision alone earns it. At or below the failing precision no speed
// earns a grade and the list is empty.
struct GradeThreshold {
    QString grade;
    int lowestSpeed = 0;
};
QList<GradeThreshold> gradeThresholds(double p, std::int32_t plannedLength);

// A non-negative value with exactly one decimal: the value is expanded to 18
// significant decimal digits and a second decimal digit of 5 or more rounds up
// (99.25 gives "99.3", 98 gives "98.0").
QString oneDecimal(double value);

} // namespace Scoring
