/*
 * Maps cue names to WAV paths through one table and, separately, tests a name against a screen's
 * list. The two lookups do not check each other: a name listed for a screen but absent from the
 * table would pass the test and yield an empty path.
 */
#include "media/cues.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<const char*, const char*>, 8> kCueFiles{{
    {"klik1", "fx_snd/key_kli1.wav"},
    {"klik2", "fx_snd/key_kli2.wav"},
    {"pyk", "fx_snd/key_pk.wav"},
    {"fx", "fx_snd/fx1.wav"},
    {"ok", "fx_snd/key_ok.wav"},
    {"zle", "fx_snd/key_wr.wav"},
    {"wiwat", "fx_snd/key_fan.wav"},
    {"wybuch", "fx_snd/key_wyb.wav"},
}};
} // namespace

// Copying such a list shares its array; these arrays live as long as the program, so holders of a
// copy stay valid.
const std::initializer_list<const char*> Cues::kMenu = {"klik1", "klik2", "pyk"};
const std::initializer_list<const char*> Cues::kPresentation = {"klik1", "klik2", "pyk"};
const std::initializer_list<const char*> Cues::kResults = {"klik1", "klik2", "pyk"};
const std::initializer_list<const char*> Cues::kExercise = {"klik1", "klik2", "pyk", "fx"};
const std::initializer_list<const char*> Cues::kGame = {"ok", "zle", "wiwat", "klik1", "klik2", "pyk", "fx", "wybuch"};

QString Cues::fileOf(const QString& cue)
{
    // The match is exact and case-sensitive: "ok" gives "fx_snd/key_ok.wav", "OK" gives an empty
    // string.
    for (const auto& [name, file] : kCueFiles)
        if (cue == QLatin1String(name))
            return QString::fromLatin1(file);
    return {};
}

bool Cues::recognises(std::initializer_list<const char*> names, const QString& cue)
{
    for (const char* name : names)
        if (cue == QLatin1String(name))
            return true;
    return false;
}
