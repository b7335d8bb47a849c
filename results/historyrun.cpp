#include "results/historyrun.h"

#include "engine/exercisestate.h"
#include "engine/scoring.h"

HistoryRun historyRunOf(const ExerciseState& state, MessageMode outcome, const QString& userName,
                        const QDateTime& when)
{
    const Scoring::Verdict v =
        Scoring::score({state.TypedCount, state.ElapsedSeconds, state.PlannedLength, state.ErrorCount});
    HistoryRun run;
    run.userName = userName;
    run.exercise = state.ExerciseNumber;
    run.when = when;
    run.speed = v.SpeedValue;
    run.precision = v.PrecisionValue;
    if (outcome == MessageMode::ExerciseFinished)
        run.grade = v.GradeText;
    run.errors = state.ErrorCount;
    run.seconds = state.ElapsedSeconds;
    run.outcome = outcome;
    run.keyErrors = state.MissedKeys;
    return run;
}

QString isoDateTime(const QDateTime& when)
{
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

namespace HistoryCsv {

namespace {

const QLatin1Char kSeparator(';');
const QLatin1String kLineEnd("\r\n");

// One decimal, rounded as the exercise screen shows it, with a decimal comma.
QString decimal(double value)
{
    return Scoring::oneDecimal(value).replace(QLatin1Char('.'), QLatin1Char(','));
}

// "ś×1, a×2": readable in one cell.
QString keyErrorsCell(const KeyErrors& errors)
{
    QStringList parts;
    for (auto it = errors.counts().cbegin(); it != errors.counts().cend(); ++it)
        parts << it.key() + QChar(0x00D7) + QString::number(it.value());
    return parts.join(QLatin1String(", "));
}

} // namespace

QString field(const QString& text)
{
    const bool quote = text.contains(kSeparator) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray write(const QList<HistoryRun>& runs)
{
    const QStringList header = {
        QStringLiteral("Użytkownik"), QStringLiteral("Ćwiczenie"), QStringLiteral("Data i czas"),
        QStringLiteral("Prędkość (zn/min)"), QStringLiteral("Precyzja (%)"), QStringLiteral("Ocena"),
        QStringLiteral("Błędy"), QStringLiteral("Czas (s)"), QStringLiteral("Zakończenie"),
        QStringLiteral("Błędy na klawiszach"),
    };
    QString text = header.join(kSeparator) + kLineEnd;
    for (const HistoryRun& run : runs) {
        const QStringList row = {
            field(run.userName),
            QString::number(run.exercise),
            isoDateTime(run.when),
            decimal(run.speed),
            decimal(run.precision),
            field(run.grade),
            QString::number(run.errors),
            QString::number(run.seconds),
            field(statusText(static_cast<int>(run.outcome))),
            field(keyErrorsCell(run.keyErrors)),
        };
        text += row.join(kSeparator) + kLineEnd;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace HistoryCsv
