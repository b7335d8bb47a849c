#pragma once
// Named sound cues and the set each screen's cue player recognises.

#include <QString>
#include <initializer_list>

namespace Cues {

// The WAV file of a cue relative to the program folder, or an empty string.
QString fileOf(const QString& cue);

// The names each screen's cue player recognises.
extern const std::initializer_list<const char*> kMenu;
extern const std::initializer_list<const char*> kPresentation;
extern const std::initializer_list<const char*> kResults;
extern const std::initializer_list<const char*> kExercise;
extern const std::initializer_list<const char*> kGame;

bool recognises(std::initializer_list<const char*> names, const QString& cue);

} // namespace Cues
