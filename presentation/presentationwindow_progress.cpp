// The progress view of the results table: the chart of the user's runs in
// place of the exercise grid, the exercise it shows, and the export of the
// run history for a teacher. The history is read only when it is asked for.

#include "presentation/presentationwindow.h"

#include "art/style.h"
#include "common/controls.h"
#include "engine/catalogue.h"
#include "media/cueplayer.h"
#include "presentation/presentationlayout.h"
#include "presentation/stringgrid.h"
#include "results/historyaccess.h"
#include "results/historybox.h"
#include "results/progresschart.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace L = PresentationLayout;

namespace {

const QString kAllExercises = QStringLiteral("Wszystkie ćwiczenia");

// Exercise 0 means all exercises together, both here and in the data of the combo box entries.
QString exerciseCaption(int exercise)
{
    return exercise == 0 ? kAllExercises : QStringLiteral("Ćwiczenie %1").arg(exercise);
}

} // namespace

// Builds the chart, its two buttons and the exercise list, all hidden. showResultsButtons later
// reveals the buttons, and showProgress the chart and the list.
void PresentationWindow::createProgressControls()
{
    ProgressChart1 = new ProgressChart(this);
    ProgressChart1->setObjectName(QStringLiteral("ProgressChart1"));
    ProgressChart1->setGeometry(L::ProgressChart1);

    Image17 = new Picture(this, QStringLiteral("Image17"), L::Image17);
    Image17->setDesign(QStringLiteral("results/progress_button.png"));
    Image18 = new Picture(this, QStringLiteral("Image18"), L::Image18);
    Image18->setDesign(QStringLiteral("results/progress_arrow.png"));
    Label9 = new HotSpot(this, QStringLiteral("Label9"), L::Label9);

    Image19 = new Picture(this, QStringLiteral("Image19"), L::Image19);
    Image19->setDesign(QStringLiteral("results/export_button.png"));
    Image20 = new Picture(this, QStringLiteral("Image20"), L::Image20);
    Image20->setDesign(QStringLiteral("results/export_arrow.png"));
    Label10 = new HotSpot(this, QStringLiteral("Label10"), L::Label10);
    // The arrows are decoration, so pointer events pass through them to the control underneath.
    for (Picture* arrow : {Image18, Image20})
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(L::ComboBox1);
    ComboBox1->setFont(Style::sans(13));
    // The bound is inclusive because entry 0 is the one for all exercises. Each entry carries its
    // exercise number as data, which refreshChart reads back.
    for (int exercise = 0; exercise <= Catalogue::kExerciseCount; ++exercise)
        ComboBox1->addItem(exerciseCaption(exercise), exercise);
    ComboBox1->setMaxVisibleItems(13);
    // Connected after the list is filled, since adding the first entry to an empty combo box
    // changes the current index and would already emit this signal.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &PresentationWindow::refreshChart);

    for (QWidget* hidden : std::initializer_list<QWidget*>{ProgressChart1, Image17, Image18, Label9, Image19,
                                                           Image20, Label10, ComboBox1})
        hidden->hide();
}

// The two directions differ. Showing reveals only the buttons and their hot spots, while hiding
// also ends the progress view and removes the chart, the list and both arrows.
void PresentationWindow::showResultsButtons(bool shown)
{
    for (QWidget* control : std::initializer_list<QWidget*>{Image17, Label9, Image19, Label10})
        setShown(control, shown);
    if (shown)
        return;
    // Leaving the results mode: the presentation pages take the window back.
    ShowingProgress = false;
    for (QWidget* hidden : std::initializer_list<QWidget*>{Image18, Image20, ProgressChart1, ComboBox1})
        setShown(hidden, false);
}

void PresentationWindow::showProgress(bool shown)
{
    // Set before refreshChart is called below, because that method returns at once while the flag
    // is false.
    ShowingProgress = shown;
    // The table and the chart are never shown together.
    setShown(StringGrid1, !shown);
    setShown(ProgressChart1, shown);
    setShown(ComboBox1, shown);
    // The button pictures the view a click leads to: the table while the chart is up, and the
    // chart while the table is up.
    Image17->setDesign(shown ? QStringLiteral("results/table_button.png") : QStringLiteral("results/progress_button.png"));
    Image18->setDesign(shown ? QStringLiteral("results/table_arrow.png") : QStringLiteral("results/progress_arrow.png"));
    if (shown)
        refreshChart();
}

void PresentationWindow::refreshChart()
{
    // The list's signal and clearing the results also lead here, so this check keeps the history
    // unread while the chart is hidden.
    if (!ShowingProgress)
        return;
    // With no current entry the data is an invalid QVariant, which converts to 0 and so selects
    // all exercises.
    const int exercise = ComboBox1->currentData().toInt();
    ProgressChart1->setCaption(exerciseCaption(exercise));
    ProgressChart1->setRuns(HistoryAccess::runs(TableUser, exercise));
    showHistoryProblem();
}

void PresentationWindow::Label9Click()
{
    cues_->play(QStringLiteral("klik1"));
    showProgress(!ShowingProgress);
}

// Asks whose history to export, then where to put it, and only then writes. Leaving either dialog
// ends the export with nothing written.
void PresentationWindow::Label10Click()
{
    cues_->play(QStringLiteral("klik1"));
    QMessageBox scope(QMessageBox::Question, QStringLiteral("Eksportuj"),
                      QStringLiteral("Czyją historię ćwiczeń zapisać do pliku CSV?"), QMessageBox::NoButton, this);
    scope.setObjectName(QStringLiteral("ExportScopeBox"));
    QPushButton* own = scope.addButton(QStringLiteral("Użytkownik %1").arg(TableUser), QMessageBox::AcceptRole);
    own->setObjectName(QStringLiteral("ExportOwn"));
    QPushButton* everyone = scope.addButton(QStringLiteral("Wszyscy użytkownicy"), QMessageBox::AcceptRole);
    everyone->setObjectName(QStringLiteral("ExportEveryone"));
    scope.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    scope.setDefaultButton(own);
    scope.exec();
    // Both export buttons have the same role, so the clicked button itself has to be compared.
    // Anuluj, or closing the box, matches neither.
    if (scope.clickedButton() != own && scope.clickedButton() != everyone)
        return;
    const QString user = scope.clickedButton() == own ? TableUser : QString();

    // The suggestion lies in the home folder. For a user named Anonim it is "historia-Anonim.csv",
    // and for all users "historia.csv".
    const QString suggested =
        QDir::home().filePath(user.isEmpty() ? QStringLiteral("historia.csv") : QStringLiteral("historia-%1.csv").arg(user));
    QFileDialog dialog(this, QStringLiteral("Eksportuj historię ćwiczeń"), suggested,
                       QStringLiteral("Pliki CSV (*.csv)"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the name is typed without an ending, so "wyniki" is saved as "wyniki.csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The check for an empty selection protects constFirst below, which needs at least one
    // element.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    HistoryAccess::exportCsv(dialog.selectedFiles().constFirst(), user);
    showHistoryProblem();
}
