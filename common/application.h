#pragma once
// The course's application object. An IoError never leaves a slot: each slot
// that can reach a file is connected through guarded(), which ends the slot
// there and shows the standard error box; the program keeps running. notify()
// does the same for an event handler.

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

// A slot for connect() that runs `slot` under runGuarded: an exception thrown
// through a signal's connection is undefined behaviour in Qt, so it is caught
// at the slot's edge. `guarded(this, &Window::okClicked)` or
// `guarded([this] { ... })`.
template <typename Object, typename Result, typename... Args>
auto guarded(Object* object, Result (Object::*slot)(Args...));
template <typename Slot>
auto guarded(Slot slot);

// Message boxes of the course: "UWAGA!" errors and Yes/No questions.
void showWarning(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& caption, const QString& text);

#include "common/ioerror.h"

#include <concepts>
#include <functional>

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

template <typename Object, typename Result, typename... Args>
auto guarded(Object* object, Result (Object::*slot)(Args...))
{
    return [object, slot](Args... args) { runGuarded([&] { (object->*slot)(args...); }); };
}

template <typename Slot>
auto guarded(Slot slot)
{
    // As many of the signal's arguments as the slot takes: connect() tries
    // fewer until the call is valid.
    return [slot = std::move(slot)](auto&&... args) -> void
        requires std::invocable<const Slot&, decltype(args)...>
    {
        runGuarded([&] { std::invoke(slot, std::forward<decltype(args)>(args)...); });
    };
}
