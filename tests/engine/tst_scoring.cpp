// The verdict of a completed run: speed, precision, grade and comment.

#include "engine/scoring.h"

#include <QtTest>
#include <algorithm>

// Three table-driven checks of Scoring. verdict() compares whole results of score() with fixed
// texts and points, oneDecimal() checks the rounding behind a percentage text, and
// gradeThresholds() feeds the speeds returned by Scoring::gradeThresholds() back into score(), so
// that the two cannot drift apart.
class ScoringTest : public QObject {
    Q_OBJECT
private slots:
    void verdict_data();
    void verdict();
    void oneDecimal_data();
    void oneDecimal();
    void gradeThresholds_data();
    void gradeThresholds();
};

namespace {
// Comment endings shared by several rows. In the table kFlawless goes with 100% precision,
// kMinimal with 98% and 99.25%, and kTooMany with 0%, while 70% has a milder wording that is
// spelled out in its rows.
const QString kMinimal = QStringLiteral("Robisz minimalną ilość błędów, ale spróbuj to poprawić.");
const QString kFlawless = QStringLiteral("Ćwiczenie wykonane bez błędów! BRAWO!!");
const QString kTooMany = QStringLiteral("Ilość popełnionych błędów jest za duża!!");
const QString kFairTimeManyErrors =
    QStringLiteral("Ćwiczenie wykonano w niezłym czasie, ale ze zbyt dużą liczbą błędów.");
} // namespace

