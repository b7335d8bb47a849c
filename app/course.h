#pragma once
// The course: owns the nine windows and wires them together. The intro and
// the main menu are made at start; every other window when it is first
// needed, and each is kept until the end. Windows never call each other:
// each says what happened with a signal, and the course decides what follows.
// Its slots are guarded: a file that fails shows the error box and ends that
// step there.

#include "app/mainmenuwindow.h"
#include "results/runrecorder.h"
#include "settings/learner.h"

#include <QObject>

class AboutWindow;
class ClassSender;
class ConfigDialog;
class ExerciseWindow;
class GameWindow;
class IntroWindow;
class KeyboardLayoutCheck;
struct Message;
class MessageWindow;
class PresentationWindow;
class ResultsWindow;
class QWidget;

class Course : public QObject {
    Q_OBJECT
public:
    // Creates the intro first, so that it becomes the application's main
    // window, and the main menu.
    Course();
    // Deletes them in the reverse order.
    ~Course() override;
    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    IntroWindow* intro() const { return intro_; }
    MainMenuWindow* mainMenu() const { return mainMenu_; }
    // The other windows, each made (and wired) on its first call: a screen
    // the learner never opens costs no time at start and no memory.
    PresentationWindow* presentation();
    ResultsWindow* results();
    ExerciseWindow* exercise();
    AboutWindow* about();
    ConfigDialog* config();
    GameWindow* game();
    MessageWindow* message();
    const KeyboardLayoutCheck* layoutCheck() const { return layoutCheck_; }
    // Whom this copy of the course records for (see Learner).
    const Learner& learner() const { return learner_; }

    // The sender of runs to the class server, made on the first call; null
    // without a server configured.
    ClassSender* classSender();

    // Another window of the course, shown over the others without being
    // modal and kept over `below` (its transient window): a click elsewhere,
    // on the backdrop or on a screen under it, never hides it.
    static void showOver(QWidget* window, QWidget* below);

protected:
    // The full screens shown and hidden: the menu beneath takes no clicks
    // while one is on show.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A full screen, watched for showing and hiding.
    void watchScreen(QWidget* screen);
    void wire();
    // The About window over the screen it was asked from.
    void showAbout(QWidget* from);
    // A run's end: recorded first (wyniki.dat, then the history), then told.
    void runEnded(const Message& message);
    // The message window tells how a run or a game ended and gives control
    // back to the window that ended.
    void tellEnd(const Message& message, QWidget* endedWindow);
    // The class server could not take the runs: said once per run of the
    // program (the reason on standard error, the notice on the exercise screen).
    void classAttemptFailed(const QString& reason);
    void startMainMenu();
    void returnStartMemory();
    void openScreen(MainMenuWindow::Screen screen);
    void openExercise(int exerciseNumber);

    static constexpr int kReturnStartMemoryMs = 1000;

    IntroWindow* intro_ = nullptr;
    MainMenuWindow* mainMenu_ = nullptr;
    PresentationWindow* presentation_ = nullptr;
    ResultsWindow* results_ = nullptr;
    ExerciseWindow* exercise_ = nullptr;
    AboutWindow* about_ = nullptr;
    ConfigDialog* config_ = nullptr;
    GameWindow* game_ = nullptr;
    MessageWindow* message_ = nullptr;
    KeyboardLayoutCheck* layoutCheck_ = nullptr;
    // Shared by the recorder and every window that names or sets the learner.
    Learner learner_;
    RunRecorder recorder_;
    ClassSender* classSender_ = nullptr;
    bool classNoticeGiven_ = false; // in this run of the program
    bool classNoticeShown_ = false; // on the exercise screen now
};
