// The course's command line, read before any window: what runs, what prints
// and with which exit code.

#include "app/commandline.h"
#include "common/version.h"

#include <QtTest>

// Exercises the functions of CommandLine by handing them argument lists and environment values,
// with no window or display needed. Two tables feed parse() and platformToUse() row by row, and
// shorter tests cover the data folder check, the class options and the help text. The command
// suggested when there is no display is tested against real files in a temporary folder, since it
// depends on where a link on PATH leads. Session is declared a metatype here because a test table
// stores its cells by metatype.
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
    void helpNamesEveryOption();
    void commandToSuggest_data();
    void commandToSuggest();
};

// Each row gives its cells in the order of the columns, and their types must match them: a plain
// literal is stored as a QString, so the text columns have to be QString. Rows that end in an
// error expect run false, exit code 2 and an empty data folder.
void CommandLineTest::outcomes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("standardOutput"); // a part of it
    QTest::addColumn<QString>("standardError");  // a part of it
    QTest::addColumn<QString>("dataDir");

    // Built from kVersion, so a new version number needs no change here. The newline is part of
    // the expected text.
    const QString version = QStringLiteral("orbika ") + QLatin1String(kVersion) + QLatin1Char('\n');
    QTest::newRow("no arguments: the course runs") << QStringList{} << true << 0 << "" << "" << "";
    QTest::newRow("--data-dir DIR") << QStringList{"--data-dir", "/srv/klasa"} << true << 0 << "" << "" << "/srv/klasa";
    QTest::newRow("--data-dir=DIR") << QStringList{"--data-dir=klasa 3b"} << true << 0 << "" << "" << "klasa 3b";
    QTest::newRow("--help prints the options") << QStringList{"--help"} << false << 0 << "--data-dir <FOLDER>" << "" << "";
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "--version" << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << "" << "";
    QTest::newRow("-v") << QStringList{"-v"} << false << 0 << version << "" << "";
    // The folder given before --help is not reported: the row expects an empty dataDir, although
    // "x" was a valid value.
    QTest::newRow("--help wins over --data-dir") << QStringList{"--data-dir", "x", "--help"} << false << 0 << "--help" << "" << "";
    QTest::newRow("unknown option: usage on stderr")
        << QStringList{"--fullscreen"} << false << 2 << "" << "orbika: nieznana opcja „--fullscreen”." << "";
    // The whole word is quoted back in the message; it is not split into single letters such as -f
    // and -u.
    QTest::newRow("unknown option with one dash") << QStringList{"-fullscreen"} << false << 2 << ""
                                                  << "nieznana opcja „-fullscreen”." << "";
    // The good option does not survive the bad one: dataDir stays empty. The text looked for comes
    // from the option list that follows the error.
    QTest::newRow("unknown option after a good one")
        << QStringList{"--data-dir", "x", "-q"} << false << 2 << "" << "--data-dir <FOLDER>" << "";
    QTest::newRow("--data-dir without a folder")
        << QStringList{"--data-dir"} << false << 2 << "" << "brak wartości po „--data-dir”." << "";
    // The value joined by "=" belongs to --data-dir alone, so "x" must not be taken for the
    // missing platform name.
    QTest::newRow("--platform without a name after --data-dir=DIR")
        << QStringList{"--data-dir=x", "--platform"} << false << 2 << "" << "brak wartości po „--platform”." << "";
    QTest::newRow("a value for --help") << QStringList{"--help=tak"} << false << 2 << ""
                                        << "opcja „--help” nie przyjmuje wartości." << "";
    // An empty value differs from a missing one: the argument is there, but it names no folder and
    // is refused as well.
    QTest::newRow("--data-dir with an empty folder") << QStringList{"--data-dir", ""} << false << 2 << "" << "--data-dir" << "";
    QTest::newRow("a stray argument") << QStringList{"wyniki.dat"} << false << 2 << ""
                                      << "nieoczekiwany argument „wyniki.dat”." << "";
    // Qt reads this option itself, so parse() must accept it and its value, while other words with
    // one dash, such as -fullscreen, are errors.
    QTest::newRow("Qt's -platform NAME is let through") << QStringList{"-platform", "wayland"} << true << 0 << "" << "" << "";
    // "xcb" must be consumed as the option's value. Otherwise it would count as a stray argument,
    // and the --data-dir after it would not yield "d".
    QTest::newRow("--platform NAME is let through")
        << QStringList{"--platform", "xcb", "--data-dir", "d"} << true << 0 << "" << "" << "d";
    QTest::newRow("--help names --platform") << QStringList{"--help"} << false << 0 << "--platform <NAZWA>" << "" << "";
    QTest::newRow("--help names the class server")
        << QStringList{"--help"} << false << 0 << "--class-server <POŁĄCZENIE>" << "" << "";
    // A value of blanks alone counts as nothing, just like the empty one in the next row.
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

    // The program's own path comes first, as in the argument list of a running program, so the row
    // without arguments still passes one element.
    const CommandLine::Outcome outcome = CommandLine::parse(QStringList{"/usr/bin/orbika"} + arguments);
    QCOMPARE(outcome.run, run);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.dataDir, dataDir);
    QVERIFY2(outcome.standardOutput.contains(standardOutput), qPrintable(outcome.standardOutput));
    // The course's own Polish help, never the parser's English one.
    for (const QString& english : {QStringLiteral("Usage:"), QStringLiteral("Options:"), QStringLiteral("Unknown")})
        QVERIFY2(!(outcome.standardOutput + outcome.standardError).contains(english),
                 qPrintable(outcome.standardOutput + outcome.standardError));
    QVERIFY2(outcome.standardError.contains(standardError), qPrintable(outcome.standardError));
    // Every string contains the empty one, so the checks above prove nothing for a row that
    // expects no output. Here an empty cell means that the stream stays silent, and an error must
    // bring the usage line with it.
    if (standardOutput.isEmpty())
        QVERIFY(outcome.standardOutput.isEmpty());
    if (standardError.isEmpty())
        QVERIFY(outcome.standardError.isEmpty());
    else
        QVERIFY2(outcome.standardError.contains(QStringLiteral("Użycie: orbika [opcje]")), qPrintable(outcome.standardError));
}

