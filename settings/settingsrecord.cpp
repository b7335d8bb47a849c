/*
 * Holds the settings as one block of kRecordSize bytes and moves that block to and from
 * konfig.dat. Accessors read and write fields at fixed offsets, so bytes without a field travel
 * unchanged. Each public file operation takes the lock once and passes it to the private helpers,
 * which keeps its read, check and write together. A missing file is an error for some operations
 * and an ordinary case for others, and that is the main difference between them.
 */
#include "settings/settingsrecord.h"

#include "common/binrecord.h"
#include "common/cp1250.h"
#include "common/datafilelock.h"
#include "common/datafolder.h"
#include "common/ioerror.h"

using namespace SettingsLayout;

SettingsRecord::SettingsRecord() : bytes_(kRecordSize, '\0') {}

SettingsRecord SettingsRecord::defaults()
{
    SettingsRecord record;
    record.applyDefaults();
    return record;
}

SettingsRecord SettingsRecord::fromBytes(const QByteArray& bytes)
{
    SettingsRecord record;
    // Cutting first and padding with zeros after gives exactly kRecordSize bytes for input of any
    // length, which the fixed offsets depend on.
    record.bytes_ = bytes.left(kRecordSize);
    record.bytes_.resize(kRecordSize, '\0');
    return record;
}

// Sets fields in place rather than clearing the block, so bytes it does not name keep their
// contents. loadOrCreate() relies on this when it applies the defaults to a caller's copy.
void SettingsRecord::applyDefaults()
{
    setMenuHoverSound(1);
    setByte(kSpareFlag, 1);
    setKeyClickSound(1);
    setErrorSound(1);
    setKeyboardLayout(1);
    setLightKeyboard(1);
    setSpareNumbers();
    setKeyboardPreview(1);
    setHandsView(0);
    setCapsLockOff(1);
    setNumLockOff(0);
    setScrollLockOff(0);
    setLetterColour(2);
    setBoardColour(1);
    setShowLoginAtStart(0);
    setRememberLastUser(0);
    setCurrentUser(SettingsFile::kAnonymousUser);
}

// Four 32-bit numbers lie side by side, hence the steps of 4 bytes.
void SettingsRecord::setSpareNumbers()
{
    setInt32(kSpareNumbers, 1);
    setInt32(kSpareNumbers + 4, 2);
    setInt32(kSpareNumbers + 8, 3);
    setInt32(kSpareNumbers + 12, 3);
}

QString SettingsRecord::currentUser() const
{
    return Record::readShortString(bytes_, kCurrentUser, kUserNameCapacity);
}

void SettingsRecord::setCurrentUser(const QString& name)
{
    // Only the length byte and the name's bytes are written: the bytes after
    // the name are not significant and are carried as they were.
    const QByteArray encoded = Cp1250::encode(name);
    // The encoding uses one byte per character, so a name that is too long is cut between
    // characters. "Ala" is stored as the length 3 followed by its three bytes, which is why the
    // loop starts one byte past the field's offset.
    const int length = std::min<int>(encoded.size(), kUserNameCapacity);
    setByte(kCurrentUser, static_cast<std::uint8_t>(length));
    for (int i = 0; i < length; ++i)
        bytes_[kCurrentUser + 1 + i] = encoded[i];
}

std::uint8_t SettingsRecord::byte(int offset) const
{
    return Record::readByte(bytes_, offset);
}

std::int32_t SettingsRecord::int32(int offset) const
{
    return Record::readInt32(bytes_, offset);
}

void SettingsRecord::setByte(int offset, std::uint8_t value)
{
    Record::writeByte(bytes_, offset, value);
}

void SettingsRecord::setInt32(int offset, std::int32_t value)
{
    Record::writeInt32(bytes_, offset, value);
}

QString SettingsFile::path()
{
    return DataFolder::file(u"konfig.dat");
}

