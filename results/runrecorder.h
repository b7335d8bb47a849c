#pragma once
// Where a run's end is recorded. The learner, wyniki.dat and the run history
// meet here and nowhere else: the course hands over the message that ends a
// run, the recorder writes the attempt for the learner to wyniki.dat, adds the
// run to the history and hands it to the class server's outbox (when a server
// is configured), and only then does the message window show it.

#include "results/historyaccess.h"
#include "results/message.h"
#include "settings/learner.h"

#include <QDateTime>
#include <QString>
#include <functional>

class RunRecorder {
public:
    // The history is asked for only when a run is recorded: a course whose
    // runs never end never loads the history's module.
    using HistorySource = std::function<HistoryStore&()>;
    // The moment a run is recorded at, for the history.
    using Clock = std::function<QDateTime()>;

    explicit RunRecorder(HistorySource history = &HistoryAccess::store,
                         Clock clock = [] { return QDateTime::currentDateTime(); });

    // The copy's learner, whom every run is recorded for. Without one the
    // recorder keeps a learner of its own (konfig.dat's user when first asked).
    void setLearner(const Learner& learner) { learner_ = &learner; }

    // Where a recorded run goes after the history: the class server's
    // outbox, when a server is configured. It never throws.
    using ClassSink = std::function<void(const HistoryRun&)>;
    void setClassSink(ClassSink sink) { classSink_ = std::move(sink); }

    // Records the run that `message` ends; any other message (a game's end,
    // the login) is not a run and records nothing. wyniki.dat comes first: an
    // IoError there is thrown and the history is left as it was. The history
    // never stands in the run's way: its problem, if it has one to tell, is
    // returned for the course to show over the message.
    [[nodiscard]] QString record(const Message& message);

private:
    const Learner& learner() const { return learner_ ? *learner_ : ownLearner_; }

    HistorySource history_;
    Clock clock_;
    ClassSink classSink_;
    const Learner* learner_ = nullptr;
    Learner ownLearner_;
};
