#pragma once
// The results window: the current user's results per exercise, the box with
// the last recorded exercise and the clear button, and the progress view of
// the run history with its export.

#include "settings/learner.h"

#include <QString>
#include <QWidget>

#include <functional>

class ClassWindow;
class CuePlayer;
class HotSpot;
class HoverTable;
class Picture;
class ProgressChart;
class QComboBox;
class QPushButton;
class Shape;
class StringGrid;
class TextLabel;
class TitleBar;
class UserRecord;

class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ResultsWindow(QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // Shows the results of the copy's learner (creating wyniki.dat with
    // "Anonim" alone when it is missing), at the table. The caller shows the
    // window.
    void openForCurrentUser();

    // The copy's learner. Without one the window keeps a learner of its own.
    void setLearner(const Learner& learner) { learner_ = &learner; }

    // The user whose results are shown; kept between openings.
    const QString& tableUser() const { return tableUser_; }
    // The progress chart is shown instead of the table.
    bool showingProgress() const { return showingProgress_; }

    // Asks where the exported history goes: the file's name, or an empty
    // name when the person cancels. The course asks through the standard save
    // dialog; a test answers in its place, and an empty chooser brings the
    // dialog back.
    using ExportFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setExportFileChooserForTests(ExportFileChooser chooser);

    // "Klasa": shown once the class server configured has said that its role
    // may read the class (asked in the background at each opening until it
    // has); it opens the teacher's view.
    QPushButton* classButton() const { return classButton_; }
    ClassWindow* classWindow() const { return classWindow_; }

signals:
    // The About icon was clicked.
    void aboutRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createTableControls();
    void connectControls();
    void prepareGrids();
    void fillGrids(const UserRecord& record);
    void emptyGrids();

    void clearClicked(); // clears the results table

    // The progress view (resultswindow_progress.cpp).
    void createProgressControls();
    void showProgress(bool shown);
    void refreshChart();
    void progressToggleClicked(); // switches between the table and the progress chart
    void exportClicked();         // exports the run history as CSV

    // The class view (resultswindow_class.cpp).
    void createClassControls();
    void askWhetherClassIsReadable();
    void showClassButton(); // with the table, once the class is readable
    void classClicked();

    QString tableUser_;
    const Learner* learner_ = nullptr;
    Learner ownLearner_;
    bool showingProgress_ = false;

    Picture* titleBarPicture_ = nullptr;
    TextLabel* title_ = nullptr;
    Picture* leftStrip_ = nullptr;
    TitleBar* titleBar_ = nullptr; // help, About and back to the menu
    Picture* navigationPanel_ = nullptr;
    Shape* navigationCover_ = nullptr;
    CuePlayer* cues_ = nullptr;
    HoverTable* hover_ = nullptr;

    StringGrid* exerciseGrid_ = nullptr;
    StringGrid* lastExerciseBox_ = nullptr;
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
    QPushButton* classButton_ = nullptr;  // "Klasa"
    ClassWindow* classWindow_ = nullptr;
    int classQuestion_ = 0;               // the question whose answer is awaited
    bool classReadable_ = false;          // the server has said so
};
