/*
 * Writes an ended run to wyniki.dat, then to the history, then to the class sink if one is set,
 * all under one learner name read at the start.
 */
#include "results/runrecorder.h"

#include "results/historyrun.h"
#include "results/resultsfile.h"

RunRecorder::RunRecorder(HistorySource history, Clock clock) : history_(std::move(history)), clock_(std::move(clock))
{
}

QString RunRecorder::record(const Message& message)
{
    if (!isExerciseEnd(message.mode))
        return {};
    // The learner of this copy, whoever another copy has logged in since.
    const QString user = learner().name();
    ResultsFile::RecordResult(user, message.exerciseNumber, static_cast<int>(message.mode), message.gradeText,
                              message.precisionText, message.speedText);
    HistoryRun run = historyRunOf(message.run, message.mode, user, clock_());
    run.exercise = message.exerciseNumber; // the exercise wyniki.dat recorded
    HistoryStore& history = history_();
    history.record(run);
    // Taken before the sink runs and returned after it, so a problem the history reports does not
    // keep the run from the sink.
    QString problem = history.takeMessage();
    if (classSink_)
        classSink_(run);
    return problem;
}
