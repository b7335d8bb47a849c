// How far the keyboard layout can be read on each windowing platform: only an
// X display with XKB is read; any other display of a learner gets the notice
// that the layout could not be checked, and the test platforms get nothing.
// And where a key press says whether Caps Lock is on.

#include "media/keyboardlayout.h"
#include "media/lockkeys.h"

#include <QtTest>

using Reach = KeyboardLayoutCheck::Reach;
Q_DECLARE_METATYPE(KeyboardLayoutCheck::Reach)

class KeyboardLayoutReachTest : public QObject {
    Q_OBJECT
private slots:
    void reach_data();
    void reach();
    void unreadableNoticeSaysHowToChoosePolish();
    void capsLockFromAKeyPress_data();
    void capsLockFromAKeyPress();
};

void KeyboardLayoutReachTest::reach_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("xkb");
    QTest::addColumn<Reach>("reach");
    QTest::newRow("X display with XKB (also XWayland)") << "xcb" << true << Reach::Read;
    QTest::newRow("X display without XKB") << "xcb" << false << Reach::Unreadable;
    QTest::newRow("native Wayland") << "wayland" << false << Reach::Unreadable;
    QTest::newRow("Wayland with EGL") << "wayland-egl" << false << Reach::Unreadable;
    QTest::newRow("a framebuffer console") << "linuxfb" << false << Reach::Unreadable;
    QTest::newRow("offscreen (tests)") << "offscreen" << false << Reach::NoKeyboard;
    QTest::newRow("minimal") << "minimal" << false << Reach::NoKeyboard;
    QTest::newRow("no application") << "" << false << Reach::NoKeyboard;
}

void KeyboardLayoutReachTest::reach()
{
    QFETCH(QString, platform);
    QFETCH(bool, xkb);
    QFETCH(Reach, reach);
    QCOMPARE(KeyboardLayoutCheck::reachOn(platform, xkb), reach);
}

void KeyboardLayoutReachTest::unreadableNoticeSaysHowToChoosePolish()
{
    const QString notice = KeyboardLayoutCheck::unreadableNotice();
    QVERIFY(notice.startsWith(QStringLiteral("Nie można sprawdzić układu klawiatury")));
    QVERIFY(notice.contains(QStringLiteral("wybierz układ „Polski” w ustawieniach klawiatury")));
    // setxkbmap reaches no Wayland compositor: not offered here.
    QVERIFY(!notice.contains(QStringLiteral("setxkbmap")));
}

void KeyboardLayoutReachTest::capsLockFromAKeyPress_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("read");
    QTest::newRow("X display (also XWayland)") << "xcb" << true;
    QTest::newRow("native Wayland") << "wayland" << true;
    // A platform asked for by its variant's name is Wayland all the same.
    QTest::newRow("Wayland with EGL") << "wayland-egl" << true;
    QTest::newRow("offscreen (tests)") << "offscreen" << true;
    QTest::newRow("a framebuffer console") << "linuxfb" << false;
    QTest::newRow("no application") << "" << false;
}

void KeyboardLayoutReachTest::capsLockFromAKeyPress()
{
    QFETCH(QString, platform);
    QFETCH(bool, read);
    constexpr quint32 kShift = 1, kLock = 2, kControl = 4;
    const std::optional<bool> on = LockKeys::capsLockIn(platform, kLock | kShift);
    const std::optional<bool> off = LockKeys::capsLockIn(platform, kShift | kControl);
    QCOMPARE(on.has_value(), read);
    QCOMPARE(off.has_value(), read);
    if (read)
        QVERIFY(*on && !*off);
}

QTEST_GUILESS_MAIN(KeyboardLayoutReachTest)
#include "tst_keyboardlayout_reach.moc"
