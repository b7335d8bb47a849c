#pragma once
// One run of an exercise as the history keeps it (historia.sqlite), and the
// CSV a teacher opens in a spreadsheet. Plain values: the store, the chart and
// the export all read these.

#include "results/keyerrors.h"
#include "results/message.h"
#include "results/resultsfile.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct HistoryRun {
    QString userName;
    int exercise = 0;          // 1..24
    QDateTime when;            // local time; stored as ISO 8601 with its offset
    double speed = 0;          // zn/min
    double precision = 0;      // percent
    QString grade;             // "dobry"
    int errors = 0;
    int seconds = 0;
    MessageMode outcome = MessageMode::ExerciseFinished;
    KeyErrors keyErrors;

    friend bool operator==(const HistoryRun&, const HistoryRun&) = default;
};

struct ExerciseState;

// The run that just ended on the exercise screen, as the history keeps it:
// speed and precision scored from the state's counters (an interrupted run
// too), the grade only for a completed run (the others earn none).
HistoryRun historyRunOf(const ExerciseState& state, MessageMode outcome, const QString& userName,
                        const QDateTime& when);

// ISO 8601 with the offset from UTC ("2026-12-14T10:30:00+01:00"), as the
// database and the CSV keep a run's moment.
QString isoDateTime(const QDateTime& when);

namespace HistoryCsv {

// UTF-8 with a byte order mark, ';' between fields, CRLF line ends, a header
// row, decimal commas (a Polish spreadsheet reads "97,5" as a number). Each
// exercise twice: its number, for sorting and formulas, and its name as the
// windows show it ("Lekcja 3, ćw. 8 – przepisywanie pełnych zdań"). A run
// that did not come to its end has empty speed and precision cells. Keys
// without a glyph are named ("Spacja", "Enter", "Backspace", "Tab").
QByteArray write(const QList<HistoryRun>& runs);

// One text field as write() puts it, safe for a spreadsheet: control
// characters (and those turning the text's direction) become U+FFFD; a text
// starting with '=', '+', '-', '@', a tab or a carriage return, which a
// spreadsheet would take for a formula, gets a leading "'"; a field holding
// ';', '"' or leading/trailing spaces is quoted, inner quotes doubled.
QString field(const QString& text);

} // namespace HistoryCsv
