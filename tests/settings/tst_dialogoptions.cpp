// The options of "Konfiguracja" against the bytes of konfig.dat, and the rules
// of its user page.

#include "common/binrecord.h"
#include "results/userpage.h"
#include "settings/dialogoptions.h"

#include <QtTest>

using DialogOptions::Group;

namespace {

// A record unlike the defaults in every field the dialog edits, with junk in
// the gaps, the spare numbers, the spare bytes and after the user's name.
QByteArray unusualRecordBytes()
{
    // The pieces are appended in file order, so each offset is the sum of the sizes before it: the
    // layout is at 4, the shade at 8, the letter colour at 36, the board at 40 and the last two
    // flags at 85, 104 bytes in all. A piece of another size would shift all that follow, and the
    // offsets used in the tests below would no longer fit.
    QByteArray b;
    b += QByteArray::fromHex("00070100");                  // hover off, spare flag 7, key click on, error off
    b += QByteArray::fromHex("03000000");                  // layout 3
    b += QByteArray::fromHex("00aabbcc");                  // dark keyboard, gap
    b += QByteArray::fromHex("09000000" "08000000" "07000000" "06000000"); // spare numbers
    b += QByteArray::fromHex("00010001");                  // no preview, hands, caps kept, num off
    b += QByteArray::fromHex("01dddddd");                  // scroll off, gap
    b += QByteArray::fromHex("04000000");                  // green letters
    b += QByteArray::fromHex("04000000");                  // hatched board
    b += QByteArray(41, 'x');                              // spare bytes
    b += QByteArray::fromHex("0101");                      // login window, remember
    // A length byte of 5 and fifteen bytes of text, of which only "Kasia" counts. The size 16 is
    // given so that the literal's closing zero is left out.
    b += QByteArray("\x05" "Kasia" "junkjunkju", 16);
    b += QByteArray(1, 'z');
    return b;
}

} // namespace

// Works on bytes and plain values without opening a dialog. load() turns a record into ticks and
// selections, store() writes them back over a given record, and the UserPage functions are asked
// directly for their answers.
class DialogOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void loadShowsEveryField();
    void outOfRangeValuesSelectNothing_data();
    void outOfRangeValuesSelectNothing();
    void storeWritesTheControlsAndSpareNumbersOnly();
    void storeKeepsFieldsOfGroupsWithoutSelection();
    void userListLimits();
    void typableNames_data();
    void typableNames();
};

void DialogOptionsTest::loadShowsEveryField()
{
    const auto options = DialogOptions::load(SettingsRecord::fromBytes(unusualRecordBytes()));
    // CheckBox1, 2, 3, 4 (caps), 5 (num), 6 (scroll), 7 (preview), 8 (hands), 10, 9
    const std::array<bool, 10> ticked{false, true, false, false, true, true, false, true, true, true};
    // The ticks do not follow the order of the bytes: preview and hands come before the three lock
    // flags in the record but after them here. Changing either order alone would mix up the
    // options.
    QCOMPARE(options.ticked, ticked);
    QCOMPARE(options[Group::KeyboardLayout], std::optional<int>(3));
    // The shade is numbered from 0: 0 selects dark and 1 light. The other groups hold the record's
    // own number, so layout 3 is 3.
    QCOMPARE(options[Group::KeyboardShade], std::optional<int>(0));
    QCOMPARE(options[Group::LetterColour], std::optional<int>(4));
    QCOMPARE(options[Group::BoardColour], std::optional<int>(4));

    const auto defaults = DialogOptions::load(SettingsRecord::defaults());
    const std::array<bool, 10> defaultTicks{true, true, true, true, false, false, true, false, false, false};
    QCOMPARE(defaults.ticked, defaultTicks);
    QCOMPARE(defaults[Group::KeyboardLayout], std::optional<int>(1));
    QCOMPARE(defaults[Group::KeyboardShade], std::optional<int>(1));
    QCOMPARE(defaults[Group::LetterColour], std::optional<int>(2));
    QCOMPARE(defaults[Group::BoardColour], std::optional<int>(1));
}

void DialogOptionsTest::outOfRangeValuesSelectNothing_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    // The group travels through the table as an int and is turned back into a Group in the test.
    QTest::addColumn<int>("group");
    QTest::addColumn<std::optional<int>>("selected");
    // The values lie just outside what the buttons stand for: layouts and board colours end at 4,
    // letter colours at 5. An empty optional means that no button is selected.
    QTest::newRow("layout 0") << 4 << 0 << int(Group::KeyboardLayout) << std::optional<int>();
    QTest::newRow("layout 5") << 4 << 5 << int(Group::KeyboardLayout) << std::optional<int>();
    QTest::newRow("letter colour 0") << 36 << 0 << int(Group::LetterColour) << std::optional<int>();
    QTest::newRow("letter colour 6") << 36 << 6 << int(Group::LetterColour) << std::optional<int>();
    QTest::newRow("board colour -1") << 40 << -1 << int(Group::BoardColour) << std::optional<int>();
    QTest::newRow("board colour 5") << 40 << 5 << int(Group::BoardColour) << std::optional<int>();
    // The shade has no unknown value: any byte other than 1 would be read like this 2, as dark.
    QTest::newRow("shade 2 is the dark keyboard") << 8 << 2 << int(Group::KeyboardShade) << std::optional<int>(0);
}

