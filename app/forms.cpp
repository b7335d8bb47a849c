#include "app/forms.h"

#include "app/tform1.h"
#include "app/tform2.h"
#include "app/tform5.h"
#include "engine/tform4.h"
#include "game/tform7.h"
#include "presentation/tform3.h"
#include "results/tform8.h"
#include "settings/tform6.h"

Forms& forms()
{
    static Forms instance;
    return instance;
}

void createForms()
{
    Forms& f = forms();
    f.Form1 = new TForm1;
    f.Form2 = new TForm2;
    f.Form3 = new TForm3;
    f.Form4 = new TForm4;
    f.Form5 = new TForm5;
    f.Form6 = new TForm6;
    f.Form7 = new TForm7;
    f.Form8 = new TForm8;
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
