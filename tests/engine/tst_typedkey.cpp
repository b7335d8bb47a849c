// Which key presses reach a drill, as the exercise screen receives them from
// the window system: key, modifiers and text.

#include "engine/typedkey.h"

#include <QtTest>

class TypedKeyTest : public QObject {
    Q_OBJECT
private slots:
    void keyPress_data();
    void keyPress();
};

void TypedKeyTest::keyPress_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("typed");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const QByteArray nothing;
    // Typed characters, as Windows-1250 bytes.
    QTest::newRow("a letter") << int(Qt::Key_A) << none << "a" << QByteArray("a");
    QTest::newRow("Shift and a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A"
                                        << QByteArray("A");
    QTest::newRow("Space") << int(Qt::Key_Space) << none << " " << QByteArray(" ");
    QTest::newRow("a digit on the keypad") << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "5"
                                           << QByteArray("5");
    QTest::newRow("AltGr+a types ą") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::GroupSwitchModifier)
                                     << QStringLiteral("ą") << QByteArray("\xB9");
    QTest::newRow("AltGr+Shift+z types Ż")
        << int(Qt::Key_Z) << (Qt::GroupSwitchModifier | Qt::ShiftModifier) << QStringLiteral("Ż")
        << QByteArray("\xAF");
    QTest::newRow("AltGr reported with Alt still types") << int(Qt::Key_E)
                                                        << (Qt::GroupSwitchModifier | Qt::AltModifier)
                                                        << QStringLiteral("ę") << QByteArray("\xEA");
    // The keys the drills use by their codes.
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << "\r" << QByteArray("\x0D");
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
    QTest::newRow("a lone Shift") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << ""
                                  << nothing;
    QTest::newRow("left Alt+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "a" << nothing;
    QTest::newRow("left Alt+Shift+a") << int(Qt::Key_A) << (Qt::AltModifier | Qt::ShiftModifier) << "A"
                                      << nothing;
    QTest::newRow("Ctrl+a carries 0x01") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier) << "\x01"
                                         << nothing;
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
    QCOMPARE(TypedKey::bytes(key, modifiers, text).toHex(' '), typed.toHex(' '));
}

QTEST_GUILESS_MAIN(TypedKeyTest)
#include "tst_typedkey.moc"
