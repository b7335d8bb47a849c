// The course's command line, read before any window: what runs, what prints
// and with which exit code.

#include "app/commandline.h"
#include "common/version.h"

#include <QtTest>

Q_DECLARE_METATYPE(CommandLine::Session)

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void checkDataDir();
    void classServer();
    void platform_data();
    void platform();
};

void CommandLineTest::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput"); // a part of it
    QTest::addColumn<QString>("standardError");  // a part of it
    QTest::addColumn<QString>("dataDir");

    const QString version = QStringLiteral("orbika ") + QLatin1String(kVersion) + QLatin1Char('\n');
    QTest::newRow("no arguments: the course runs") << QStringList{} << true << 0 << "" << "" << "";
    QTest::newRow("--data-dir DIR") << QStringList{"--data-dir", "/srv/klasa"} << true << 0 << "" << "" << "/srv/klasa";
    QTest::newRow("--data-dir=DIR") << QStringList{"--data-dir=klasa 3b"} << true << 0 << "" << "" << "klasa 3b";
    QTest::newRow("--help prints the options") << QStringList{"--help"} << false << 0 << "--data-dir <FOLDER>" << "" << "";
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "--version" << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << "" << "";
    QTest::newRow("-v") << QStringList{"-v"} << false << 0 << version << "" << "";
    QTest::newRow("--help wins over --data-dir") << QStringList{"--data-dir", "x", "--help"} << false << 0 << "--help" << "" << "";
    QTest::newRow("unknown option: usage on stderr")
        << QStringList{"--fullscreen"} << false << 2 << "" << "Unknown option 'fullscreen'" << "";
    QTest::newRow("unknown option after a good one")
        << QStringList{"--data-dir", "x", "-q"} << false << 2 << "" << "--data-dir <FOLDER>" << "";
    QTest::newRow("--data-dir without a folder") << QStringList{"--data-dir"} << false << 2 << "" << "--data-dir" << "";
    QTest::newRow("--data-dir with an empty folder") << QStringList{"--data-dir", ""} << false << 2 << "" << "--data-dir" << "";
    QTest::newRow("a stray argument") << QStringList{"wyniki.dat"} << false << 2 << "" << "wyniki.dat" << "";
    QTest::newRow("Qt's -platform NAME is let through") << QStringList{"-platform", "wayland"} << true << 0 << "" << "" << "";
    QTest::newRow("--platform NAME is let through")
        << QStringList{"--platform", "xcb", "--data-dir", "d"} << true << 0 << "" << "" << "d";
    QTest::newRow("--help names --platform") << QStringList{"--help"} << false << 0 << "--platform <NAZWA>" << "" << "";
    QTest::newRow("--help names the class server")
        << QStringList{"--help"} << false << 0 << "--class-server <POŁĄCZENIE>" << "" << "";
    QTest::newRow("--class-server with nothing") << QStringList{"--class-server", " "} << false << 2 << ""
                                                 << "--class-server" << "";
    QTest::newRow("--class-setup with nothing") << QStringList{"--class-setup", ""} << false << 2 << ""
                                                << "--class-setup" << "";
    QTest::newRow("--class-export without a file") << QStringList{"--class-export"} << false << 2 << ""
                                                   << "--class-export" << "";
}

void CommandLineTest::outcomes()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, exitCode);
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);
    QFETCH(QString, dataDir);

    const CommandLine::Outcome outcome = CommandLine::parse(QStringList{"/usr/bin/orbika"} + arguments);
    QCOMPARE(outcome.run, run);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.dataDir, dataDir);
    QVERIFY2(outcome.standardOutput.contains(standardOutput), qPrintable(outcome.standardOutput));
    QVERIFY2(outcome.standardError.contains(standardError), qPrintable(outcome.standardError));
    if (standardOutput.isEmpty())
        QVERIFY(outcome.standardOutput.isEmpty());
    if (standardError.isEmpty())
        QVERIFY(outcome.standardError.isEmpty());
    else
        QVERIFY2(outcome.standardError.contains(QStringLiteral("Usage:")), qPrintable(outcome.standardError));
}

void CommandLineTest::checkDataDir()
{
    const CommandLine::Outcome check = CommandLine::parse({"orbika", "--check-data-dir", "--data-dir", "/srv/orbika"});
    QVERIFY(check.run);
    QVERIFY(check.checkDataDir);
    QCOMPARE(check.dataDir, QStringLiteral("/srv/orbika"));
    QVERIFY(!CommandLine::parse({"orbika"}).checkDataDir);
    const QString help = CommandLine::parse({"orbika", "--help"}).standardOutput;
    QVERIFY2(help.contains(QStringLiteral("--check-data-dir")), qPrintable(help));
    QVERIFY2(help.contains(QStringLiteral("/etc/xdg/orbika/orbika.conf")), qPrintable(help));
}

void CommandLineTest::classServer()
{
    const QString conninfo = QStringLiteral("host=serwer dbname=klasa user='sala 3b'");
    const CommandLine::Outcome server = CommandLine::parse({"orbika", "--class-server", conninfo});
    QVERIFY(server.run);
    QCOMPARE(server.classServer, conninfo); // as written, quotes and all
    QVERIFY(server.classSetup.isEmpty() && server.classExport.isEmpty());
    const CommandLine::Outcome setup = CommandLine::parse({"orbika", "--class-setup", "postgresql://serwer/klasa"});
    QCOMPARE(setup.classSetup, QStringLiteral("postgresql://serwer/klasa"));
    const CommandLine::Outcome exported = CommandLine::parse({"orbika", "--class-export", "klasa.csv"});
    QCOMPARE(exported.classExport, QStringLiteral("klasa.csv"));
}

void CommandLineTest::platform_data()
{
    QTest::addColumn<CommandLine::Session>("session");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");

    using S = CommandLine::Session;
    const QStringList none;
    QTest::newRow("Wayland with XWayland: X") << S{{}, ":0", "wayland-0", "wayland"} << none << "xcb";
    QTest::newRow("WAYLAND_DISPLAY alone marks the session") << S{{}, ":1", "wayland-1", {}} << none << "xcb";
    QTest::newRow("XDG_SESSION_TYPE alone marks the session") << S{{}, ":1", {}, "wayland"} << none << "xcb";
    QTest::newRow("Wayland without XWayland: Qt's choice") << S{{}, {}, "wayland-0", "wayland"} << none << "";
    QTest::newRow("X11 session: Qt's choice") << S{{}, ":0", {}, "x11"} << none << "";
    QTest::newRow("no session at all") << S{} << none << "";
    QTest::newRow("QT_QPA_PLATFORM wins") << S{"wayland", ":0", "wayland-0", "wayland"} << none << "";
    QTest::newRow("-platform wins") << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"-platform", "wayland"} << "";
    QTest::newRow("--platform wins") << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"--platform", "wayland"}
                                     << "";
    QTest::newRow("--platform=NAME wins") << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"--platform=wayland"}
                                          << "";
    QTest::newRow("a folder named like the option is no choice")
        << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"--data-dir", "platform"} << "xcb";
}

void CommandLineTest::platform()
{
    QFETCH(CommandLine::Session, session);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QCOMPARE(CommandLine::platformToUse(session, QStringList{"orbika"} + arguments), platform);
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
