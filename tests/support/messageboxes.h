#pragma once
// Answers the course's message boxes in tests. A box waits for a person in its
// own event loop, so a test says beforehand how the box is to be answered; the
// answer is given as the box is shown (an event filter on the application sees
// it), and what the box said is kept for the test to check.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace MessageBoxes {

// What an answered box said.
struct Seen {
    bool shown = false;
    QString name; // its object name ("IoErrorBox", "QuestionBox", ...)
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// The button that answers a box: a standard one, one the course added (by
// its object name), or with neither the box's default button.
struct Button {
    Button() = default;
    Button(QMessageBox::StandardButton standard) : standard(standard) {}
    Button(const char* objectName) : name(QString::fromLatin1(objectName)) {}
    Button(QString objectName) : name(std::move(objectName)) {}
    QMessageBox::StandardButton standard = QMessageBox::NoButton;
    QString name;
};
inline const Button kDefaultButton{};

// Answers the next box shown (only one named `boxName`, when given) with
// `button`. The answer lapses with the test function and data row that armed
// it, so a box that never came is not answered in a later test. Answers armed
// together are used in the order they were armed.
std::shared_ptr<const Seen> answerNext(Button button, const QString& boxName = {});

// Whether any message box is on screen now.
bool anyShown();

} // namespace MessageBoxes

// While it lives, every error box ("Błąd", object name IoErrorBox) is closed as
// it appears, so a test step that shows one goes on.
class ErrorBoxes {
public:
    ErrorBoxes();
    ~ErrorBoxes();
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    // The texts of the boxes closed so far, oldest first.
    QStringList texts;
};
