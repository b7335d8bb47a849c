#include "app/course.h"

#include "app/aboutwindow.h"
#include "app/introwindow.h"
#include "app/starttrace.h"
#include "common/application.h"
#include "common/pointer.h"
#include "engine/exercisewindow.h"
#include "game/gamewindow.h"
#include "media/keyboardlayout.h"
#include "presentation/pages.h"
#include "presentation/presentationwindow.h"
#include "results/messagewindow.h"
#include "results/resultswindow.h"
#include "settings/configdialog.h"

#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Course::Course()
    : intro_(new IntroWindow), mainMenu_(new MainMenuWindow), layoutCheck_(new KeyboardLayoutCheck(this))
{
    wire();
}

Course::~Course()
{
    delete message_;
    delete game_;
    delete config_;
    delete about_;
    delete exercise_;
    delete results_;
    delete presentation_;
    delete mainMenu_;
    delete intro_;
}

void Course::wire()
{
    connect(intro_, &IntroWindow::ended, this, &Course::startMainMenu);
    connect(mainMenu_, &MainMenuWindow::screenRequested, this, guarded(this, &Course::openScreen));
    connect(mainMenu_, &MainMenuWindow::exerciseRequested, this, guarded(this, &Course::openExercise));
    connect(mainMenu_, &MainMenuWindow::loginRequested, this, guarded([this] {
        message()->setMessage({MessageCaller::MainMenu, MessageMode::Login}, mainMenu_);
        showOver(message_);
    }));
    // Leaving the course: the intro's backdrop comes back to normal size first.
    connect(mainMenu_, &MainMenuWindow::ending, intro_, &QWidget::showNormal);
    // One check of the keyboard layout, followed by the menu and the exercise
    // screen: each shows its notice while letters are missing.
    connect(layoutCheck_, &KeyboardLayoutCheck::missingLettersChanged, mainMenu_, &MainMenuWindow::setMissingLetters);
    mainMenu_->setMissingLetters(layoutCheck_->missingLetters());
    if (layoutCheck_->isUnreadable())
        mainMenu_->showLayoutUnchecked(KeyboardLayoutCheck::unreadableNotice());
}

void Course::showAbout()
{
    showOver(about());
}

PresentationWindow* Course::presentation()
{
    if (!presentation_) {
        presentation_ = new PresentationWindow;
        connect(presentation_, &PresentationWindow::aboutRequested, this, guarded(this, &Course::showAbout));
    }
    return presentation_;
}

ResultsWindow* Course::results()
{
    if (!results_) {
        results_ = new ResultsWindow;
        connect(results_, &ResultsWindow::aboutRequested, this, guarded(this, &Course::showAbout));
    }
    return results_;
}

ExerciseWindow* Course::exercise()
{
    if (!exercise_) {
        exercise_ = new ExerciseWindow;
        connect(exercise_, &ExerciseWindow::aboutRequested, this, guarded(this, &Course::showAbout));
        connect(exercise_, &ExerciseWindow::runEnded, this, guarded(this, &Course::runEnded));
        connect(layoutCheck_, &KeyboardLayoutCheck::missingLettersChanged, exercise_,
                &ExerciseWindow::setMissingLetters);
        exercise_->setMissingLetters(layoutCheck_->missingLetters());
    }
    return exercise_;
}

AboutWindow* Course::about()
{
    if (!about_)
        about_ = new AboutWindow;
    return about_;
}

ConfigDialog* Course::config()
{
    if (!config_) {
        config_ = new ConfigDialog;
        // The menu rereads konfig.dat whenever the dialog has written it.
        connect(config_, &ConfigDialog::settingsChanged, mainMenu_, guarded(mainMenu_, &MainMenuWindow::readSettings));
    }
    return config_;
}

GameWindow* Course::game()
{
    if (!game_) {
        game_ = new GameWindow;
        connect(game_, &GameWindow::aboutRequested, this, guarded(this, &Course::showAbout));
        // A game is not a run: nothing is recorded.
        connect(game_, &GameWindow::gameEnded, this, guarded([this](const Message& message) {
            tellEnd(message, game_);
        }));
    }
    return game_;
}

MessageWindow* Course::message()
{
    if (!message_)
        message_ = new MessageWindow;
    return message_;
}

void Course::runEnded(const Message& message)
{
    // A wyniki.dat that cannot be written ends the step here, with its error
    // box: no message is shown, the screen keeps its result.
    const QString historyProblem = recorder_.record(message);
    tellEnd(message, exercise_);
    // Over the message window: the run itself is in wyniki.dat.
    if (!historyProblem.isEmpty())
        showErrorBox(historyProblem);
}

void Course::tellEnd(const Message& message, QWidget* endedWindow)
{
    MessageWindow* window = this->message();
    window->setMessage(message, endedWindow);
    window->show();
}

void Course::showOver(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void Course::startMainMenu()
{
    showOver(mainMenu_);
    traceStart("menu shown");
    Pointer::show();
    // A settings error is shown in its box and ends start() there; the intro
    // still becomes the grey backdrop.
    if (!runGuarded([this] { mainMenu_->start(); })) {
        // start() did not get as far as showing the pointer; the menu must
        // not be left without one.
        while (!Pointer::visible())
            Pointer::show();
    }
    traceStart("menu started");
    QTimer::singleShot(0, [] { traceStart("menu events done"); });
    returnStartMemory();
}

void Course::returnStartMemory()
{
#ifdef __GLIBC__
    // The start (and the intro film, if it played) leaves free memory in the
    // middle of the heap that the allocator keeps for later. The menu then
    // waits for the learner: a moment after it is on screen, the free pages
    // go back to the system.
    QTimer::singleShot(kReturnStartMemoryMs, this, [] { malloc_trim(0); });
#endif
}

void Course::openScreen(MainMenuWindow::Screen screen)
{
    using Screen = MainMenuWindow::Screen;
    switch (screen) {
    case Screen::KeyboardPresentation:
        presentation()->open(Presentations::kKeyboard);
        showOver(presentation());
        break;
    case Screen::WorkstationPresentation:
        presentation()->open(Presentations::kWorkstation);
        showOver(presentation());
        break;
    case Screen::Results:
        results()->openForCurrentUser();
        showOver(results());
        break;
    case Screen::Game:
        game()->newGame();
        showOver(game());
        break;
    case Screen::Config:
        config()->open();
        showOver(config());
        break;
    case Screen::About:
        showOver(about());
        break;
    }
}

void Course::openExercise(int exerciseNumber)
{
    exercise()->open(exerciseNumber);
    showOver(exercise());
}