void CommandLineTest::checkDataDir()
{
    const CommandLine::Outcome check = CommandLine::parse({"orbika", "--check-data-dir", "--data-dir", "/srv/orbika"});
    // The check counts as a run, unlike --help and --version, and it keeps the folder given beside
    // it.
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
    // Each class option fills its own field and leaves the other two empty.
    QVERIFY(server.classSetup.isEmpty() && server.classExport.isEmpty());
    const CommandLine::Outcome setup = CommandLine::parse({"orbika", "--class-setup", "postgresql://serwer/klasa"});
    QCOMPARE(setup.classSetup, QStringLiteral("postgresql://serwer/klasa"));
    const CommandLine::Outcome exported = CommandLine::parse({"orbika", "--class-export", "klasa.csv"});
    QCOMPARE(exported.classExport, QStringLiteral("klasa.csv"));
}

// The four values of a Session are, in order, QT_QPA_PLATFORM, the X display, WAYLAND_DISPLAY and
// XDG_SESSION_TYPE; {} leaves one unset. An empty result leaves the choice to Qt, and
// "xcb;wayland" is a list that Qt tries from left to right.
void CommandLineTest::platform_data()
{
    QTest::addColumn<CommandLine::Session>("session");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");

    using S = CommandLine::Session;
    const QStringList none;
    // Natively only when the X display cannot be reached.
    QTest::newRow("Wayland with XWayland: X") << S{{}, ":0", "wayland-0", "wayland"} << none << "xcb;wayland";
    QTest::newRow("WAYLAND_DISPLAY alone marks the session") << S{{}, ":1", "wayland-1", {}} << none << "xcb;wayland";
    // Without WAYLAND_DISPLAY there is no Wayland socket named to fall back on, so the list holds
    // X alone.
    QTest::newRow("XDG_SESSION_TYPE alone marks the session") << S{{}, ":1", {}, "wayland"} << none << "xcb";
    QTest::newRow("Wayland without XWayland: Qt's choice") << S{{}, {}, "wayland-0", "wayland"} << none << "";
    QTest::newRow("X11 session: Qt's choice") << S{{}, ":0", {}, "x11"} << none << "";
    QTest::newRow("no session at all") << S{} << none << "";
    // A choice already made, in the environment or by an option in the rows below, gives an empty
    // result, so that nothing overrides it.
    QTest::newRow("QT_QPA_PLATFORM wins") << S{"wayland", ":0", "wayland-0", "wayland"} << none << "";
    QTest::newRow("-platform wins") << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"-platform", "wayland"} << "";
    QTest::newRow("--platform wins") << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"--platform", "wayland"}
                                     << "";
    QTest::newRow("--platform=NAME wins") << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"--platform=wayland"}
                                          << "";
    // Here "platform" is the value of --data-dir and has no dash, so the usual choice stands.
    QTest::newRow("a folder named like the option is no choice")
        << S{{}, ":0", "wayland-0", "wayland"} << QStringList{"--data-dir", "platform"} << "xcb;wayland";
}

