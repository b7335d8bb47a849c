#include "results/runrecorder.h"

#include "results/historyrun.h"
#include "results/resultsfile.h"
#include "settings/settingsrecord.h"

RunRecorder::RunRecorder(HistorySource history, Clock clock) : history_(std::move(history)), clock_(std::move(clock))
{
}

QString RunRecorder::record(const Message& message)
{
    if (!isExerciseEnd(message.mode))
        return {};
    const QString user = learner();
    ResultsFile::RecordResult(user, message.exerciseNumber, static_cast<int>(message.mode), message.gradeText,
                              message.precisionText, message.speedText);
    HistoryRun run = historyRunOf(message.run, message.mode, user, clock_());
    run.exercise = message.exerciseNumber; // the exercise wyniki.dat recorded
    HistoryStore& history = history_();
    history.record(run);
    return history.takeMessage();
}

QString RunRecorder::learner() const
{
    return SettingsFile::currentUser();
}
