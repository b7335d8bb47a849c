/*
 * Drives one run as a state machine over a single ExerciseState. startStop opens the run,
 * beginText adds the lines when it is a text drill, and keyPress judges, counts and ends it at the
 * planned length, while tick ends it on time. Every ending first copies the state to ended_ and
 * then clears the counters, so that order must hold.
 */
#include "engine/exerciserun.h"

#include "common/cp1250.h"
#include "common/randomdraw.h"
#include "engine/catalogue.h"
#include "engine/keyboardgeometry.h"
#include "engine/textdrill.h"

#include <algorithm>

ExerciseRun::ExerciseRun(std::unique_ptr<RandomSource> random) : random_(std::move(random)) {}

ExerciseRun::ExerciseRun() : ExerciseRun(std::make_unique<ClockSeededRandom>()) {}

ExerciseRun::~ExerciseRun() = default;

void ExerciseRun::setRandomSource(std::unique_ptr<RandomSource> random)
{
    random_ = std::move(random);
}

void ExerciseRun::select(int exercise)
{
    state_.ExerciseNumber = static_cast<std::int8_t>(exercise);
}

bool ExerciseRun::isTextDrill() const
{
    return Catalogue::isTextDrill(state_.ExerciseNumber);
}

// Leaves text_, the start press and the missed keys alone, so they can still be read after a
// finished run; reset clears the first two as well.
void ExerciseRun::clearCounters()
{
    running_ = false;
    state_.TypedCount = 0;
    state_.ErrorCount = 0;
    state_.ElapsedSeconds = 0;
    random_->reseed();
}

void ExerciseRun::reset()
{
    clearCounters();
    startPressMs_.reset();
    state_.WaitingForFirstKey = false;
    text_.reset();
}

ExerciseRun::Answer ExerciseRun::startStop(std::optional<Press> press)
{
    Answer answer;
    if (running()) {
        keepEnded();
        reset();
        answer.end = End::Abandoned;
        return answer;
    }
    // Must come before the press is stored, because reset also forgets the start press.
    reset();
    if (press)
        startPressMs_ = press->atMs;
    // The misses of the run before stay readable until this start.
    state_.MissedKeys = {};
    running_ = true;
    // A text drill gets no target here: its planned length and first expected character are set
    // only by beginText, which has to follow before any key.
    if (SingleKeyDrills::hasDrill(state_.ExerciseNumber)) {
        const SingleKeyDrills::Drawn first = SingleKeyDrills::drawFirst(state_.ExerciseNumber, *random_);
        answer.target = first.target;
        state_.TargetKey = first.target->code;
        for (std::uint8_t shape : first.target->outlines)
            answer.show.add(shape);
        state_.PlannedLength = Catalogue::kSingleKeyPlannedLength;
        state_.WaitingForFirstKey = true;
    }
    return answer;
}

// With a start at 1000 ms and an interval of 500, a press at 1499 is ignored and one at 1500 is a
// real STOP. A negative interval counts as 0, which ignores nothing; unclamped, the unsigned cast
// would make it huge.
bool ExerciseRun::ignoresPress(const Press& press) const
{
    // A clock that went back (the window system's wraps after 49 days) is
    // taken for a late press.
    return running() && startPressMs_ && press.atMs >= *startPressMs_
           && press.atMs - *startPressMs_ < static_cast<std::uint64_t>(std::max(press.doubleClickMs, 0));
}

ExerciseRun::Answer ExerciseRun::beginText(const LessonFile::Lines& lines)
{
    Answer answer;
    text_ = std::make_unique<TextDrill>(lines);
    state_.PlannedLength = text_->plannedLength();
    state_.WaitingForFirstKey = true;
    showExpected(answer);
    return answer;
}