namespace {

// The pieces below run holding the file's lock, and reach the file only
// through the lock's folder. The file holds one record and nothing more: a
// longer one is refused unread, as is anything but a plain file.

std::optional<SettingsRecord> readIfThere(const DataFileLock& lock)
{
    // An empty result means that there is no file, which is kept apart from a file that is too
    // short: the latter throws, so it is never mistaken for a first start and overwritten with
    // defaults.
    const std::optional<QByteArray> content = lock.folder().read(lock.fileName(), kRecordSize);
    if (!content)
        return std::nullopt;
    if (content->size() < kRecordSize)
        throw IoError(DataFolder::shownName(SettingsFile::path()),
                      QStringLiteral("Plik jest za krótki: rekord 0 jest niepełny."));
    return SettingsRecord::fromBytes(*content);
}

SettingsRecord readRecord(const DataFileLock& lock)
{
    if (std::optional<SettingsRecord> record = readIfThere(lock))
        return *record;
    throw IoError(DataFolder::shownName(SettingsFile::path()), QStringLiteral("Plik nie istnieje."));
}

// Written beside and renamed over, synced, so a crash or a full disk never
// leaves half a record, which every later start would refuse.
void writeRecord(const DataFileLock& lock, const SettingsRecord& record)
{
    lock.folder().replace(lock.fileName(), record.bytes(), kRecordSize);
}

// A write over the existing file: a file removed meanwhile is not recreated.
void rewriteRecord(const DataFileLock& lock, const SettingsRecord& record)
{
    // The check and the write run under the caller's lock, so other code that takes the same lock
    // cannot come between them.
    if (!lock.folder().contains(lock.fileName()))
        throw IoError(DataFolder::shownName(SettingsFile::path()), QStringLiteral("Plik nie istnieje."));
    writeRecord(lock, record);
}

} // namespace

SettingsRecord SettingsFile::read()
{
    const DataFileLock lock(path());
    return readRecord(lock);
}

void SettingsFile::write(const SettingsRecord& record)
{
    const DataFileLock lock(path());
    rewriteRecord(lock, record);
}

std::optional<SettingsRecord> SettingsFile::readIfExists()
{
    const DataFileLock lock(path());
    return readIfThere(lock);
}

// Writes whether or not the file exists, unlike write(), which throws when it is missing.
void SettingsFile::create(const SettingsRecord& record)
{
    const DataFileLock lock(path());
    writeRecord(lock, record);
}

// The lock is held from the read to the write, so changes made by another copy under the lock are
// not lost. If `change` throws, nothing is written. The file must already exist.
SettingsRecord SettingsFile::update(const std::function<void(SettingsRecord&)>& change)
{
    const DataFileLock lock(path());
    SettingsRecord record = readRecord(lock);
    change(record);
    writeRecord(lock, record);
    return record;
}

// An existing record wins and `copy` is then ignored. Otherwise `copy` supplies only the bytes
// that the defaults leave alone.
SettingsRecord SettingsFile::loadOrCreate(const SettingsRecord& copy)
{
    const DataFileLock lock(path());
    if (std::optional<SettingsRecord> record = readIfThere(lock))
        return *record;
    SettingsRecord record = copy;
    record.applyDefaults();
    writeRecord(lock, record);
    return record;
}

void SettingsFile::resetUserAtStart()
{
    const DataFileLock lock(path());
    std::optional<SettingsRecord> record = readIfThere(lock);
    // Only an exact 0 resets the name; any other value keeps it. Without a file nothing is
    // created.
    if (record && record->rememberLastUser() == 0) {
        record->setCurrentUser(kAnonymousUser);
        writeRecord(lock, *record);
    }
}
SettingsRecord SettingsFile::storeCurrentUser(const QString& name)
{
    return update([&name](SettingsRecord& record) { record.setCurrentUser(name); });
}

// Reads the file at each call, so the answer can change when another copy logs in; Learner keeps
// its own name for that reason.
QString SettingsFile::currentUser()
{
    const std::optional<SettingsRecord> record = readIfExists();
    return record ? record->currentUser() : kAnonymousUser;
}

// `working` is taken by value, so the caller's record stays as it was and the returned one is what
// was written.
SettingsRecord SettingsFile::apply(SettingsRecord working)
{
    working.setSpareNumbers();
    write(working);
    return working;
}

void SettingsFile::restore(const SettingsRecord& snapshot)
{
    // Uses create() rather than write(), so the snapshot is put back even if the file has been
    // removed meanwhile.
    create(snapshot);
}
