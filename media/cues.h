#pragma once
// Named sound cues and the set each screen's cue operation recognises.

#include <QString>
#include <initializer_list>

namespace Cues {

// The WAV file of a cue relative to the program folder, or an empty string.
QString fileOf(const QString& cue);

// The names each screen's cue operation recognises.
extern const std::initializer_list<const char*> kMenu;         // Dzwiek
extern const std::initializer_list<const char*> kPresentation; // Dzwiek1
extern const std::initializer_list<const char*> kExercise;     // Dzwiek2
extern const std::initializer_list<const char*> kGame;         // Dzwiek_Gra

bool recognises(std::initializer_list<const char*> names, const QString& cue);

} // namespace Cues

class MediaPlayer;
// A cue request on a screen's cue player: open the cue's file and play it,
// swallowing every failure. Names outside `names` play nothing.
void playCue(MediaPlayer& player, std::initializer_list<const char*> names, const QString& cue);
