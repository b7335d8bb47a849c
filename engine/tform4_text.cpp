// Text drills of exercises 21..24 and the text-set draw.

#include "engine/tform4.h"

void TForm4::prepareTextDrill()
{
}

void TForm4::Czytam()
{
}

void TForm4::Odczyt()
{
}

void TForm4::Label22Click()
{
}

void TForm4::Timer2Timer()
{
}

void TForm4::MediaPlayer1Notify()
{
}
