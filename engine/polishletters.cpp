/*
 * Finds which of the letters a keyboard lacks are asked for by an exercise, and words the notice
 * about them. neededByExercise() collects the exercise's characters with exerciseText(), from
 * drill tables or a lesson file, and usedIn() picks out the missing ones.
 */
#include "engine/polishletters.h"

#include "common/programfolder.h"
#include "engine/catalogue.h"
#include "engine/lessonfile.h"
#include "engine/singlekeydrills.h"

#include <QStringList>

QString PolishLetters::all()
{
    return QStringLiteral("ąćęłńóśźż");
}

QString PolishLetters::usedIn(const QString& text, const QString& letters)
{
    // Only the text is lowered, so `letters` must already be small. "Łódź" checked against all()
    // gives "łóź": looping over the letters, not the text, keeps their order and lists a repeated
    // letter once.
    const QString small = text.toLower();
    QString used;
    for (const QChar letter : letters)
        if (small.contains(letter))
            used.append(letter);
    return used;
}

QString PolishLetters::exerciseText(int n)
{
    if (SingleKeyDrills::hasDrill(n)) {
        const SingleKeyDrills::Drill& drill = SingleKeyDrills::drill(n);
        return QString::fromStdU16String(std::u16string(drill.draws) + std::u16string(drill.firstDraws));
    }
    const QString file = Catalogue::lessonFile(n);
    if (file.isEmpty())
        return {};
    QString text;
    const QString path = ProgramFolder::file(file);
    for (int set = 0; set < LessonFile::kSetCount; ++set) {
        const LessonFile::ReadResult result = LessonFile::read(path, set);
        // CannotOpen concerns the file as a whole, so trying further sets is pointless. Damaged
        // concerns one set, and the sets after it may still add text.
        if (result.outcome == LessonFile::Outcome::CannotOpen)
            break;
        if (result.outcome != LessonFile::Outcome::Loaded)
            continue;
        for (const QString& line : result.lines)
            text += line + QLatin1Char('\n');
    }
    return text;
}

QString PolishLetters::neededByExercise(int n, const QString& missing)
{
    // With nothing missing, this spares up to 29 record reads from the lesson file.
    if (missing.isEmpty())
        return {};
    return usedIn(exerciseText(n), missing);
}

QString PolishLetters::exerciseNotice(const QString& letters)
{
    QStringList listed;
    for (const QChar letter : letters)
        listed << QString(letter);
    return QStringLiteral("Twój układ klawiatury nie ma liter: %1.\n"
                          "W tym ćwiczeniu każda z nich liczyłaby się jako błąd.\n"
                          "Wybierz układ „Polski” w ustawieniach klawiatury\n"
                          "(lub wpisz: setxkbmap pl) – ta informacja zniknie sama.")
        .arg(listed.join(QStringLiteral(" ")));
}
