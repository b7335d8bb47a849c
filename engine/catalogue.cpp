/*
 * Turns an exercise number into its texts and file names, from two constant tables and the
 * header's lesson arithmetic. Exercises count from 1 and tables from 0, so a lookup subtracts the
 * first exercise its table covers. Lookups check the range first and give an empty string outside
 * it; title and boardPicture format whatever number they get.
 */
#include "engine/catalogue.h"

#include <array>

namespace {
// Entry n - 1 describes exercise n. An entry too few would still compile and leave a null pointer
// at the end.
constexpr std::array<const char*, Catalogue::kExerciseCount> kMaterial{
    "klawisze A S D F Space",
    "klawisze J K L ; Space",
    "klawisze E I R U",
    "klawisze W O Q P",
    "klawisze T Y G H",
    "klawisze C , V M",
    "klawisze X . Z /",
    "klawisze B N ' Enter",
    "klawisze [ ] 3 8 4 7",
    "klawisze 1 2 9 0",
    "klawisze 5 - 6 = Backspace",
    "klawisze A S D F Space J K L ;",
    "klawisze E I R U W O Q P",
    "klawisze T Y G H C , V M",
    "klawisze X . Z / B N '",
    "klawisze A S D F E I R U",
    "wpisywanie dużych znaków",
    "znaki nad cyframi (@, #, $...)",
    "polskie małe litery",
    "polskie duże litery",
    "przepisywanie ciągów liter",
    "przepisywanie krótkich wyrazów",
    "przepisywanie długich wyrazów",
    "przepisywanie pełnych zdań",
};

// In exercise order from kFirstTextExercise: 23 gives index 2, d_wyrazy.fas.
constexpr std::array<const char*, 4> kLessonFiles{"ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas", "zdania.fas"};
} // namespace

QString Catalogue::title(int n)
{
    return QStringLiteral("Lekcja %1").arg(lessonOf(n)) + QStringLiteral(", ćwiczenie nr ") +
           QString::number(numberInLesson(n));
}

QString Catalogue::readableName(int n)
{
    if (!isValid(n))
        return {};
    return QStringLiteral("Lekcja %1, ćw. %2 – ").arg(lessonOf(n)).arg(numberInLesson(n)) + material(n);
}

QString Catalogue::boardPicture(int n)
{
    return QStringLiteral("ed_3/lek_%1.bmp").arg(n);
}

QString Catalogue::material(int n)
{
    if (!isValid(n))
        return {};
    return QString::fromUtf8(kMaterial[static_cast<std::size_t>(n - 1)]);
}

QString Catalogue::lessonFile(int n)
{
    if (!isTextDrill(n))
        return {};
    return QString::fromLatin1(kLessonFiles[static_cast<std::size_t>(n - kFirstTextExercise)]);
}
