// The slide of a lesson's panel picture, tick by tick, for pictures of
// several heights in the 149 px panel.

#include "app/panelanimation.h"

#include <QtTest>

namespace {
constexpr int kPanelHeight = 149;

struct Run {
    int moves = 0;
    int top = 0;
    PanelAnimation::Action end = PanelAnimation::Action::Move;
    bool evenSteps = true; // every move 10 px up; stop and hold leave the top alone
};

// Ticks from the top until the slide stops or holds.
Run slide(int pictureHeight)
{
    Run run;
    for (int ticks = 0; ticks < 100; ++ticks) {
        const PanelAnimation::Tick tick = PanelAnimation::tick(run.top, kPanelHeight, pictureHeight);
        if (tick.action != PanelAnimation::Action::Move) {
            run.end = tick.action;
            run.evenSteps = run.evenSteps && tick.top == run.top;
            return run;
        }
        run.evenSteps = run.evenSteps && tick.top == run.top - PanelAnimation::kStep;
        run.top = tick.top;
        ++run.moves;
    }
    return run;
}
} // namespace

Q_DECLARE_METATYPE(PanelAnimation::Action)

class PanelAnimationTest : public QObject {
    Q_OBJECT
private slots:
    void slide_data();
    void slide();
    void holdingGoesOnForever();
};

void PanelAnimationTest::slide_data()
{
    using A = PanelAnimation::Action;
    QTest::addColumn<int>("pictureHeight");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("top");
    QTest::addColumn<A>("end");
    QTest::newRow("299 px: 15 steps to -150, then held") << 299 << 15 << -150 << A::Hold;
    QTest::newRow("149 px, the panel's height: stops at once") << 149 << 0 << 0 << A::Stop;
    QTest::newRow("159 px: one step, bottoms meet at -10") << 159 << 1 << -10 << A::Stop;
    QTest::newRow("289 px: bottoms meet at -140 before the limit") << 289 << 14 << -140 << A::Stop;
    QTest::newRow("200 px: -51 is never hit, held at -150") << 200 << 15 << -150 << A::Hold;
    QTest::newRow("400 px: never further up than -150") << 400 << 15 << -150 << A::Hold;
    QTest::newRow("100 px, shorter than the panel: slides to -150") << 100 << 15 << -150 << A::Hold;
}

void PanelAnimationTest::slide()
{
    QFETCH(int, pictureHeight);
    QFETCH(int, moves);
    QFETCH(int, top);
    QFETCH(PanelAnimation::Action, end);
    const Run run = ::slide(pictureHeight);
    QCOMPARE(run.moves, moves);
    QCOMPARE(run.top, top);
    QCOMPARE(run.end, end);
    QVERIFY(run.evenSteps);
}

void PanelAnimationTest::holdingGoesOnForever()
{
    for (int i = 0; i < 5; ++i) {
        const PanelAnimation::Tick tick = PanelAnimation::tick(-150, kPanelHeight, 299);
        QCOMPARE(tick.action, PanelAnimation::Action::Hold);
        QCOMPARE(tick.top, -150);
    }
    // Even a picture whose bottom would meet the panel's there is held, not stopped.
    QCOMPARE(PanelAnimation::tick(-150, kPanelHeight, 299).action, PanelAnimation::Action::Hold);
}

QTEST_GUILESS_MAIN(PanelAnimationTest)
#include "tst_panelanimation.moc"
