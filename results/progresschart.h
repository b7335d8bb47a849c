#pragma once
// The "Postępy" chart: speed (zn/min) above and precision (%) below, over the
// learner's runs, with the grade bands; the run pointed at or chosen with the
// arrow keys is described in full on the line below.

#include "results/chartlayout.h"
#include "results/historyrun.h"

#include <QList>
#include <QWidget>

class ProgressChart : public QWidget {
    Q_OBJECT
public:
    explicit ProgressChart(QWidget* parent = nullptr);

    // The runs of `exercise` (1..24, or 0 for all exercises), oldest first as
    // History::runs gives them, interrupted runs included.
    void setRuns(const QList<HistoryRun>& runs, int exercise);
    const QList<HistoryRun>& runs() const { return runs_; }
    int exercise() const { return exercise_; }

    // The run described on the info line: the one last pointed at or chosen
    // with the keys, else the newest; -1 with no runs.
    int currentRun() const;
    QString infoText() const;
    // The chart as it is painted at the widget's present size.
    const ChartLayout::Layout& chartLayout() const { return layout_; }
    // The label font's measures the layout is made with.
    static ChartLayout::TextMeasure textMeasure();
    static QFont labelFont(bool bold = false);

    QSize sizeHint() const override;

signals:
    void currentRunChanged(int run);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void relayout();
    void choose(int run);

    QList<HistoryRun> runs_;
    int exercise_ = 0;
    int chosen_ = -1; // -1: follow the newest run
    ChartLayout::Layout layout_;
};
