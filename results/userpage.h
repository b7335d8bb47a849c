#pragma once
// The rules of the user page of "Konfiguracja": which buttons a list of a
// given size allows, what may be typed as a name, and the page's messages.

#include "results/resultsfile.h"

#include <QString>
#include <QStringView>

namespace UserPage {

constexpr int kMaxUsers = ResultsLayout::kMaxUsers;
// A name fills the 15 characters of its field in konfig.dat and wyniki.dat.
constexpr int kMaxNameLength = ResultsLayout::kUserNameCapacity;

// "Dodaj" while the list has room.
constexpr bool canAdd(qsizetype userCount) { return userCount < kMaxUsers; }
// "Usuń" unless the first user, who cannot be deleted, is the only one.
constexpr bool canDelete(qsizetype userCount) { return userCount != 1; }
// The first record ("Anonim") is never deleted.
constexpr bool isProtected(qsizetype recordIndex) { return recordIndex == 0; }

// What the name field accepts: at most 15 characters, each stored as itself in
// the files' code page. A character without a byte there would be stored as
// '?', and two different typed names would become one stored user.
bool isTypableName(QStringView name);

// The page's messages ('\n' breaks the line).
QString noNameMessage();
QString unknownNameMessage();
QString duplicateNameMessage();
QString protectedUserMessage();
// "Dodaj" met a full list: another copy of the program took the last place
// after this one read the list.
QString fullListMessage();

} // namespace UserPage
