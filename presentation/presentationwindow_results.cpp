// The results mode of the presentation window: the current user's results
// per exercise, the box with the last recorded exercise and the clear button.

#include "presentation/presentationwindow.h"

#include "common/application.h"
#include "common/controls.h"
#include "common/place.h"
#include "presentation/presentationlayout.h"
#include "presentation/stringgrid.h"
#include "results/historybox.h"
#include "results/resultsfile.h"
#include "results/resultstable.h"
#include "settings/settingsrecord.h"

namespace L = PresentationLayout;

namespace {
const QString kTableCaption = QStringLiteral("Zestawienie wyników ćwiczeń");
const QColor kNavy(0, 0, 128);
const QColor kResultsGreen(234, 242, 234);
const QColor kLastOrange(255, 221, 183);

// The order must match the cells ResultsTable::exerciseRow returns, because fillGrids writes them
// by the same column index. prepareGrids reads one entry per grid column, so a wider grid needs
// more headings here.
const char* const kGrid1Headers[] = {"Lekcja",   "Ćwiczenie",       "Materiał ćwiczenia",
                                     "Ocena",    "Precyzja",        "Prędkość",
                                     "Status ćwiczenia", "Data wykonywania", "Godzina wykonywania"};
// One label per row of the box, in the order of the values from ResultsTable::lastRecording.
const char* const kGrid2Labels[] = {"Ostatnio wykonywana lekcja", "Numer ćwiczenia w lekcji", "Materiał ćwiczenia",
                                    "Data wykonywania",           "Godzina wykonywania",      "Uzyskana ocena"};
} // namespace

// Builds the controls of the results mode, all hidden until Zacznij_m3 shows them. Siblings stack
// in creation order, so the backdrop comes before the box and the navigation cover before the
// clear button.
void PresentationWindow::createResultsControls()
{
    lastExerciseBackdrop_ = placeControl<Shape>(this, L::kLastExerciseBackdrop);
    lastExerciseBackdrop_->setPen(kNavy, 1);
    lastExerciseBackdrop_->setBrush(kNavy, Qt::SolidPattern);

    exerciseGrid_ = placeControl<StringGrid>(this, L::kExerciseGrid,
                                 static_cast<int>(L::kGrid1ColumnWidths.size()), L::kGrid1Rows, true);
    exerciseGrid_->setColumnWidths(L::kGrid1ColumnWidths);
    exerciseGrid_->setRowHeight(L::kGrid1RowHeight);

    lastExerciseBox_ = placeControl<StringGrid>(this, L::kLastExerciseBox,
                                 static_cast<int>(L::kGrid2ColumnWidths.size()), L::kGrid2Rows, false);
    lastExerciseBox_->setColumnWidths(L::kGrid2ColumnWidths);
    lastExerciseBox_->setRowHeight(L::kGrid2RowHeight);
    lastExerciseBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lastExerciseBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Covers the film button and the arrows while the table is shown; the
    // clear button lies above its top edge.
    navigationCover_ = placeControl<Shape>(this, L::kNavigationCover);
    navigationCover_->setPen(Qt::white, 1);
    navigationCover_->setBrush(Qt::white, Qt::SolidPattern);

    clearButton_ = placeControl<Picture>(this, L::kClearButton);
    clearButton_->setDesign(QStringLiteral("results/clear_button.png"));
    clearArrow_ = placeControl<Picture>(this, L::kClearArrow);
    clearArrow_->setDesign(QStringLiteral("results/clear_arrow.png"));
    clearArrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    clear_ = placeControl<HotSpot>(this, L::kClear);

    for (QWidget* hidden : std::initializer_list<QWidget*>{lastExerciseBackdrop_, exerciseGrid_, lastExerciseBox_, clearButton_, clearArrow_,
                                                           clear_, navigationCover_})
        hidden->hide();
    // Disabled as well as hidden, and Zacznij_m3 has to undo both.
    clear_->setEnabled(false);
}

// Writes the fixed texts: row 0 of the exercise table and column 0 of the box. fillGrids and
// emptyGrids start at row 1 and column 1 respectively, so these texts survive every refill.
void PresentationWindow::prepareGrids()
{
    for (int c = 0; c < exerciseGrid_->columns(); ++c)
        exerciseGrid_->setCell(c, 0, QString::fromUtf8(kGrid1Headers[c]));
    for (int r = 0; r < lastExerciseBox_->rows(); ++r)
        lastExerciseBox_->setCell(0, r, QString::fromUtf8(kGrid2Labels[r]));
    exerciseGrid_->setCellColour(kResultsGreen);
    lastExerciseBox_->setCellColour(kLastOrange);
}