void DialogOptionsTest::outOfRangeValuesSelectNothing()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(int, group);
    QFETCH(std::optional<int>, selected);
    QByteArray bytes = SettingsRecord::defaults().bytes();
    // The shade is a single byte at offset 8. Writing 32 bits there would also overwrite the three
    // gap bytes after it.
    if (offset == SettingsLayout::kLightKeyboard)
        Record::writeByte(bytes, offset, std::uint8_t(value));
    else
        Record::writeInt32(bytes, offset, value);
    QCOMPARE(DialogOptions::load(SettingsRecord::fromBytes(bytes))[Group(group)], selected);
}

void DialogOptionsTest::storeWritesTheControlsAndSpareNumbersOnly()
{
    DialogOptions::Options options;
    // The last two entries are CheckBox10 and then CheckBox9, stored in that order at offsets 85
    // and 86. They differ here, false and true, so swapping them would be noticed.
    options.ticked = {true, false, true, true, false, false, true, false, false, true};
    options[Group::KeyboardLayout] = 2;
    options[Group::KeyboardShade] = 1;
    options[Group::LetterColour] = 5;
    options[Group::BoardColour] = 3;

    // Built from the same junk-filled record that store() is given, so a gap, a spare byte or a
    // part of the name that store() changed would make the comparison fail.
    QByteArray expected = unusualRecordBytes();
    expected.replace(0, 4, QByteArray::fromHex("01070001"));   // the spare flag stays 7
    expected.replace(4, 4, QByteArray::fromHex("02000000"));
    expected[8] = 1;                                           // light; the gap after it stays
    // The spare numbers 9, 8, 7 and 6 do not survive: store() puts 1, 2, 3 and 3 in their place.
    expected.replace(12, 16, QByteArray::fromHex("01000000" "02000000" "03000000" "03000000"));
    // Preview on, hands off, caps on, num off, scroll off: entries 6, 7, 3, 4 and 5 of `ticked`.
    expected.replace(28, 5, QByteArray::fromHex("0100010000"));
    expected.replace(36, 4, QByteArray::fromHex("05000000"));
    expected.replace(40, 4, QByteArray::fromHex("03000000"));
    expected.replace(85, 2, QByteArray::fromHex("0001"));

    const SettingsRecord stored = DialogOptions::store(SettingsRecord::fromBytes(unusualRecordBytes()), options);
    // Compared as spaced hex, so a failure prints bytes that can be read and counted.
    QCOMPARE(stored.bytes().toHex(' '), expected.toHex(' '));
}

void DialogOptionsTest::storeKeepsFieldsOfGroupsWithoutSelection()
{
    QByteArray bytes = unusualRecordBytes();
    // Numbers are stored with the low byte first and the upper three bytes are 0 here, so changing
    // one byte turns layout 3 into 7.
    bytes[4] = 7;  // a layout no button stands for
    bytes[36] = 0; // no letter colour
    DialogOptions::Options options = DialogOptions::load(SettingsRecord::fromBytes(bytes));
    QVERIFY(!options[Group::KeyboardLayout] && !options[Group::LetterColour]);

    // The options go back just as they were loaded. A group without a selection must leave its
    // field alone, or closing the dialog would replace a number it could not show.
    const SettingsRecord stored = DialogOptions::store(SettingsRecord::fromBytes(bytes), options);
    QCOMPARE(stored.keyboardLayout(), 7);
    QCOMPARE(stored.letterColour(), 0);
    QCOMPARE(stored.boardColour(), 4);
    QCOMPARE(stored.spareFlag(), 7);
}

void DialogOptionsTest::userListLimits()
{
    // canAdd() and canDelete() take the number of users, with "Anonim" included, while
    // isProtected() takes a row counted from 0. Row 0 is "Anonim", which must stay.
    QVERIFY(UserPage::canAdd(11));
    QVERIFY(!UserPage::canAdd(12));
    QVERIFY(!UserPage::canDelete(1));
    QVERIFY(UserPage::canDelete(2));
    QVERIFY(UserPage::canDelete(12));
    QVERIFY(UserPage::isProtected(0));
    QVERIFY(!UserPage::isProtected(1));
}

void DialogOptionsTest::typableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("typable");
    QTest::newRow("plain name") << "Kasia" << true;
    // Nine letters, each a single byte in the files though two in UTF-8; the length limit counts
    // characters.
    QTest::newRow("all Polish letters") << QString::fromUtf8("ąćęłńóśźż") << true;
    QTest::newRow("Polish capitals with a space") << QString::fromUtf8("ĄĆĘŁ ŃÓŚŹŻ") << true;
    QTest::newRow("15 characters") << "abcdefghijklmno" << true;
    QTest::newRow("16 characters") << "abcdefghijklmnop" << false;
    // The field passes through the empty state whenever it is cleared, so an empty name must be
    // allowed here. "Zaloguj" and "Dodaj" refuse it later with their own message.
    QTest::newRow("empty while typing") << "" << true;
    QTest::newRow("Cyrillic letter has no byte") << QString::fromUtf8("Иван") << false;
    // Well under 15 characters, so the emoji and not the length decides.
    QTest::newRow("emoji has no byte") << QString::fromUtf8("Ala 🙂") << false;
    QTest::newRow("tab is a control character") << "Ala\tOla" << false;
}

void DialogOptionsTest::typableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, typable);
    QCOMPARE(UserPage::isTypableName(name), typable);
}

// No widgets are built here, so a QCoreApplication without a display is enough. A test that opens
// a dialog would need QTEST_MAIN.
QTEST_GUILESS_MAIN(DialogOptionsTest)
#include "tst_dialogoptions.moc"
