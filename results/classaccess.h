#pragma once
// The class server's module (orbika-class.so in the program folder), loaded
// on the first call of store(): only a course with a server configured ever
// sends or reads, so only it loads Qt Sql's PostgreSQL driver and libpq.

#include "results/classstore.h"

#include <QString>

namespace ClassAccess {

inline constexpr char kModuleName[] = "orbika-class.so";

// The module's store, or null with the reason (in Polish) in `failure`.
// Tried once; safe from any thread.
ClassStore* store(QString* failure);

bool isLoaded();

// Tests keep the module in the built program folder.
void setModuleFolderForTests(const QString& folder);

} // namespace ClassAccess
