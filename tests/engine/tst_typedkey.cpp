// Which key presses reach a drill, as the exercise screen receives them from
// the window system: key, modifiers, text and Caps Lock.

#include "engine/typedkey.h"

#include <QtTest>

// Pins the bytes a drill receives for a key press, and the Caps Lock state that can be read back
// from typed text. Tests come in pairs: the slot ending in _data fills a table, and Qt Test runs
// the slot of the same name once for each row, which fetches its values by column name. Column
// names and types must therefore agree on both sides. The fixture has no state and the functions
// under test are called on the class or namespace itself, so a row can be run alone and in any
// order.
class TypedKeyTest : public QObject {
    Q_OBJECT
private slots:
    void keyPress_data();
    void keyPress();
    void underCapsLock_data();
    void underCapsLock();
    void capsLockReadFromText_data();
    void capsLockReadFromText();
};

void TypedKeyTest::keyPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("typed");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The empty array means that the press must not reach a drill at all. That differs from a
    // wrong key, which still yields a byte to be judged.
    const QByteArray nothing;
    // Typed characters, as Windows-1250 bytes.
    QTest::newRow("a letter") << int(Qt::Key_A) << none << "a" << QByteArray("a");
    QTest::newRow("Shift and a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A"
                                        << QByteArray("A");
    QTest::newRow("Space") << int(Qt::Key_Space) << none << " " << QByteArray(" ");
    QTest::newRow("a digit on the keypad") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "5"
                                           << QByteArray("5");
    // One byte is expected, 0xB9, and not the two bytes of UTF-8: drills compare single
    // Windows-1250 codes.
    QTest::newRow("AltGr+a types ą") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::GroupSwitchModifier)
                                     << QStringLiteral("ą") << QByteArray("\xB9");
    QTest::newRow("AltGr+Shift+z types Ż")
        << int(Qt::Key_Z) << (Qt::GroupSwitchModifier | Qt::ShiftModifier) << QStringLiteral("Ż")
        << QByteArray("\xAF");
    // AltGr may be reported together with Alt. The group switch has to outrank the Alt rule tested
    // further down, or this ę would be dropped like left Alt+a.
    QTest::newRow("AltGr reported with Alt still types") << int(Qt::Key_E)
                                                        << (Qt::GroupSwitchModifier | Qt::AltModifier)
                                                        << QStringLiteral("ę") << QByteArray("\xEA");
    // The keys the drills use by their codes.
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << QByteArray("\x0D");
    // Qt gives the two Enter keys different codes, Key_Return and Key_Enter; both must end as
    // 0x0D.
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "\r"
                                         << QByteArray("\x0D");
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << QByteArray("\x08");
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << QByteArray("\x1B");
    QTest::newRow("Tab, judged as a wrong key") << int(Qt::Key_Tab) << none << "\t" << QByteArray("\t");
    // Keys that type nothing.
    QTest::newRow("Delete carries 0x7F") << int(Qt::Key_Delete) << none << "\x7f" << nothing;
    QTest::newRow("F5") << int(Qt::Key_F5) << none << "" << nothing;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << none << "" << nothing;
    QTest::newRow("down arrow") << int(Qt::Key_Down) << none << "" << nothing;
    // A modifier pressed alone has no text, so it must not count as a wrong key while the user is
    // on the way to a capital.
    QTest::newRow("a lone Shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << ""
                                  << nothing;
    // The text is a plain "a" here, so the modifiers alone decide that nothing is typed.
    QTest::newRow("left Alt+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "a" << nothing;
    QTest::newRow("left Alt+Shift+a") << int(Qt::Key_A) << (Qt::AltModifier | Qt::ShiftModifier) << "A"
                                      << nothing;
    QTest::newRow("Ctrl+a carries 0x01") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x01"
                                         << nothing;
    // Throwing out control characters would stop Ctrl+a but not this row, whose text is a
    // printable digit. Ctrl itself has to be looked at.
    QTest::newRow("Ctrl+1 carries the digit") << int(Qt::Key_1) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                              << "1" << nothing;
    QTest::newRow("logo key+e") << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::MetaModifier) << "e" << nothing;
}

void TypedKeyTest::keyPress()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QByteArray, typed);
    // Both sides are compared as spaced hex, so a failure prints codes such as "b9" or "0d"
    // instead of unprintable bytes.
    QCOMPARE(TypedKey::bytes(key, modifiers, text).toHex(' '), typed.toHex(' '));
}

// A column type must be known to Qt's meta-type system. The macro has to stand outside any
// namespace and before the first addColumn or QFETCH of this type.
Q_DECLARE_METATYPE(TypedKey::CapsLock)

