#pragma once
// One run of an exercise, without widgets: the start button, the key presses
// and the ticks of the run clock go in, and each call answers what follows
// (judged right or wrong, the next target and its outlines, the sound, the end
// of the run and its verdict). Randomness comes through an injected source and
// time as tick() calls, so a run is exact in tests; the exercise screen only
// applies the answers to its controls.

#include "engine/exercisestate.h"
#include "engine/lessonfile.h"
#include "engine/scoring.h"
#include "engine/singlekeydrills.h"

#include <memory>
#include <optional>

class RandomSource;
class TextDrill;

class ExerciseRun {
public:
    // A run ends after this many ticks of the run clock from its first key press.
    static constexpr int kTimeLimitSeconds = 310;

    enum class Sound { None, Correct, Wrong };
    enum class End { None, Abandoned, Finished, OverTimeLimit };

    // What one start, key press or loaded text changes on the screen. Outlines
    // are shape numbers; KeyboardGeometry::kEnter stands for the Enter outline.
    struct Answer {
        bool taken = false;           // a started run took the key (false: ignored)
        End end = End::None;
        bool startClock = false;      // the run's first key: the run clock starts
        bool judged = false;          // a drill judged the key
        bool correct = false;
        Sound sound = Sound::None;
        bool hideAllOutlines = false; // applied before `hide` and `show`
        SingleKeyDrills::OutlineList hide;
        SingleKeyDrills::OutlineList show;
        const SingleKeyDrills::Target* target = nullptr; // single-key drills: the target now shown
        int typedCount = 0;           // the counters right after this answer, before a finished
        int errorCount = 0;           // run clears them
        Scoring::Verdict verdict;     // when end is Finished
    };

    explicit ExerciseRun(std::unique_ptr<RandomSource> random);
    ExerciseRun();
    ~ExerciseRun();
    void setRandomSource(std::unique_ptr<RandomSource> random);

    // The exercise the next runs are of (1..24).
    void select(int exercise);
    // Back to idle with the counters cleared; the draws are reseeded.
    void reset();

    // A press of the start button: when it came, on the window system's clock
    // (milliseconds), and the double-click interval there.
    struct Press {
        std::uint64_t atMs = 0;
        int doubleClickMs = 0;
    };

    // The start button: an idle run starts (single-key drills show their first
    // target), a started one is abandoned and back to idle. A start remembers
    // its press for ignoresPress; a call without one (from code) is never ignored.
    Answer startStop(std::optional<Press> press = std::nullopt);
    // Whether `press` is no STOP but the rest of a double click: it comes less
    // than the double-click interval after the press that started the run
    // under way. A learner's double click would otherwise start the run and
    // abandon it at once. The caller then leaves the run as it is.
    bool ignoresPress(const Press& press) const;
    // Text drills: the lines of the chosen set, after startStop() started the run.
    Answer beginText(const LessonFile::Lines& lines);
    // A typed key as its Windows-1250 byte; Escape abandons the run.
    Answer keyPress(std::uint8_t typed);
    // One second of the run clock, which runs from the first key press.
    End tick();

    // The text set the next text drill reads; only an idle run draws a new one.
    void chooseTextSet(int set);
    std::optional<int> drawTextSet();

    bool running() const { return running_; }
    bool isTextDrill() const;
    const ExerciseState& state() const { return state_; }
    // The state as it stood when the last run ended (finished, abandoned or
    // over the time limit), before its counters were cleared: what the run
    // history keeps of it.
    const ExerciseState& endedRun() const { return ended_; }
    // The text drill of a started text run, or nullptr.
    const TextDrill* text() const { return text_.get(); }

private:
    void judgeSingleKey(std::uint8_t typed, Answer& answer);
    void judgeText(std::uint8_t typed, Answer& answer);
    void showExpected(Answer& answer);
    void clearCounters();
    // Keeps the state of the run that is ending (endedRun).
    void keepEnded() { ended_ = state_; }

    std::unique_ptr<RandomSource> random_;
    ExerciseState state_;
    bool running_ = false; // started and not yet ended
    ExerciseState ended_;
    std::unique_ptr<TextDrill> text_;
    std::optional<std::uint64_t> startPressMs_; // the press that started the run under way
};
