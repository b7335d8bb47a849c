#pragma once
// The windows not yet wired through the course reach each other here; the
// course fills the table while it owns the windows.

class IntroWindow;
class MainMenuWindow;
class PresentationWindow;
class ExerciseWindow;
class AboutWindow;
class ConfigDialog;
class GameWindow;
class MessageWindow;

struct Forms {
    IntroWindow* Form1 = nullptr;
    MainMenuWindow* Form2 = nullptr;
    PresentationWindow* Form3 = nullptr;
    ExerciseWindow* Form4 = nullptr;
    AboutWindow* Form5 = nullptr;
    ConfigDialog* Form6 = nullptr;
    GameWindow* Form7 = nullptr;
    MessageWindow* Form8 = nullptr;
};

Forms& forms();
