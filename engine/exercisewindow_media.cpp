// The exercise screen's key feedback, on the key player; cues go to the cue player.

#include "engine/exercisewindow.h"

#include "media/mediaplayer.h"

void ExerciseWindow::playKeySound(bool right)
{
    if (right ? settings_.keyClickSound() == 1 : settings_.errorSound() == 1)
        playFile(*keySounds_, right ? QStringLiteral("fx_snd/key_ok.wav") : QStringLiteral("fx_snd/key_wr.wav"));
}