void ScoringTest::verdict_data()
{
    // The first four columns are the input of score(): key presses, seconds, planned positions and
    // errors. Plain string literals may fill the QString columns because QTest converts a `const
    // char*` to QString; other values must have exactly the column's type.
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("precision");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<QList<int>>("points"); // speed, precision, grade
    QTest::addColumn<QString>("comment");

    // 150 presses in 75 s make 120 a minute, and 147 good ones of 150 make 98%. In the passing
    // rows the speed points are the speed divided by 25 and cut down (120 / 25 = 4.8, so 4), and
    // the grade points are the sum of the other two less one: 4 + 11 - 1 = 14. In the failing rows
    // all three are 0.
    QTest::newRow("worked example: 3 errors in 75 s")
        << 150 << 75 << 150 << 3 << "120 zn/min" << "98.0%" << "dostateczny" << QList<int>{4, 11, 14}
        << "Szybkość pisania dostateczna. " + kMinimal;
    // 60 / 59 * 150 is 152.54, so the speed is cut down to a whole number; rounding would show
    // 153.
    QTest::newRow("t = 59 s uses 60 / t * n: 152")
        << 150 << 59 << 150 << 0 << "152 zn/min" << "100.0%" << "bardzo dobry" << QList<int>{6, 14, 19}
        << "Szybkość pisania dobra. " + kFlawless;
    QTest::newRow("t = 60 s uses n / (t / 60): 150, perfect single-key run")
        << 150 << 60 << 150 << 0 << "150 zn/min" << "100.0%" << "bardzo dobry" << QList<int>{6, 14, 19}
        << "Szybkość pisania dobra. " + kFlawless;
    QTest::newRow("perfect single-key run at 200 zn/min")
        << 150 << 45 << 150 << 0 << "200 zn/min" << "100.0%" << "celujący" << QList<int>{8, 14, 21}
        << "Szybkość pisania bardzo dobra! " + kFlawless;
    // Same speed and precision as the row above, but 200 planned positions instead of 150. That
    // costs one precision point, 13 for 14, and the total of 20 falls just short of "celujący",
    // which 21 earns.
    QTest::newRow("perfect text run at 200 zn/min gets a point less")
        << 200 << 60 << 200 << 0 << "200 zn/min" << "100.0%" << "bardzo dobry" << QList<int>{8, 13, 20}
        << "Szybkość pisania bardzo dobra! " + kFlawless;
    // 105 good presses of 150 are exactly 70%, and that still fails: the pass mark lies above 70,
    // and no speed makes up for it.
    QTest::newRow("precision exactly 70 fails at any speed")
        << 150 << 30 << 150 << 45 << "300 zn/min" << "70.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Niesamowita szybkość!! W ćwiczeniu było zbyt dużo błędów.");
    QTest::newRow("every key wrong")
        << 150 << 150 << 150 << 150 << "60 zn/min" << "0.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << "Zbyt długo szukasz klawiszy... " + kTooMany;
    // 100 - 130 is negative, so the precision has to be held at 0 and not shown as -30.0%.
    QTest::newRow("more errors than planned key presses: 0.0%")
        << 100 << 150 << 100 << 130 << "40 zn/min" << "0.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << "Zbyt długo szukasz klawiszy... " + kTooMany;
    // This row and the next three vary the speed to walk through the link words: none at 69, "też"
    // at 80, none at 120 and "jednak" at 150. The sentence they sit in changes between 70% and 80%
    // precision.
    QTest::newRow("S = 69: link word is a single space")
        << 150 << 130 << 150 << 45 << "69 zn/min" << "70.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Zbyt długo szukasz klawiszy... W ćwiczeniu było zbyt dużo błędów.");
    QTest::newRow("S = 80, p = 70: link word też")
        << 150 << 112 << 150 << 45 << "80 zn/min" << "70.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Piszesz stanowczo zbyt wolno. W ćwiczeniu było też zbyt dużo błędów.");
    QTest::newRow("S = 120, p = 70: no link word")
        << 150 << 75 << 150 << 45 << "120 zn/min" << "70.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Szybkość pisania dostateczna. W ćwiczeniu było zbyt dużo błędów.");
    QTest::newRow("S = 150, p = 80: link word jednak")
        << 150 << 60 << 150 << 30 << "150 zn/min" << "80.0%" << "dostateczny" << QList<int>{6, 7, 12}
        << QStringLiteral("Szybkość pisania dobra. Musisz jednak pisać znacznie dokładniej.");
    QTest::newRow("mierny: S = 75, p = 80")
        << 150 << 120 << 150 << 30 << "75 zn/min" << "80.0%" << "mierny" << QList<int>{3, 7, 9}
        << QStringLiteral("Piszesz stanowczo zbyt wolno. Musisz też pisać znacznie dokładniej.");
    QTest::newRow("dobry: S = 176, p = 98")
        << 150 << 51 << 150 << 3 << "176 zn/min" << "98.0%" << "dobry" << QList<int>{7, 11, 17}
        << "Szybkość pisania bardzo dobra! " + kMinimal;
    QTest::newRow("p = 90 gives 10 precision points")
        << 150 << 60 << 150 << 15 << "150 zn/min" << "90.0%" << "dostateczny" << QList<int>{6, 10, 15}
        << QStringLiteral("Szybkość pisania dobra. Musisz poprawić precyzję.");
    // 70 errors in 200 give exactly 65%, and 200 presses in 112 s give 107.14, cut to 107. The
    // next two rows each move one value just past the limit, to 65.1% or to 106, and the ordinary
    // two-part comment returns. Both limits therefore belong to the override.
    QTest::newRow("p = 65, S = 107: the first override")
        << 200 << 112 << 200 << 70 << "107 zn/min" << "65.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << kFairTimeManyErrors;
    QTest::newRow("p = 65.1, S = 107: no override")
        << 1000 << 560 << 1000 << 349 << "107 zn/min" << "65.1%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Prędkość pisania niska. W ćwiczeniu było też zbyt dużo błędów.");
    QTest::newRow("p = 65, S = 106: no override")
        << 200 << 113 << 200 << 70 << "106 zn/min" << "65.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Prędkość pisania niska. W ćwiczeniu było też zbyt dużo błędów.");
    QTest::newRow("p = 60, S = 138: the second override")
        << 150 << 65 << 150 << 60 << "138 zn/min" << "60.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Ćwiczenie zostało wykonane szybko, ale z gigantyczną liczbą błędów... Musisz to poprawić.");
    // 150 presses in 56 s give 160.7, cut to 160. With no good press at all the comment still
    // opens with the speed, unlike the slow all-wrong run further up.
    QTest::newRow("p = 0, S = 160: the third override")
        << 150 << 56 << 150 << 150 << "160 zn/min" << "0.0%" << "niedostateczny" << QList<int>{0, 0, 0}
        << QStringLiteral("Ćwiczenie zostało wykonane błyskawicznie, lecz z potworną liczbą błędów... Popraw to.");
    // 397 of 400 is 99.25%, which is only shown as 99.3%. Rounding up must not bring the flawless
    // comment: any error at all leaves kMinimal or something harsher.
    QTest::newRow("precision 99.25 shows 99.3%")
        << 400 << 120 << 400 << 3 << "200 zn/min" << "99.3%" << "bardzo dobry" << QList<int>{8, 12, 19}
        << "Szybkość pisania bardzo dobra! " + kMinimal;
    // The precision divides by the exact P / 100: through a 64-bit 2.2 or
    // 2.24 a flawless run would come out a hair under 100 and lose its BRAWO.
    QTest::newRow("flawless text run of P = 220: 100.0% and BRAWO")
        << 220 << 60 << 220 << 0 << "220 zn/min" << "100.0%" << "bardzo dobry" << QList<int>{8, 13, 20}
        << "Doskonała szybkość pisania!! " + kFlawless;
    QTest::newRow("flawless text run of P = 224: 100.0% and BRAWO")
        << 224 << 60 << 224 << 0 << "224 zn/min" << "100.0%" << "bardzo dobry" << QList<int>{8, 13, 20}
        << "Doskonała szybkość pisania!! " + kFlawless;
    // Without the lower limit the speed would divide by zero. With one second it is 60 / 1 * 150 =
    // 9000, and the points have no upper limit: 9000 / 25 = 360.
    QTest::newRow("t = 0 counts as one second")
        << 150 << 0 << 150 << 0 << "9000 zn/min" << "100.0%" << "celujący" << QList<int>{360, 14, 373}
        << "Niesamowita szybkość!! " + kFlawless;
}

