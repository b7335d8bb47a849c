// Any bytes as konfig.dat: either a record whose every field reads back, or a
// clear input/output error; never a crash or undefined behaviour.

#include "common/ioerror.h"
#include "common/programfolder.h"
#include "settings/settingsrecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    ProgramFolder::overrideForTests(dir.path());
    {
        QFile file(SettingsFile::path());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        SettingsRecord record = SettingsFile::read();
        (void)record.currentUser();
        (void)record.keyboardLayout();
        record.setCurrentUser(record.currentUser() + QStringLiteral("xyz"));
        SettingsFile::write(record);
        if (SettingsFile::read().bytes() != record.bytes())
            __builtin_trap();
    } catch (const IoError& error) {
        if (size == static_cast<std::size_t>(SettingsLayout::kRecordSize) || error.message().isEmpty())
            __builtin_trap(); // exactly one record must be readable
    }
    return 0;
}
