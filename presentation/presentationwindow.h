#pragma once
// The presentation window: the keyboard and workstation pages with their
// films, and, in its results mode, the current user's results table.

#include <QString>
#include <QWidget>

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
    void Dzwiek1(const QString& cue);

    // Handlers, by the names of their controls.
    void Label3Click(); // next arrow
    void Label2Click(); // previous arrow
    void Label7Click(); // film button
    void Label1Click(); // back to the menu
    void Label5Click(); // About
    void Label6Click(); // help
    void Label8Click(); // clears the results table
    void Label9Click(); // switches between the table and the progress chart
    void Label10Click(); // exports the run history as CSV
    void MediaPlayer1Notify();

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
    void Label3MouseMove();
    void Label2MouseMove();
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

public:
    // Controls, by their designer names.
    Picture* Image1 = nullptr;
    TextLabel* Label4 = nullptr;
    Picture* Image15 = nullptr;
    HotSpot* Label6 = nullptr;
    Picture* Image6 = nullptr;
    HotSpot* Label5 = nullptr;
    Picture* Image3 = nullptr;
    HotSpot* Label1 = nullptr;
    Picture* Image2 = nullptr;
    Picture* Image8 = nullptr;
    Picture* Image7 = nullptr;
    Picture* Image16 = nullptr;
    HotSpot* Label7 = nullptr;
    Picture* Image9 = nullptr;
    Picture* Image10 = nullptr;
    HotSpot* Label2 = nullptr;
    Picture* Image4 = nullptr;
    Picture* Image11 = nullptr;
    HotSpot* Label3 = nullptr;
    Picture* Image5 = nullptr;
    Picture* Image12 = nullptr;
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
    MediaPlayer* MediaPlayer1 = nullptr; // cues
    MediaPlayer* MediaPlayer2 = nullptr; // page films
    HoverTable* Hover = nullptr;
};