void ScoringTest::verdict()
{
    QFETCH(int, n);
    QFETCH(int, t);
    QFETCH(int, planned);
    QFETCH(int, errors);
    QFETCH(QString, speed);
    QFETCH(QString, precision);
    QFETCH(QString, grade);
    QFETCH(QList<int>, points);
    QFETCH(QString, comment);

    // All four fields are ints, so a swapped pair would compile without complaint. The order has
    // to stay presses, seconds, planned, errors.
    const Scoring::Verdict v = Scoring::score({n, t, planned, errors});
    QCOMPARE(v.SpeedText, speed);
    QCOMPARE(v.PrecisionText, precision);
    QCOMPARE(v.GradeText, grade);
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the QCOMPARE macro.
    QCOMPARE((QList<int>{v.SpeedPoints, v.PrecisionPoints, v.GradePoints}), points);
    QCOMPARE(v.Comment, comment);
    QCOMPARE(v.CharsPerPercent, planned / 100.0);
    // What the grade sees: the share of good presses, exact to the last bit.
    const double exact = std::max(0.0, double(planned - errors) * 100 / planned);
    // QCOMPARE on doubles allows a small relative difference and would let a value a hair under
    // 100 pass, so this uses == instead. On failure 17 significant digits are printed, enough to
    // tell any two doubles apart.
    QVERIFY2(v.PrecisionValue == exact, qPrintable(QString::number(v.PrecisionValue, 'g', 17)));
}

