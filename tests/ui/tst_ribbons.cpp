// The three ribbon procedures, driven from the geometry the design-size snapshot gives.
#include "uitests.h"

#include "layout/ribbons.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

constexpr float W = DesignClientWidth;
constexpr float H = DesignClientHeight;

// The seven shapes as the window shows them: the design rectangles, changed only by updates.
struct Shapes
{
    std::array<QRectF, RibbonShapeCount> rect;
    std::array<bool, RibbonShapeCount> visible{};

    Shapes()
    {
        for (int i = 0; i < RibbonShapeCount; ++i)
            rect[i] = DesignSlots()[TimeRibbonSlot + i]->rect;
    }

    void apply(const ShapeUpdates &updates)
    {
        for (int i = 0; i < RibbonShapeCount; ++i) {
            rect[i] = updates[i].appliedTo(rect[i]);
            if (updates[i].visible)
                visible[i] = *updates[i].visible;
        }
    }
};

// A run on the answer ribbon: each letter is one question answered at the next position,
// R bringing a new correct answer, W (wrong) or S (skipped) not.
struct AnswerRun
{
    RibbonGeometry g;
    Shapes shapes;
    qint16 RibbonSteps = 0;
    int Position = 0;
    int correct = 0;
    int RequiredCount = 1;

    explicit AnswerRun(int questionCount = 20)
        : g(SnapshotRibbons(SnapshotLayout(W, H, 3), W, H, questionCount, 120))
    {
    }

    void answer(QStringView steps)
    {
        for (QChar step : steps) {
            ++Position;
            if (step == u'R')
                ++correct;
            shapes.apply(AdvanceAnswerRibbon(g, RibbonSteps, Position, RequiredCount, correct));
        }
    }
};

QRectF Span(double left, double top, double width, double bottom)
{
    return QRectF(left, top, width, bottom - top);
}

bool NoUpdate(const ShapeUpdates &updates)
{
    for (const ShapeUpdate &u : updates) {
        if (u.movesShape() || u.visible)
            return false;
    }
    return true;
}

} // namespace

class RibbonTest : public QObject
{
    Q_OBJECT

private slots:
    void answerRibbon_data();
    void answerRibbon();
    void secondCallForAPositionIsRefused();
    void answerRibbonHiddenBelowRequiredCount();
    void redBarCollapsesOnceCorrectDrawnExceedsItsHeight();

    void timeRibbonVisibility_data();
    void timeRibbonVisibility();
    void timeRibbonStopsAfterLimitUntilReset();
    void timeLeftNeverGoesBelowZero();
    void resetTimeRibbon_data();
    void resetTimeRibbon();

    void bottomRibbon_data();
    void bottomRibbon();

    void countCorrectAnswers_data();
    void countCorrectAnswers();
    void updateMovesWithoutResizing();
    void colours_data();
    void colours();
};

void RibbonTest::answerRibbon_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QRectF>("wrong");
    QTest::addColumn<QRectF>("right");
    QTest::addColumn<QRectF>("rest");
    // The column runs from 400 to 6400 at design size; one question is 300 twips.
    QTest::newRow("one right answer grows the green bar")
        << u"R"_s << Span(11500, 6400, 250, 6420) << Span(11500, 6100, 250, 6420) << Span(11500, 400, 250, 6100);
    QTest::newRow("one wrong answer raises a red bar")
        << u"W"_s << Span(11500, 6100, 250, 6420) << Span(11500, 6100, 250, 6120) << Span(11500, 400, 250, 6100);
    QTest::newRow("right then wrong")
        << u"RW"_s << Span(11500, 6100, 250, 6420) << Span(11500, 5800, 250, 6120) << Span(11500, 400, 250, 5800);
    QTest::newRow("right, wrong, right")
        << u"RWR"_s << Span(11500, 6100, 250, 6420) << Span(11500, 5500, 250, 6120) << Span(11500, 400, 250, 5500);
    QTest::newRow("a skipped question is a wrong step")
        << u"RS"_s << Span(11500, 6100, 250, 6420) << Span(11500, 5800, 250, 6120) << Span(11500, 400, 250, 5800);
    QTest::newRow("all twenty right fill the column")
        << u"RRRRRRRRRRRRRRRRRRRR"_s << Span(11500, 6400, 250, 6420) << Span(11500, 400, 250, 6420)
        << Span(11500, 400, 250, 400);
}

