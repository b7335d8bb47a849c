#include "results/resultswindow.h"

#include "common/application.h"
#include "common/controls.h"
#include "common/help.h"
#include "common/hover.h"
#include "common/place.h"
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

const char* const kGrid1Headers[] = {"Lekcja",   "Ćwiczenie",       "Materiał ćwiczenia",
                                     "Ocena",    "Precyzja",        "Prędkość",
                                     "Status ćwiczenia", "Data wykonywania", "Godzina wykonywania"};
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
    titleBar_ = placeControl<Picture>(this, L::kTitleBar);
    titleBar_->setDesign(QStringLiteral("presentation/title_bar.png"));
    title_ = placeControl<TextLabel>(this, L::kTitle, 21, true);
    title_->setStyleSheet(QStringLiteral("color: white;"));
    leftStrip_ = placeControl<Picture>(this, L::kLeftStrip);
    leftStrip_->setDesign(QStringLiteral("presentation/left_strip.png"));
    navigationPanel_ = placeControl<Picture>(this, L::kNavigationPanel);
    navigationPanel_->setDesign(QStringLiteral("presentation/nav_panel.png"));

    // Highlights lie under their hot spots and never take the pointer.
    const auto highlight = [this](const Place& place, const char* design) {
        auto* picture = placeControl<Picture>(this, place);
        picture->setDesign(QString::fromLatin1(design));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture->hide();
        return picture;
    };
    helpHighlight_ = highlight(L::kHelpHighlight, "presentation/help_hi.png");
    aboutHighlight_ = highlight(L::kAboutHighlight, "presentation/about_hi.png");
    backToMenuHighlight_ = highlight(L::kBackToMenuHighlight, "presentation/menu_hi.png");
    help_ = placeControl<HotSpot>(this, L::kHelp, QStringLiteral("Pomoc"));
    about_ = placeControl<HotSpot>(this, L::kAbout, QStringLiteral("O programie"));
    backToMenu_ = placeControl<HotSpot>(this, L::kBackToMenu, QStringLiteral("Menu główne"));

    createTableControls();
    createProgressControls();

    cues_ = new CuePlayer(this, QStringLiteral("MediaPlayer1"), Cues::kResults);

    QWidget* const menu = backToMenuHighlight_;
    QWidget* const about = aboutHighlight_;
    QWidget* const help = helpHighlight_;
    QWidget* const clear = clearArrow_;
    QWidget* const progress = progressArrow_;
    QWidget* const exportArrow = exportArrow_;
    const std::initializer_list<QWidget*> all{menu, about, help, clear, progress, exportArrow};
    hover_ = new HoverTable(this, {
        {backToMenu_, {menu}, {about, help}},
        {about_, {about}, {menu, help}},
        {help_, {help}, {menu, about}},
        {clear_, {clear}, {}},
        {progressToggle_, {progress}, {exportArrow}},
        {export_, {exportArrow}, {progress}},
        {this, {}, all},
        {titleBar_, {}, all},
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
    connect(backToMenu_, &HotSpot::clicked, this, &ResultsWindow::backToMenuClicked);
    connect(about_, &HotSpot::clicked, this, &ResultsWindow::aboutClicked);
    connect(help_, &HotSpot::clicked, this, &ResultsWindow::helpClicked);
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
    for (QWidget* hidden : std::initializer_list<QWidget*>{backToMenuHighlight_, clearArrow_, progressArrow_, exportArrow_})
        setShown(hidden, false);
    // Each opening starts at the table.
    showProgress(false);

    prepareGrids();

    if (const auto settings = SettingsFile::readIfExists())
        tableUser_ = settings->currentUser();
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
}

void ResultsWindow::fillGrids(const UserRecord& record)
{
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
    if (const auto cleared = ResultsFile::ClearResults(tableUser_)) {
        fillGrids(*cleared);
        // The user's run history goes with the table.
        HistoryAccess::store().clear(tableUser_);
        showHistoryProblem();
        refreshChart();
    }
}

void ResultsWindow::backToMenuClicked()
{
    cues_->play(QStringLiteral("klik1"));
    close();
}

void ResultsWindow::helpClicked()
{
    cues_->play(QStringLiteral("klik1"));
    OpenHelpContents();
}

void ResultsWindow::aboutClicked()
{
    cues_->play(QStringLiteral("klik1"));
    emit aboutRequested();
}

void ResultsWindow::showEvent(QShowEvent* event)
{
    centreOnScreen(this);
    QWidget::showEvent(event);
}
