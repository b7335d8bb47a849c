#pragma once
// konfig.dat: one 104-byte record of settings, little-endian, no header. The
// fields the course uses are named; the gaps and spare bytes stay in `bytes`
// and travel unchanged through every read-modify-write.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace SettingsLayout {
constexpr int kRecordSize = 104;
constexpr int kMenuHoverSound = 0;
constexpr int kSpareFlag = 1;
constexpr int kKeyClickSound = 2;
constexpr int kErrorSound = 3;
constexpr int kKeyboardLayout = 4;
constexpr int kLightKeyboard = 8;
constexpr int kSpareNumbers = 12; // four int32: 1, 2, 3, 3
constexpr int kKeyboardPreview = 28;
constexpr int kHandsView = 29;
constexpr int kCapsLockOff = 30;
constexpr int kNumLockOff = 31;
constexpr int kScrollLockOff = 32;
constexpr int kLetterColour = 36;
constexpr int kBoardColour = 40;
constexpr int kSpareBytes = 44;
constexpr int kSpareBytesSize = 41;
constexpr int kShowLoginAtStart = 85;
constexpr int kRememberLastUser = 86;
constexpr int kCurrentUser = 87;
constexpr int kUserNameCapacity = 15;
} // namespace SettingsLayout

class SettingsRecord {
public:
    // All zero bytes: what a copy holds before anything was loaded.
    SettingsRecord();
    // The record written when the file is created.
    static SettingsRecord defaults();
    static SettingsRecord fromBytes(const QByteArray& bytes); // uses the first 104 bytes

    const QByteArray& bytes() const { return bytes_; }

    // Stores the values of a fresh file into this copy; the gaps, the spare
    // bytes and the bytes after the name keep what the copy held.
    void applyDefaults();
    // Every writer that fills the record from the dialog stores 1, 2, 3, 3.
    void setSpareNumbers();

    std::uint8_t menuHoverSound() const { return byte(SettingsLayout::kMenuHoverSound); }
    std::uint8_t spareFlag() const { return byte(SettingsLayout::kSpareFlag); }
    std::uint8_t keyClickSound() const { return byte(SettingsLayout::kKeyClickSound); }
    std::uint8_t errorSound() const { return byte(SettingsLayout::kErrorSound); }
    std::int32_t keyboardLayout() const { return int32(SettingsLayout::kKeyboardLayout); }
    std::uint8_t lightKeyboard() const { return byte(SettingsLayout::kLightKeyboard); }
    std::int32_t spareNumber(int i) const { return int32(SettingsLayout::kSpareNumbers + 4 * i); }
    std::uint8_t keyboardPreview() const { return byte(SettingsLayout::kKeyboardPreview); }
    std::uint8_t handsView() const { return byte(SettingsLayout::kHandsView); }
    std::uint8_t capsLockOff() const { return byte(SettingsLayout::kCapsLockOff); }
    std::uint8_t numLockOff() const { return byte(SettingsLayout::kNumLockOff); }
    std::uint8_t scrollLockOff() const { return byte(SettingsLayout::kScrollLockOff); }
    std::int32_t letterColour() const { return int32(SettingsLayout::kLetterColour); }
    std::int32_t boardColour() const { return int32(SettingsLayout::kBoardColour); }
    std::uint8_t showLoginAtStart() const { return byte(SettingsLayout::kShowLoginAtStart); }
    std::uint8_t rememberLastUser() const { return byte(SettingsLayout::kRememberLastUser); }
    QString currentUser() const;

    void setMenuHoverSound(std::uint8_t v) { setByte(SettingsLayout::kMenuHoverSound, v); }
    void setKeyClickSound(std::uint8_t v) { setByte(SettingsLayout::kKeyClickSound, v); }
    void setErrorSound(std::uint8_t v) { setByte(SettingsLayout::kErrorSound, v); }
    void setKeyboardLayout(std::int32_t v) { setInt32(SettingsLayout::kKeyboardLayout, v); }
    void setLightKeyboard(std::uint8_t v) { setByte(SettingsLayout::kLightKeyboard, v); }
    void setKeyboardPreview(std::uint8_t v) { setByte(SettingsLayout::kKeyboardPreview, v); }
    void setHandsView(std::uint8_t v) { setByte(SettingsLayout::kHandsView, v); }
    void setCapsLockOff(std::uint8_t v) { setByte(SettingsLayout::kCapsLockOff, v); }
    void setNumLockOff(std::uint8_t v) { setByte(SettingsLayout::kNumLockOff, v); }
    void setScrollLockOff(std::uint8_t v) { setByte(SettingsLayout::kScrollLockOff, v); }
    void setLetterColour(std::int32_t v) { setInt32(SettingsLayout::kLetterColour, v); }
    void setBoardColour(std::int32_t v) { setInt32(SettingsLayout::kBoardColour, v); }
    void setShowLoginAtStart(std::uint8_t v) { setByte(SettingsLayout::kShowLoginAtStart, v); }
    void setRememberLastUser(std::uint8_t v) { setByte(SettingsLayout::kRememberLastUser, v); }
    // The name is cut to its first 15 bytes (Windows-1250).
    void setCurrentUser(const QString& name);

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;

private:
    std::uint8_t byte(int offset) const;
    std::int32_t int32(int offset) const;
    void setByte(int offset, std::uint8_t value);
    void setInt32(int offset, std::int32_t value);

    QByteArray bytes_;
};

// The file in the data folder. Each call opens, works and closes it, holding
// the file's lock (DataFileLock) throughout, so copies of the program sharing
// the folder never interleave their reads and writes. Every write replaces
// the file through a synced temporary renamed over it. Every failure (locked
// by another copy for more than a few seconds, a folder that takes no new
// file, shorter or longer than one record, not a plain file, disk full) is an
// IoError and leaves the file as it was.
namespace SettingsFile {

inline const QString kAnonymousUser = QStringLiteral("Anonim");

QString path();

// Record 0. A file shorter or longer than 104 bytes is an IoError.
SettingsRecord read();
// Record 0 when the file exists; nothing when it is missing (the exercise
// screen then keeps its previous copy).
std::optional<SettingsRecord> readIfExists();
// Writes record 0 of an existing file; a missing file is an IoError and is
// not created.
void write(const SettingsRecord& record);
// Creates the file (or replaces it) holding exactly this record.
void create(const SettingsRecord& record);
// Reads record 0, lets `change` edit it and writes it back, all under one lock.
SettingsRecord update(const std::function<void(SettingsRecord&)>& change);

// Load-or-create (the main menu's settings reading and the dialog's opening):
// the file's record, or `copy` with the defaults applied and written as a new
// file when there is none.
SettingsRecord loadOrCreate(const SettingsRecord& copy);

// The main menu's start: the user reset to "Anonim" (and written back) unless
// the last user is remembered. Nothing without a file.
void resetUserAtStart();
// Logging in, or deleting the current user: only the name changes. The record
// as written.
SettingsRecord storeCurrentUser(const QString& name);
// The name results are credited to: the file's, or "Anonim" (what a fresh file
// holds) when there is no file.
QString currentUser();
// The configuration dialog's "Zastosuj": its working copy with the spare
// numbers 1, 2, 3, 3, written over record 0 of the existing file. A file
// removed while the dialog was open is an IoError and is not created.
SettingsRecord apply(SettingsRecord working);
// The configuration dialog's "Anuluj": the file recreated from its snapshot.
void restore(const SettingsRecord& snapshot);

} // namespace SettingsFile
