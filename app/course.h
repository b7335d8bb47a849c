#pragma once
// The course: owns the eight windows, created once in this order and kept
// until the end, and wires them together. Windows never call each other: each
// says what happened with a signal, and the course decides what follows.

#include "app/mainmenuwindow.h"

#include <QObject>

class AboutWindow;
class ConfigDialog;
class ExerciseWindow;
class GameWindow;
class IntroWindow;
class KeyboardLayoutCheck;
class MessageWindow;
class PresentationWindow;
class QWidget;

class Course : public QObject {
    Q_OBJECT
public:
    // Creates the windows, the intro first so that it becomes the
    // application's main window.
    Course();
    // Deletes them in the reverse order.
    ~Course() override;
    Course(const Course&) = delete;
    Course& operator=(const Course&) = delete;

    IntroWindow* intro() const { return intro_; }
    MainMenuWindow* mainMenu() const { return mainMenu_; }
    PresentationWindow* presentation() const { return presentation_; }
    ExerciseWindow* exercise() const { return exercise_; }
    AboutWindow* about() const { return about_; }
    ConfigDialog* config() const { return config_; }
    GameWindow* game() const { return game_; }
    MessageWindow* message() const { return message_; }
    const KeyboardLayoutCheck* layoutCheck() const { return layoutCheck_; }

    // Another screen of the course, shown over the others without being modal.
    static void showOver(QWidget* window);

private:
    void wire();
    void startMainMenu();
    void openScreen(MainMenuWindow::Screen screen);
    void openExercise(int exerciseNumber);

    IntroWindow* intro_ = nullptr;
    MainMenuWindow* mainMenu_ = nullptr;
    PresentationWindow* presentation_ = nullptr;
    ExerciseWindow* exercise_ = nullptr;
    AboutWindow* about_ = nullptr;
    ConfigDialog* config_ = nullptr;
    GameWindow* game_ = nullptr;
    MessageWindow* message_ = nullptr;
    KeyboardLayoutCheck* layoutCheck_ = nullptr;
};
