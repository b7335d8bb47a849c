#pragma once
// Which Polish letters the keyboard layout in use cannot type. On an X display
// the active XKB keymap is read: a letter is missing when no key of the
// current group produces it at any level. The check follows the layout while
// the course runs: XKB tells every client of a new keymap (setxkbmap, the
// desktop's keyboard settings) and of a group switch, and those notify events
// are read from Qt's own event stream, so nothing is polled. Where there is no
// X display (the offscreen platform, Wayland) the check is skipped and nothing
// is reported missing.

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

class KeyboardLayoutCheck : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit KeyboardLayoutCheck(QObject* parent = nullptr);
    ~KeyboardLayoutCheck() override;

    // Whether the layout is read at all (an X display with XKB).
    bool isChecking() const { return display_ != nullptr; }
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
};
