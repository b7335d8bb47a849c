#pragma once
// The presentation window: the keyboard and workstation pages with their
// films, and, in its results mode, the current user's results table.

#include <QString>
#include <QWidget>

#include <functional>

class CuePlayer;
class HotSpot;
class HoverTable;
class ProgressChart;
class QComboBox;
class MediaPlayer;
class Picture;
class Shape;
class StringGrid;
class TextLabel;
class UserRecord;

namespace Presentations {
struct Presentation;
}

class PresentationWindow : public QWidget {
    Q_OBJECT
public:
    explicit PresentationWindow(QWidget* parent = nullptr);
    ~PresentationWindow() override;

    // Presentation mode: the keyboard ("Klawiatura PC") or the workstation
    // ("Stanowisko pracy") at its first page. The caller shows the window.
    void Zacznij_m1();
    void Zacznij_m2();
    // Results mode: the current user's results. The caller shows the window.
    void Zacznij_m3();

    void Prawa();   // one page forward
    void Lewa();    // one page back
    void Wstawka(); // loads the two pictures of page PageIndex

    // Presentation state.
    QString PageFolder; // "ed_1" or "ed_2": the page folder, relative to the program folder
    int PageIndex = 0;
    int LastPage = 0;
    // Results mode: the user whose results are shown; kept between openings.
    QString TableUser;
    // Results mode: the progress chart is shown instead of the table.
    bool ShowingProgress = false;

    // Asks where the exported history goes: the file's name, or an empty
    // name when the person cancels. The course asks through the standard save
    // dialog; a test answers in its place, and an empty chooser brings the
    // dialog back.
    using ExportFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setExportFileChooserForTests(ExportFileChooser chooser);

signals:
    // The About icon was clicked.
    void aboutRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createControls();
    void createResultsControls();
    void connectControls();
    void openPresentation(const Presentations::Presentation& presentation);
    void step(int delta);
    void showFilmButton(bool hasFilm);
    void closeFilm();

    void nextClicked();
    void previousClicked();
    void filmClicked();
    void backToMenuClicked();
    void aboutClicked();
    void helpClicked();
    void nextHovered();
    void previousHovered();
    // Results mode.
    void prepareGrids();
    void fillGrids(const UserRecord& record);
    void emptyGrids();
    // The progress view (presentationwindow_progress.cpp).
    void createProgressControls();
    void showResultsButtons(bool shown);
    void showProgress(bool shown);
    void refreshChart();

    const Presentations::Presentation* presentation_ = nullptr;

    Picture* titleBar_ = nullptr;
    Picture* leftStrip_ = nullptr;
    HotSpot* help_ = nullptr;
    Picture* helpHighlight_ = nullptr;
    HotSpot* about_ = nullptr;
    Picture* aboutHighlight_ = nullptr;
    HotSpot* backToMenu_ = nullptr;
    Picture* navigationPanel_ = nullptr;
    CuePlayer* cues_ = nullptr;
    MediaPlayer* films_ = nullptr; // the page films
    HoverTable* hover_ = nullptr;

    // Results mode.
    void clearClicked();          // clears the results table
    void progressToggleClicked(); // switches between the table and the progress chart
    void exportClicked();         // exports the run history as CSV

    // The controls both modes set (the layout table gives their designer names).
    TextLabel* title_ = nullptr;
    Picture* backToMenuHighlight_ = nullptr;
    Picture* textPicture_ = nullptr;
    Picture* illustration_ = nullptr;
    HotSpot* filmButton_ = nullptr;
    Picture* filmButtonHighlight_ = nullptr;
    Picture* filmButtonOff_ = nullptr;
    HotSpot* previous_ = nullptr;
    Picture* previousHighlight_ = nullptr;
    Picture* previousOff_ = nullptr;
    HotSpot* next_ = nullptr;
    Picture* nextHighlight_ = nullptr;
    Picture* nextOff_ = nullptr;
    // Results mode.
    StringGrid* exerciseGrid_ = nullptr;
    StringGrid* lastExerciseBox_ = nullptr;
    Shape* navigationCover_ = nullptr;
    Shape* lastExerciseBackdrop_ = nullptr;
    Picture* clearButton_ = nullptr;
    HotSpot* clear_ = nullptr;
    Picture* clearArrow_ = nullptr;
    ProgressChart* progressChart_ = nullptr;
    Picture* progressButton_ = nullptr; // "Postępy" / "Tabela"
    HotSpot* progressToggle_ = nullptr;
    Picture* progressArrow_ = nullptr;
    Picture* exportButton_ = nullptr; // "Eksportuj"
    HotSpot* export_ = nullptr;
    Picture* exportArrow_ = nullptr;
    QComboBox* chartExercise_ = nullptr; // the chart's exercise
};
