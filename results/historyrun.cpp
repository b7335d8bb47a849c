#include "results/historyrun.h"

#include "engine/catalogue.h"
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

// What a key is called in the export: the keys without a glyph by name, the
// others as themselves.
QString keyLabel(const QString& key)
{
    if (key == QLatin1String(" ") || key == KeyErrors::keyName(QStringLiteral(" ")))
        return QStringLiteral("Spacja");
    if (key == QLatin1String("\r") || key == QLatin1String("\n"))
        return KeyErrors::keyName(key);
    if (key == QLatin1String("\b"))
        return QStringLiteral("Backspace");
    if (key == QLatin1String("\t"))
        return QStringLiteral("Tab");
    if (key == QLatin1String("\x1b"))
        return QStringLiteral("Escape");
    if (key.size() == 1 && key.front().category() == QChar::Other_Control)
        return QStringLiteral("U+%1").arg(key.front().unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return key;
}

// "ś×1, Backspace×2": readable in one cell.
QString keyErrorsCell(const KeyErrors& errors)
{
    QMap<QString, int> byLabel; // a key stored under two names counts once
    for (auto it = errors.counts().cbegin(); it != errors.counts().cend(); ++it)
        byLabel[keyLabel(it.key())] += it.value();
    QStringList parts;
    for (auto it = byLabel.cbegin(); it != byLabel.cend(); ++it)
        parts << it.key() + QChar(0x00D7) + QString::number(it.value());
    return parts.join(QLatin1String(", "));
}

// Control characters, and those that turn the direction of the text, would
// reach the spreadsheet unseen: each is shown as U+FFFD.
bool isHiddenControl(QChar c)
{
    if (c.category() == QChar::Other_Control)
        return true;
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

// A spreadsheet takes a cell starting with one of these for a formula.
bool startsLikeFormula(const QString& text)
{
    static const QString kFormulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && kFormulaStarts.contains(text.front());
}

} // namespace

QString field(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown)
        if (isHiddenControl(c))
            c = QChar::ReplacementCharacter;
    if (startsLikeFormula(text))
        shown.prepend(QLatin1Char('\''));
    const bool quote = shown.contains(kSeparator) || shown.contains(QLatin1Char('"')) ||
                       (!shown.isEmpty() && (shown.front().isSpace() || shown.back().isSpace()));
    if (!quote)
        return shown;
    shown.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QByteArray write(const QList<HistoryRun>& runs)
{
    const QStringList header = {
        QStringLiteral("Użytkownik"), QStringLiteral("Nr ćwiczenia"), QStringLiteral("Ćwiczenie"),
        QStringLiteral("Data i czas"), QStringLiteral("Prędkość (zn/min)"), QStringLiteral("Precyzja (%)"),
        QStringLiteral("Ocena"), QStringLiteral("Błędy"), QStringLiteral("Czas (s)"), QStringLiteral("Zakończenie"),
        QStringLiteral("Błędy na klawiszach"),
    };
    QString text = header.join(kSeparator) + kLineEnd;
    for (const HistoryRun& run : runs) {
        // A run that did not come to its end has no result to show: its
        // speed and precision cells stay empty, the outcome says why.
        const bool completed = run.outcome == MessageMode::ExerciseFinished;
        const QStringList row = {
            field(run.userName),
            QString::number(run.exercise),
            field(Catalogue::readableName(run.exercise)),
            isoDateTime(run.when),
            completed ? decimal(run.speed) : QString(),
            completed ? decimal(run.precision) : QString(),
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
