#pragma once
// One run as the class server keeps it: the run as the local history has it
// (its userName is the learner), the computer and the system account it was
// typed on, and the id made when it ended, by which the server stores a run
// sent twice only once.

#include "results/historyrun.h"

#include <QByteArray>
#include <QList>
#include <QUuid>

struct ClassRun {
    QUuid id;
    QString computer;
    QString account;
    HistoryRun run;

    friend bool operator==(const ClassRun&, const ClassRun&) = default;
};

// The run that just ended on this computer, under this account, with a new id.
ClassRun classRunOf(const HistoryRun& run);

// This computer's name and the system account the course runs under.
QString computerName();
QString accountName();

// How a run ended as the server stores it ("ukończone"), and back (0 when
// the text is none of the three).
QString outcomeText(MessageMode outcome);
MessageMode outcomeOf(const QString& text);

// One line of JSON per run, as the outbox keeps runs waiting to be sent.
QByteArray encodeClassRun(const ClassRun& run);
// The run encodeClassRun() wrote; false for anything else.
bool decodeClassRun(const QByteArray& line, ClassRun* run);

namespace ClassCsv {

// The class's runs as the local export writes them (HistoryCsv), with two
// columns after the learner ("Użytkownik"): "Komputer" and "Konto".
QByteArray write(const QList<ClassRun>& runs);

} // namespace ClassCsv
