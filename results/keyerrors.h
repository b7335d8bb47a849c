#pragma once
// How many times each target key or character was missed in one run: counted
// on the exercise screen, kept in the run history.

#include <QMap>
#include <QString>

class KeyErrors {
public:
    void add(const QString& key, int count = 1);
    int count(const QString& key) const { return counts_.value(key, 0); }
    int total() const;
    bool isEmpty() const { return counts_.isEmpty(); }
    const QMap<QString, int>& counts() const { return counts_; }

    // A compact JSON object ({"a":2,"ś":1}) for the database: any key, a
    // space, '"' or a Polish letter, survives the round trip.
    QString encode() const;
    // The text encode() wrote; anything unreadable gives no counts.
    static KeyErrors decode(const QString& text);

    // The name a key is counted under: the character itself, "Enter" and
    // "spacja" for the two that cannot be seen.
    static QString keyName(const QString& character);

    friend bool operator==(const KeyErrors&, const KeyErrors&) = default;

private:
    QMap<QString, int> counts_;
};
