#include "app/course.h"

#include "app/aboutwindow.h"
#include "app/introwindow.h"
#include "app/starttrace.h"
#include "common/application.h"
#include "common/ioerror.h"
#include "common/pointer.h"
#include "common/windowsetup.h"
#include "engine/exercisewindow.h"
#include "game/gamewindow.h"
#include "media/keyboardlayout.h"
#include "presentation/pages.h"
#include "presentation/presentationwindow.h"
#include "results/classsender.h"
#include "results/classserver.h"
#include "results/messagewindow.h"
#include "results/resultswindow.h"
#include "settings/configdialog.h"

#include <QTimer>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Course::Course()
    : intro_(new IntroWindow), mainMenu_(new MainMenuWindow), layoutCheck_(new KeyboardLayoutCheck(this))
{
    recorder_.setLearner(learner_);
    if (ClassServer::isConfigured())
        recorder_.setClassSink([this](const HistoryRun& run) {
            QString reason;
            if (ClassSender* sender = classSender(); sender && !sender->add(classRunOf(run), &reason))
                classAttemptFailed(reason);
        });
    wire();
}

Course::~Course()
{
    // A screen hidden while the windows go would otherwise ask after the
    // others, some of them already gone.
    for (QWidget* screen : std::initializer_list<QWidget*>{presentation_, results_, exercise_, game_})
        if (screen)
            screen->removeEventFilter(this);
    delete classSender_;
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
        showOver(message_, mainMenu_);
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

void Course::watchScreen(QWidget* screen)
{
    screen->installEventFilter(this);
}

bool Course::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        // Where the windows are placed by someone else (a Wayland compositor)
        // the menu may show beside the screen; a click there would bring it
        // over the screen, or open another from under it.
        bool covered = false;
        for (const QWidget* screen : std::initializer_list<const QWidget*>{presentation_, results_, exercise_, game_})
            covered = covered || (screen && screen->isVisible());
        takeClicks(*mainMenu_, !covered);
    }
    return QObject::eventFilter(watched, event);
}

void Course::showAbout(QWidget* from)
{
    showOver(about(), from);
}

PresentationWindow* Course::presentation()
{
    if (!presentation_) {
        presentation_ = new PresentationWindow;
        watchScreen(presentation_);
        connect(presentation_, &PresentationWindow::aboutRequested, this, guarded([this] { showAbout(presentation_); }));
    }
    return presentation_;
}

ResultsWindow* Course::results()
{
    if (!results_) {
        results_ = new ResultsWindow;
        results_->setLearner(learner_);
        watchScreen(results_);
        connect(results_, &ResultsWindow::aboutRequested, this, guarded([this] { showAbout(results_); }));
    }
    return results_;
}

ExerciseWindow* Course::exercise()
{
    if (!exercise_) {
        exercise_ = new ExerciseWindow;
        exercise_->setLearner(learner_);
        watchScreen(exercise_);
        connect(exercise_, &ExerciseWindow::aboutRequested, this, guarded([this] { showAbout(exercise_); }));
        connect(exercise_, &ExerciseWindow::runEnded, this, guarded(this, &Course::runEnded));
        connect(layoutCheck_, &KeyboardLayoutCheck::missingLettersChanged, exercise_,
                &ExerciseWindow::setMissingLetters);
        exercise_->setMissingLetters(layoutCheck_->missingLetters());
        exercise_->setClassNotice(classNoticeShown_);
    }
    return exercise_;
}

ClassSender* Course::classSender()
{
    if (!classSender_ && ClassServer::isConfigured()) {
        QString outbox;
        try {
            outbox = ClassOutbox::defaultFile();
        } catch (const IoError& error) {
            // The data folder's own failure is told where its files are used.
            classAttemptFailed(error.message());
            return nullptr;
        }
        classSender_ = new ClassSender(ClassServer::conninfo(), outbox);
        connect(classSender_, &ClassSender::attemptFailed, this, &Course::classAttemptFailed);
        connect(classSender_, &ClassSender::allSent, this, [this] {
            classNoticeShown_ = false;
            if (exercise_)
                exercise_->setClassNotice(false);
        });
    }
    return classSender_;
}

void Course::classAttemptFailed(const QString& reason)
{
    if (classNoticeGiven_)
        return;
    classNoticeGiven_ = true;
    classNoticeShown_ = true;
    std::fputs(("orbika: " + reason + QStringLiteral(" — wyniki zostaną wysłane później\n")).toLocal8Bit().constData(),
               stderr);
    if (exercise_)
        exercise_->setClassNotice(true);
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
        config_->setLearner(learner_);
        // The menu rereads konfig.dat whenever the dialog has written it.
        connect(config_, &ConfigDialog::settingsChanged, mainMenu_, guarded(mainMenu_, &MainMenuWindow::readSettings));
    }
    return config_;
}

GameWindow* Course::game()
{
    if (!game_) {
        game_ = new GameWindow;
        watchScreen(game_);
        connect(game_, &GameWindow::aboutRequested, this, guarded([this] { showAbout(game_); }));
        // A game is not a run: nothing is recorded.
        connect(game_, &GameWindow::gameEnded, this, guarded([this](const Message& message) {
            tellEnd(message, game_);
        }));
    }
    return game_;
}

MessageWindow* Course::message()
{
    if (!message_) {
        message_ = new MessageWindow;
        message_->setLearner(learner_);
    }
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
    // Window-modal over the screen it ends: a click on that screen, disabled
    // until OK, brings the message up with it.
    keepOver(*window, endedWindow);
    window->show();
}

void Course::showOver(QWidget* window, QWidget* below)
{
    keepOver(*window, below);
    window->show();
    // The dialogs' title bars read their own titles only.
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
        showTitleAsIs(*window);
    window->raise();
    window->activateWindow();
}

void Course::startMainMenu()
{
    // The intro has become the backdrop: every screen is kept over it, and
    // a click on it goes to the desktop beneath.
    takeClicks(*intro_, false);
    showOver(mainMenu_, intro_);
    traceStart("menu shown");
    Pointer::show();
    // A settings error is shown in its box and ends start() there; the intro
    // still becomes the grey backdrop.
    if (!runGuarded([this] {
            mainMenu_->start();
            // The user konfig.dat names after the start's reset is this copy's
            // learner until a login in this copy.
            learner_.takeFrom(mainMenu_->settings());
            // Runs an earlier start could not send go first.
            if (ClassSender* sender = classSender())
                sender->sendWaiting();
        })) {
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
        showOver(presentation(), intro_);
        break;
    case Screen::WorkstationPresentation:
        presentation()->open(Presentations::kWorkstation);
        showOver(presentation(), intro_);
        break;
    case Screen::Results:
        results()->openForCurrentUser();
        showOver(results(), intro_);
        break;
    case Screen::Game:
        game()->newGame();
        showOver(game(), intro_);
        break;
    case Screen::Config:
        config()->open();
        showOver(config(), mainMenu_);
        break;
    case Screen::About:
        showAbout(mainMenu_);
        break;
    }
}

void Course::openExercise(int exerciseNumber)
{
    exercise()->open(exerciseNumber);
    showOver(exercise(), intro_);
}
