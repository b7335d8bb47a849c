#pragma once
// The class at a glance, for the teacher's view "Klasa": per learner the
// number of runs and the last one, and per exercise the best and the last
// grade. Plain values computed from the runs the server gave.

#include "results/classrun.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace ClassSummary {

struct Exercise {
    int exercise = 0;
    int runs = 0;
    QString bestGrade; // empty: no completed run earned one yet
    QString lastGrade; // of the newest completed run
};

struct Learner {
    QString name;
    int runs = 0;
    QDateTime lastRun;
    QList<Exercise> exercises; // those with runs, by number
};

// Higher is better: "niedostateczny" 1 … "celujący" 6; anything else 0.
int gradeRank(const QString& grade);

// The grades from the lowest to the highest, as gradeRank ranks them.
const QStringList& grades();

// `learners` in alphabetical order (as a Polish reader sorts).
void sortByName(QList<Learner>& learners);

// Every learner of `runs`, in alphabetical order (as a Polish reader sorts).
QList<Learner> learners(const QList<ClassRun>& runs);

// The runs of `learner`, oldest first, in local time: of one exercise, or
// with 0 of all.
QList<HistoryRun> runsOf(const QList<ClassRun>& runs, const QString& learner, int exercise = 0);

} // namespace ClassSummary
