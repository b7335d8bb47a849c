/*
 * Turns the program's arguments and environment into plain values and texts for the caller, which
 * does the printing and exiting. The arguments become a string list with the program's name first;
 * parse() makes an Outcome of it, with refusal() putting a parser error into Polish. The choice of
 * windowing platform works on a Session value instead of reading the environment itself, so it
 * depends on its parameters alone. The last two functions word the advice for a start without a
 * display.
 */
#include "app/commandline.h"

#include "common/version.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>

namespace {

// Both the prefix of printed lines and the file name that commandToSuggest() looks for in the
// search path. The help text and noDisplayMessage() spell the name out themselves.
const QString kProgram = QStringLiteral("orbika");

// The course's own help in Polish: QCommandLineParser's would say "Usage:"
// and "Options:", and it is read before any translation can be loaded.
QString usage()
{
    // Nothing ties this text to the parser: a new option has to be added here, to the list in
    // parse() and, if it takes a value, to the list passed to refusal().
    return QStringLiteral(
        "Użycie: orbika [opcje]\n"
        "Orbika — kurs maszynopisania: nauka pisania bezwzrokowego dziesięcioma palcami.\n"
        "\n"
        "Opcje:\n"
        "  -h, --help           Pokazuje tę pomoc i kończy pracę.\n"
        "  -v, --version        Pokazuje wersję programu i kończy pracę.\n"
        "  --data-dir <FOLDER>  Folder ustawień i wyników zamiast domyślnego (tworzony,\n"
        "                       gdy go nie ma), np. wspólny folder klasy.\n"
        "  --check-data-dir     Pokazuje folder danych (skąd wskazany, grupa, uprawnienia,\n"
        "                       czy to konto może w nim zapisywać) i kończy pracę:\n"
        "                       kod 0, gdy może, 1, gdy nie.\n"
        "  --class-server <POŁĄCZENIE>\n"
        "                       Serwer klasy (PostgreSQL), do którego trafia każdy\n"
        "                       zakończony przebieg: opis połączenia libpq (\"host=...\n"
        "                       dbname=... user=...\", \"service=klasa\") lub adres\n"
        "                       postgresql://; zastępuje wpis \"server\" w sekcji [class]\n"
        "                       pliku orbika.conf.\n"
        "  --class-setup <POŁĄCZENIE>\n"
        "                       Zakłada lub uaktualnia w bazie serwera klasy schemat\n"
        "                       i role orbika_uczen i orbika_nauczyciel (jako właściciel\n"
        "                       bazy) i kończy pracę.\n"
        "  --class-export <PLIK>\n"
        "                       Zapisuje wyniki całej klasy z serwera jako CSV do PLIKU\n"
        "                       i kończy pracę (kod 1, gdy serwer nie odpowiada lub rola\n"
        "                       nie może czytać).\n"
        "  --platform <NAZWA>   Platforma okien Qt: xcb (X11, także XWayland) lub wayland.\n"
        "\n"
        "Ustawienia, wyniki i historia ćwiczeń (konfig.dat, wyniki.dat, historia.sqlite)\n"
        "są w $XDG_DATA_HOME/orbika/ (zwykle ~/.local/share/orbika/), w kopii przenośnej\n"
        "(z plikiem orbika.portable) obok programu, a z --data-dir we wskazanym folderze.\n"
        "Bez --data-dir folder pracowni może wskazać wpis \"folder\" w sekcji [data]\n"
        "pliku orbika.conf: $XDG_CONFIG_HOME/orbika/orbika.conf (zwykle\n"
        "~/.config/orbika/orbika.conf), potem /etc/xdg/orbika/orbika.conf.\n");
}

// What is wrong with a command line the parser refused. Its own error texts
// are English; the refused option is found again in the arguments.
QString refusal(const QCommandLineParser& parser, const QStringList& arguments,
                const QList<QCommandLineOption>& withValue)
{
    // The parser reports names without dashes or value. To quote what was typed, the one-dash form
    // is searched for: "-foo=3" is reported as "-foo", and when no such argument exists the name
    // is shown as "--foo".
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        const QString single = QLatin1Char('-') + name;
        const bool oneDash = std::any_of(arguments.cbegin() + 1, arguments.cend(), [&](const QString& argument) {
            return argument == single || argument.startsWith(single + QLatin1Char('='));
        });
        return QStringLiteral("nieznana opcja „%1”.").arg((oneDash ? single : QLatin1Char('-') + single));
    }
    // Both dash forms are tried because parse() lets long names follow a single dash.
    const auto takesValue = [&](QStringView argument) {
        for (const QCommandLineOption& option : withValue)
            for (const QString& name : option.names())
                if (argument == QString(QLatin1String("--") + name) || argument == QString(QLatin1Char('-') + name))
                    return true;
        return false;
    };
    // A value can be missing only after the last argument, since elsewhere the parser takes the
    // next argument as the value, even one that starts with a dash. The second test catches a
    // value given to a plain switch: in "--help=1" the sign is at index 6, and "--help" is not in
    // the list. "--data-dir=x" passes it.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (takesValue(argument) && i + 1 == arguments.size())
            return QStringLiteral("brak wartości po „%1”.").arg(argument);
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (argument.startsWith(QLatin1Char('-')) && equals > 0 && !takesValue(QStringView(argument).left(equals)))
            return QStringLiteral("opcja „%1” nie przyjmuje wartości.").arg(argument.left(equals));
    }
    // Reached when the parser refused the line for a reason that neither search above finds.
    return QStringLiteral("błędny wiersz poleceń.");
}

} // namespace

