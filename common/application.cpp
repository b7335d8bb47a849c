/*
 * Turns an IoError that escapes an event handler into a message box, so that the event loop goes
 * on. Control runs from notify() through showIoError() to showErrorBox(), which logs the text
 * before it opens the box. The boxes are modal: exec() runs a nested event loop and returns only
 * once the user has closed them.
 */
#include "common/application.h"

#include "common/ioerror.h"
#include "common/qtpolish.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <cstdio>

void initDesignResources();

OrbikaApplication::OrbikaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    initDesignResources();
    QtPolish::install();
    setApplicationName(QStringLiteral("orbika"));
    setApplicationDisplayName(QStringLiteral("Orbika kurs MASZYNOPISANIA"));
}

bool OrbikaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Only IoError is caught here; any other exception passes through.
        return QApplication::notify(receiver, event);
    } catch (const IoError& error) {
        showIoError(error);
        // The event counts as handled, although its handler stopped halfway.
        return true;
    }
}

void showIoError(const IoError& error)
{
    showErrorBox(error.message());
}

void showErrorBox(const QString& text)
{
    // Also on standard error: whoever looks after an installed copy finds
    // which file failed in the session's log.
    std::fprintf(stderr, "orbika: %s\n", qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    // With no active window the parent is null and the box stands alone.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("IoErrorBox"));
    box.exec();
}

void showWarning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("UWAGA!"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("WarningBox"));
    box.exec();
}

bool askYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
    // Relabelled buttons keep their standard codes. Escape picks No, so dismissing the question
    // returns false.
    return box.exec() == QMessageBox::Yes;
}
