#pragma once
// "Klasa": the teacher's view of the class on the class server. Every
// learner with the number of runs and the last one; for the learner chosen,
// the best and the last grade of each exercise and the progress chart of
// their runs (of all exercises or of one); "Eksportuj" writes the class as
// CSV. The server sums the class up (ClassStore::summary); the chosen
// learner's runs are read when they are chosen, and the whole class only for
// the export. Every reading is on a thread of its own: a slow or silent
// server never holds the course, the window says it is reading and then what
// it found or what went wrong.

#include "results/classrun.h"
#include "results/classsummary.h"

#include <QList>
#include <QWidget>
#include <functional>

class ProgressChart;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class ClassWindow : public QWidget {
    Q_OBJECT
public:
    explicit ClassWindow(QWidget* parent = nullptr);

    // Reads the class again from the server configured (ClassServer).
    void reload();
    // Shows the class as the server summed it up.
    void showSummary(const QList<ClassSummary::Learner>& learners);
    // Shows what went wrong.
    void showFailure(const QString& message);

    QTableWidget* learnerTable() const { return learners_; }
    QTableWidget* exerciseTable() const { return exercises_; }
    ProgressChart* chart() const { return chart_; }
    QString status() const;

    // Asks where the class's CSV goes (empty: cancelled). Tests answer in
    // place of the save dialog.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setFileChooserForTests(FileChooser chooser);

signals:
    // The summary has been read (or the reading failed).
    void loaded(bool ok);
    // The chosen learner's runs are in the chart (or their reading failed).
    void chartLoaded(bool ok);
    // The export has been written (or not).
    void exported(bool ok);

private:
    void learnerChosen();
    void readChosenLearner(const QString& learner);
    void refreshChart();
    void exportClicked();
    void exportTo(const QString& file);

    QList<ClassSummary::Learner> summary_; // as the learner list shows it
    QString chartLearner_;                 // whose runs are in chartRuns_ (or being read)
    QList<ClassRun> chartRuns_;
    int reading_ = 0;      // which reading's answer is awaited
    int chartReading_ = 0; // which learner's reading's answer is awaited
    bool exporting_ = false;
    QLabel* status_ = nullptr;
    QTableWidget* learners_ = nullptr;
    QTableWidget* exercises_ = nullptr;
    QComboBox* exercise_ = nullptr;
    ProgressChart* chart_ = nullptr;
    QPushButton* export_ = nullptr;
};
