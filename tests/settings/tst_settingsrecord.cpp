// konfig.dat: the record byte for byte and its load-or-create.

#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QtTest>

namespace {
// The default record written out from the record table, field by field.
QByteArray defaultRecordBytes()
{
    QByteArray b;
    b += QByteArray::fromHex("01010101");          // hover, spare flag, key click, error sound
    b += QByteArray::fromHex("01000000");          // layout 1
    b += QByteArray::fromHex("01000000");          // light keyboard, gap
    b += QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"); // spare numbers
    b += QByteArray::fromHex("01000100");          // preview, hands, caps off, num off
    b += QByteArray::fromHex("00000000");          // scroll off, gap
    b += QByteArray::fromHex("02000000");          // letter colour maroon
    b += QByteArray::fromHex("01000000");          // board colour white
    b += QByteArray(41, '\0');                     // spare bytes
    b += QByteArray::fromHex("0000");              // login options
    b += QByteArray("\x06" "Anonim", 7) + QByteArray(9, '\0');
    b += QByteArray(1, '\0');
    return b;
}
} // namespace

class SettingsRecordTest : public QObject {
    Q_OBJECT
private slots:
    void defaultRecordByteForByte();
    void missingFileIsCreatedWithTheDefaults();
    void existingFileIsReadNotRewritten();
};

void SettingsRecordTest::defaultRecordByteForByte()
{
    const QByteArray expected = defaultRecordBytes();
    QCOMPARE(expected.size(), 104);
    QCOMPARE(SettingsRecord::defaults().bytes(), expected);
}

void SettingsRecordTest::missingFileIsCreatedWithTheDefaults()
{
    TestFolder folder;
    const SettingsRecord loaded = SettingsFile::loadOrCreate(SettingsRecord());
    QCOMPARE(folder.read("konfig.dat"), defaultRecordBytes());
    QCOMPARE(loaded.currentUser(), QStringLiteral("Anonim"));
}

void SettingsRecordTest::existingFileIsReadNotRewritten()
{
    TestFolder folder;
    QByteArray bytes = defaultRecordBytes();
    bytes[36] = 5;   // yellow letters
    bytes[50] = 'x'; // a spare byte
    bytes += "tail"; // a longer file is accepted
    folder.write("konfig.dat", bytes);
    const SettingsRecord loaded = SettingsFile::loadOrCreate(SettingsRecord());
    QCOMPARE(loaded.letterColour(), 5);
    QCOMPARE(loaded.bytes(), bytes.left(104));
    QCOMPARE(folder.read("konfig.dat"), bytes);
}

QTEST_GUILESS_MAIN(SettingsRecordTest)
#include "tst_settingsrecord.moc"
