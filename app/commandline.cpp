#include "app/commandline.h"

#include "common/version.h"

#include <QCommandLineParser>
#include <QtGlobal>

namespace {

const QString kProgram = QStringLiteral("orbika");

QString usage(const QCommandLineParser& parser)
{
    // Read before the application object exists, the parser cannot name the program itself.
    return parser.helpText().replace(QStringLiteral("<executable_name>"), kProgram);
}

} // namespace

CommandLine::Outcome CommandLine::parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Orbika — kurs maszynopisania: nauka pisania bezwzrokowego dziesięcioma palcami.\n"
        "Ustawienia i wyniki (konfig.dat, wyniki.dat) są w $XDG_DATA_HOME/orbika/\n"
        "(zwykle ~/.local/share/orbika/), w kopii przenośnej (z plikiem orbika.portable)\n"
        "obok programu, a z --data-dir we wskazanym folderze. Bez --data-dir folder\n"
        "pracowni może wskazać wpis \"folder\" w sekcji [data] pliku orbika.conf:\n"
        "$XDG_CONFIG_HOME/orbika/orbika.conf (zwykle ~/.config/orbika/orbika.conf),\n"
        "potem /etc/xdg/orbika/orbika.conf (foldery $XDG_CONFIG_DIRS)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Pokazuje tę pomoc i kończy pracę."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Pokazuje wersję programu i kończy pracę."));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Folder ustawień i wyników zamiast domyślnego (tworzony, gdy go nie ma)."),
                                     QStringLiteral("FOLDER"));
    const QCommandLineOption checkDataDir(
        QStringLiteral("check-data-dir"),
        QStringLiteral("Pokazuje folder danych (skąd wskazany, grupa, uprawnienia, czy to konto może w nim "
                       "zapisywać) i kończy pracę: kod 0, gdy może, 1, gdy nie."));
    const QCommandLineOption classServer(
        QStringLiteral("class-server"),
        QStringLiteral("Serwer klasy (PostgreSQL), do którego trafia każdy zakończony przebieg: opis połączenia "
                       "libpq (\"host=... dbname=... user=...\", \"service=klasa\") lub adres postgresql://. "
                       "Zastępuje wpis \"server\" w sekcji [class] pliku orbika.conf."),
        QStringLiteral("POŁĄCZENIE"));
    const QCommandLineOption classSetup(
        QStringLiteral("class-setup"),
        QStringLiteral("Zakłada lub uaktualnia w bazie serwera klasy schemat, tabelę wyników i role "
                       "orbika_uczen i orbika_nauczyciel (jako właściciel bazy) i kończy pracę."),
        QStringLiteral("POŁĄCZENIE"));
    const QCommandLineOption classExport(
        QStringLiteral("class-export"),
        QStringLiteral("Zapisuje wyniki całej klasy z serwera klasy jako CSV do PLIKU i kończy pracę "
                       "(kod 1, gdy serwer nie odpowiada lub rola nie może czytać)."),
        QStringLiteral("PLIK"));
    // Read by Qt itself when the application starts; named here so that it is
    // not refused. Qt takes it with one dash or two.
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("Platforma okien Qt: xcb (X11, także XWayland) lub wayland."),
                                      QStringLiteral("NAZWA"));
    parser.addOptions({help, version, dataDir, checkDataDir, classServer, classSetup, classExport, platform});
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    Outcome outcome;
    QString error;
    if (!parser.parse(arguments))
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    else if (parser.isSet(dataDir) && parser.value(dataDir).isEmpty())
        error = QStringLiteral("Empty folder after '--data-dir'.");
    else if (parser.isSet(classServer) && parser.value(classServer).trimmed().isEmpty())
        error = QStringLiteral("Empty connection after '--class-server'.");
    else if (parser.isSet(classSetup) && parser.value(classSetup).trimmed().isEmpty())
        error = QStringLiteral("Empty connection after '--class-setup'.");
    else if (parser.isSet(classExport) && parser.value(classExport).isEmpty())
        error = QStringLiteral("Empty file after '--class-export'.");

    if (!error.isEmpty()) {
        outcome.run = false;
        outcome.exitCode = kUsageError;
        outcome.standardError = kProgram + QStringLiteral(": ") + error + QLatin1Char('\n') + usage(parser);
    } else if (parser.isSet(help)) {
        outcome.run = false;
        outcome.standardOutput = usage(parser);
    } else if (parser.isSet(version)) {
        outcome.run = false;
        outcome.standardOutput = kProgram + QLatin1Char(' ') + QLatin1String(kVersion) + QLatin1Char('\n');
    } else {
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
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLine::Session CommandLine::sessionFromEnvironment()
{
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
    const bool wayland = !session.waylandDisplay.isEmpty() || session.sessionType == QLatin1String("wayland");
    if (wayland && !session.display.isEmpty())
        return QStringLiteral("xcb");
    return {};
}
