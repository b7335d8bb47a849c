#pragma once
// Named sound cues and the set each screen's cue operation recognises.

#include <QString>
#include <initializer_list>

namespace Cues {

// The WAV file of a cue relative to the program folder, or an empty string.
QString fileOf(const QString& cue);

// The names each screen's cue operation recognises.
extern const std::initializer_list<const char*> kMenu;
extern const std::initializer_list<const char*> kPresentation;
extern const std::initializer_list<const char*> kExercise;
extern const std::initializer_list<const char*> kGame;

bool recognises(std::initializer_list<const char*> names, const QString& cue);

} // namespace Cues

class MediaPlayer;
// A cue request on a screen's cue player: open the cue's file and play it,
// swallowing every failure. Names outside `names` play nothing. CuePlayer
// plays through it; screens that still hold a bare media player for their
// cues call it directly.
void playCue(MediaPlayer& player, std::initializer_list<const char*> names, const QString& cue);
