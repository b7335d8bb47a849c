// The exercise screen's sounds: key feedback on the key player, cues on the cue player.

#include "engine/exercisewindow.h"

#include "media/cues.h"
#include "media/mediaplayer.h"

void ExerciseWindow::PlayCorrectKeySound()
{
    if (settings_.keyClickSound() == 1)
        playFile(*MediaPlayer1, QStringLiteral("fx_snd/key_ok.wav"));
}

void ExerciseWindow::PlayWrongKeySound()
{
    if (settings_.errorSound() == 1)
        playFile(*MediaPlayer1, QStringLiteral("fx_snd/key_wr.wav"));
}

void ExerciseWindow::Dzwiek2(const QString& cue)
{
    playCue(*MediaPlayer2, Cues::kExercise, cue);
}

void ExerciseWindow::MediaPlayer2Notify()
{
    MediaPlayer2->close();
}
