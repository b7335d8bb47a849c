/*
 * Builds the record of a finished run, turns it into one line of JSON and back, and writes a list
 * of such records as CSV. classRunOf adds a fresh id, the computer and the account to a history
 * run; encodeClassRun and decodeClassRun must agree on key names and types, since what one writes
 * the other reads later from the outbox. The CSV is not laid out here: ClassCsv::write takes the
 * local export's text and splices two columns into each row, so it depends on that export's BOM,
 * line ends and separator.
 */
#include "results/classrun.h"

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
    // getpwuid gives null when the effective user has no account entry; the run is then recorded
    // under the bare number, so the account is not left blank.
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
    // Built once, on the first call, from outcomeText itself, so the texts recognised here cannot
    // drift from the texts written.
    static const QList<std::pair<QString, MessageMode>> known = [] {
        QList<std::pair<QString, MessageMode>> all;
        for (const MessageMode mode :
             {MessageMode::ExerciseFinished, MessageMode::ExerciseAbandoned, MessageMode::ExerciseOverTimeLimit})
            all.append({outcomeText(mode), mode});
        return all;
    }();
    for (const auto& [name, mode] : known)
        if (text == name)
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
    // Compact output holds no line break, and one inside a string is escaped as \n, so a record
    // stays on one line; the outbox splits its file on that.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool decodeClassRun(const QByteArray& line, ClassRun* c)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A line cut short is no longer a complete object and stops here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject o = document.object();
    // Filled apart from `c`, which is assigned after the checks, so a refused line leaves the
    // caller's run untouched.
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
    // A missing key reads as a default value instead of failing, so the fields a run cannot do
    // without are tested here: without "exercise", toInt() gives 0 and the line is refused. A
    // missing speed or grade passes as 0 or empty text.
    if (read.id.isNull() || !r.when.isValid() || !isExerciseEnd(r.outcome) || r.exercise < 1)
        return false;
    *c = read;
    return true;
}

namespace ClassCsv {

QByteArray write(const QList<ClassRun>& runs)
{
    // The local export's rows, each one line (its fields hold no line
    // break), with the computer and the account after the learner.
    QList<HistoryRun> plain;
    plain.reserve(runs.size());
    for (const ClassRun& c : runs) {
        plain << c.run;
        plain.back().when = c.run.when.toLocalTime(); // with this computer's offset, as the local export
    }
    const QByteArray bom("\xEF\xBB\xBF");
    // The BOM's three bytes come off before the text is split, or they would become part of the
    // first header name; they are put back at the end.
    const QString local = QString::fromUtf8(HistoryCsv::write(plain).mid(bom.size()));
    const QLatin1String lineEnd("\r\n");
    QStringList lines = local.split(lineEnd);
    const QLatin1Char separator(';');
    for (qsizetype i = 0; i < lines.size() && i <= runs.size(); ++i) {
        QString& line = lines[i];
        // The learner's name is encoded again rather than cut at the first ';', because a quoted
        // name may hold one. Its length then marks where the new columns go: "Jan;5" becomes
        // "Jan;sala1;uczen;5".
        const QString first = i == 0 ? line.section(separator, 0, 0) : HistoryCsv::field(runs.at(i - 1).run.userName);
        const QString added = i == 0 ? QStringLiteral("Komputer;Konto")
                                     : HistoryCsv::field(runs.at(i - 1).computer) + separator +
                                           HistoryCsv::field(runs.at(i - 1).account);
        line = first + separator + added + line.mid(first.size());
    }
    return bom + lines.join(lineEnd).toUtf8();
}

} // namespace ClassCsv
