/*
 * Puts system and file-device errors into Polish. An errno value goes through the fixed table
 * first, then the system's Polish locale, then its symbolic name or bare number. A device error
 * arrives as text, so it is matched back to an errno value where possible and worded by the same
 * route; otherwise the device's error kind or its own text is used. The text lookup is built once
 * and shared by later calls.
 */
#include "common/systemerror.h"

#include <QCoreApplication>
#include <QHash>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace {

// One errno value and its wording. The table is searched from the top before any locale is asked,
// so an entry here overrides the system's text.
struct Wording {
    int error;
    const char* text; // UTF-8
};

// The errors a learner or a teacher meets with a data folder: rights, a full
// or read-only disk, a missing or misplaced folder, a network share.
constexpr Wording kWordings[] = {
    {EACCES, "brak uprawnień"},
    {EPERM, "operacja niedozwolona"},
    {ENOENT, "nie ma takiego pliku ani folderu"},
    {ENOSPC, "brak miejsca na dysku"},
    {EDQUOT, "przekroczony przydział miejsca na dysku"},
    {EROFS, "system plików tylko do odczytu"},
    {EEXIST, "plik już istnieje"},
    {ELOOP, "za dużo poziomów dowiązań symbolicznych"},
    {EISDIR, "w tym miejscu jest folder"},
    {ENOTDIR, "część ścieżki nie jest folderem"},
    {ENOTEMPTY, "folder nie jest pusty"},
    {ENAMETOOLONG, "za długa nazwa pliku"},
    {EIO, "błąd wejścia/wyjścia urządzenia"},
    {EMLINK, "za dużo dowiązań do pliku"},
    {EMFILE, "za dużo otwartych plików"},
    {ENFILE, "za dużo otwartych plików w systemie"},
    {EFBIG, "plik jest za duży"},
    {ETXTBSY, "plik jest w użyciu"},
    {EBUSY, "urządzenie lub zasób jest zajęty"},
    {EXDEV, "pliku nie można przenieść na inny dysk"},
    {ENOMEM, "brak pamięci"},
    {EINVAL, "nieprawidłowy argument"},
    {EAGAIN, "zasób chwilowo niedostępny"},
    {ENOLCK, "brak wolnych blokad plików"},
    {ESTALE, "nieaktualne odwołanie do pliku sieciowego"},
    {EINTR, "przerwane wywołanie systemowe"},
    {ENODEV, "nie ma takiego urządzenia"},
    {ENXIO, "nie ma takiego urządzenia ani adresu"},
    {ETIMEDOUT, "przekroczony czas oczekiwania"},
    {EBADF, "nieprawidłowy deskryptor pliku"},
    {ENOSYS, "funkcja nie jest obsługiwana"},
    {EOPNOTSUPP, "operacja nie jest obsługiwana"},
};

