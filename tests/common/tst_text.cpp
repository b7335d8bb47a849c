// Windows-1250 conversion and short strings.

#include "common/binrecord.h"
#include "common/cp1250.h"

#include <QStringDecoder>
#include <QtTest>

// Pins the code-page conversion down from two sides, a handwritten table of letters and Qt's own
// decoder, and then checks the length-prefixed record fields that hold such bytes. The data slots
// supply rows which the slot of the same name fetches, one run per row. The slots share no state,
// so they can run in any order.
class TextTest : public QObject {
    Q_OBJECT
private slots:
    void polishLettersHaveTheirCodes_data();
    void polishLettersHaveTheirCodes();
    void everyByteDecodesLikeTheSystemCodec();
    void charactersOutsideTheCodePage();
    void shortStrings_data();
    void shortStrings();
};

void TextTest::polishLettersHaveTheirCodes_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("code");
    const struct { const char* letter; int code; } rows[] = {
        {"ą", 185}, {"ć", 230}, {"ę", 234}, {"ł", 179}, {"ń", 241}, {"ó", 243}, {"ś", 156}, {"ź", 159}, {"ż", 191},
        {"Ą", 165}, {"Ć", 198}, {"Ę", 202}, {"Ł", 163}, {"Ń", 209}, {"Ó", 211}, {"Ś", 140}, {"Ź", 143}, {"Ż", 175},
    };
    for (const auto& row : rows)
        QTest::newRow(row.letter) << QString::fromUtf8(row.letter) << row.code;
}

void TextTest::polishLettersHaveTheirCodes()
{
    QFETCH(QString, letter);
    QFETCH(int, code);
    QCOMPARE(Cp1250::encode(letter), QByteArray(1, static_cast<char>(code)));
    QCOMPARE(Cp1250::decode(QByteArray(1, static_cast<char>(code))), letter);
}

void TextTest::everyByteDecodesLikeTheSystemCodec()
{
    // Qt looks this codec up by name and may not have it, so validity is checked before the loop
    // compares anything with it.
    QStringDecoder system("windows-1250");
    QVERIFY(system.isValid());
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, static_cast<char>(b));
        const QString ours = Cp1250::decode(byte);
        if (ours == QString(QChar(QChar::ReplacementCharacter)))
            continue; // the five unassigned bytes
        QCOMPARE(ours, system.decode(byte));
        QCOMPARE(Cp1250::encode(ours), byte);
    }
}

void TextTest::charactersOutsideTheCodePage()
{
    // € and ß have the codes 0x80 and 0xDF; the arrow has none and becomes a question mark, so the
    // length stays five.
    QCOMPARE(Cp1250::encode(u"a€ß→b"), QByteArray("a\x80\xdf?b"));
    // ü is in the code page, so ŷ alone makes the answer false.
    QVERIFY(!Cp1250::canEncode(u"ünd ŷ"));
    QVERIFY(Cp1250::canEncode(QString::fromUtf8("Zażółć gęślą jaźń")));
}

void TextTest::shortStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("field");
    // A length byte, six letters and nine zeros make 16 bytes. The literal is split after \x06
    // because the A of the name would otherwise be read as another hex digit.
    QTest::newRow("fits, rest zeroed") << QStringLiteral("Anonim") << 15
                                       << QByteArray("\x06" "Anonim\0\0\0\0\0\0\0\0\0", 16);
    QTest::newRow("cut to the field") << QStringLiteral("abcdefghijklmnop") << 15
                                      << QByteArray("\x0f" "abcdefghijklmno", 16);
    QTest::newRow("empty") << QString() << 4 << QByteArray("\0\0\0\0\0", 5);
    QTest::newRow("polish letters are one byte each") << QString::fromUtf8("żółw") << 8
                                                      << QByteArray("\x04\xbf\xf3\xb3w\0\0\0\0", 9);
}

void TextTest::shortStrings()
{
    QFETCH(QString, text);
    QFETCH(int, capacity);
    QFETCH(QByteArray, field);
    // One guard byte lies on either side of the field. For capacity 15 the record has 18 bytes:
    // guard at 0, length at 1, text at 2 to 16, guard at 17. The 0xAA filling also shows that the
    // unused tail is really zeroed.
    QByteArray record(capacity + 3, '\xAA');
    Record::writeShortString(record, 1, capacity, text);
    QCOMPARE(record.mid(1, capacity + 1), field);
    QCOMPARE(record.at(0), '\xAA');
    QCOMPARE(record.at(capacity + 2), '\xAA');
    QCOMPARE(Record::readShortString(record, 1, capacity), text.left(capacity));
}

QTEST_APPLESS_MAIN(TextTest)
#include "tst_text.moc"