CommandLine::Outcome CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // The descriptions are in usage().
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("FOLDER"));
    const QCommandLineOption checkDataDir(QStringLiteral("check-data-dir"));
    const QCommandLineOption classServer(QStringLiteral("class-server"), QString(), QStringLiteral("POŁĄCZENIE"));
    const QCommandLineOption classSetup(QStringLiteral("class-setup"), QString(), QStringLiteral("POŁĄCZENIE"));
    const QCommandLineOption classExport(QStringLiteral("class-export"), QString(), QStringLiteral("PLIK"));
    // Read by Qt itself when the application starts; named here so that it is
    // not refused. Qt takes it with one dash or two.
    const QCommandLineOption platform(QStringLiteral("platform"), QString(), QStringLiteral("NAZWA"));
    parser.addOptions({help, version, dataDir, checkDataDir, classServer, classSetup, classExport, platform});
    // Has to be set before parsing. By default Qt reads "-platform" as a cluster of one-letter
    // options and would refuse it.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    // Starts as "run, exit code 0", so the branches below set only what differs.
    Outcome outcome;
    QString error;
    // The first problem found is the one reported. Empty values, as in "--data-dir=", are refused
    // because an empty string in Outcome means the option was absent. Connection descriptions are
    // trimmed first, so blanks alone count as empty there; folder and file names are tested as
    // given.
    if (!parser.parse(arguments))
        error = refusal(parser, arguments, {dataDir, classServer, classSetup, classExport, platform});
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("nieoczekiwany argument „%1”.").arg(parser.positionalArguments().constFirst());
    else if (parser.isSet(dataDir) && parser.value(dataDir).isEmpty())
        error = QStringLiteral("pusta nazwa folderu po „--data-dir”.");
    else if (parser.isSet(classServer) && parser.value(classServer).trimmed().isEmpty())
        error = QStringLiteral("pusty opis połączenia po „--class-server”.");
    else if (parser.isSet(classSetup) && parser.value(classSetup).trimmed().isEmpty())
        error = QStringLiteral("pusty opis połączenia po „--class-setup”.");
    else if (parser.isSet(classExport) && parser.value(classExport).isEmpty())
        error = QStringLiteral("pusta nazwa pliku po „--class-export”.");

    // An error wins over help and version: "--help --foo" ends with code 2 and the usage on
    // standard error, while "--help" alone ends with 0 and prints it on standard output. With both
    // -h and -v, only the help is shown.
    if (!error.isEmpty()) {
        outcome.run = false;
        outcome.exitCode = kUsageError;
        outcome.standardError = kProgram + QStringLiteral(": ") + error + QLatin1Char('\n') + usage();
    } else if (parser.isSet(help)) {
        outcome.run = false;
        outcome.standardOutput = usage();
    } else if (parser.isSet(version)) {
        outcome.run = false;
        outcome.standardOutput = kProgram + QLatin1Char(' ') + QLatin1String(kVersion) + QLatin1Char('\n');
    } else {
        // For a repeated option value() gives the last one: "--data-dir a --data-dir b" yields
        // "b". Options that were not given yield empty strings. Several of these fields may be set
        // together; choosing between them is left to the caller.
        outcome.dataDir = parser.value(dataDir);
        outcome.checkDataDir = parser.isSet(checkDataDir);
        outcome.classServer = parser.value(classServer);
        outcome.classSetup = parser.value(classSetup);
        outcome.classExport = parser.value(classExport);
    }
    return outcome;
}