// Needs text_ to be set. The outlines are rebuilt from nothing for each character, so no list of
// those to hide is kept.
void ExerciseRun::showExpected(Answer& answer)
{
    state_.ExpectedChar = QString(text_->expectedChar());
    answer.hideAllOutlines = true;
    const KeyOutlines outlines = TextDrill::outlinesFor(text_->expectedChar());
    answer.show.add(outlines.key);
    answer.show.add(outlines.modifier);
    if (outlines.enter)
        answer.show.add(KeyboardGeometry::kEnter);
}

ExerciseRun::Answer ExerciseRun::keyPress(std::uint8_t typed)
{
    Answer answer;
    if (!running())
        return answer;
    answer.taken = true;
    // Tested before anything is counted, so Escape neither starts the clock nor adds to the typed
    // keys.
    if (typed == KeyCode::Escape) {
        keepEnded();
        reset();
        answer.end = End::Abandoned;
        return answer;
    }
    if (state_.WaitingForFirstKey) {
        state_.WaitingForFirstKey = false;
        answer.startClock = true;
    }
    if (SingleKeyDrills::hasDrill(state_.ExerciseNumber))
        judgeSingleKey(typed, answer);
    else if (isTextDrill() && text_)
        judgeText(typed, answer);

    // Wrong keys count too: a single-key drill ends after 150 presses, however many were errors.
    ++state_.TypedCount;
    // Copied now, since a finishing key clears both counters further down.
    answer.typedCount = state_.TypedCount;
    answer.errorCount = state_.ErrorCount;
    if (state_.TypedCount >= state_.PlannedLength) {
        answer.verdict =
            Scoring::score({state_.TypedCount, state_.ElapsedSeconds, state_.PlannedLength, state_.ErrorCount});
        answer.end = End::Finished;
        keepEnded();
        // Not reset(): the text drill stays available through text() until the next start or
        // reset.
        clearCounters();
    }
    return answer;
}

void ExerciseRun::judgeSingleKey(std::uint8_t typed, Answer& answer)
{
    // One call both judges the key and draws the next target.
    const SingleKeyDrills::Judgement j =
        SingleKeyDrills::judge(state_.ExerciseNumber, state_.TargetKey, typed, *random_);
    answer.judged = true;
    answer.correct = j.correct;
    answer.sound = j.correct ? Sound::Correct : Sound::Wrong;
    if (!j.correct) {
        ++state_.ErrorCount;
        // TargetKey still holds the key that was asked for, not the one typed; it is replaced only
        // below.
        state_.MissedKeys.add(KeyErrors::keyName(QString(Cp1250::decodeByte(state_.TargetKey))));
    }
    answer.hide = j.hide;
    answer.target = j.next.target;
    state_.TargetKey = j.next.target->code;
    for (std::uint8_t shape : j.next.target->outlines)
        answer.show.add(shape);
}

void ExerciseRun::judgeText(std::uint8_t typed, Answer& answer)
{
    const QChar ch = Cp1250::decodeByte(typed);
    answer.judged = true;
    const QString expected = state_.ExpectedChar;
    answer.correct = text_->judge(QStringView(&ch, 1));
    answer.sound = answer.correct ? Sound::Correct : Sound::Wrong;
    // The miss is filed under the expected character, before showExpected moves ExpectedChar on to
    // the next one.
    if (!answer.correct) {
        ++state_.ErrorCount;
        state_.MissedKeys.add(KeyErrors::keyName(expected));
    }
    showExpected(answer);
}

// The 309th tick still returns None and the 310th ends the run. There is no check of running()
// here, so the caller must tick only during a run.
ExerciseRun::End ExerciseRun::tick()
{
    ++state_.ElapsedSeconds;
    if (state_.ElapsedSeconds < kTimeLimitSeconds)
        return End::None;
    keepEnded();
    reset();
    return End::OverTimeLimit;
}

void ExerciseRun::chooseTextSet(int set)
{
    state_.TextSetNumber = set;
}

std::optional<int> ExerciseRun::drawTextSet()
{
    if (running())
        return std::nullopt;
    state_.TextSetNumber = random_->draw(LessonFile::kSetCount);
    return state_.TextSetNumber;
}
