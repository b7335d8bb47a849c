#pragma once
// The eight windows of the course, created once by the program entry in this
// order and kept until the end. Windows reach each other through here.

class IntroWindow;
class MainMenuWindow;
class PresentationWindow;
class ExerciseWindow;
class AboutWindow;
class ConfigDialog;
class GameWindow;
class MessageWindow;

struct Forms {
    IntroWindow* Form1 = nullptr; // intro, the application's main window
    MainMenuWindow* Form2 = nullptr; // main menu
    PresentationWindow* Form3 = nullptr; // presentations and results table
    ExerciseWindow* Form4 = nullptr; // exercise screen
    AboutWindow* Form5 = nullptr; // "O programie..."
    ConfigDialog* Form6 = nullptr; // "Konfiguracja"
    GameWindow* Form7 = nullptr; // game
    MessageWindow* Form8 = nullptr; // message and login window
};

Forms& forms();

// Creates the eight windows in the order of Forms, the intro first, so that
// it becomes the application's main window.
void createForms();
// Deletes them in the reverse order (tests; the program keeps them to the end).
void destroyForms();
