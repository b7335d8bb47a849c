// The progress view of the results table: the chart of the user's runs in
// place of the exercise grid, the exercise it shows, and the export of the
// run history for a teacher. The history is read only when it is asked for.

#include "results/resultswindow.h"

#include "art/style.h"
#include "common/controls.h"
#include "common/place.h"
#include "engine/catalogue.h"
#include "media/cueplayer.h"
#include "results/historyaccess.h"
#include "results/historybox.h"
#include "results/progresschart.h"
#include "results/resultslayout.h"
#include "results/stringgrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStylePainter>

namespace L = ResultsWindowLayout;

namespace {

const QString kAllExercises = QStringLiteral("Wszystkie ćwiczenia");

// The chart's exercise list: its names are long ("Lekcja 3, ćw. 8 – przepisywanie
// pełnych zdań"); the closed box cuts the chosen one with "…" and the open
// list shows every name whole. The chart's caption names it whole too.
class ExerciseBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Draws the frame and arrow, then the label with its text cut to the width of the edit field.
    // Only this local option is shortened, so the item keeps its whole name and its data.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// Exercise 0 stands for all of them; the catalogue is asked from 1 up.
QString exerciseCaption(int exercise)
{
    return exercise == 0 ? kAllExercises : Catalogue::readableName(exercise);
}

// Returns a reference to one object, so the setter and exportClicked share it; it is empty until a
// test sets it.
ResultsWindow::ExportFileChooser& exportFileChooser()
{
    static ResultsWindow::ExportFileChooser chooser;
    return chooser;
}

// Blocks until the dialog is closed. Returns an empty string when it is cancelled, which
// exportClicked takes as the end of the export.
QString chooseWithSaveDialog(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QStringLiteral("Eksportuj historię ćwiczeń"), suggested,
                       QStringLiteral("Pliki CSV (*.csv)"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog speaks the course's Polish; the desktop's would speak its language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an ending gets one: historia becomes historia.csv.
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void ResultsWindow::setExportFileChooserForTests(ExportFileChooser chooser)
{
    exportFileChooser() = std::move(chooser);
}

void ResultsWindow::createProgressControls()
{
    progressChart_ = new ProgressChart(this);
    progressChart_->setObjectName(QString::fromLatin1(L::kProgressChart.name));
    progressChart_->setGeometry(L::kProgressChart.rect);

    progressButton_ = placeControl<Picture>(this, L::kProgressButton);
    progressButton_->setDesign(QStringLiteral("results/progress_button.png"));
    progressArrow_ = placeControl<Picture>(this, L::kProgressArrow);
    progressArrow_->setDesign(QStringLiteral("results/progress_arrow.png"));
    progressToggle_ = placeControl<HotSpot>(this, L::kProgressToggle);

    exportButton_ = placeControl<Picture>(this, L::kExportButton);
    exportButton_->setDesign(QStringLiteral("results/export_button.png"));
    exportArrow_ = placeControl<Picture>(this, L::kExportArrow);
    exportArrow_->setDesign(QStringLiteral("results/export_arrow.png"));
    export_ = placeControl<HotSpot>(this, L::kExport);
    for (Picture* arrow : {progressArrow_, exportArrow_})
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    chartExercise_ = new ExerciseBox(this);
    chartExercise_->setObjectName(QString::fromLatin1(L::kChartExercise.name));
    chartExercise_->setGeometry(L::kChartExercise.rect);
    chartExercise_->setFont(Style::sans(13));
    // Item index and exercise number agree, starting with 0 for all; the number also goes in as
    // item data, which refreshChart reads.
    for (int exercise = 0; exercise <= Catalogue::kExerciseCount; ++exercise)
        chartExercise_->addItem(exerciseCaption(exercise), exercise);
    chartExercise_->setMaxVisibleItems(13);
    // The list opens as wide as its longest name; the box itself keeps its place.
    chartExercise_->view()->setMinimumWidth(chartExercise_->view()->sizeHintForColumn(0) + 24);
    // Connected after the list is filled: adding the first item moves the current index from -1 to
    // 0, which would already call refreshChart.
    connect(chartExercise_, &QComboBox::currentIndexChanged, this, guarded(this, &ResultsWindow::refreshChart));

    // Hidden to match showingProgress_, which starts false. The progress and export buttons stay
    // visible in both views, so an export can start from the table too.
    for (QWidget* hidden : std::initializer_list<QWidget*>{progressChart_, progressArrow_, exportArrow_, chartExercise_})
        hidden->hide();
}

void ResultsWindow::showProgress(bool shown)
{
    // Set first, because showClassButton and refreshChart both read it. The class button and the
    // exercise list share the place at 512, 499, so at most one of them may be visible.
    showingProgress_ = shown;
    setShown(exerciseGrid_, !shown);
    setShown(progressChart_, shown);
    setShown(chartExercise_, shown);
    showClassButton();
    // The picture names the view a click leads to, not the one on show.
    progressButton_->setDesign(shown ? QStringLiteral("results/table_button.png") : QStringLiteral("results/progress_button.png"));
    progressArrow_->setDesign(shown ? QStringLiteral("results/table_arrow.png") : QStringLiteral("results/progress_arrow.png"));
    if (shown)
        refreshChart();
}

void ResultsWindow::refreshChart()
{
    // clearClicked calls this in either view. While the table is shown the history is left unread;
    // showProgress calls again once the chart appears.
    if (!showingProgress_)
        return;
    const int exercise = chartExercise_->currentData().toInt();
    progressChart_->setRuns(HistoryAccess::store().runs(tableUser_, exercise), exercise);
    showHistoryProblem();
}

void ResultsWindow::progressToggleClicked()
{
    cues_->play(QStringLiteral("klik1"));
    showProgress(!showingProgress_);
}

void ResultsWindow::exportClicked()
{
    cues_->play(QStringLiteral("klik1"));
    QMessageBox scope(QMessageBox::Question, QStringLiteral("Eksportuj"),
                      QStringLiteral("Czyją historię ćwiczeń zapisać do pliku CSV?"), QMessageBox::NoButton, this);
    scope.setObjectName(QStringLiteral("ExportScopeBox"));
    QPushButton* own = scope.addButton(QStringLiteral("Użytkownik %1").arg(tableUser_), QMessageBox::AcceptRole);
    own->setObjectName(QStringLiteral("ExportOwn"));
    QPushButton* everyone = scope.addButton(QStringLiteral("Wszyscy użytkownicy"), QMessageBox::AcceptRole);
    everyone->setObjectName(QStringLiteral("ExportEveryone"));
    scope.addButton(QStringLiteral("Anuluj"), QMessageBox::RejectRole);
    // Enter picks the narrower scope, the user shown.
    scope.setDefaultButton(own);
    scope.exec();
    // Both accepting buttons have the same role, so the clicked one is told apart by its pointer.
    // Anything else, such as Anuluj or Escape, ends without a file.
    if (scope.clickedButton() != own && scope.clickedButton() != everyone)
        return;
    // An empty name means everyone from here on, for the suggested file as for the exported runs:
    // the user Anonim gets historia-Anonim.csv, everyone historia.csv.
    const QString user = scope.clickedButton() == own ? tableUser_ : QString();

    const QString suggested =
        QDir::home().filePath(user.isEmpty() ? QStringLiteral("historia.csv") : QStringLiteral("historia-%1.csv").arg(user));
    const ExportFileChooser& choose = exportFileChooser();
    const QString file = choose ? choose(this, suggested) : chooseWithSaveDialog(this, suggested);
    if (file.isEmpty())
        return;
    // No result is looked at here; a problem with the export is left to the call below to tell.
    HistoryAccess::store().exportCsv(file, user);
    showHistoryProblem();
}
