// The keyboard layout check on a real X server: the layout is switched from
// outside with setxkbmap, and the check must follow by itself
// (XKB notify events) and name exactly the Polish letters no key gives.

#include "engine/polishletters.h"
#include "media/keyboardlayout.h"
#include "support/headless.h"
#include "support/testfolder.h"

#include <QApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QDeadlineTimer>
#include <QtTest>

#include <X11/XKBlib.h>
#include <QtGui/qguiapplication_platform.h>

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool setLayout(const QString& layout)
{
    return run(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout});
}

// Waits until the check reports `missing`, through its signal only.
bool settlesOn(KeyboardLayoutCheck& check, QSignalSpy& spy, const QString& missing)
{
    for (QDeadlineTimer deadline(30000); check.missingLetters() != missing && !deadline.hasExpired();)
        spy.wait(20);
    return check.missingLetters() == missing && !spy.isEmpty() && spy.last().at(0).toString() == missing;
}

} // namespace

class KeyboardLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readsTheLayoutInUse_data();
    void readsTheLayoutInUse();
    void followsLayoutChanges();
    void followsAGroupSwitch();
    void followsAChangeToSomeLetters();
    void exercisesOfTheBuiltCourse();
};

void KeyboardLayoutTest::init()
{
    ORBIKA_SKIP_WITHOUT_SERVERS();
    QVERIFY(setLayout(QStringLiteral("us")));
}

void KeyboardLayoutTest::readsTheLayoutInUse_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("missing");
    QTest::newRow("us") << QStringLiteral("us") << PolishLetters::all();
    QTest::newRow("de: only ł, on AltGr+L") << QStringLiteral("de") << QStringLiteral("ąćęńóśźż");
    QTest::newRow("hu: ł and ó") << QStringLiteral("hu") << QStringLiteral("ąćęńśźż");
    QTest::newRow("pl") << QStringLiteral("pl") << QString();
    QTest::newRow("pl first of two") << QStringLiteral("pl,us") << QString();
    QTest::newRow("us first of two: pl only after a switch") << QStringLiteral("us,pl") << PolishLetters::all();
}

void KeyboardLayoutTest::readsTheLayoutInUse()
{
    QFETCH(QString, layout);
    QFETCH(QString, missing);
    QVERIFY(setLayout(layout));
    KeyboardLayoutCheck check;
    QVERIFY(check.isChecking());
    QCOMPARE(check.missingLetters(), missing);
}

void KeyboardLayoutTest::followsLayoutChanges()
{
    KeyboardLayoutCheck check;
    QSignalSpy spy(&check, &KeyboardLayoutCheck::missingLettersChanged);
    QCOMPARE(check.missingLetters(), PolishLetters::all());
    QVERIFY(setLayout(QStringLiteral("pl")));
    QVERIFY(settlesOn(check, spy, QString()));
    QVERIFY(setLayout(QStringLiteral("us")));
    QVERIFY(settlesOn(check, spy, PolishLetters::all()));
    // The same layout again: nothing changed, nothing is signalled. The X
    // server reports changes in order, so once the next real change has been
    // signalled, a signal for the repeated layout would have come before it.
    const qsizetype before = spy.size();
    QVERIFY(setLayout(QStringLiteral("us")));
    QVERIFY(setLayout(QStringLiteral("pl")));
    QVERIFY(settlesOn(check, spy, QString()));
    QCOMPARE(spy.size(), before + 1);
}

void KeyboardLayoutTest::followsAGroupSwitch()
{
    QVERIFY(setLayout(QStringLiteral("us,pl")));
    KeyboardLayoutCheck check;
    QSignalSpy spy(&check, &KeyboardLayoutCheck::missingLettersChanged);
    QCOMPARE(check.missingLetters(), PolishLetters::all());
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    XkbLockGroup(display, XkbUseCoreKbd, 1);
    XSync(display, False);
    QVERIFY(settlesOn(check, spy, QString()));
    XkbLockGroup(display, XkbUseCoreKbd, 0);
    XSync(display, False);
    QVERIFY(settlesOn(check, spy, PolishLetters::all()));
}

// From one layout to another that has some of the letters: exactly the rest
// are reported.
void KeyboardLayoutTest::followsAChangeToSomeLetters()
{
    KeyboardLayoutCheck check;
    QSignalSpy spy(&check, &KeyboardLayoutCheck::missingLettersChanged);
    QVERIFY(setLayout(QStringLiteral("hu")));
    QVERIFY2(settlesOn(check, spy, QStringLiteral("ąćęńśźż")), qPrintable(check.missingLetters()));
}

// With the lesson files the build makes: exercise 24 asks for letters a us
// layout lacks, exercise 1 for none.
void KeyboardLayoutTest::exercisesOfTheBuiltCourse()
{
    TestFolder folder;
    for (const char* file : {"ciagi.fas", "k_wyrazy.fas", "d_wyrazy.fas", "zdania.fas"})
        folder.linkAsset(QString::fromLatin1(file));
    KeyboardLayoutCheck check;
    const QString missing = check.missingLetters();
    QCOMPARE(missing, PolishLetters::all());
    QCOMPARE(PolishLetters::neededByExercise(1, missing), QString());
    for (int exercise = 21; exercise <= 24; ++exercise)
        QVERIFY2(!PolishLetters::neededByExercise(exercise, missing).isEmpty(), qPrintable(QString::number(exercise)));
    QVERIFY(setLayout(QStringLiteral("pl")));
    QSignalSpy spy(&check, &KeyboardLayoutCheck::missingLettersChanged);
    QVERIFY(settlesOn(check, spy, QString()));
    QCOMPARE(PolishLetters::neededByExercise(24, check.missingLetters()), QString());
}

ORBIKA_HEADLESS_MAIN(KeyboardLayoutTest, true, false)
#include "tst_keyboardlayout_e2e.moc"
