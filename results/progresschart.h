#pragma once
// The "Postępy" chart: speed (zn/min) and precision (%) over a learner's runs.

#include "results/historyrun.h"

#include <QList>
#include <QWidget>

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);

    // The runs to draw, oldest first (History::runs gives them so);
    // interrupted runs are left out (ChartLayout::chartedRuns).
    void setRuns(const QList<HistoryRun>& runs);
    const QList<HistoryRun>& runs() const { return runs_; }
    // The line above the chart: "Ćwiczenie 5" or "Wszystkie ćwiczenia".
    void setCaption(const QString& caption);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<HistoryRun> runs_;
    QString caption_;
};