// The system's own text of `error` in a locale, or an empty string when the
// locale is not installed.
QString localeText(int error, const char* localeName)
{
    // Builds a separate locale object, so the locale the program runs under is not changed by the
    // lookup.
    const locale_t locale = ::newlocale(LC_ALL_MASK, localeName, locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return {};
    // Copied into a QString before the locale is freed, because the pointer from strerror_l may
    // not outlive that locale.
    QString text = QString::fromUtf8(::strerror_l(error, locale));
    ::freelocale(locale);
    return text;
}

// The C locale's text of each errno value: what Qt and the system write when
// no translation applies.
const QHash<QString, int>& errorsByCText()
{
    // Filled on the first call only; the function-local static makes later calls plain lookups.
    static const QHash<QString, int> byText = [] {
        QHash<QString, int> texts;
        const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        for (int error = 1; error < 256; ++error) {
            const char* name = ::strerrorname_np(error);
            // Numbers without a symbolic name are skipped. Their generic texts stand for no real
            // error, and they must not become keys.
            if (name && c != locale_t(nullptr))
                texts.insert(QString::fromUtf8(::strerror_l(error, c)), error);
        }
        if (c != locale_t(nullptr))
            ::freelocale(c);
        return texts;
    }();
    return byText;
}

// The fallback when a device gives only its error category and no useful text. NoError gives an
// empty string.
QString kindOfFailure(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError:
        return {};
    case QFileDevice::ReadError:
        return QStringLiteral("błąd odczytu");
    case QFileDevice::WriteError:
        return QStringLiteral("błąd zapisu");
    case QFileDevice::FatalError:
        return QStringLiteral("poważny błąd pliku");
    case QFileDevice::ResourceError:
        return QStringLiteral("brak zasobów systemu (miejsca na dysku lub pamięci)");
    case QFileDevice::OpenError:
        return QStringLiteral("pliku nie można otworzyć");
    case QFileDevice::AbortError:
        return QStringLiteral("działanie przerwano");
    case QFileDevice::TimeOutError:
        return QStringLiteral("przekroczony czas oczekiwania");
    case QFileDevice::RemoveError:
        return QStringLiteral("pliku nie można usunąć");
    case QFileDevice::RenameError:
        return QStringLiteral("nazwy pliku nie można zmienić");
    case QFileDevice::PositionError:
        return QStringLiteral("nie można ustawić pozycji w pliku");
    case QFileDevice::ResizeError:
        return QStringLiteral("nie można zmienić rozmiaru pliku");
    case QFileDevice::PermissionsError:
        return QStringLiteral("brak uprawnień");
    case QFileDevice::CopyError:
        return QStringLiteral("pliku nie można skopiować");
    // Leaves the switch for the general wording below, which also serves a value outside the
    // listed cases.
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("nieznany błąd pliku");
}

} // namespace

QString SystemError::text(int errorNumber)
{
    for (const Wording& wording : kWordings)
        if (wording.error == errorNumber)
            return QString::fromUtf8(wording.text);
    // Kept for comparison: a Polish locale can be installed without translated messages, and then
    // strerror_l returns the English text.
    const QString english = localeText(errorNumber, "C");
    // Both common spellings of the locale name are tried, and the first that gives a real
    // translation wins.
    for (const char* polish : {"pl_PL.UTF-8", "pl_PL.utf8"}) {
        const QString system = localeText(errorNumber, polish);
        if (!system.isEmpty() && system != english)
            return system;
    }
    // Last resort, still useful for a report: EPIPE, which the table lacks, becomes "błąd
    // systemowy EPIPE" when no Polish text is found. A number without a name is shown as the
    // number itself.
    const char* name = ::strerrorname_np(errorNumber);
    return name ? QStringLiteral("błąd systemowy %1").arg(QLatin1String(name))
                : QStringLiteral("błąd systemowy nr %1").arg(errorNumber);
}

QString SystemError::ofDevice(QFileDevice::FileError error, const QString& errorString)
{
    // Trimmed because the comparisons below need an exact match, and stray white space would
    // defeat them.
    const QString said = errorString.trimmed();
    // What QIODevice says when nothing more precise was set.
    if (said.isEmpty() || said == QLatin1String("Unknown error")
        || said == QCoreApplication::translate("QIODevice", "Unknown error"))
        return kindOfFailure(error);
    // Turns the English text back into its number: "No space left on device" gives ENOSPC, which
    // text() words as "brak miejsca na dysku".
    const auto known = errorsByCText().constFind(said);
    if (known != errorsByCText().cend())
        return text(known.value());
    // Qt translates the few it names itself ("Permission denied") when its
    // Polish translation is loaded: said the course's way all the same.
    for (auto each = errorsByCText().cbegin(); each != errorsByCText().cend(); ++each)
        if (QCoreApplication::translate("QIODevice", each.key().toUtf8().constData()) == said)
            return text(each.value());
    // Text matching no known errno message is returned as the device gave it, apart from the
    // trimming, so details are not lost.
    return said;
}

// Takes category and text from the device as they stand now, so call it before another operation
// on the device replaces them.
QString SystemError::ofDevice(const QFileDevice& device)
{
    return ofDevice(device.error(), device.errorString());
}
