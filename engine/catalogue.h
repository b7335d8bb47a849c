#pragma once
// The 24 exercises of the course: lesson, place in the lesson, title, board
// picture, drill kind and the description stored with every result.

#include <QString>

namespace Catalogue {

constexpr int kExerciseCount = 24;
constexpr int kExercisesPerLesson = 8;
constexpr int kLessonCount = 3;
constexpr int kSingleKeyPlannedLength = 150;
constexpr int kFirstTextExercise = 21;

constexpr bool isValid(int n) { return n >= 1 && n <= kExerciseCount; }
constexpr int lessonOf(int n) { return (n - 1) / kExercisesPerLesson + 1; }
constexpr int numberInLesson(int n) { return (n - 1) % kExercisesPerLesson + 1; }
// Submenu line k (1..8) of lesson L (1..3).
constexpr int exerciseOf(int lesson, int line) { return (lesson - 1) * kExercisesPerLesson + line; }
constexpr bool isSingleKey(int n) { return n >= 1 && n < kFirstTextExercise; }
constexpr bool isTextDrill(int n) { return n >= kFirstTextExercise && n <= kExerciseCount; }

// "Lekcja 2, ćwiczenie nr 3" for exercise 11.
QString title(int n);
// "Lekcja 2, ćw. 3 – klawisze 5 - 6 = Backspace" for exercise 11: the one name
// a person reads wherever a list or a file names an exercise.
QString readableName(int n);
// "ed_3/lek_11.bmp" for exercise 11: the exercise number, not the number in the lesson.
QString boardPicture(int n);
// The description stored in every result entry, e.g. "klawisze A S D F Space".
QString material(int n);
// The lesson file of a text drill (21..24), e.g. "zdania.fas"; empty otherwise.
QString lessonFile(int n);

} // namespace Catalogue
