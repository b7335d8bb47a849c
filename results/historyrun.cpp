#include "results/historyrun.h"

#include "engine/scoring.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

void KeyErrors::add(const QString& key, int count)
{
    if (count <= 0 || key.isEmpty())
        return;
    counts_[key] += count;
}

int KeyErrors::total() const
{
    int sum = 0;
    for (int n : counts_)
        sum += n;
    return sum;
}

QString KeyErrors::encode() const
{
    // A JSON object: every key, whatever its characters, round-trips.
    QJsonObject object;
    for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
        object.insert(it.key(), it.value());
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

KeyErrors KeyErrors::decode(const QString& text)
{
    KeyErrors errors;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return errors;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        errors.add(it.key(), it.value().toInt());
    return errors;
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