void RibbonTest::answerRibbon()
{
    QFETCH(QString, steps);
    QFETCH(QRectF, wrong);
    QFETCH(QRectF, right);
    QFETCH(QRectF, rest);
    AnswerRun run;
    run.answer(steps);
    COMPARE_RECT(run.shapes.rect[2], wrong);
    COMPARE_RECT(run.shapes.rect[3], right);
    COMPARE_RECT(run.shapes.rect[4], rest);
    QCOMPARE(run.RibbonSteps, qint16(steps.size()));
    QVERIFY(run.shapes.visible[2] && run.shapes.visible[3] && run.shapes.visible[4]);
}

void RibbonTest::secondCallForAPositionIsRefused()
{
    AnswerRun run;
    run.answer(u"R");
    const RibbonGeometry before = run.g;

    QVERIFY(NoUpdate(AdvanceAnswerRibbon(run.g, run.RibbonSteps, 1, 1, 1)));
    QCOMPARE(run.RibbonSteps, qint16(2));
    QCOMPARE(run.g.RightTop, before.RightTop);
    QCOMPARE(run.g.RestHeight, before.RestHeight);

    // The count has run ahead: the next position is refused too...
    QVERIFY(NoUpdate(AdvanceAnswerRibbon(run.g, run.RibbonSteps, 2, 1, 1)));
    QCOMPARE(run.RibbonSteps, qint16(3));
    QCOMPARE(run.g.RightTop, before.RightTop);
    // ...until a move without a call lets the position catch up.
    const ShapeUpdates updates = AdvanceAnswerRibbon(run.g, run.RibbonSteps, 4, 1, 1);
    QVERIFY(updates[3].movesShape());
    COMPARE_NEAR(run.g.RightTop, before.RightTop - 300);
}

void RibbonTest::answerRibbonHiddenBelowRequiredCount()
{
    AnswerRun run;
    run.RequiredCount = 3;
    run.answer(u"RW");
    QVERIFY(!run.shapes.visible[2] && !run.shapes.visible[3] && !run.shapes.visible[4]);
    // Hidden, but every step is drawn: once shown it shows them all.
    COMPARE_RECT(run.shapes.rect[3], Span(11500, 5800, 250, 6120));
    run.answer(u"R");
    QVERIFY(run.shapes.visible[2] && run.shapes.visible[3] && run.shapes.visible[4]);
    COMPARE_RECT(run.shapes.rect[3], Span(11500, 5500, 250, 6120));
}

void RibbonTest::redBarCollapsesOnceCorrectDrawnExceedsItsHeight()
{
    AnswerRun run(30); // one question is 200 twips
    run.answer(QString(20, u'R'));
    COMPARE_NEAR(run.g.WrongTop, 6400);
    COMPARE_NEAR(run.g.WrongHeight, 20);

    run.answer(u"R"); // the 21st correct answer passes the bar's 20 twips
    COMPARE_NEAR(run.g.WrongTop, 6420);
    COMPARE_NEAR(run.g.WrongHeight, 0);

    run.answer(u"W");
    COMPARE_RECT(run.shapes.rect[2], Span(11500, 6220, 250, 6420));
}

void RibbonTest::timeRibbonVisibility_data()
{
    QTest::addColumn<int>("setting14");
    QTest::addColumn<int>("limitSeconds");
    QTest::addColumn<bool>("visible");
    QTest::newRow("on with a two-minute limit") << 1 << 120 << true;
    QTest::newRow("on with the shortest shown limit") << 1 << 3 << true;
    QTest::newRow("on below 3 seconds stays hidden") << 1 << 2 << false;
    QTest::newRow("on without a limit stays hidden") << 1 << 1 << false;
    QTest::newRow("off") << 0 << 120 << false;
    QTest::newRow("negative is off") << -1 << 120 << false;
}

void RibbonTest::timeRibbonVisibility()
{
    QFETCH(int, setting14);
    QFETCH(int, limitSeconds);
    QFETCH(bool, visible);
    RibbonGeometry g = SnapshotRibbons(SnapshotLayout(W, H, 3), W, H, 20, limitSeconds);
    const float step = g.TimeStep;
    const ShapeUpdates updates = AdvanceTimeRibbon(g, qint16(setting14), limitSeconds);
    QCOMPARE(updates[0].visible, std::optional<bool>(visible));
    QCOMPARE(updates[1].visible, std::optional<bool>(visible));
    // The fields advance whether or not the ribbon is shown.
    QCOMPARE(g.TimeTicks, 1.f);
    COMPARE_NEAR(g.TimeUsedTop, 4580 - step);
    COMPARE_NEAR(updates[1].top.value_or(-1), 4580 - step);
}