void ScoringTest::oneDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number") << 98.0 << "98.0";
    QTest::newRow("hundred") << 100.0 << "100.0";
    QTest::newRow("zero") << 0.0 << "0.0";
    // 99.25 is a sum of powers of two and so a true half in binary. Most decimals are not, which
    // is why the rows for 0.05 and 0.15 go different ways.
    QTest::newRow("exact half rounds up") << 99.25 << "99.3";
    QTest::newRow("carry into the whole part") << 99.95 << "100.0";
    QTest::newRow("0.05 is a little above a half") << 0.05 << "0.1";
    // The stored double is slightly less than 0.15, so 0.1 is right. Multiplying by ten first
    // would round to exactly 1.5 and then give 0.2.
    QTest::newRow("0.15 is a little below a half") << 0.15 << "0.1";
    QTest::newRow("below a hundredth") << 0.004 << "0.0";
    QTest::newRow("9.96 carries to 10.0") << 9.96 << "10.0";
    QTest::newRow("65.1 keeps its decimal") << 65.1 << "65.1";
}

void ScoringTest::oneDecimal()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Scoring::oneDecimal(value), text);
}

// The thresholds the progress chart draws must agree with score(): a run at
// a grade's lowest speed earns that grade, one zn/min slower does not.
void ScoringTest::gradeThresholds_data()
{
    // The grades are listed from best to worst. They stay the same from 100% down to 75%, since
    // lower precision only raises the speed each grade needs; at 70% the list is empty and the
    // loop in the test has nothing to check.
    QTest::addColumn<int>("errors"); // of 200 positions: 0.5% each
    QTest::addColumn<QStringList>("grades");
    QTest::newRow("flawless") << 0 << QStringList{"celujący", "bardzo dobry", "dobry", "dostateczny", "mierny"};
    QTest::newRow("99%") << 2 << QStringList{"celujący", "bardzo dobry", "dobry", "dostateczny", "mierny"};
    QTest::newRow("95%") << 10 << QStringList{"celujący", "bardzo dobry", "dobry", "dostateczny", "mierny"};
    QTest::newRow("89%: two points fewer") << 22 << QStringList{"celujący", "bardzo dobry", "dobry", "dostateczny", "mierny"};
    QTest::newRow("75%") << 50 << QStringList{"celujący", "bardzo dobry", "dobry", "dostateczny", "mierny"};
    QTest::newRow("70%: no grade at any speed") << 60 << QStringList{};
}

void ScoringTest::gradeThresholds()
{
    QFETCH(int, errors);
    QFETCH(QStringList, grades);
    constexpr int kPositions = 200;
    // Only the precision is read from this call, and it depends on the planned positions and the
    // errors alone, so 0 key presses do no harm. Taking it from score() gives both functions the
    // very same double.
    const double precision = Scoring::score({0, 60, kPositions, errors}).PrecisionValue;
    const QList<Scoring::GradeThreshold> thresholds = Scoring::gradeThresholds(precision, kPositions);
    QStringList names;
    for (const Scoring::GradeThreshold& threshold : thresholds)
        names << threshold.grade;
    QCOMPARE(names, grades);
    // The index doubles as a rank: a smaller i is a better grade. The comparisons below rest on
    // this order, which the check of `names` has just confirmed.
    for (int i = 0; i < thresholds.size(); ++i) {
        // One minute of typing: the speed equals the key presses.
        const int s = thresholds[i].lowestSpeed;
        const QString earned = Scoring::score({s, 60, kPositions, errors}).GradeText;
        // A lowest speed of 0 has no slower neighbour, as s - 1 would be a negative number of key
        // presses. The first condition rules out "niedostateczny", which is not in `names` and
        // gives -1.
        if (s == 0) {
            // Earned at any speed: a standing start gets this grade or a better one.
            QVERIFY2(names.indexOf(earned) >= 0 && names.indexOf(earned) <= i, qPrintable(earned));
            continue;
        }
        QCOMPARE(earned, thresholds[i].grade);
        const QString slower = Scoring::score({s - 1, 60, kPositions, errors}).GradeText;
        // One step slower must land on a worse grade, at a higher index, or on none in the list,
        // where indexOf() returns -1. Without the second condition, failing outright just below
        // the lowest grade would count as an error.
        QVERIFY2(names.indexOf(slower) > i || names.indexOf(slower) < 0, qPrintable(slower));
    }
}

QTEST_APPLESS_MAIN(ScoringTest)
#include "tst_scoring.moc"
