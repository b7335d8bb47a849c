// The exercise screen's key feedback, on the key player; cues go to the cue player.

#include "engine/exercisewindow.h"

#include "common/programfolder.h"
#include "media/mediaplayer.h"

void ExerciseWindow::playKeySound(bool right)
{
    if (!(right ? settings_.keyClickSound() == 1 : settings_.errorSound() == 1))
        return;
    // Nothing waits for a key sound's end: it wakes nobody when it ends.
    if (openOnKeyPlayer(
            ProgramFolder::file(right ? QStringLiteral("fx_snd/key_ok.wav") : QStringLiteral("fx_snd/key_wr.wav"))))
        keySounds_->playUnnoticed();
}
