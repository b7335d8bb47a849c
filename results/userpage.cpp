/*
 * Checks typed user names and supplies the page's message texts.
 */
#include "results/userpage.h"

#include "common/cp1250.h"

bool UserPage::isTypableName(QStringView name)
{
    if (name.size() > kMaxNameLength || !Cp1250::canEncode(name))
        return false;
    // Code page 1250 has bytes for line breaks and soft hyphens, so being encodable is not enough
    // to keep such characters out of a name.
    for (QChar ch : name)
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
            return false;
    return true;
}

QString UserPage::noNameMessage()
{
    return QStringLiteral("Nie została podana nazwa użytkownika.\nKoniecznie podaj nazwę.");
}

QString UserPage::unknownNameMessage()
{
    return QStringLiteral("Użytkownik o podanej nazwie nie istnieje.\nPodaj inną nazwę.");
}

QString UserPage::duplicateNameMessage()
{
    return QStringLiteral("Użytkownik o podanej nazwie już istnieje.\nPodaj inną nazwę.");
}

QString UserPage::protectedUserMessage()
{
    return QStringLiteral("Ten użytkownik nie może zostać usunięty.");
}

QString UserPage::fullListMessage()
{
    // The number comes from the constant, so the text follows a change of the limit.
    return QStringLiteral("Można założyć najwyżej %1 użytkowników.\nUsuń jednego z nich, aby dodać nowego.")
        .arg(kMaxUsers);
}
