// The exercise screen's sounds: key feedback on the key player, cues on the cue player.

#include "engine/tform4.h"

#include "media/cues.h"
#include "media/mediaplayer.h"

void TForm4::PlayCorrectKeySound()
{
    if (settings_.keyClickSound() == 1)
        playFile(*MediaPlayer1, QStringLiteral("fx_snd/key_ok.wav"));
}

void TForm4::PlayWrongKeySound()
{
    if (settings_.errorSound() == 1)
        playFile(*MediaPlayer1, QStringLiteral("fx_snd/key_wr.wav"));
}

void TForm4::Dzwiek2(const QString& cue)
{
    playCue(*MediaPlayer2, Cues::kExercise, cue);
}

void TForm4::MediaPlayer2Notify()
{
    MediaPlayer2->close();
}
