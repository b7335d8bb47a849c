/*
 * Keeps the missed keys of one run in a single map and turns that map into JSON text and back.
 * Decoding feeds its pairs through add(), so the rule for live counting, no empty key and no count
 * below 1, holds for stored text too.
 */
#include "results/keyerrors.h"

#include <QJsonDocument>
#include <QJsonObject>

void KeyErrors::add(const QString& key, int count)
{
    if (count <= 0 || key.isEmpty())
        return;
    // operator[] starts a new key at 0, so two calls for "a" leave 2.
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
    // toInt() has given 0 for a value that is no number, and add() dropped it: {"a":2,"b":"x"}
    // comes back as a = 2 alone.
    return errors;
}

QString KeyErrors::keyName(const QString& character)
{
    if (character == QLatin1String("\r") || character == QLatin1String("\n"))
        return QStringLiteral("Enter");
    if (character == QLatin1String(" "))
        return QStringLiteral("spacja");
    return character;
}
