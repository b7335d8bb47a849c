// Why a file operation failed, said in Polish: the course's words for the
// common system errors, the English texts Qt and the C locale give turned
// back into them, and the kind of failure when nothing more is known.

#include "common/qtpolish.h"
#include "common/systemerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <locale.h>

class SystemErrorTest : public QObject {
    Q_OBJECT
private slots:
    void errorNumbers_data();
    void errorNumbers();
    void deviceTexts_data();
    void deviceTexts();
    void realFailures();
    void qtPolishTexts();
};

void SystemErrorTest::errorNumbers_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("EACCES") << EACCES << QStringLiteral("brak uprawnień");
    QTest::newRow("ENOENT") << ENOENT << QStringLiteral("nie ma takiego pliku ani folderu");
    QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("brak miejsca na dysku");
    QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("przekroczony przydział miejsca na dysku");
    QTest::newRow("EROFS") << EROFS << QStringLiteral("system plików tylko do odczytu");
    QTest::newRow("EEXIST") << EEXIST << QStringLiteral("plik już istnieje");
    QTest::newRow("ELOOP") << ELOOP << QStringLiteral("za dużo poziomów dowiązań symbolicznych");
    QTest::newRow("EISDIR") << EISDIR << QStringLiteral("w tym miejscu jest folder");
    QTest::newRow("ENOTDIR") << ENOTDIR << QStringLiteral("część ścieżki nie jest folderem");
    QTest::newRow("EIO") << EIO << QStringLiteral("błąd wejścia/wyjścia urządzenia");
    QTest::newRow("EMLINK") << EMLINK << QStringLiteral("za dużo dowiązań do pliku");
    QTest::newRow("EMFILE") << EMFILE << QStringLiteral("za dużo otwartych plików");
    QTest::newRow("EWOULDBLOCK is EAGAIN") << EWOULDBLOCK << QStringLiteral("zasób chwilowo niedostępny");
    QTest::newRow("ESTALE (a network share)") << ESTALE << QStringLiteral("nieaktualne odwołanie do pliku sieciowego");
    // Rare ones: the system's Polish text where its locale is installed
    // (not on a machine with the C locale only), else the error's name.
    QTest::newRow("EPROTO, rare") << EPROTO << QString();
    QTest::newRow("no such error") << 100000 << QStringLiteral("błąd systemowy nr 100000");
}

void SystemErrorTest::errorNumbers()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    const QString said = SystemError::text(error);
    if (text.isEmpty()) {
        const locale_t polish = ::newlocale(LC_ALL_MASK, "pl_PL.UTF-8", locale_t(nullptr));
        if (polish != locale_t(nullptr)) {
            ::freelocale(polish);
            QVERIFY2(!said.contains(QStringLiteral("Protocol error")), qPrintable(said));
        } else {
            QCOMPARE(said, QStringLiteral("błąd systemowy EPROTO"));
        }
    } else {
        QCOMPARE(said, text);
    }
}

void SystemErrorTest::deviceTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("errorString");
    QTest::addColumn<QString>("text");
    // The four Qt writes itself, in English on every system.
    QTest::newRow("Qt: Permission denied")
        << int(QFileDevice::OpenError) << "Permission denied" << QStringLiteral("brak uprawnień");
    QTest::newRow("Qt: No such file or directory")
        << int(QFileDevice::OpenError) << "No such file or directory" << QStringLiteral("nie ma takiego pliku ani folderu");
    QTest::newRow("Qt: No space left on device")
        << int(QFileDevice::WriteError) << "No space left on device" << QStringLiteral("brak miejsca na dysku");
    QTest::newRow("Qt: Too many open files")
        << int(QFileDevice::ResourceError) << "Too many open files" << QStringLiteral("za dużo otwartych plików");
    // The C locale's texts of the others, as strerror gives them there.
    QTest::newRow("C: Read-only file system")
        << int(QFileDevice::OpenError) << "Read-only file system" << QStringLiteral("system plików tylko do odczytu");
    QTest::newRow("C: Disk quota exceeded")
        << int(QFileDevice::WriteError) << "Disk quota exceeded" << QStringLiteral("przekroczony przydział miejsca na dysku");
    QTest::newRow("C: Input/output error")
        << int(QFileDevice::ReadError) << "Input/output error" << QStringLiteral("błąd wejścia/wyjścia urządzenia");
    QTest::newRow("surrounding blanks") << int(QFileDevice::OpenError) << " Is a directory\n"
                                        << QStringLiteral("w tym miejscu jest folder");
    // Already in the system's Polish, or Qt's own translated words: kept.
    QTest::newRow("the system's Polish") << int(QFileDevice::OpenError) << "Brak dostępu"
                                         << QStringLiteral("Brak dostępu");
    // Nothing said: the kind of failure.
    QTest::newRow("empty, write") << int(QFileDevice::WriteError) << "" << QStringLiteral("błąd zapisu");
    QTest::newRow("Unknown error, rename")
        << int(QFileDevice::RenameError) << "Unknown error" << QStringLiteral("nazwy pliku nie można zmienić");
    QTest::newRow("empty, unspecified") << int(QFileDevice::UnspecifiedError) << ""
                                        << QStringLiteral("nieznany błąd pliku");
}

void SystemErrorTest::deviceTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, errorString);
    QFETCH(QString, text);
    QCOMPARE(SystemError::ofDevice(QFileDevice::FileError(kind), errorString), text);
}

// Real failures of QFile, whose texts come from Qt and from strerror.
void SystemErrorTest::realFailures()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile missing(QDir(folder.path()).filePath(QStringLiteral("brak/wyniki.dat")));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QCOMPARE(SystemError::ofDevice(missing), QStringLiteral("nie ma takiego pliku ani folderu"));

    QFile aFolder(folder.path());
    QVERIFY(!aFolder.open(QIODevice::WriteOnly));
    QCOMPARE(SystemError::ofDevice(aFolder), QStringLiteral("w tym miejscu jest folder"));
}

// With Qt's Polish translation loaded (as the course loads it), Qt's own
// texts of the common errors come translated; they are said in the course's
// words all the same, as without it.
void SystemErrorTest::qtPolishTexts()
{
    QVERIFY2(QtPolish::install(), "no Polish translation of Qt (qt6-translations-l10n)");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile missing(QDir(folder.path()).filePath(QStringLiteral("brak/wyniki.dat")));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QVERIFY2(missing.errorString() != QLatin1String("No such file or directory"), qPrintable(missing.errorString()));
    QCOMPARE(SystemError::ofDevice(missing), QStringLiteral("nie ma takiego pliku ani folderu"));
    QCOMPARE(SystemError::ofDevice(QFileDevice::OpenError, QCoreApplication::translate("QIODevice", "Permission denied")),
             QStringLiteral("brak uprawnień"));
}

QTEST_GUILESS_MAIN(SystemErrorTest)
#include "tst_systemerror.moc"
