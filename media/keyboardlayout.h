#pragma once
// Which Polish letters the keyboard layout in use cannot type. On an X display
// the active XKB keymap is read: a letter is missing when no key of the
// current group produces it at any level. The check follows the layout while
// the course runs: XKB tells every client of a new keymap (setxkbmap, the
// desktop's keyboard settings) and of a group switch, and those notify events
// are read from Qt's own event stream, so nothing is polled. Where there is no
// X display the check is skipped and nothing is reported missing; on a
// learner's display without XKB (a native Wayland client: Qt 6.4 keeps its
// Wayland keymap to itself) the course says once that it could not check.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

class KeyboardLayoutCheck : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit KeyboardLayoutCheck(QObject* parent = nullptr);
    ~KeyboardLayoutCheck() override;

    // How far the layout can be read on a platform: an X display with XKB is
    // read; another display has a learner's keyboard whose layout cannot be
    // read; the offscreen and minimal platforms have no keyboard of a learner.
    enum class Reach { Read, Unreadable, NoKeyboard };
    static Reach reachOn(const QString& platformName, bool hasXkb);

    // Whether the layout is read at all (an X display with XKB).
    bool isChecking() const { return display_ != nullptr; }
    // A learner's keyboard whose layout cannot be read.
    bool isUnreadable() const { return unreadable_; }
    // What the main menu says then.
    static QString unreadableNotice();
    // The small letters of PolishLetters::all() that no key gives, in that
    // order; empty when all are there or the check is skipped.
    const QString& missingLetters() const { return missing_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The layout changed so that other letters are missing (or none).
    void missingLettersChanged(const QString& missing);

private:
    void reread();

    void* display_ = nullptr; // Display*, kept out of this header
    int xkbEventBase_ = -1;
    int group_ = -1;
    QString missing_;
    bool unreadable_ = false;
};
