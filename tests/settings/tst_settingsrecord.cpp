// konfig.dat: the record byte for byte, its load-or-create, every reader and
// writer of the file and the damaged files they refuse.

#include "common/ioerror.h"
#include "settings/settingsrecord.h"
#include "support/testfolder.h"

#include <QDir>
#include <QtTest>
#include <QtEndian>
#include <functional>

namespace {
// The default record written out from the record table, field by field.
QByteArray defaultRecordBytes()
{
    // Offsets follow from the running lengths: the spare numbers start at 12, the preview switch
    // at 28, the letter colour at 36, the spare bytes at 44, the login options at 85, the user's
    // name at 87, and the pad byte is 103. The other tests index the record by these offsets, so
    // an inserted or dropped byte here shifts them all.
    QByteArray b;
    b += QByteArray::fromHex("01010101");          // hover, spare flag, key click, error sound
    // Four-byte numbers are little-endian: layout 1 is 01 00 00 00.
    b += QByteArray::fromHex("01000000");          // layout 1
    b += QByteArray::fromHex("01000000");          // light keyboard, gap
    b += QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"); // spare numbers
    b += QByteArray::fromHex("01000100");          // preview, hands, caps off, num off
    b += QByteArray::fromHex("00000000");          // scroll off, gap
    b += QByteArray::fromHex("02000000");          // letter colour maroon
    b += QByteArray::fromHex("01000000");          // board colour white
    b += QByteArray(41, '\0');                     // spare bytes
    b += QByteArray::fromHex("0000");              // login options
    // A length byte, then 15 bytes for the name: 1 + 6 + 9 = 16. The literal is split because
    // "\x06A" would be read as one longer hex escape.
    b += QByteArray("\x06" "Anonim", 7) + QByteArray(9, '\0');
    b += QByteArray(1, '\0');
    return b;
}

// A record whose every byte that no reader looks at holds something other
// than its default: the gaps, the spare flag, numbers and bytes, the bytes
// after the user's name and the pad byte.
QByteArray recordWithNoise(char rememberLastUser)
{
    QByteArray b = defaultRecordBytes();
    b[1] = 7;                                            // spare flag
    for (int i : {9, 10, 11, 33, 34, 35, 103})           // gaps
        b[i] = static_cast<char>(0xA0 + i % 16);
    for (int i = 12; i < 28; ++i)                        // spare numbers
        b[i] = static_cast<char>(0x40 + i);
    // Neither zero (the default) nor repeated within the range, so a cleared or shifted stretch
    // shows: byte 44 becomes 0x5C, byte 45 becomes 0x81.
    for (int i = 44; i < 85; ++i)                        // spare bytes
        b[i] = static_cast<char>((i * 37) & 0xFF);
    b[86] = rememberLastUser;
    b.replace(87, 16, QByteArray("\x05" "Kasia" "XYZWVUTSRQ", 16)); // tail after the name
    return b;
}

// Overwrites the length byte and as many name bytes as given, leaving the old tail: "Anonim" over
// "KasiaXYZWVUTSRQ" gives "AnonimYZWVUTSRQ". The name must already be in cp1250 and at most 15
// bytes long, or it would run into the pad byte at 103.
QByteArray withName(QByteArray record, const QByteArray& cp1250Name)
{
    record[87] = static_cast<char>(cp1250Name.size());
    record.replace(88, cp1250Name.size(), cp1250Name);
    return record;
}

// Little-endian whatever the host's byte order; value 4 at offset 36 gives 04 00 00 00. The offset
// must leave four bytes inside the record.
QByteArray withInt32(QByteArray record, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, record.data() + offset);
    return record;
}
} // namespace

// SettingsFile takes no path, so each test that touches konfig.dat constructs its TestFolder
// before the first call. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class SettingsRecordTest : public QObject {
    Q_OBJECT
private slots:
    void defaultRecordByteForByte();
    void missingFileIsCreatedWithTheDefaults();
    void createdFileKeepsWhatTheCopyHeldOutsideTheFields();
    void existingFileIsReadNotRewritten();
    void readersAndWritersKeepEveryOtherByte_data();
    void readersAndWritersKeepEveryOtherByte();
    void longNameIsStoredAsItsFirst15Bytes();
    void damagedFileIsRefusedAndLeftAlone_data();
    void damagedFileIsRefusedAndLeftAlone();
    void exerciseScreenSkipsAMissingFile();
    void missingFileIsNotCreatedByTheOthers_data();
    void missingFileIsNotCreatedByTheOthers();
};