void RibbonTest::timeRibbonStopsAfterLimitUntilReset()
{
    const LayoutRatios ratios = SnapshotLayout(W, H, 3);
    RibbonGeometry g = SnapshotRibbons(ratios, W, H, 20, 3); // 4100 \ 3 = 1366 a second
    Shapes shapes;
    for (int tick = 0; tick < 3; ++tick)
        shapes.apply(AdvanceTimeRibbon(g, 1, 3));
    COMPARE_RECT(shapes.rect[0], QRectF(300, 500, 200, 2));
    COMPARE_RECT(shapes.rect[1], QRectF(300, 482, 200, 4118));

    const ShapeUpdates late = AdvanceTimeRibbon(g, 1, 3);
    QVERIFY(!late[0].movesShape() && !late[1].movesShape());
    QCOMPARE(late[0].visible, std::optional<bool>(true));
    QCOMPARE(g.TimeTicks, 3.f);
    COMPARE_NEAR(g.TimeLeftHeight, 2);

    ResetTimeRibbon(g, ratios, H, 3, 0);
    QCOMPARE(g.TimeTicks, 0.f);
    shapes.apply(AdvanceTimeRibbon(g, 1, 3));
    COMPARE_RECT(shapes.rect[0], QRectF(300, 500, 200, 2734));
    COMPARE_RECT(shapes.rect[1], QRectF(300, 3214, 200, 1386));
}

void RibbonTest::timeLeftNeverGoesBelowZero()
{
    // At this height the time-left shape is 4100.6 twips high, rounded to a 4101-twip step.
    const LayoutRatios ratios = SnapshotLayout(W, H, 3);
    const float height = H * 4100.6f / 4100;
    RibbonGeometry g = SnapshotRibbons(ratios, W, height, 20, 1);
    QCOMPARE(g.TimeStep, 4101.f);
    const ShapeUpdates updates = AdvanceTimeRibbon(g, 1, 1);
    QCOMPARE(g.TimeLeftHeight, 0.f);
    QCOMPARE(updates[0].height, std::optional<float>(0));
}

void RibbonTest::resetTimeRibbon_data()
{
    QTest::addColumn<int>("setting35");
    QTest::addColumn<float>("clientHeight");
    QTest::addColumn<bool>("resets");
    QTest::newRow("per-question limit resets at the design height") << 0 << H << true;
    QTest::newRow("resets at the current height") << 0 << H * 1.3f << true;
    QTest::newRow("a whole-test limit leaves the ribbon running") << 2 << H << false;
}

void RibbonTest::resetTimeRibbon()
{
    QFETCH(int, setting35);
    QFETCH(float, clientHeight);
    QFETCH(bool, resets);
    const LayoutRatios ratios = SnapshotLayout(W, H, 3);
    RibbonGeometry g = SnapshotRibbons(ratios, W, H, 20, 120);
    for (int tick = 0; tick < 5; ++tick)
        AdvanceTimeRibbon(g, 1, 120);
    const RibbonGeometry before = g;

    ResetTimeRibbon(g, ratios, clientHeight, 120, qint16(setting35));
    if (!resets) {
        QCOMPARE(g.TimeTicks, before.TimeTicks);
        QCOMPARE(g.TimeUsedTop, before.TimeUsedTop);
        return;
    }
    const double scale = clientHeight / H;
    QCOMPARE(g.TimeTicks, 0.f);
    COMPARE_NEAR(g.TimeUsedTop, 4580 * scale);
    COMPARE_NEAR(g.TimeLeftHeight, 4100 * scale);
    COMPARE_NEAR(g.TimeUsedHeight, 20 * scale);
    QCOMPARE(g.TimeStep, float(qRound(4100 * scale) / 120));
    // The answer and bottom ribbons are not touched.
    QCOMPARE(g.RightTop, before.RightTop);
    QCOMPARE(g.BottomTicks, before.BottomTicks);
}

