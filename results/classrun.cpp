#include "results/classrun.h"

#include "engine/scoring.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

ClassRun classRunOf(const HistoryRun& run)
{
    return {QUuid::createUuid(), computerName(), accountName(), run};
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString accountName()
{
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(geteuid());
}

QString outcomeText(MessageMode outcome)
{
    return statusText(static_cast<int>(outcome));
}

MessageMode outcomeOf(const QString& text)
{
    for (const MessageMode mode :
         {MessageMode::ExerciseFinished, MessageMode::ExerciseAbandoned, MessageMode::ExerciseOverTimeLimit})
        if (text == outcomeText(mode))
            return mode;
    return MessageMode{};
}

QByteArray encodeClassRun(const ClassRun& c)
{
    const HistoryRun& r = c.run;
    const QJsonObject object{
        {QStringLiteral("id"), c.id.toString(QUuid::WithoutBraces)},
        {QStringLiteral("computer"), c.computer},
        {QStringLiteral("account"), c.account},
        {QStringLiteral("learner"), r.userName},
        {QStringLiteral("exercise"), r.exercise},
        {QStringLiteral("ended"), isoDateTime(r.when)},
        {QStringLiteral("speed"), r.speed},
        {QStringLiteral("precision"), r.precision},
        {QStringLiteral("grade"), r.grade},
        {QStringLiteral("errors"), r.errors},
        {QStringLiteral("seconds"), r.seconds},
        {QStringLiteral("outcome"), static_cast<int>(r.outcome)},
        {QStringLiteral("keys"), r.keyErrors.encode()},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool decodeClassRun(const QByteArray& line, ClassRun* c)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject o = document.object();
    ClassRun read;
    read.id = QUuid::fromString(o.value(QStringLiteral("id")).toString());
    read.computer = o.value(QStringLiteral("computer")).toString();
    read.account = o.value(QStringLiteral("account")).toString();
    HistoryRun& r = read.run;
    r.userName = o.value(QStringLiteral("learner")).toString();
    r.exercise = o.value(QStringLiteral("exercise")).toInt();
    r.when = QDateTime::fromString(o.value(QStringLiteral("ended")).toString(), Qt::ISODate);
    r.speed = o.value(QStringLiteral("speed")).toDouble();
    r.precision = o.value(QStringLiteral("precision")).toDouble();
    r.grade = o.value(QStringLiteral("grade")).toString();
    r.errors = o.value(QStringLiteral("errors")).toInt();
    r.seconds = o.value(QStringLiteral("seconds")).toInt();
    r.outcome = static_cast<MessageMode>(o.value(QStringLiteral("outcome")).toInt());
    r.keyErrors = KeyErrors::decode(o.value(QStringLiteral("keys")).toString());
    if (read.id.isNull() || !r.when.isValid() || !isExerciseEnd(r.outcome) || r.exercise < 1)
        return false;
    *c = read;
    return true;
}

namespace ClassCsv {

namespace {

const QLatin1Char kSeparator(';');
const QLatin1String kLineEnd("\r\n");

QString decimal(double value)
{
    return Scoring::oneDecimal(value).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString keyErrorsCell(const KeyErrors& errors)
{
    QStringList parts;
    for (auto it = errors.counts().cbegin(); it != errors.counts().cend(); ++it)
        parts << it.key() + QChar(0x00D7) + QString::number(it.value());
    return parts.join(QLatin1String(", "));
}

} // namespace

QByteArray write(const QList<ClassRun>& runs)
{
    using HistoryCsv::field;
    const QStringList header = {
        QStringLiteral("Uczeń"), QStringLiteral("Komputer"), QStringLiteral("Konto"),
        QStringLiteral("Ćwiczenie"), QStringLiteral("Data i czas"), QStringLiteral("Prędkość (zn/min)"),
        QStringLiteral("Precyzja (%)"), QStringLiteral("Ocena"), QStringLiteral("Błędy"),
        QStringLiteral("Czas (s)"), QStringLiteral("Zakończenie"), QStringLiteral("Błędy na klawiszach"),
    };
    QString text = header.join(kSeparator) + kLineEnd;
    for (const ClassRun& c : runs) {
        const HistoryRun& run = c.run;
        const QStringList row = {
            field(run.userName),
            field(c.computer),
            field(c.account),
            QString::number(run.exercise),
            isoDateTime(run.when),
            decimal(run.speed),
            decimal(run.precision),
            field(run.grade),
            QString::number(run.errors),
            QString::number(run.seconds),
            field(outcomeText(run.outcome)),
            field(keyErrorsCell(run.keyErrors)),
        };
        text += row.join(kSeparator) + kLineEnd;
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace ClassCsv
