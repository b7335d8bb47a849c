#pragma once
// The input/output error of the data files and pictures. Thrown where the
// access fails; caught at the edge of the slot or event handler that reached
// the file (guarded, runGuarded and the application's event dispatch in
// common/application.h), which shows the standard error box and carries on,
// so the rest of that handler is skipped.

#include <QString>
#include <stdexcept>

class IoError : public std::runtime_error {
public:
    IoError(QString file, QString reason);

    const QString& file() const { return file_; }
    const QString& reason() const { return reason_; }
    // The text of the error box: names the file and says what failed.
    QString message() const;

private:
    QString file_;
    QString reason_;
};
