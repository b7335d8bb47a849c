#pragma once
// The presentation window: the keyboard and workstation pages with their
// films, and, in its results mode, the current user's results table.

#include <QString>
#include <QWidget>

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

public:
    // The results mode's handler and the controls both modes set, by their
    // designer names (see the layout table for what each one is).
    void Label8Click();  // clears the results table
    void Label9Click();  // switches between the table and the progress chart
    void Label10Click(); // exports the run history as CSV
    TextLabel* Label4 = nullptr;
    Picture* Image2 = nullptr;
    Picture* Image8 = nullptr;
    Picture* Image7 = nullptr;
    HotSpot* Label7 = nullptr;
    Picture* Image9 = nullptr;
    Picture* Image10 = nullptr;
    HotSpot* Label2 = nullptr;
    Picture* Image4 = nullptr;
    Picture* Image11 = nullptr;
    HotSpot* Label3 = nullptr;
    Picture* Image5 = nullptr;
    Picture* Image12 = nullptr;
    // Results mode.
    StringGrid* StringGrid1 = nullptr;
    StringGrid* StringGrid2 = nullptr;
    Shape* Shape1 = nullptr;
    Shape* Shape2 = nullptr;
    Picture* Image13 = nullptr;
    HotSpot* Label8 = nullptr;
    Picture* Image14 = nullptr;
    ProgressChart* ProgressChart1 = nullptr;
    Picture* Image17 = nullptr; // "Postępy" / "Tabela"
    HotSpot* Label9 = nullptr;
    Picture* Image18 = nullptr;
    Picture* Image19 = nullptr; // "Eksportuj"
    HotSpot* Label10 = nullptr;
    Picture* Image20 = nullptr;
    QComboBox* ComboBox1 = nullptr; // the chart's exercise
};
