#pragma once
// "Klasa": the teacher's view of the class on the class server. Every
// learner with the number of runs and the last one; for the learner chosen,
// the best and the last grade of each exercise and the progress chart of
// their runs (of all exercises or of one); "Eksportuj" writes the class as
// CSV. The runs are read on a thread of its own: a slow or silent server
// never holds the course, the window says it is reading and then what it
// found or what went wrong.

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
    // Shows `runs` as read (tests hand them over directly).
    void showRuns(const QList<ClassRun>& runs);
    // Shows what went wrong.
    void showFailure(const QString& message);

    const QList<ClassRun>& runs() const { return runs_; }
    QTableWidget* learnerTable() const { return learners_; }
    QTableWidget* exerciseTable() const { return exercises_; }
    ProgressChart* chart() const { return chart_; }
    QString status() const;

    // Asks where the class's CSV goes (empty: cancelled). Tests answer in
    // place of the save dialog.
    using FileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setFileChooserForTests(FileChooser chooser);

signals:
    // The runs have been read (or the reading failed).
    void loaded(bool ok);

private:
    void learnerChosen();
    void refreshChart();
    void exportClicked();

    QList<ClassRun> runs_;
    QList<ClassSummary::Learner> summary_; // of runs_, as the learner list shows it
    int reading_ = 0; // which reading's answer is awaited
    QLabel* status_ = nullptr;
    QTableWidget* learners_ = nullptr;
    QTableWidget* exercises_ = nullptr;
    QComboBox* exercise_ = nullptr;
    ProgressChart* chart_ = nullptr;
    QPushButton* export_ = nullptr;
};
