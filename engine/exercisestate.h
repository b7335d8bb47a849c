#pragma once
// The state of one exercise run, as ExerciseRun keeps it and the screen and
// tests read it. One set lives for the whole run of the program.

#include "results/keyerrors.h"

#include <QString>
#include <cstdint>

struct ExerciseState {
    std::int8_t ExerciseNumber = 0;  // 1..24
    bool WaitingForFirstKey = false; // the first key press starts the run clock
    std::int32_t TypedCount = 0;
    std::int32_t PlannedLength = 0;
    std::int32_t ErrorCount = 0;
    std::int32_t ElapsedSeconds = 0;
    std::int32_t TextSetNumber = 0;  // 0..28; 0 at program start
    std::uint8_t TargetKey = 0;      // single-key drills: Windows-1250 code
    QString ExpectedChar;            // text drills: one character; Enter is "\r"

    // The misses of the current or the last ended run by target
    // (KeyErrors::keyName); emptied when the next run starts.
    KeyErrors MissedKeys;
};

namespace KeyCode {
constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t Space = 32;
} // namespace KeyCode