// A key is judged as the key and Shift pressed, whatever Caps Lock did to its text.
void TypedKeyTest::underCapsLock_data()
{
    using Lock = TypedKey::CapsLock;
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // The text as delivered, with Caps Lock already applied to it. In the letter rows with the
    // lock on, its case is therefore the opposite of the expected byte's.
    QTest::addColumn<QString>("text");
    QTest::addColumn<TypedKey::CapsLock>("capsLock");
    QTest::addColumn<QByteArray>("typed");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers altGr = Qt::GroupSwitchModifier;
    // Caps Lock on, as the window system reports it.
    QTest::newRow("a under Caps Lock is a") << int(Qt::Key_A) << none << "A" << Lock::On << QByteArray("a");
    QTest::newRow("Shift+a under Caps Lock is A") << int(Qt::Key_A) << shift << "a" << Lock::On << QByteArray("A");
    // Case cannot be changed by the ASCII distance of 0x20: Ą is 0xA5 and ą is 0xB9 in
    // Windows-1250, a distance of 0x14.
    QTest::newRow("AltGr+a under Caps Lock is ą") << int(Qt::Key_A) << altGr << QStringLiteral("Ą") << Lock::On
                                                << QByteArray("\xB9");
    QTest::newRow("AltGr+Shift+z under Caps Lock is Ż")
        << int(Qt::Key_Z) << (altGr | shift) << QStringLiteral("ż") << Lock::On << QByteArray("\xAF");
    QTest::newRow("a digit is untouched") << int(Qt::Key_1) << none << "1" << Lock::On << QByteArray("1");
    // For a shifted symbol the key code is that of the symbol, Key_Exclam and not Key_1. It has no
    // case, so Caps Lock must leave it alone.
    QTest::newRow("Shift+1 is still !") << int(Qt::Key_Exclam) << shift << "!" << Lock::On << QByteArray("!");
    QTest::newRow("Space") << int(Qt::Key_Space) << none << " " << Lock::On << QByteArray(" ");
    QTest::newRow("Enter keeps its code") << int(Qt::Key_Return) << none << "\r" << Lock::On << QByteArray("\x0D");
    // Undoing Caps Lock must not bring back a press that the Alt rule refuses.
    QTest::newRow("left Alt+a still types nothing") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier)
                                                    << "A" << Lock::On << QByteArray();
    // The text is taken as it comes while Caps Lock is off.
    QTest::newRow("off: the text as typed") << int(Qt::Key_A) << none << "A" << Lock::Off << QByteArray("A");
    // Unknown (a display that does not say): the case follows Shift.
    QTest::newRow("unknown, A without Shift") << int(Qt::Key_A) << none << "A" << Lock::Unknown << QByteArray("a");
    // This row and the next give the same byte from opposite texts: with Shift held, "a" and "A"
    // both become "A" when the lock is unknown.
    QTest::newRow("unknown, a with Shift") << int(Qt::Key_A) << shift << "a" << Lock::Unknown << QByteArray("A");
    QTest::newRow("unknown, A with Shift") << int(Qt::Key_A) << shift << "A" << Lock::Unknown << QByteArray("A");
    // AltGr does not count as Shift, so the letter stays small: 0x9C.
    QTest::newRow("unknown, ś without Shift") << int(Qt::Key_S) << altGr << QStringLiteral("ś") << Lock::Unknown
                                              << QByteArray("\x9C");
}

void TypedKeyTest::underCapsLock()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(TypedKey::CapsLock, capsLock);
    QFETCH(QByteArray, typed);
    QCOMPARE(TypedKey::bytes(key, modifiers, text, capsLock).toHex(' '), typed.toHex(' '));
}

void TypedKeyTest::capsLockReadFromText_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capsLock"); // 1 on, 0 off, -1 cannot tell

    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // Case and Shift contradict each other: a capital without Shift can only come from Caps Lock,
    // hence 1. The next two rows are contradictions of the same kind.
    QTest::newRow("A without Shift") << Qt::KeyboardModifiers() << "A" << 1;
    QTest::newRow("a with Shift") << shift << "a" << 1;
    QTest::newRow("Ę without Shift") << Qt::KeyboardModifiers(Qt::GroupSwitchModifier) << QStringLiteral("Ę") << 1;
    // Case and Shift agree, which tells that the lock is off, hence 0.
    QTest::newRow("a without Shift") << Qt::KeyboardModifiers() << "a" << 0;
    QTest::newRow("A with Shift") << shift << "A" << 0;
    // A digit or symbol looks the same with the lock on or off, so the answer must be "cannot
    // tell" and not "off".
    QTest::newRow("a digit") << Qt::KeyboardModifiers() << "7" << -1;
    QTest::newRow("a symbol with Shift") << shift << "?" << -1;
    QTest::newRow("nothing typed") << Qt::KeyboardModifiers() << "" << -1;
}

void TypedKeyTest::capsLockReadFromText()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(int, capsLock);
    const std::optional<bool> seen = TypedKey::capsLockFromText(text, modifiers);
    // The condition asks whether there is an answer, not what it is: a present false gives 0, and
    // only a missing value gives -1.
    QCOMPARE(seen ? int(*seen) : -1, capsLock);
}

QTEST_GUILESS_MAIN(TypedKeyTest)
#include "tst_typedkey.moc"
