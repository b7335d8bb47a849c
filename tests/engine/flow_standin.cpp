// Weak stand-ins for the exercise screen's flow (reset, start button, key
// dispatch, outline clearing) so the text-drill tests link and run before the
// flow's own handlers are in the library. Where the library defines them, the
// linker takes the library's definitions and these are ignored.

#include "common/controls.h"
#include "common/cp1250.h"
#include "engine/catalogue.h"
#include "engine/tform4.h"

#define STANDIN __attribute__((weak))

STANDIN void TForm4::Kwadraty_Wyl()
{
    for (Shape* shape : outlines_)
        if (shape)
            shape->hide();
    Image9->hide();
}

STANDIN void TForm4::Czysc2()
{
    Kwadraty_Wyl();
}

STANDIN void TForm4::Ruszaj1()
{
    state_.clearCounters();
    state_.WaitingForFirstKey = false;
    Kwadraty_Wyl();
    for (TextLabel* line : TextLines)
        line->clear();
    if (Catalogue::isTextDrill(state_.ExerciseNumber)) {
        Image7->hide();
        Image11->show();
        Label1->show();
        Label22->show();
    }
}

STANDIN void TForm4::Label21Click()
{
    if (Label1->text() == QLatin1String("1"))
        state_.TextSetNumber = 1;
    if (state_.RunState == 0)
        Ruszaj1();
    ++state_.RunState;
    Label22->hide();
    if (state_.RunState == 1) {
        if (Catalogue::isTextDrill(state_.ExerciseNumber))
            prepareTextDrill();
    } else {
        state_.RunState = 0;
        Ruszaj1();
    }
}

STANDIN void TForm4::FormKeyPress(unsigned char c)
{
    if (state_.RunState == 0)
        return;
    state_.WaitingForFirstKey = false;
    if (Catalogue::isTextDrill(state_.ExerciseNumber)) {
        state_.TypedChar = QString(Cp1250::decodeByte(c));
        Czytam();
    }
    ++state_.TypedCount;
    if (state_.TypedCount >= state_.PlannedLength)
        state_.RunState = 0;
}
