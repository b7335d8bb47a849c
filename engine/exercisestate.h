#pragma once
// The state of the exercise screen shared by the flow and the drills. One set
// lives for the whole run of the program.

#include "results/keyerrors.h"

#include <QString>
#include <cstdint>

struct ExerciseState {
    std::int8_t ExerciseNumber = 0;  // 1..24
    std::int32_t RunState = 0;       // 0 idle, 1 running
    bool WaitingForFirstKey = false; // the first key press starts the run clock
    std::int32_t TypedCount = 0;
    std::int32_t PlannedLength = 0;
    std::int32_t ErrorCount = 0;
    std::int32_t ElapsedSeconds = 0;
    std::int32_t TextSetNumber = 0;  // 0..28; 0 at program start
    std::uint8_t TargetKey = 0;      // single-key drills: Windows-1250 code
    std::uint8_t TypedKey = 0;
    QString ExpectedChar;            // text drills: one character; Enter is "\r"
    QString TypedChar;
    bool KeyboardPreviewOn = true;
    int LastDraw = 0;                // the drills' last random draw

    // The run's misses by target (KeyErrors::keyName), for the history.
    KeyErrors MissedKeys;

    double SpeedValue = 0;
    double PrecisionValue = 0;
    std::int32_t SpeedPoints = 0;
    std::int32_t PrecisionPoints = 0;
    std::int32_t GradePoints = 0;

    // The counters and scoring values that every reset clears.
    void clearCounters()
    {
        RunState = 0;
        TypedCount = 0;
        ErrorCount = 0;
        MissedKeys = {};
        ElapsedSeconds = 0;
        LastDraw = 0;
        SpeedValue = 0;
        PrecisionValue = 0;
        SpeedPoints = 0;
        PrecisionPoints = 0;
        GradePoints = 0;
    }
};

namespace KeyCode {
constexpr std::uint8_t Backspace = 8;
constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Escape = 27;
constexpr std::uint8_t Space = 32;
} // namespace KeyCode