void SettingsRecordTest::defaultRecordByteForByte()
{
    const QByteArray expected = defaultRecordBytes();
    // Checks the hand-written table itself first, so a miscounted field is reported as a wrong
    // size and not as a difference in the record.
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

void SettingsRecordTest::createdFileKeepsWhatTheCopyHeldOutsideTheFields()
{
    // The create branch sets the named fields only: a copy that was loaded
    // before (and then lost its file) keeps its spare bytes and gaps.
    TestFolder folder;
    const QByteArray previous = recordWithNoise(0);
    const SettingsRecord loaded = SettingsFile::loadOrCreate(SettingsRecord::fromBytes(previous));

    QByteArray expected = previous;
    // Just the spare flag, the spare numbers and the name need resetting in the expectation: the
    // noise left the option fields at their defaults. The gaps, the spare bytes, the pad byte and
    // the tail after the name keep their noise.
    expected[1] = 1;
    expected.replace(12, 16, QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"));
    expected = withName(expected, "Anonim");
    QCOMPARE(loaded.bytes(), expected);
    QCOMPARE(folder.read("konfig.dat"), expected);
}

void SettingsRecordTest::existingFileIsReadNotRewritten()
{
    TestFolder folder;
    QByteArray bytes = defaultRecordBytes();
    bytes[36] = 5;   // yellow letters
    // Differs from the default, so a load that filled in defaults in place of the file's bytes
    // would be noticed.
    bytes[50] = 'x'; // a spare byte
    folder.write("konfig.dat", bytes);
    const SettingsRecord loaded = SettingsFile::loadOrCreate(SettingsRecord());
    QCOMPARE(loaded.letterColour(), 5);
    QCOMPARE(loaded.bytes(), bytes.left(104));
    QCOMPARE(folder.read("konfig.dat"), bytes);
}

using Access = std::function<void()>;
// Lets a test table carry a function as a column value.
Q_DECLARE_METATYPE(Access)

void SettingsRecordTest::readersAndWritersKeepEveryOtherByte_data()
{
    QTest::addColumn<QByteArray>("before");
    // Stored here and run later by the test, once its folder holds the "before" bytes.
    QTest::addColumn<Access>("access");
    QTest::addColumn<QByteArray>("after");

    // The two records differ in byte 86 alone, the switch that decides whether the start keeps the
    // user's name.
    const QByteArray forget = recordWithNoise(0);
    const QByteArray remember = recordWithNoise(1);

    QTest::newRow("start without remembering resets the name to Anonim")
        << forget << Access([] { SettingsFile::resetUserAtStart(); })
        << withName(forget, "Anonim");
    QTest::newRow("start remembering the user leaves the file alone")
        << remember << Access([] { SettingsFile::resetUserAtStart(); }) << remember;
    // Ż is the single byte AF in cp1250, so the stored length is 6 and the noise from the seventh
    // name byte on survives.
    QTest::newRow("logging in changes the name only")
        << remember << Access([] { SettingsFile::storeCurrentUser(QStringLiteral("Żaneta")); })
        << withName(remember, "\xAF" "aneta");
    QTest::newRow("deleting the current user stores Anonim")
        << remember << Access([] { SettingsFile::storeCurrentUser(SettingsFile::kAnonymousUser); })
        << withName(remember, "Anonim");
    QTest::newRow("applying the dialog stores its options and the spare numbers")
        << remember
        << Access([] {
               SettingsRecord working = SettingsFile::read();
               working.setLetterColour(4);
               working.setKeyClickSound(0);
               SettingsFile::apply(working);
           })
        << [&] {
               // The spare numbers go back to 1, 2, 3, 3 although the dialog never touched them,
               // while the spare flag keeps its 7, unlike in a newly created file.
               QByteArray b = withInt32(remember, 36, 4);
               b[2] = 0;
               b.replace(12, 16, QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"));
               return b;
           }();
    QTest::newRow("cancelling the dialog recreates the file from its snapshot")
        << remember
        << Access([] {
               const SettingsRecord snapshot = SettingsFile::read();
               SettingsRecord working = snapshot;
               working.setBoardColour(3);
               SettingsFile::apply(working);
               // Must put back more than the board colour: apply() has also replaced the noise in
               // the spare numbers, so the whole snapshot has to reach the file.
               SettingsFile::restore(snapshot);
           })
        << remember;
    // Byte 86 is 0 here, yet "Kasia" stays: loading an existing file does not reset the user, that
    // is left to resetUserAtStart().
    QTest::newRow("the readers change nothing")
        << forget
        << Access([] {
               SettingsFile::currentUser();
               SettingsFile::readIfExists();
               SettingsFile::loadOrCreate(SettingsRecord());
           })
        << forget;
}

void SettingsRecordTest::readersAndWritersKeepEveryOtherByte()
{
    QFETCH(QByteArray, before);
    QFETCH(Access, access);
    QFETCH(QByteArray, after);
    TestFolder folder;
    folder.write("konfig.dat", before);
    access();
    QCOMPARE(folder.read("konfig.dat").toHex(' '), after.toHex(' '));
}

void SettingsRecordTest::longNameIsStoredAsItsFirst15Bytes()
{
    TestFolder folder;
    folder.write("konfig.dat", defaultRecordBytes());
    // One character over the limit, and each takes one byte in cp1250, ę included, so exactly the
    // final "y" is lost. Cutting the UTF-8 form at 15 bytes would lose the "z" as well.
    const QString name = QStringLiteral("Grzegorz Brzęczy");
    QCOMPARE(name.size(), 16);
    SettingsFile::storeCurrentUser(name);

    const QByteArray stored = folder.read("konfig.dat");
    QCOMPARE(stored.size(), 104);
    // Length 15 fills the field to its end at byte 102, so nothing of the former name remains.
    QCOMPARE(stored.mid(87, 16), QByteArray("\x0F" "Grzegorz Brz\xEA" "cz", 16));
    QCOMPARE(SettingsFile::currentUser(), QStringLiteral("Grzegorz Brzęcz"));
}

void SettingsRecordTest::damagedFileIsRefusedAndLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Access>("access");

    // Readers are listed beside writers: readIfExists() and currentUser() put up with a missing
    // file but not with one of the wrong size.
    const QList<QPair<const char*, Access>> accesses{
        {"load-or-create", [] { SettingsFile::loadOrCreate(SettingsRecord()); }},
        {"start of the main menu", [] { SettingsFile::resetUserAtStart(); }},
        {"logging in", [] { SettingsFile::storeCurrentUser(QStringLiteral("Ola")); }},
        {"reading the user", [] { SettingsFile::currentUser(); }},
        {"opening an exercise", [] { SettingsFile::readIfExists(); }},
    };
    // 103 and 105 bytes sit on either side of the valid 104. An empty file counts as damaged, not
    // as missing, so load-or-create must refuse it too.
    const QList<QPair<const char*, QByteArray>> files{
        {"0-byte file", QByteArray()},
        {"1-byte file", QByteArray(1, '\1')},
        {"103-byte file", defaultRecordBytes().left(103)},
        // The file holds one record: anything longer is not the course's.
        {"105-byte file", defaultRecordBytes() + 'x'},
        {"a record and 4 KiB more", defaultRecordBytes() + QByteArray(4096, 'x')},
    };
    for (const auto& [fileName, content] : files)
        for (const auto& [accessName, access] : accesses)
            QTest::addRow("%s, %s", fileName, accessName) << content << access;
}

void SettingsRecordTest::damagedFileIsRefusedAndLeftAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(Access, access);
    TestFolder folder;
    folder.write("konfig.dat", content);
    QVERIFY_THROWS_EXCEPTION(IoError, access());
    // The refusal has to come before any write; even the surplus bytes of an overlong file must
    // still be there.
    QCOMPARE(folder.read("konfig.dat"), content);
}

void SettingsRecordTest::exerciseScreenSkipsAMissingFile()
{
    TestFolder folder;
    QVERIFY(!SettingsFile::readIfExists().has_value());
    QVERIFY(!folder.exists("konfig.dat"));
}

void SettingsRecordTest::missingFileIsNotCreatedByTheOthers_data()
{
    QTest::addColumn<Access>("access");
    QTest::addColumn<bool>("error");
    QTest::newRow("\"Zastosuj\" after the file was removed") << Access([] {
        SettingsFile::apply(SettingsRecord::defaults());
    }) << true;
    QTest::newRow("logging in") << Access([] { SettingsFile::storeCurrentUser(QStringLiteral("Ola")); }) << true;
    QTest::newRow("start of the main menu") << Access([] { SettingsFile::resetUserAtStart(); }) << false;
    // The lambda returns nothing, so it reports a wrong name by throwing; the test does not catch
    // that on the no-error path, and the row fails.
    QTest::newRow("the user results are credited to is Anonim") << Access([] {
        if (SettingsFile::currentUser() != SettingsFile::kAnonymousUser)
            throw std::logic_error("not Anonim");
    }) << false;
}

// Only the menu's load-or-create and the dialog's opening and "Anuluj" create
// konfig.dat; a missing file is an error for the writers that change one
// field of it, and nothing for the readers.
void SettingsRecordTest::missingFileIsNotCreatedByTheOthers()
{
    QFETCH(Access, access);
    QFETCH(bool, error);
    TestFolder folder;
    if (error) {
        // Caught by hand because the exception's file name is checked as well. QFAIL raises no
        // IoError, so the handler cannot mistake it for the expected error.
        try {
            access();
            QFAIL("no error");
        } catch (const IoError& e) {
            QCOMPARE(e.file(), QStringLiteral("konfig.dat"));
        }
    } else {
        access();
    }
    // The folder must be entirely empty, hidden entries included, so a leftover temporary file
    // would fail the test just as konfig.dat would.
    QVERIFY(QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

QTEST_GUILESS_MAIN(SettingsRecordTest)
#include "tst_settingsrecord.moc"