QStringList CommandLine::fromArgv(int argc, char** argv)
{
    // The program's name stays at index 0, which the loop in refusal() skips.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLine::Session CommandLine::sessionFromEnvironment()
{
    // The order must follow the fields of Session: all four are strings, so a swap would still
    // compile. An unset variable reads as empty, the same as one set to nothing.
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("DISPLAY"),
            qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_TYPE")};
}

QString CommandLine::platformToUse(const Session& session, const QStringList& arguments)
{
    if (!session.qpaPlatform.isEmpty())
        return {};
    for (const QString& argument : arguments)
        for (const QLatin1String option : {QLatin1String("-platform"), QLatin1String("--platform")})
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return {};
    // Either sign of Wayland is enough, but an X display is needed too. DISPLAY=":0" with
    // WAYLAND_DISPLAY="wayland-0" gives "xcb;wayland"; with only the session type saying wayland
    // the result is "xcb"; without DISPLAY Qt chooses.
    const bool wayland = !session.waylandDisplay.isEmpty() || session.sessionType == QLatin1String("wayland");
    if (!wayland || session.display.isEmpty())
        return {};
    // An X display that refuses the course (no XWayland running, or no
    // permission to use it) leaves the Wayland one: Qt tries the platforms
    // in turn instead of ending the program.
    return session.waylandDisplay.isEmpty() ? QStringLiteral("xcb") : QStringLiteral("xcb;wayland");
}

QString CommandLine::commandToSuggest(const QString& program, const QString& searchPath)
{
    // Symbolic links are resolved on both sides, so a link in the search path that leads to the
    // running file counts as the same program. The result is empty if the file does not exist.
    const QString running = QFileInfo(program).canonicalFilePath();
    for (const QString& folder : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // The shell runs the first one it finds.
        const QFileInfo found(QDir(folder).filePath(kProgram));
        if (found.isFile() && found.isExecutable()) {
            if (!running.isEmpty() && found.canonicalFilePath() == running)
                return kProgram;
            // A different program of that name comes first, so the bare name would start that one
            // even if this copy lies in a later folder.
            break;
        }
    }
    return QFileInfo(program).absoluteFilePath();
}

QString CommandLine::noDisplayMessage(const QString& command)
{
    return QStringLiteral("orbika: brak ekranu graficznego (zmienna DISPLAY nie jest ustawiona).\n"
                          "Uruchom kurs na pulpicie albo w wirtualnym serwerze X:\n"
                          "    xvfb-run -a -s \"-screen 0 1280x800x24\" %1\n")
        .arg(command);
}
