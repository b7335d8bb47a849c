// The results mode of the presentation window: the current user's results
// per exercise, the box with the last recorded exercise and the clear button.

#include "presentation/presentationwindow.h"

#include "common/application.h"
#include "common/controls.h"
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

const char* const kGrid1Headers[] = {"Lekcja",   "Ćwiczenie",       "Materiał ćwiczenia",
                                     "Ocena",    "Precyzja",        "Prędkość",
                                     "Status ćwiczenia", "Data wykonywania", "Godzina wykonywania"};
const char* const kGrid2Labels[] = {"Ostatnio wykonywana lekcja", "Numer ćwiczenia w lekcji", "Materiał ćwiczenia",
                                    "Data wykonywania",           "Godzina wykonywania",      "Uzyskana ocena"};
} // namespace

void PresentationWindow::createResultsControls()
{
    Shape2 = new Shape(this, QStringLiteral("Shape2"), L::Shape2);
    Shape2->setPen(kNavy, 1);
    Shape2->setBrush(kNavy, Qt::SolidPattern);

    StringGrid1 = new StringGrid(this, QStringLiteral("StringGrid1"), L::StringGrid1,
                                 static_cast<int>(L::kGrid1ColumnWidths.size()), L::kGrid1Rows, true);
    StringGrid1->setColumnWidths(L::kGrid1ColumnWidths);
    StringGrid1->setRowHeight(L::kGrid1RowHeight);

    StringGrid2 = new StringGrid(this, QStringLiteral("StringGrid2"), L::StringGrid2,
                                 static_cast<int>(L::kGrid2ColumnWidths.size()), L::kGrid2Rows, false);
    StringGrid2->setColumnWidths(L::kGrid2ColumnWidths);
    StringGrid2->setRowHeight(L::kGrid2RowHeight);
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Covers the film button and the arrows while the table is shown; the
    // clear button lies above its top edge.
    Shape1 = new Shape(this, QStringLiteral("Shape1"), L::Shape1);
    Shape1->setPen(Qt::white, 1);
    Shape1->setBrush(Qt::white, Qt::SolidPattern);

    Image13 = new Picture(this, QStringLiteral("Image13"), L::Image13);
    Image13->setDesign(QStringLiteral("results/clear_button.png"));
    Image14 = new Picture(this, QStringLiteral("Image14"), L::Image14);
    Image14->setDesign(QStringLiteral("results/clear_arrow.png"));
    Image14->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label8 = new HotSpot(this, QStringLiteral("Label8"), L::Label8);

    for (QWidget* hidden : std::initializer_list<QWidget*>{Shape2, StringGrid1, StringGrid2, Image13, Image14,
                                                           Label8, Shape1})
        hidden->hide();
    Label8->setEnabled(false);
}

void PresentationWindow::prepareGrids()
{
    for (int c = 0; c < StringGrid1->columns(); ++c)
        StringGrid1->setCell(c, 0, QString::fromUtf8(kGrid1Headers[c]));
    for (int r = 0; r < StringGrid2->rows(); ++r)
        StringGrid2->setCell(0, r, QString::fromUtf8(kGrid2Labels[r]));
    StringGrid1->setCellColour(kResultsGreen);
    StringGrid2->setCellColour(kLastOrange);
}

void PresentationWindow::Zacznij_m3()
{
    setWindowTitle(kTableCaption);
    Label4->setText(kTableCaption);

    for (QWidget* hidden : std::initializer_list<QWidget*>{Image7, Image8, Image4, Image5, Image11, Image12, Image9,
                                                           Image10, Image2, Image14})
        setShown(hidden, false);
    // The cover hides the film button and the arrows; their hot spots go too,
    // so that nothing under the cover can be clicked.
    for (QWidget* hidden : std::initializer_list<QWidget*>{Label7, Label2, Label3})
        setShown(hidden, false);
    for (QWidget* shown : std::initializer_list<QWidget*>{StringGrid1, StringGrid2, Shape1, Shape2, Image13, Label8})
        setShown(shown, true);
    Label8->setEnabled(true);
    // Each opening starts at the table.
    showResultsButtons(true);
    showProgress(false);

    prepareGrids();

    if (const auto settings = SettingsFile::readIfExists())
        TableUser = settings->currentUser();
    Label4->setText(Label4->text() + QStringLiteral(" (") + TableUser + QStringLiteral(")"));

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
    for (int n = 1; n <= ResultsLayout::kEntryCount; ++n) {
        const auto row = ResultsTable::exerciseRow(record, n);
        for (int c = 0; c < ResultsTable::kColumns; ++c)
            StringGrid1->setCell(c, n, row[static_cast<std::size_t>(c)]);
    }
    const auto box = ResultsTable::lastRecording(record);
    for (int r = 0; r < ResultsTable::kBoxRows; ++r)
        StringGrid2->setCell(1, r, box[static_cast<std::size_t>(r)]);
}

void PresentationWindow::emptyGrids()
{
    for (int n = 1; n < StringGrid1->rows(); ++n)
        for (int c = 0; c < StringGrid1->columns(); ++c)
            StringGrid1->setCell(c, n, QString());
    for (int r = 0; r < StringGrid2->rows(); ++r)
        StringGrid2->setCell(1, r, QString());
}

void PresentationWindow::Label8Click()
{
    if (!askYesNo(this, kTableCaption,
                  QStringLiteral("Czy tabela z zestawieniem wyników ćwiczeń ma zostać wyczyszczona?")))
        return;
    if (const auto cleared = ResultsFile::ClearResults(TableUser)) {
        fillGrids(*cleared);
        // The user's run history goes with the table.
        HistoryAccess::clear(TableUser);
        showHistoryProblem();
        refreshChart();
    }
}
