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

    connect(learners_, &QTableWidget::itemSelectionChanged, this, guarded(this, &ClassWindow::learnerChosen));
    connect(exercise_, &QComboBox::currentIndexChanged, this, guarded(this, &ClassWindow::refreshChart));
    connect(exercises_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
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

void ClassWindow::reload()
{
    const int reading = ++reading_;
    const QString conninfo = ClassServer::conninfo();
    status_->setText(QStringLiteral("Wczytywanie wyników klasy z serwera „%1”…").arg(ClassServer::shownName(conninfo)));
    export_->setEnabled(false);
    QPointer<ClassWindow> window(this);
    // The thread ends on its own and is deleted then; a window closed in the
    // meantime is no longer told.
    QThread* thread = QThread::create([window, reading, conninfo] {
        QList<ClassRun> runs;
        QString failure;
        ClassStore::Result result;
        if (ClassStore* store = ClassAccess::store(&failure))
            result = store->read(conninfo, &runs);
        else
            result.message = failure;
        QMetaObject::invokeMethod(qApp, [window, reading, result, runs] {
            if (!window || window->reading_ != reading)
                return;
            if (result.ok)
                window->showRuns(runs);
            else
                window->showFailure(result.message);
        }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void ClassWindow::showRuns(const QList<ClassRun>& runs)
{
    runs_ = runs;
    const QString chosen = learners_->currentRow() >= 0 ? learners_->item(learners_->currentRow(), 0)->text() : QString();
    summary_ = ClassSummary::learners(runs_);
    const QList<ClassSummary::Learner>& all = summary_;
    {
        const QSignalBlocker quiet(learners_);
        learners_->setRowCount(static_cast<int>(all.size()));
        for (int row = 0; row < all.size(); ++row) {
            const ClassSummary::Learner& l = all.at(row);
            learners_->setItem(row, 0, cell(l.name));
            learners_->setItem(row, 1, number(l.runs));
            learners_->setItem(row, 2, cell(when(l.lastRun)));
        }
    }
    int row = 0;
    for (int r = 0; r < all.size(); ++r)
        if (all.at(r).name == chosen)
            row = r;
    if (all.isEmpty())
        learnerChosen();
    else
        learners_->selectRow(row);
    status_->setText(QStringLiteral("Uczniów: %1, przebiegów: %2.").arg(all.size()).arg(runs_.size()));
    export_->setEnabled(true);
    emit loaded(true);
}

void ClassWindow::showFailure(const QString& message)
{
    status_->setText(message);
    export_->setEnabled(!runs_.isEmpty());
    emit loaded(false);
}

void ClassWindow::learnerChosen()
{
    const int row = learners_->currentRow();
    const QList<ClassSummary::Exercise> exercises =
        row >= 0 && row < summary_.size() ? summary_.at(row).exercises : QList<ClassSummary::Exercise>{};
    exercises_->setRowCount(static_cast<int>(exercises.size()));
    for (int r = 0; r < exercises.size(); ++r) {
        const ClassSummary::Exercise& e = exercises.at(r);
        QTableWidgetItem* name = cell(Catalogue::readableName(e.exercise));
        name->setData(Qt::UserRole, e.exercise);
        exercises_->setItem(r, 0, name);
        exercises_->setItem(r, 1, number(e.runs));
        exercises_->setItem(r, 2, cell(e.bestGrade));
        exercises_->setItem(r, 3, cell(e.lastGrade));
    }
    refreshChart();
}

void ClassWindow::refreshChart()
{
    const int row = learners_->currentRow();
    const QString learner = row >= 0 ? learners_->item(row, 0)->text() : QString();
    const int exercise = exercise_->currentData().toInt();
    chart_->setRuns(ClassSummary::runsOf(runs_, learner, exercise), exercise);
}

void ClassWindow::exportClicked()
{
    const QString suggested = QDir::home().filePath(QStringLiteral("klasa.csv"));
    const FileChooser& choose = fileChooser();
    const QString file = choose ? choose(this, suggested) : chooseWithSaveDialog(this, suggested);
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(ClassCsv::write(runs_)) < 0 || !out.commit()) {
        status_->setText(QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(file), out.errorString()));
        return;
    }
    status_->setText(QStringLiteral("Zapisano %1 wyników klasy do %2.").arg(runs_.size()).arg(QDir::toNativeSeparators(file)));
}
