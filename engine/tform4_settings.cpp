// Preparing the exercise screen from the settings: keyboard picture, outline
// placement, lock keys, colours and the user's name in the title.

#include "engine/tform4.h"

void TForm4::Start_U()
{
}

void TForm4::SetLedState(int, int)
{
}