// Switches the window to the results mode: first the page controls make way for the tables, then
// the user is determined, and last the tables are filled. The results file is created if missing
// before it is read, so the lookup always follows that step.
void PresentationWindow::Zacznij_m3()
{
    setWindowTitle(kTableCaption);
    title_->setText(kTableCaption);

    for (QWidget* hidden : std::initializer_list<QWidget*>{illustration_, textPicture_, previousHighlight_, nextHighlight_, previousOff_, nextOff_, filmButtonHighlight_,
                                                           filmButtonOff_, backToMenuHighlight_, clearArrow_})
        setShown(hidden, false);
    // The cover hides the film button and the arrows; their hot spots go too,
    // so that nothing under the cover can be clicked.
    for (QWidget* hidden : std::initializer_list<QWidget*>{filmButton_, previous_, next_})
        setShown(hidden, false);
    for (QWidget* shown : std::initializer_list<QWidget*>{exerciseGrid_, lastExerciseBox_, navigationCover_, lastExerciseBackdrop_, clearButton_, clear_})
        setShown(shown, true);
    clear_->setEnabled(true);
    // Each opening starts at the table.
    showResultsButtons(true);
    // Also resets the progress button's picture, which an earlier visit may have left showing the
    // table.
    showProgress(false);

    prepareGrids();

    // Without settings TableUser keeps the value it had.
    if (const auto settings = SettingsFile::readIfExists())
        TableUser = settings->currentUser();
    // Only the label gets the user's name, as in "Zestawienie wyników ćwiczeń (Anonim)"; the
    // window title keeps the bare caption.
    title_->setText(title_->text() + QStringLiteral(" (") + TableUser + QStringLiteral(")"));

    // A file missing until now holds "Anonim" alone, whose table is shown.
    if (ResultsFile::CreateIfMissing())
        TableUser = SettingsFile::kAnonymousUser;
    // Without a record for the user the table shows nothing rather than
    // whatever an earlier opening left in it.
    if (const auto record = ResultsTable::recordOf(ResultsFile::readAll(), TableUser))
        fillGrids(*record);
    else
        emptyGrids();
}

void PresentationWindow::fillGrids(const UserRecord& record)
{
    // Entry n goes to row n, as row 0 holds the headings. The grid therefore needs kEntryCount + 1
    // rows.
    for (int n = 1; n <= ResultsLayout::kEntryCount; ++n) {
        const auto row = ResultsTable::exerciseRow(record, n);
        for (int c = 0; c < ResultsTable::kColumns; ++c)
            exerciseGrid_->setCell(c, n, row[static_cast<std::size_t>(c)]);
    }
    // The values go to column 1, beside the labels in column 0.
    const auto box = ResultsTable::lastRecording(record);
    for (int r = 0; r < ResultsTable::kBoxRows; ++r)
        lastExerciseBox_->setCell(1, r, box[static_cast<std::size_t>(r)]);
}

void PresentationWindow::emptyGrids()
{
    // Runs over the grids' own sizes rather than a record's, so every value cell is blanked, while
    // the headings and labels stay.
    for (int n = 1; n < exerciseGrid_->rows(); ++n)
        for (int c = 0; c < exerciseGrid_->columns(); ++c)
            exerciseGrid_->setCell(c, n, QString());
    for (int r = 0; r < lastExerciseBox_->rows(); ++r)
        lastExerciseBox_->setCell(1, r, QString());
}

// Clears the results of TableUser after a confirmation. Any answer but yes leaves the file, the
// table and the history as they are.
void PresentationWindow::clearClicked()
{
    if (!askYesNo(this, kTableCaption,
                  QStringLiteral("Czy tabela z zestawieniem wyników ćwiczeń ma zostać wyczyszczona?")))
        return;
    // The run history is cleared only when this returns a record. If it returns none, the table on
    // screen and the history both stay.
    if (const auto cleared = ResultsFile::ClearResults(TableUser)) {
        // Filled from the record just returned, so the file need not be read again.
        fillGrids(*cleared);
        // The user's run history goes with the table.
        HistoryAccess::store().clear(TableUser);
        showHistoryProblem();
        // Redraws the chart from the emptied history if it is on screen; otherwise this does
        // nothing.
        refreshChart();
    }
}
