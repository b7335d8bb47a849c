#pragma once
// The nine Polish letters a keyboard layout may lack, and which of them an
// exercise asks the learner to type. A learner whose layout has no key for a
// letter cannot type it at all, so the exercise only counts errors.

#include <QString>

namespace PolishLetters {

// ą ć ę ł ń ó ś ź ż, in this order. A capital needs the same key as its
// small letter, so only the small letters are listed.
QString all();

// The letters of `letters` (small Polish letters) that occur in `text`, small
// or capital, in the order of `letters`.
QString usedIn(const QString& text, const QString& letters);

// Everything exercise `n` may ask for: the keys its draw tables hold (1..20),
// or every line of every set of its lesson file in the program folder
// (21..24). A lesson file that cannot be read adds nothing: the exercise
// screen reports that file itself.
QString exerciseText(int n);

// The letters of `missing` that exercise `n` asks for.
QString neededByExercise(int n, const QString& missing);

// What the exercise screen tells a learner whose layout lacks `letters`
// (small Polish letters, at least one): what is wrong and how to mend it.
QString exerciseNotice(const QString& letters);

} // namespace PolishLetters
