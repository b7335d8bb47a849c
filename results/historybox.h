#pragma once
// The course's error box for the run history's problem, if it has one to
// tell (the store hands each out once).

#include "common/application.h"
#include "results/historyaccess.h"

inline void showHistoryProblem()
{
    const QString problem = HistoryAccess::store().takeMessage();
    if (!problem.isEmpty())
        showErrorBox(problem);
}
