/*
 * Builds the results window and fills its two grids from the stored record of one user. The
 * constructor creates the controls once and connects them; each opening then returns to the table
 * view, writes the headings, picks the user and fills or empties the cells. The name kept in
 * tableUser_ is the shared state: clearing, the chart and the export all work on it, so
 * openForCurrentUser has to run before they are used. Clearing rewrites the same grids from the
 * record it gets back and then clears that user's history.
 */
#include "results/resultswindow.h"

#include "common/application.h"
#include "common/controls.h"
#include "common/hover.h"
#include "common/place.h"
#include "common/titlebar.h"
#include "common/windowsetup.h"
#include "media/cueplayer.h"
#include "media/cues.h"
#include "results/historyaccess.h"
#include "results/historybox.h"
#include "results/progresschart.h"
#include "results/resultsfile.h"
#include "results/resultslayout.h"
#include "results/resultstable.h"
#include "results/stringgrid.h"
#include "settings/settingsrecord.h"

#include <QComboBox>

namespace L = ResultsWindowLayout;

namespace {
const QString kTableCaption = QStringLiteral("Zestawienie wyników ćwiczeń");
const QColor kNavy(0, 0, 128);
const QColor kResultsGreen(234, 242, 234);
const QColor kLastOrange(255, 221, 183);

// Column headings in the order of ResultsTable::exerciseRow. prepareGrids reads one per grid
// column, and the grid takes its column count from kGrid1ColumnWidths, so the nine widths,
// headings and row texts must grow or shrink together.
const char* const kGrid1Headers[] = {"Lekcja",   "Ćwiczenie",       "Materiał ćwiczenia",
                                     "Ocena",    "Precyzja",        "Prędkość",
                                     "Status ćwiczenia", "Data wykonywania", "Godzina wykonywania"};
// One label per box row, in the order of ResultsTable::lastRecording: index 5, the grade, is
// written beside the sixth label.
const char* const kGrid2Labels[] = {"Ostatnio wykonywana lekcja", "Numer ćwiczenia w lekcji", "Materiał ćwiczenia",
                                    "Data wykonywania",           "Godzina wykonywania",      "Uzyskana ocena"};
} // namespace

ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setUpCourseWindow(*this, {L::kWidth, L::kHeight}, {.paper = Qt::white, .tracksPointer = true});
    setWindowTitle(kTableCaption);
    createControls();
    connectControls();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::createControls()
{
    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kResults);

    titleBarPicture_ = placeControl<Picture>(this, L::kTitleBar);
    titleBarPicture_->setDesign(QStringLiteral("presentation/title_bar.png"));
    title_ = placeControl<TextLabel>(this, L::kTitle, 21, true);
    title_->setStyleSheet(QStringLiteral("color: white;"));
    leftStrip_ = placeControl<Picture>(this, L::kLeftStrip);
    leftStrip_->setDesign(QStringLiteral("presentation/left_strip_tables.png"));
    navigationPanel_ = placeControl<Picture>(this, L::kNavigationPanel);
    navigationPanel_->setDesign(QStringLiteral("presentation/nav_panel.png"));

    titleBar_ = new TitleBar(this,
                             {L::kHelp, L::kHelpHighlight, L::kAbout, L::kAboutHighlight, L::kBackToMenu,
                              L::kBackToMenuHighlight},
                             QStringLiteral("presentation"), *cues_);

    createTableControls();
    createProgressControls();
    createClassControls();

    // These pointers are copied into the hover table, so the three create calls above have to come
    // first; before them the arrows and hot spots are still null.
    QWidget* const menu = titleBar_->backHighlight();
    QWidget* const about = titleBar_->aboutHighlight();
    QWidget* const help = titleBar_->helpHighlight();
    QWidget* const clear = clearArrow_;
    QWidget* const progress = progressArrow_;
    QWidget* const exportArrow = exportArrow_;
    const std::initializer_list<QWidget*> all{menu, about, help, clear, progress, exportArrow};
    // A row names a control, the highlights to show and those to hide. The button pictures are
    // listed with nothing to show because a hot spot is smaller than its picture: the clear
    // button's picture starts at x 504 and its hot spot at 512, so the pointer on that 8-pixel rim
    // puts the arrow out.
    hover_ = new HoverTable(this, {
        {titleBar_->back(), {menu}, {about, help}},
        {titleBar_->about(), {about}, {menu, help}},
        {titleBar_->help(), {help}, {menu, about}},
        // One button's arrow at a time.
        {clear_, {clear}, {progress, exportArrow}},
        {progressToggle_, {progress}, {clear, exportArrow}},
        {export_, {exportArrow}, {clear, progress}},
        {this, {}, all},
        {titleBarPicture_, {}, all},
        {title_, {}, all},
        {leftStrip_, {}, all},
        {navigationPanel_, {}, all},
        {clearButton_, {}, all},
        {progressButton_, {}, all},
        {exportButton_, {}, all},
    });
}

