// Lock keys on a real X server: the locks are switched on from outside (a key
// press through xdotool, the Scroll Lock light through xset), the exercise
// screen is opened, and the server is asked again. A lock whose switch is 1 is
// off afterwards; a lock whose switch is 0 stays as it was; nothing is ever
// switched on.

#include "engine/exercisewindow.h"
#include "settings/settingsrecord.h"
#include "support/headless.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

// Caps Lock, Num Lock, Scroll Lock.
using Locks = std::array<bool, 3>;
Q_DECLARE_METATYPE(Locks)

namespace {

const char* const kLockNames[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The server's lock lights, as `xset q` reports them.
Locks locks()
{
    const QString report = run(QStringLiteral("xset"), {QStringLiteral("q")});
    Locks on{};
    for (int i = 0; i < 3; ++i) {
        const QRegularExpression light(QString::fromLatin1(kLockNames[i]) + QStringLiteral(":\\s+(on|off)"));
        on[static_cast<std::size_t>(i)] = light.match(report).captured(1) == QLatin1String("on");
    }
    return on;
}

// Switches every lock on the way a user would: Caps Lock and Num Lock by
// their keys, the Scroll Lock light (which has no modifier on Xvfb) by xset.
void switchAllOn()
{
    const Locks now = locks();
    if (!now[0])
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    if (!now[1])
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    if (!now[2])
        run(QStringLiteral("xset"), {QStringLiteral("led"), QStringLiteral("named"), QStringLiteral("Scroll Lock")});
}

void switchAllOff()
{
    const Locks now = locks();
    if (now[0])
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    if (now[1])
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
    if (now[2])
        run(QStringLiteral("xset"), {QStringLiteral("-led"), QStringLiteral("named"), QStringLiteral("Scroll Lock")});
}

} // namespace

class LockKeysTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openingSwitchesOffTheChosenLocks_data();
    void openingSwitchesOffTheChosenLocks();
};

void LockKeysTest::initTestCase()
{
    ORBIKA_SKIP_WITHOUT_SERVERS();
    for (const char* tool : {"xdotool", "xset"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool))));
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    switchAllOn();
    QCOMPARE(locks(), (Locks{true, true, true}));
    switchAllOff();
    QCOMPARE(locks(), (Locks{false, false, false}));
}

void LockKeysTest::openingSwitchesOffTheChosenLocks_data()
{
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<int>("capsOff");
    QTest::addColumn<int>("numOff");
    QTest::addColumn<int>("scrollOff");
    QTest::addColumn<Locks>("after");

    QTest::newRow("Caps Lock on, CapsLockOff 1: off") << true << 1 << 0 << 0 << Locks{false, true, true};
    QTest::newRow("Caps Lock on, CapsLockOff 0: stays on") << true << 0 << 0 << 0 << Locks{true, true, true};
    QTest::newRow("Num Lock on, NumLockOff 1: off") << true << 0 << 1 << 0 << Locks{true, false, true};
    QTest::newRow("Scroll Lock on, ScrollLockOff 1: off") << true << 0 << 0 << 1 << Locks{true, true, false};
    QTest::newRow("all switches 1: all off") << true << 1 << 1 << 1 << Locks{false, false, false};
    QTest::newRow("switch 2 counts as 0") << true << 2 << 2 << 2 << Locks{true, true, true};
    QTest::newRow("locks that are off stay off") << false << 1 << 1 << 1 << Locks{false, false, false};
    QTest::newRow("and are never switched on") << false << 0 << 0 << 0 << Locks{false, false, false};
}

void LockKeysTest::openingSwitchesOffTheChosenLocks()
{
    QFETCH(bool, startOn);
    QFETCH(int, capsOff);
    QFETCH(int, numOff);
    QFETCH(int, scrollOff);
    QFETCH(Locks, after);

    TestFolder folder({QStringLiteral("fx_key"), QStringLiteral("ed_3")});
    SettingsRecord record = SettingsRecord::defaults();
    record.setCapsLockOff(static_cast<std::uint8_t>(capsOff));
    record.setNumLockOff(static_cast<std::uint8_t>(numOff));
    record.setScrollLockOff(static_cast<std::uint8_t>(scrollOff));
    folder.write(QStringLiteral("konfig.dat"), record.bytes());
    if (startOn)
        switchAllOn();
    else
        switchAllOff();

    // Opened the way the main menu opens an exercise.
    ExerciseWindow form;
    form.open(5);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(locks(), after);
}

ORBIKA_HEADLESS_MAIN(LockKeysTest, true, false)
#include "tst_lockkeys_e2e.moc"
