/*
 * Keeps the program's one class server connection string and makes the form of it that messages
 * may show. The string sits behind a mutex, since worker threads may ask while another thread sets
 * it; readers get a copy, taken under the lock.
 */
#include "results/classserver.h"

#include "common/conffile.h"

#include <QMutex>
#include <QRegularExpression>

namespace ClassServer {

namespace {

QMutex& mutex()
{
    static QMutex m;
    return m;
}

QString& chosen()
{
    static QString c;
    return c;
}

} // namespace

void chooseAtStart(const QString& commandLine, const QStringList& confFiles)
{
    QString value = commandLine.trimmed();
    // A command line of blanks counts as not given, so the configuration files are asked.
    if (value.isEmpty())
        if (const auto entry = ConfFile::find(confFiles, u"class", u"server"))
            value = entry->value.trimmed();
    setConninfo(value);
}

QString conninfo()
{
    QMutexLocker lock(&mutex());
    return chosen();
}

bool isConfigured()
{
    return !conninfo().isEmpty();
}

void setConninfo(const QString& conninfo)
{
    QMutexLocker lock(&mutex());
    chosen() = conninfo;
}

QString shownName(const QString& conninfo)
{
    QString shown = conninfo.trimmed();
    if (shown.startsWith(QLatin1String("postgresql://")) || shown.startsWith(QLatin1String("postgres://"))) {
        // user:password@host: everything from the colon to the last '@' of
        // the authority.
        static const QRegularExpression userInfo(QStringLiteral("^(postgres(?:ql)?://[^:@/?]*):[^/?]*@"));
        shown.replace(userInfo, QStringLiteral("\\1@"));
        static const QRegularExpression parameter(QStringLiteral("([?&])password=[^&]*&?"));
        // The leading '?' or '&' is kept for the parameters that follow; when none do, it is left
        // dangling and cut off below.
        shown.replace(parameter, QStringLiteral("\\1"));
        if (shown.endsWith(QLatin1Char('?')) || shown.endsWith(QLatin1Char('&')))
            shown.chop(1);
        return shown;
    }
    // password = 'quoted \' value' or password=bare
    static const QRegularExpression keyword(
        QStringLiteral("(^|\\s)password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'?|\\S*)\\s*"));
    // A quoted value goes with its blanks and escaped quotes, and one with no closing quote goes
    // to the end of the text.
    shown.replace(keyword, QStringLiteral("\\1"));
    return shown.trimmed();
}

} // namespace ClassServer