void RibbonTest::bottomRibbon_data()
{
    QTest::addColumn<int>("limitSeconds");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QRectF>("rest");
    QTest::addColumn<QRectF>("done");
    QTest::newRow("no limit: the first step fills it")
        << 1 << 1 << QRectF(10320, 7950, 0, 195) << QRectF(3720, 7950, 6620, 200);
    QTest::newRow("no limit: later steps change nothing")
        << 1 << 20 << QRectF(10320, 7950, 0, 195) << QRectF(3720, 7950, 6620, 200);
    QTest::newRow("two-minute limit: one step of 55")
        << 120 << 1 << QRectF(3775, 7950, 6545, 195) << QRectF(3720, 7950, 75, 200);
    QTest::newRow("two-minute limit: twenty steps")
        << 120 << 20 << QRectF(4820, 7950, 5500, 195) << QRectF(3720, 7950, 1120, 200);
    QTest::newRow("stops after as many steps as seconds")
        << 3 << 5 << QRectF(10320, 7950, 0, 195) << QRectF(3720, 7950, 6620, 200);
}

void RibbonTest::bottomRibbon()
{
    QFETCH(int, limitSeconds);
    QFETCH(int, calls);
    QFETCH(QRectF, rest);
    QFETCH(QRectF, done);
    RibbonGeometry g = SnapshotRibbons(SnapshotLayout(W, H, 3), W, H, 20, limitSeconds);
    Shapes shapes;
    for (int call = 0; call < calls; ++call)
        shapes.apply(AdvanceBottomRibbon(g, limitSeconds));
    COMPARE_RECT(shapes.rect[5], rest);
    COMPARE_RECT(shapes.rect[6], done);
    QVERIFY(shapes.visible[5] && shapes.visible[6]);
    QCOMPARE(g.BottomTicks, float(qMin(calls, limitSeconds)));
}

void RibbonTest::countCorrectAnswers_data()
{
    QTest::addColumn<QList<qint16>>("chosen");
    QTest::addColumn<QList<qint16>>("correct");
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("count");
    // Index 0 is the start screen and never counts.
    QTest::newRow("matching slots count") << QList<qint16>{2, 2, 3, 1} << QList<qint16>{2, 2, 1, 1} << 3 << 2;
    QTest::newRow("never shown on both sides is not correct")
        << QList<qint16>{0, -1, -1} << QList<qint16>{0, -1, -1} << 2 << 0;
    QTest::newRow("unanswered is not correct") << QList<qint16>{0, 0, 4} << QList<qint16>{0, 3, 4} << 2 << 1;
    QTest::newRow("questions beyond the count are ignored")
        << QList<qint16>{0, 1, 1, 1} << QList<qint16>{0, 1, 1, 1} << 2 << 2;
}

void RibbonTest::countCorrectAnswers()
{
    QFETCH(QList<qint16>, chosen);
    QFETCH(QList<qint16>, correct);
    QFETCH(int, questionCount);
    QFETCH(int, count);
    QCOMPARE(CountCorrectAnswers(chosen, correct, questionCount), count);
}

void RibbonTest::updateMovesWithoutResizing()
{
    ShapeUpdate update;
    update.top = 6100;
    update.left = 100;
    COMPARE_RECT(update.appliedTo(QRectF(11500, 6400, 250, 20)), QRectF(100, 6100, 250, 20));
    update.height = 320;
    COMPARE_RECT(update.appliedTo(QRectF(11500, 6400, 250, 20)), QRectF(100, 6100, 250, 320));
}

void RibbonTest::colours_data()
{
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("low byte is red") << 0x0000C0u << QColor(192, 0, 0);
    QTest::newRow("middle byte is green") << 0x00C000u << QColor(0, 192, 0);
    QTest::newRow("high byte is blue") << 0xC00000u << QColor(0, 0, 192);
    QTest::newRow("time-left colour") << 0x00C0C0u << QColor(192, 192, 0);
    QTest::newRow("window grey") << 0x808080u << QColor(128, 128, 128);
}

void RibbonTest::colours()
{
    QFETCH(uint, bgr);
    QFETCH(QColor, colour);
    QCOMPARE(FromBgr(bgr), colour);
    QCOMPARE(ToBgr(colour), quint32(bgr));
}

int RunRibbonTests(int argc, char **argv)
{
    RibbonTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ribbons.moc"
