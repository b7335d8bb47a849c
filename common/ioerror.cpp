/*
 * Builds an error's two texts, for what() and for the box, from file and reason.
 */
#include "common/ioerror.h"

// The base class is initialised first, so its text is made before the strings are moved from.
IoError::IoError(QString file, QString reason)
    : std::runtime_error((file + QStringLiteral(": ") + reason).toStdString()),
      file_(std::move(file)), reason_(std::move(reason))
{
}

QString IoError::message() const
{
    return QStringLiteral("Błąd wejścia/wyjścia.\nPlik: %1\n%2").arg(file_, reason_);
}
