// The exercise screen's sounds: key feedback on the key player, cues on the cue player.

#include "engine/tform4.h"

void TForm4::PlayCorrectKeySound()
{
}

void TForm4::PlayWrongKeySound()
{
}

void TForm4::Dzwiek2(const QString&)
{
}

void TForm4::MediaPlayer2Notify()
{
}
