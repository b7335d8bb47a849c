/*
 * Works out per-learner and per-exercise figures from a flat list of runs, and picks one learner's
 * runs for the chart. Grades are compared by their place in the list grades() returns, so that
 * order is what decides the best one. The results are plain values with no state kept between
 * calls.
 */
#include "results/classsummary.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QMap>

#include <algorithm>

namespace ClassSummary {

const QStringList& grades()
{
    static const QStringList order = {
        QStringLiteral("niedostateczny"), QStringLiteral("mierny"),       QStringLiteral("dostateczny"),
        QStringLiteral("dobry"),          QStringLiteral("bardzo dobry"), QStringLiteral("celujący"),
    };
    return order;
}

int gradeRank(const QString& grade)
{
    // indexOf gives -1 for a text not in the list, so an empty or unknown grade ranks 0, below
    // "niedostateczny" at 1.
    return static_cast<int>(grades().indexOf(grade)) + 1;
}

void sortByName(QList<Learner>& learners)
{
    QCollator collator{QLocale(QLocale::Polish, QLocale::Poland)};
    std::sort(learners.begin(), learners.end(),
              [&](const Learner& a, const Learner& b) { return collator.compare(a.name, b.name) < 0; });
}

QList<Learner> learners(const QList<ClassRun>& runs)
{
    struct Building {
        Learner learner;
        // A QMap keeps its keys sorted, which puts the exercises in order of number when values()
        // is taken.
        QMap<int, Exercise> exercises;
        QMap<int, QDateTime> lastGraded;
    };
    QHash<QString, Building> byName;
    for (const ClassRun& c : runs) {
        const HistoryRun& r = c.run;
        Building& b = byName[r.userName];
        b.learner.name = r.userName;
        ++b.learner.runs;
        if (!b.learner.lastRun.isValid() || r.when > b.learner.lastRun)
            b.learner.lastRun = r.when;
        Exercise& e = b.exercises[r.exercise];
        e.exercise = r.exercise;
        ++e.runs;
        // A run without a known grade still counts in the totals and in lastRun, but must not
        // touch the grades.
        if (gradeRank(r.grade) == 0)
            continue;
        if (gradeRank(r.grade) > gradeRank(e.bestGrade))
            e.bestGrade = r.grade;
        QDateTime& last = b.lastGraded[r.exercise];
        // The runs may come in any order, so the moments are compared; of two at the same moment
        // the later in the list wins.
        if (!last.isValid() || r.when >= last) {
            last = r.when;
            e.lastGrade = r.grade;
        }
    }
    QList<Learner> all;
    all.reserve(byName.size());
    for (Building& b : byName) {
        b.learner.exercises = b.exercises.values();
        all << b.learner;
    }
    // The hash gives the learners in no fixed order.
    sortByName(all);
    return all;
}

QList<HistoryRun> runsOf(const QList<ClassRun>& runs, const QString& learner, int exercise)
{
    QList<HistoryRun> chosen;
    for (const ClassRun& c : runs)
        if (c.run.userName == learner && (exercise == 0 || c.run.exercise == exercise)) {
            chosen << c.run;
            chosen.back().when = c.run.when.toLocalTime(); // the chart's days are this computer's
        }
    // Stable, so runs with the same moment keep the order they came in.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const HistoryRun& a, const HistoryRun& b) { return a.when < b.when; });
    return chosen;
}

} // namespace ClassSummary
