#include "app/course.h"

#include "app/aboutwindow.h"
#include "app/forms.h"
#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "engine/exercisewindow.h"
#include "game/gamewindow.h"
#include "presentation/presentationwindow.h"
#include "results/messagewindow.h"
#include "settings/configdialog.h"

Course::Course()
    : intro_(new IntroWindow),
      mainMenu_(new MainMenuWindow),
      presentation_(new PresentationWindow),
      exercise_(new ExerciseWindow),
      about_(new AboutWindow),
      config_(new ConfigDialog),
      game_(new GameWindow),
      message_(new MessageWindow)
{
    forms() = Forms{intro_, mainMenu_, presentation_, exercise_, about_, config_, game_, message_};
    wire();
}

Course::~Course()
{
    forms() = Forms{};
    delete message_;
    delete game_;
    delete config_;
    delete about_;
    delete exercise_;
    delete presentation_;
    delete mainMenu_;
    delete intro_;
}

void Course::wire()
{
    // The menu rereads konfig.dat whenever the dialog has written it.
    connect(config_, &ConfigDialog::settingsChanged, mainMenu_, &MainMenuWindow::Czytaj_Ustawienia);
    connect(presentation_, &PresentationWindow::aboutRequested, this, &Course::showAbout);
    connect(exercise_, &ExerciseWindow::aboutRequested, this, &Course::showAbout);
    connect(game_, &GameWindow::aboutRequested, this, &Course::showAbout);
    // A run's end is recorded and told by the message window, which gives
    // control back to the window that ended.
    connect(exercise_, &ExerciseWindow::runEnded, this, [this](const Message& message) {
        message_->Okno(message, exercise_);
        message_->show();
    });
    connect(game_, &GameWindow::gameEnded, this, [this](const Message& message) {
        message_->Okno(message, game_);
        message_->show();
    });
}

void Course::showAbout()
{
    about_->show();
    about_->raise();
    about_->activateWindow();
}
