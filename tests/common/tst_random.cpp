// The clock-seeded random draw.

#include "common/randomdraw.h"

#include <QtTest>
#include <vector>

// Checks the conversion of a time of day to milliseconds, then the draw that uses such a number as
// its seed. The clock is passed in as a function, so the tests set the time themselves.
class RandomTest : public QObject {
    Q_OBJECT
private slots:
    void secondsSinceMidnight();
    void everyDrawIsReseededFromTheClock();
    void drawsAreUniform();
};

void RandomTest::secondsSinceMidnight()
{
    QCOMPARE(millisecondsSinceMidnight(0, 0, 0, 0), std::int64_t(0));
    // 13:45 is 825 minutes, with 30 seconds 49530 seconds, so the result is 49530250.
    QCOMPARE(millisecondsSinceMidnight(13, 45, 30, 250), std::int64_t(((13 * 60 + 45) * 60 + 30) * 1000 + 250));
    QCOMPARE(millisecondsSinceMidnight(23, 59, 59, 999), std::int64_t(86399999));
}

void RandomTest::everyDrawIsReseededFromTheClock()
{
    std::int64_t now = 1000;
    // The clock reads the variable by reference, so assigning to it later moves the time.
    ClockSeededRandom random([&] { return now; });
    const int first = random.draw(11);
    QCOMPARE(random.draw(11), first); // same millisecond, same draw
    QCOMPARE(first, ClockSeededRandom::drawFromSeed(1000, 11));
    now = 1001;
    // Two earlier draws leave no trace: the result depends on the new seed alone.
    QCOMPARE(random.draw(11), ClockSeededRandom::drawFromSeed(1001, 11));
}

void RandomTest::drawsAreUniform()
{
    // One draw per millisecond over ten minutes: every value of 0..n-1 comes
    // within 5 % of its share.
    for (int n : {3, 4, 5, 6, 7, 9, 10, 11}) {
        std::vector<int> counts(n, 0);
        const int draws = 600000;
        for (int ms = 0; ms < draws; ++ms) {
            const int r = ClockSeededRandom::drawFromSeed(static_cast<std::uint64_t>(ms), n);
            QVERIFY(r >= 0 && r < n);
            ++counts[r];
        }
        // For n = 11 the share is 54545 and the tolerance 2727, so counts from 51819 to 57271
        // pass.
        for (int c : counts)
            QVERIFY2(std::abs(c - draws / n) < draws / n / 20, qPrintable(QString::number(n)));
    }
}

QTEST_APPLESS_MAIN(RandomTest)
#include "tst_random.moc"
