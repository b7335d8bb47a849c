#include "app/forms.h"

#include "app/introwindow.h"
#include "app/mainmenuwindow.h"
#include "app/aboutwindow.h"
#include "engine/exercisewindow.h"
#include "game/gamewindow.h"
#include "presentation/presentationwindow.h"
#include "results/messagewindow.h"
#include "settings/configdialog.h"

Forms& forms()
{
    static Forms instance;
    return instance;
}

void createForms()
{
    Forms& f = forms();
    f.Form1 = new IntroWindow;
    f.Form2 = new MainMenuWindow;
    f.Form3 = new PresentationWindow;
    f.Form4 = new ExerciseWindow;
    f.Form5 = new AboutWindow;
    f.Form6 = new ConfigDialog;
    f.Form7 = new GameWindow;
    f.Form8 = new MessageWindow;
}

void destroyForms()
{
    Forms& f = forms();
    delete f.Form8;
    delete f.Form7;
    delete f.Form6;
    delete f.Form5;
    delete f.Form4;
    delete f.Form3;
    delete f.Form2;
    delete f.Form1;
    f = Forms{};
}