void ResultsWindow::createTableControls()
{
    // Placed before the box so that it lies beneath it. The box starts 8 pixels further right and
    // down (59, 400 against 51, 392), which leaves a navy edge along its left and top.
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
    // Columns of 170 + 229 = 399 pixels and six rows of 18 = 108 fit the 402 by 115 box, so it can
    // do without scroll bars.
    lastExerciseBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lastExerciseBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Covers the panel of film button and arrows; the clear button lies
    // above its top edge.
    navigationCover_ = placeControl<Shape>(this, L::kNavigationCover);
    navigationCover_->setPen(Qt::white, 1);
    navigationCover_->setBrush(Qt::white, Qt::SolidPattern);

    clearButton_ = placeControl<Picture>(this, L::kClearButton);
    clearButton_->setDesign(QStringLiteral("results/clear_button.png"));
    clearArrow_ = placeControl<Picture>(this, L::kClearArrow);
    clearArrow_->setDesign(QStringLiteral("results/clear_arrow.png"));
    clearArrow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    clearArrow_->hide();
    clear_ = placeControl<HotSpot>(this, L::kClear);
}

void ResultsWindow::connectControls()
{
    connect(titleBar_, &TitleBar::backRequested, this, &QWidget::close);
    connect(titleBar_, &TitleBar::aboutRequested, this, &ResultsWindow::aboutRequested);
    connect(clear_, &HotSpot::clicked, this, guarded(this, &ResultsWindow::clearClicked));
    connect(progressToggle_, &HotSpot::clicked, this, guarded(this, &ResultsWindow::progressToggleClicked));
    connect(export_, &HotSpot::clicked, this, guarded(this, &ResultsWindow::exportClicked));
}

void ResultsWindow::prepareGrids()
{
    for (int c = 0; c < exerciseGrid_->columns(); ++c)
        exerciseGrid_->setCell(c, 0, QString::fromUtf8(kGrid1Headers[c]));
    for (int r = 0; r < lastExerciseBox_->rows(); ++r)
        lastExerciseBox_->setCell(0, r, QString::fromUtf8(kGrid2Labels[r]));
    exerciseGrid_->setCellColour(kResultsGreen);
    lastExerciseBox_->setCellColour(kLastOrange);
}

void ResultsWindow::openForCurrentUser()
{
    // A click on the back icon closes the window with the pointer still over it, so its highlight
    // can be left lit from the previous opening.
    for (QWidget* hidden : std::initializer_list<QWidget*>{titleBar_->backHighlight(), clearArrow_, progressArrow_, exportArrow_})
        setShown(hidden, false);
    // Each opening starts at the table.
    showProgress(false);

    prepareGrids();

    // The learner this copy records for, not whoever konfig.dat names since
    // another copy's login.
    tableUser_ = (learner_ ? *learner_ : ownLearner_).name();
    title_->setText(kTableCaption + QStringLiteral(" (") + tableUser_ + QStringLiteral(")"));

    // A file missing until now holds "Anonim" alone, whose table is shown.
    if (ResultsFile::CreateIfMissing())
        tableUser_ = SettingsFile::kAnonymousUser;
    // Without a record for the user the table shows nothing rather than
    // whatever an earlier opening left in it.
    if (const auto record = ResultsTable::recordOf(ResultsFile::readAll(), tableUser_))
        fillGrids(*record);
    else
        emptyGrids();
    askWhetherClassIsReadable();
}

void ResultsWindow::fillGrids(const UserRecord& record)
{
    // Entries count from 1 and grid row 0 holds the headings, so entry n lands in row n: entry 1
    // in row 1, entry 24 in row 24.
    for (int n = 1; n <= ResultsLayout::kEntryCount; ++n) {
        const auto row = ResultsTable::exerciseRow(record, n);
        for (int c = 0; c < ResultsTable::kColumns; ++c)
            exerciseGrid_->setCell(c, n, row[static_cast<std::size_t>(c)]);
    }
    const auto box = ResultsTable::lastRecording(record);
    for (int r = 0; r < ResultsTable::kBoxRows; ++r)
        lastExerciseBox_->setCell(1, r, box[static_cast<std::size_t>(r)]);
}

void ResultsWindow::emptyGrids()
{
    for (int n = 1; n < exerciseGrid_->rows(); ++n)
        for (int c = 0; c < exerciseGrid_->columns(); ++c)
            exerciseGrid_->setCell(c, n, QString());
    for (int r = 0; r < lastExerciseBox_->rows(); ++r)
        lastExerciseBox_->setCell(1, r, QString());
}

void ResultsWindow::clearClicked()
{
    if (!askYesNo(this, kTableCaption,
                  QStringLiteral("Czy tabela z zestawieniem wyników ćwiczeń ma zostać wyczyszczona?")))
        return;
    // An empty result leaves the grids and the history as they were; otherwise the grids are
    // filled from the returned record, without another read of the file here.
    if (const auto cleared = ResultsFile::ClearResults(tableUser_)) {
        fillGrids(*cleared);
        // The user's run history goes with the table.
        HistoryAccess::store().clear(tableUser_);
        // Called here because refreshChart returns at once while the table is shown and would then
        // tell nothing of a problem with the clearing.
        showHistoryProblem();
        refreshChart();
    }
}

void ResultsWindow::showEvent(QShowEvent* event)
{
    // Runs at each show event, so a window dragged aside and closed comes back centred.
    centreOnScreen(this);
    QWidget::showEvent(event);
}
