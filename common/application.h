#pragma once
// The course's application object. Every event passes through notify(); an
// IoError thrown by a handler ends that handler there and is shown in the
// standard error box, and the program keeps running.

#include <QApplication>

class IoError;

class OrbikaApplication : public QApplication {
public:
    OrbikaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The standard error box of an input/output error (caption "Błąd", error icon);
// the same text goes to standard error on one line.
void showIoError(const IoError& error);
// The same box for a text already naming its file.
void showErrorBox(const QString& text);

// Runs a piece of work the way an event handler runs: an IoError is shown and
// the rest is skipped. Returns false when the work was abandoned.
template <typename Work>
bool runGuarded(Work&& work);

// Message boxes of the course: "UWAGA!" errors and Yes/No questions.
void showWarning(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& caption, const QString& text);

#include "common/ioerror.h"

template <typename Work>
bool runGuarded(Work&& work)
{
    try {
        work();
        return true;
    } catch (const IoError& error) {
        showIoError(error);
        return false;
    }
}
