/*
 * Shows the class in a window: a table of learners, the chosen learner's exercises, and a chart of
 * that learner's runs. reload() fetches the summary, showSummary() fills the learners and picks a
 * row, learnerChosen() fills the exercises and readChosenLearner() fetches the runs that
 * refreshChart() draws. Each question to the server runs on a thread of its own and its answer
 * comes back through the event loop, so widgets are touched on the window thread alone. The
 * counters reading_ and chartReading_ tell a current answer from an outdated one; exporting_ keeps
 * a reload from enabling the export button too early.
 */
#include "results/classwindow.h"

#include "common/application.h"
#include "engine/catalogue.h"
#include "results/classaccess.h"
#include "results/classserver.h"
#include "results/classsummary.h"
#include "results/progresschart.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Empty until a test sets it; exportClicked() then falls back to the real dialog.
ClassWindow::FileChooser& fileChooser()
{
    static ClassWindow::FileChooser chooser;
    return chooser;
}

QString chooseWithSaveDialog(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Eksportuj wyniki klasy"), suggested, QStringLiteral("Pliki CSV (*.csv)"));
    dialog.setObjectName(QStringLiteral("ClassExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // A cancelled dialog gives an empty name, which exportClicked() takes as no export.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QTableWidget* table(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// While a shown table is filled its columns are not fitted to every item
// set (each would measure the whole column again), only once at the end.
class Filling {
public:
    explicit Filling(QTableWidget* table) : header_(table->horizontalHeader())
    {
        header_->setSectionResizeMode(QHeaderView::Fixed);
    }
    // Goes back to the mode table() set, which fits the columns once to the finished content. The
    // object must be a named local that lives as long as the filling.
    ~Filling() { header_->setSectionResizeMode(QHeaderView::ResizeToContents); }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    QHeaderView* header_;
};

QTableWidgetItem* cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

QTableWidgetItem* number(int value)
{
    auto* item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString when(const QDateTime& moment)
{
    // The server's moments come in UTC and are shown in this computer's time; an invalid moment
    // gives an empty text.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

void ClassWindow::setFileChooserForTests(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

ClassWindow::ClassWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ClassWindow"));
    setWindowTitle(QStringLiteral("Klasa"));
    resize(1000, 680);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ClassStatus"));
    status_->setWordWrap(true);
    learners_ = table(this, QStringLiteral("ClassLearners"),
                      {QStringLiteral("Uczeń"), QStringLiteral("Przebiegi"), QStringLiteral("Ostatni przebieg")});
    exercises_ = table(this, QStringLiteral("ClassExercises"),
                       {QStringLiteral("Ćwiczenie"), QStringLiteral("Przebiegi"), QStringLiteral("Najlepsza ocena"),
                        QStringLiteral("Ostatnia ocena")});
    exercise_ = new QComboBox(this);
    exercise_->setObjectName(QStringLiteral("ClassChartExercise"));
    // Each entry carries its exercise number as data, with 0 for all of them, the same meaning 0
    // has in ClassSummary::runsOf.
    exercise_->addItem(QStringLiteral("Wszystkie ćwiczenia"), 0);
    for (int e = 1; e <= Catalogue::kExerciseCount; ++e)
        exercise_->addItem(Catalogue::readableName(e), e);
    chart_ = new ProgressChart(this);
    chart_->setObjectName(QStringLiteral("ClassChart"));
    chart_->setMinimumSize(560, 300);
    export_ = new QPushButton(QStringLiteral("Eksportuj"), this);
    export_->setObjectName(QStringLiteral("ClassExport"));
    auto* reload = new QPushButton(QStringLiteral("Odśwież"), this);
    reload->setObjectName(QStringLiteral("ClassReload"));

    auto* right = new QVBoxLayout;
    right->addWidget(exercises_, 2);
    right->addWidget(exercise_);
    right->addWidget(chart_, 3);
    auto* columns = new QHBoxLayout;
    columns->addWidget(learners_, 2);
    columns->addLayout(right, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(reload);
    buttons->addWidget(export_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addLayout(buttons);

    // Connected after the widgets are made and the box is filled: the first addItem() changes the
    // current index, and refreshChart() would then run before chart_ exists.
    connect(learners_, &QTableWidget::itemSelectionChanged, this, guarded(this, &ClassWindow::learnerChosen));
    connect(exercise_, &QComboBox::currentIndexChanged, this, guarded(this, &ClassWindow::refreshChart));
    connect(exercises_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // The table lists just the exercises the learner has runs in, so its row is no index into
        // the box; the number stored in the first column finds the entry.
        if (const QTableWidgetItem* item = exercises_->item(row, 0))
            exercise_->setCurrentIndex(exercise_->findData(item->data(Qt::UserRole)));
    });
    connect(export_, &QPushButton::clicked, this, guarded(this, &ClassWindow::exportClicked));
    connect(reload, &QPushButton::clicked, this, &ClassWindow::reload);
}

QString ClassWindow::status() const
{
    return status_->text();
}

namespace {

// Runs `work` on a thread of its own that ends on its own and is deleted
// then; `done` is called on the window thread with its answer unless
// `window` has gone in the meantime.
template <typename Answer>
void offTheWindowThread(ClassWindow* window, std::function<Answer()> work, std::function<void(const Answer&)> done)
{
    // Guards against the window being closed while `work` runs. It is tested in the queued call,
    // on the thread where the window is also destroyed, so the window cannot vanish between the
    // test and `done`.
    QPointer<ClassWindow> alive(window);
    QThread* thread = QThread::create([alive, work = std::move(work), done = std::move(done)] {
        const Answer answer = work();
        // Posted to the application object, not the window, which may be gone by now. `work` has
        // finished and its answer is copied into the call, so the thread need not wait for it.
        QMetaObject::invokeMethod(qApp, [alive, done, answer] {
            if (alive)
                done(answer);
        }, Qt::QueuedConnection);
    });
    // The thread object belongs to the thread that made it, so it is deleted there by the event
    // loop, after it has finished.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

template <typename Data>
struct Answer {
    // Starts as not ok, so ask() needs to fill in just the message when the store cannot be
    // loaded.
    ClassStore::Result result;
    Data data;
};

// Asks the store loaded on demand; its failure to load as the result.
template <typename Data>
Answer<Data> ask(const std::function<ClassStore::Result(ClassStore*, Data*)>& question)
{
    Answer<Data> answer;
    QString failure;
    // Called from `work`, so loading the module does not hold up the window either.
    if (ClassStore* store = ClassAccess::store(&failure))
        answer.result = question(store, &answer.data);
    else
        answer.result.message = failure;
    return answer;
}

} // namespace

void ClassWindow::reload()
{
    // Numbers this request. If reload is pressed twice, the requests are 1 and 2; the answer to 1
    // finds reading_ at 2 and is dropped, whichever arrives first.
    const int reading = ++reading_;
    const QString conninfo = ClassServer::conninfo();
    status_->setText(QStringLiteral("Wczytywanie wyników klasy z serwera „%1”…").arg(ClassServer::shownName(conninfo)));
    export_->setEnabled(false);
    chartLearner_.clear(); // the chosen learner's runs are read again too
    using Summary = Answer<QList<ClassSummary::Learner>>;
    offTheWindowThread<Summary>(
        this,
        [conninfo] {
            // The inner lambda may capture by reference because ask() calls it before returning;
            // the outer one runs after reload() has returned and needs its own copy of conninfo.
            return ask<QList<ClassSummary::Learner>>(
                [&](ClassStore* store, QList<ClassSummary::Learner>* learners) { return store->summary(conninfo, learners); });
        },
        [this, reading](const Summary& answer) {
            if (reading_ != reading)
                return;
            if (answer.result.ok)
                showSummary(answer.data);
            else
                showFailure(answer.result.message);
        });
}

void ClassWindow::showSummary(const QList<ClassSummary::Learner>& all)
{
    // Taken before the cells are overwritten. The name is kept and not the row, since new learners
    // may shift the rows.
    const QString chosen = learners_->currentRow() >= 0 ? learners_->item(learners_->currentRow(), 0)->text() : QString();
    summary_ = all;
    int runs = 0;
    {
        // Changing the row count can change the selection, which would call learnerChosen() on a
        // half-filled table.
        const QSignalBlocker quiet(learners_);
        const Filling filling(learners_);
        learners_->setRowCount(static_cast<int>(all.size()));
        for (int row = 0; row < all.size(); ++row) {
            const ClassSummary::Learner& l = all.at(row);
            learners_->setItem(row, 0, cell(l.name));
            learners_->setItem(row, 1, number(l.runs));
            learners_->setItem(row, 2, cell(when(l.lastRun)));
            runs += l.runs;
        }
    }
    // Stays at the first row when the learner chosen before is no longer listed or none was
    // chosen.
    int row = 0;
    for (int r = 0; r < all.size(); ++r)
        if (all.at(r).name == chosen)
            row = r;
    // Signals were blocked while filling, so learnerChosen() has to be reached here: directly for
    // an empty class or an unchanged row, otherwise through the selection. On the first load no
    // row is current, so selectRow(0) does it.
    if (all.isEmpty())
        learnerChosen();
    else if (learners_->currentRow() == row)
        learnerChosen(); // the same row: no selection change tells it
    else
        learners_->selectRow(row);
    status_->setText(QStringLiteral("Uczniów: %1, przebiegów: %2.").arg(all.size()).arg(runs));
    // An export still under way enables the button itself when it ends.
    export_->setEnabled(!exporting_);
    emit loaded(true);
}

void ClassWindow::showFailure(const QString& message)
{
    status_->setText(message);
    // The summary from an earlier load stays on the screen after a failure, and while there is one
    // the class may still be exported.
    export_->setEnabled(!summary_.isEmpty() && !exporting_);
    emit loaded(false);
}

void ClassWindow::learnerChosen()
{
    const int row = learners_->currentRow();
    // currentRow() is -1 when nothing is chosen; the exercises and the chart are then emptied.
    const bool valid = row >= 0 && row < summary_.size();
    const QList<ClassSummary::Exercise> exercises = valid ? summary_.at(row).exercises : QList<ClassSummary::Exercise>{};
    {
        const Filling filling(exercises_);
        exercises_->setRowCount(static_cast<int>(exercises.size()));
        for (int r = 0; r < exercises.size(); ++r) {
            const ClassSummary::Exercise& e = exercises.at(r);
            QTableWidgetItem* name = cell(Catalogue::readableName(e.exercise));
            // Read back on a double click to set the chart's exercise.
            name->setData(Qt::UserRole, e.exercise);
            exercises_->setItem(r, 0, name);
            exercises_->setItem(r, 1, number(e.runs));
            exercises_->setItem(r, 2, cell(e.bestGrade));
            exercises_->setItem(r, 3, cell(e.lastGrade));
        }
    }
    readChosenLearner(valid ? summary_.at(row).name : QString());
}

void ClassWindow::readChosenLearner(const QString& learner)
{
    // This learner's runs are already here or on their way. reload() and a failed read clear
    // chartLearner_ so that this test lets the next request through.
    if (learner == chartLearner_ && !learner.isEmpty())
        return;
    // Raised even when no learner is chosen, so that a late answer for the previous one is dropped
    // and does not fill the emptied chart.
    const int reading = ++chartReading_;
    chartLearner_ = learner;
    // Emptied and redrawn at once, so the previous learner's runs are not shown under the new
    // choice while the server is asked.
    chartRuns_.clear();
    refreshChart();
    if (learner.isEmpty())
        return;
    const QString conninfo = ClassServer::conninfo();
    using Runs = Answer<QList<ClassRun>>;
    offTheWindowThread<Runs>(
        this,
        [conninfo, learner] {
            return ask<QList<ClassRun>>(
                [&](ClassStore* store, QList<ClassRun>* runs) { return store->readLearner(conninfo, learner, runs); });
        },
        [this, reading](const Runs& answer) {
            if (chartReading_ != reading)
                return;
            if (answer.result.ok) {
                chartRuns_ = answer.data;
                refreshChart();
            } else {
                chartLearner_.clear(); // asked again when chosen again
                status_->setText(answer.result.message);
            }
            emit chartLoaded(answer.result.ok);
        });
}

void ClassWindow::refreshChart()
{
    const int exercise = exercise_->currentData().toInt();
    // Picks from the runs already held, so changing the exercise asks the server nothing.
    chart_->setRuns(ClassSummary::runsOf(chartRuns_, chartLearner_, exercise), exercise);
}

void ClassWindow::exportClicked()
{
    const QString suggested = QDir::home().filePath(QStringLiteral("klasa.csv"));
    const FileChooser& choose = fileChooser();
    const QString file = choose ? choose(this, suggested) : chooseWithSaveDialog(this, suggested);
    if (!file.isEmpty())
        exportTo(file);
}

void ClassWindow::exportTo(const QString& file)
{
    // The whole class, read and written as --class-export does, off the
    // window thread.
    exporting_ = true;
    // With exporting_ set, a reload that ends meanwhile leaves the button disabled, so a second
    // export cannot be started from it.
    export_->setEnabled(false);
    const QString conninfo = ClassServer::conninfo();
    status_->setText(QStringLiteral("Wczytywanie wyników klasy z serwera „%1”…").arg(ClassServer::shownName(conninfo)));
    struct Written {
        ClassStore::Result result;
        qsizetype runs = 0;
    };
    offTheWindowThread<Written>(
        this,
        [conninfo, file] {
            // Every run is read anew, because the window holds just the summary and one learner's
            // runs.
            const Answer<QList<ClassRun>> read = ask<QList<ClassRun>>(
                [&](ClassStore* store, QList<ClassRun>* runs) { return store->read(conninfo, runs); });
            Written written{read.result, read.data.size()};
            if (!read.result.ok)
                return written;
            QSaveFile out(file);
            // QSaveFile writes to a temporary file and puts it in place at commit(). If a step
            // fails, the later ones are not tried and a file already there keeps its content.
            if (!out.open(QIODevice::WriteOnly) || out.write(ClassCsv::write(read.data)) < 0 || !out.commit()) {
                written.result.ok = false;
                written.result.message = QStringLiteral("Nie można zapisać pliku %1: %2")
                                             .arg(QDir::toNativeSeparators(file), out.errorString());
            }
            return written;
        },
        [this, file](const Written& written) {
            // Back on the window thread; cleared first, so whoever handles exported() finds the
            // window ready for another export.
            exporting_ = false;
            export_->setEnabled(true);
            status_->setText(written.result.ok ? QStringLiteral("Zapisano %1 wyników klasy do %2.")
                                                     .arg(written.runs)
                                                     .arg(QDir::toNativeSeparators(file))
                                               : written.result.message);
            emit exported(written.result.ok);
        });
}
