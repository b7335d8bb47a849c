#pragma once
// Text drills of exercises 21..24: six lines from a lesson file, typed
// character by character with Enter at the end of every line.
//
// Each line is shown with one space appended. Every key press, right or
// wrong, uses up one position: the first character of the current line goes,
// and when the line is used up the lines below move up by one. When only the
// appended space is left, the line shows blank and Enter is expected instead.
// A line of n characters therefore takes n + 1 key presses, and the whole text
// takes exactly plannedLength() of them.

#include "engine/lessonfile.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <array>

// The key outlines that point at one expected character: ShapeN numbers of the
// exercise screen (0 = none) and whether the Enter outline is shown.
struct KeyOutlines {
    int key = 0;
    int modifier = 0; // left or right Shift, or right Alt
    bool enter = false;

    bool any() const { return key != 0 || modifier != 0 || enter; }
    friend bool operator==(const KeyOutlines&, const KeyOutlines&) = default;
};

class TextDrill {
public:
    static constexpr QChar kEnter{u'\r'};
    static constexpr int kLineCount = LessonFile::kLineCount;
    using LabelTexts = std::array<QString, kLineCount>;

    TextDrill() = default;
    // The lines as read from a lesson file.
    explicit TextDrill(const LessonFile::Lines& lines);

    // What the six line labels show; the first is the rest of the current line.
    const LabelTexts& labels() const { return labels_; }
    // Key presses the whole text takes: the six label texts as loaded.
    int plannedLength() const { return plannedLength_; }
    // The character the next key press must produce (kEnter at a line's end).
    QChar expectedChar() const { return expected_; }
    // Key presses still to come: the characters left on the labels, plus the
    // Enter awaited at the end of the current line.
    int positionsLeft() const;

    // Judges the typed character (exact code comparison) and uses up one
    // position whatever the verdict. True when it was the expected one.
    bool judge(QStringView typed);

    // The outlines that show how to type `expected`; none for characters the
    // keyboard picture has no hint for (' / ? Q V Y ^ & and the Polish capitals).
    static KeyOutlines outlinesFor(QChar expected);
    // The outline of the unshifted key that types `c` (a letter, digit,
    // punctuation key or space), or 0.
    static int outlineOfKey(char c);

private:
    void consumePosition();

    LabelTexts labels_;
    int plannedLength_ = 0;
    QChar expected_;
    bool awaitingEnter_ = false; // the current line is used up and shows blank
};