void CommandLineTest::platform()
{
    QFETCH(CommandLine::Session, session);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QCOMPARE(CommandLine::platformToUse(session, QStringList{"orbika"} + arguments), platform);
}

void CommandLineTest::helpNamesEveryOption()
{
    const QString help = CommandLine::parse({QStringLiteral("orbika"), QStringLiteral("--help")}).standardOutput;
    QVERIFY(help.startsWith(QStringLiteral("Użycie: orbika [opcje]\n")));
    for (const char* option : {"-h, --help", "-v, --version", "--data-dir <FOLDER>", "--platform <NAZWA>", "Opcje:",
                               "historia.sqlite", "~/.local/share/orbika/", "orbika.portable"})
        QVERIFY2(help.contains(QString::fromUtf8(option)), option);
}

// The command the message without a display suggests: the installed name
// when PATH leads to this very program, else the program's own path.
void CommandLineTest::commandToSuggest_data()
{
    QTest::addColumn<QString>("path"); // folders of the fixture below, ':'-separated
    QTest::addColumn<bool>("byName");
    // "other" holds no orbika, so the search goes on to "bin", whose link resolves to the program
    // itself.
    QTest::newRow("installed: bin/orbika links to the program") << "other:bin" << true;
    QTest::newRow("not on PATH") << "other" << false;
    // "bin" would match, but "elsewhere" comes first and holds a different file. Typing the bare
    // name would start that one, so the full path is expected.
    QTest::newRow("another orbika on PATH") << "elsewhere:bin" << false;
    QTest::newRow("empty PATH") << "" << false;
}

void CommandLineTest::commandToSuggest()
{
    QFETCH(QString, path);
    QFETCH(bool, byName);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir folder(root.path());
    for (const char* name : {"lib/orbika", "bin", "other", "elsewhere"})
        QVERIFY(folder.mkpath(QString::fromLatin1(name)));
    const QString program = folder.filePath(QStringLiteral("lib/orbika/orbika"));
    // Both files are empty and are never started. They get the execute permission because a lookup
    // on PATH passes over files without it, and the one in "elsewhere" has to be found to hide the
    // link.
    for (const QString& file : {program, folder.filePath(QStringLiteral("elsewhere/orbika"))}) {
        QFile executable(file);
        QVERIFY(executable.open(QIODevice::WriteOnly));
        QVERIFY(executable.setPermissions(executable.permissions() | QFileDevice::ExeOwner));
    }
    // The target is relative to the folder of the link, so from "bin" it leads up to the root and
    // down to lib/orbika/orbika.
    QVERIFY(QFile::link(QStringLiteral("../lib/orbika/orbika"), folder.filePath(QStringLiteral("bin/orbika"))));
    QStringList folders;
    // Without SkipEmptyParts the empty path would split into one empty name and put the root
    // folder on PATH instead of nothing.
    for (const QString& name : path.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << folder.filePath(name);

    const QString suggested = CommandLine::commandToSuggest(program, folders.join(QLatin1Char(':')));
    QCOMPARE(suggested, byName ? QStringLiteral("orbika") : program);
    const QString message = CommandLine::noDisplayMessage(suggested);
    // The command must follow the screen size directly and end its line, so that it can be copied
    // whole.
    QVERIFY2(message.contains(QStringLiteral("x24\" ") + suggested + QLatin1Char('\n')), qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("./orbika")));
}

// Creates a QCoreApplication only, so these tests also run where no display exists.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
