// The slot table, the snapshot of ratios and the resize rule.
#include "uitests.h"

#include "layout/layout.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

constexpr float W = DesignClientWidth;
constexpr float H = DesignClientHeight;

QRectF Scaled(const QRectF &r, double sx, double sy)
{
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
}

} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void slotOfControl_data();
    void slotOfControl();
    void emptySlots();
    void designRectanglesArePositiveAndFitTheClient();

    void placeAtScale_data();
    void placeAtScale();
    void explanationBox_data();
    void explanationBox();
    void questionBoxTakesTheFreeChoiceRows_data();
    void questionBoxTakesTheFreeChoiceRows();
    void placeAtSnapshotSizeRestoresEveryRectangle_data();
    void placeAtSnapshotSizeRestoresEveryRectangle();
    void emptySlotPlacesNothing();
    void twipsToPixelsRoundsHalvesToEven_data();
    void twipsToPixelsRoundsHalvesToEven();

    void ribbonSnapshotAtDesignSize();
    void ribbonSteps_data();
    void ribbonSteps();
};

void LayoutTest::slotOfControl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("slot");
    QTest::newRow("question text first") << u"Text_otg(0)"_s << 0;
    QTest::newRow("explanation box") << u"Text_otg(7)"_s << 7;
    QTest::newRow("first button after the texts") << u"cmdTest(0)"_s << 8;
    QTest::newRow("forward button") << u"cmdTest(4)"_s << 12;
    QTest::newRow("option buttons count from 1") << u"Otgowor(1)"_s << 14;
    QTest::newRow("last option button") << u"Otgowor(6)"_s << 19;
    QTest::newRow("hidden multi-line box") << u"Text_Dru(5)"_s << 27;
    QTest::newRow("first combo box") << u"klas(0)"_s << 28;
    QTest::newRow("time ribbon") << u"Shape_Lenta(0)"_s << TimeRibbonSlot;
    QTest::newRow("time used follows the time ribbon") << u"Shape_Lenta(1)"_s << TimeRibbonSlot + 1;
    QTest::newRow("last ribbon") << u"Shape_Lenta(6)"_s << 36;
    QTest::newRow("frame after the groups") << u"Frame1"_s << 37;
    QTest::newRow("picture box restarts at 40") << u"Picture_T"_s << 40;
    QTest::newRow("vertical bar last") << u"VScroll_T"_s << 42;
    QTest::newRow("no seventh option") << u"Otgowor(0)"_s << -1;
    QTest::newRow("unknown name") << u"Timer1"_s << -1;
}

void LayoutTest::slotOfControl()
{
    QFETCH(QString, name);
    QFETCH(int, slot);
    QCOMPARE(FindDesignSlot(name), slot);
}

void LayoutTest::emptySlots()
{
    const auto &table = DesignSlots();
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        const bool filled = slot <= 37 || (slot >= 40 && slot <= 42);
        QVERIFY2(table[slot].has_value() == filled, qPrintable(u"slot %1"_s.arg(slot)));
    }
    const LayoutRatios ratios = SnapshotLayout(W, H, 6);
    for (int slot : {38, 39, 43, 70})
        QCOMPARE(ratios.r[slot], (std::array<float, 4>{}));
}

void LayoutTest::designRectanglesArePositiveAndFitTheClient()
{
    for (const auto &control : DesignSlots()) {
        if (!control)
            continue;
        const QRectF r = control->rect;
        const QString name = control->objectName();
        QVERIFY2(r.left() > 0 && r.top() > 0 && r.width() > 0 && r.height() > 0, qPrintable(name));
        if (control->container.isEmpty())
            QVERIFY2(r.right() <= W && r.bottom() <= H, qPrintable(name));
        else
            QVERIFY2(FindDesignSlot(control->container) >= 0, qPrintable(name));
    }
}

void LayoutTest::placeAtScale_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("first choice at 1.3 x") << u"Text_otg(1)"_s << 1.3 << QRectF(1950, 1040, 12740, 780);
    QTest::newRow("option button scales inside its frame")
        << u"Otgowor(1)"_s << 1.3 << QRectF(260, 195, 260, 325);
    QTest::newRow("scroll bar scales inside the picture box")
        << u"HScroll_T"_s << 1.3 << QRectF(195, 1.3, 4225, 195);
    QTest::newRow("combo box at 1.3 x") << u"klas(1)"_s << 1.3 << QRectF(11635, 9165, 1170, 526.5);
    QTest::newRow("half size") << u"Picture_T"_s << 0.5 << QRectF(75, 2340, 1700, 1675);
}

void LayoutTest::placeAtScale()
{
    QFETCH(QString, name);
    QFETCH(double, scale);
    QFETCH(QRectF, expected);
    const LayoutRatios ratios = SnapshotLayout(W, H, 6);
    COMPARE_RECT(PlaceSlot(ratios, FindDesignSlot(name), float(W * scale), float(H * scale)), expected);
}

void LayoutTest::explanationBox_data()
{
    QTest::addColumn<int>("choiceCount");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("3 choices take the top of choice 5") << 3 << 1.0 << QRectF(3650, 3400, 7600, 2300);
    QTest::newRow("2 choices as 3") << 2 << 1.0 << QRectF(3650, 3400, 7600, 2300);
    QTest::newRow("4 choices as 3") << 4 << 1.0 << QRectF(3650, 3400, 7600, 2300);
    QTest::newRow("5 choices take the top of choice 6") << 5 << 1.0 << QRectF(3650, 4050, 7600, 2300);
    QTest::newRow("6 choices keep the design") << 6 << 1.0 << QRectF(3650, 4800, 7600, 1700);
    QTest::newRow("3 choices at 1.3 x") << 3 << 1.3 << QRectF(4745, 4420, 9880, 2990);
}

void LayoutTest::explanationBox()
{
    QFETCH(int, choiceCount);
    QFETCH(double, scale);
    QFETCH(QRectF, expected);
    const LayoutRatios ratios = SnapshotLayout(W, H, choiceCount);
    COMPARE_RECT(PlaceSlot(ratios, 7, float(W * scale), float(H * scale)), expected);
}

void LayoutTest::questionBoxTakesTheFreeChoiceRows_data()
{
    QTest::addColumn<int>("choiceCount");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRectF>("expected");
    // With 3 choices the explanation box starts at 3400 and choice 3 ends at 2700: the 650
    // twips less the design's gap of 50 between two rows go to the question box.
    QTest::newRow("3 choices: the question box grows by the fourth row") << 3 << u"Text_otg(0)"_s
                                                                        << QRectF(1500, 20, 9800, 1400);
    QTest::newRow("3 choices: the first choice moves down by it") << 3 << u"Text_otg(1)"_s
                                                                 << QRectF(1500, 1450, 9800, 600);
    QTest::newRow("3 choices: the third choice ends 50 above the explanation")
        << 3 << u"Text_otg(3)"_s << QRectF(1500, 2750, 9800, 600);
    QTest::newRow("3 choices: the option buttons' frame moves down and ends where it ended")
        << 3 << u"Frame1"_s << QRectF(1000, 1450, 480, 3150);
    QTest::newRow("3 choices: a hidden row stays") << 3 << u"Text_otg(4)"_s << QRectF(1500, 2750, 9800, 600);
    QTest::newRow("3 choices: the option buttons keep their place in the frame")
        << 3 << u"Otgowor(1)"_s << QRectF(200, 150, 200, 250);
    QTest::newRow("2 choices: the third and fourth rows") << 2 << u"Text_otg(0)"_s << QRectF(1500, 20, 9800, 2050);
    QTest::newRow("2 choices: the second choice") << 2 << u"Text_otg(2)"_s << QRectF(1500, 2750, 9800, 600);
    QTest::newRow("1 choice: three rows") << 1 << u"Text_otg(0)"_s << QRectF(1500, 20, 9800, 2700);
    QTest::newRow("4 choices keep the design") << 4 << u"Text_otg(0)"_s << QRectF(1500, 20, 9800, 750);
    QTest::newRow("4 choices keep the frame") << 4 << u"Frame1"_s << QRectF(1000, 800, 480, 3800);
    QTest::newRow("5 choices keep the design") << 5 << u"Text_otg(1)"_s << QRectF(1500, 800, 9800, 600);
    QTest::newRow("6 choices keep the design") << 6 << u"Text_otg(0)"_s << QRectF(1500, 20, 9800, 750);
}

void LayoutTest::questionBoxTakesTheFreeChoiceRows()
{
    QFETCH(int, choiceCount);
    QFETCH(QString, name);
    QFETCH(QRectF, expected);
    const int slot = FindDesignSlot(name);
    COMPARE_RECT(LaidOutRect(slot, choiceCount), expected);
    // The snapshot places the control there, at any scale.
    const LayoutRatios ratios = SnapshotLayout(W, H, choiceCount);
    COMPARE_RECT(PlaceSlot(ratios, slot, W, H), expected);
    COMPARE_RECT(PlaceSlot(ratios, slot, float(W * 1.3), float(H * 0.8)), Scaled(expected, 1.3, 0.8));
}

void LayoutTest::placeAtSnapshotSizeRestoresEveryRectangle_data()
{
    QTest::addColumn<float>("clientWidth");
    QTest::addColumn<float>("clientHeight");
    QTest::newRow("snapshot at the design size") << W << H;
    QTest::newRow("snapshot at a wider, lower client") << 19200.f << 7650.f;
}

void LayoutTest::placeAtSnapshotSizeRestoresEveryRectangle()
{
    QFETCH(float, clientWidth);
    QFETCH(float, clientHeight);
    const LayoutRatios ratios = SnapshotLayout(clientWidth, clientHeight, 6);
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        const auto &control = DesignSlots()[slot];
        if (!control)
            continue;
        // A resize elsewhere changes nothing that a resize back would have to undo.
        const QRectF elsewhere = PlaceSlot(ratios, slot, clientWidth * 1.7f, clientHeight * 0.6f);
        COMPARE_RECT(elsewhere, Scaled(control->rect, 1.7, 0.6));
        COMPARE_RECT(PlaceSlot(ratios, slot, clientWidth, clientHeight), control->rect);
    }
}

void LayoutTest::emptySlotPlacesNothing()
{
    const LayoutRatios ratios = SnapshotLayout(W, H, 6);
    QVERIFY(PlaceSlot(ratios, 38, W, H).isNull());
    QVERIFY(PlaceSlot(ratios, 70, W, H).isNull());
    QVERIFY(PlaceSlot(LayoutRatios{}, 0, W, H).isNull());
}

void LayoutTest::twipsToPixelsRoundsHalvesToEven_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("whole pixel") << 150.0 << 10;
    QTest::newRow("below half") << 157.0 << 10;
    QTest::newRow("half down to even") << 157.5 << 10;
    QTest::newRow("half up to even") << 172.5 << 12;
    QTest::newRow("above half") << 158.0 << 11;
}

void LayoutTest::twipsToPixelsRoundsHalvesToEven()
{
    QFETCH(double, twips);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips), pixels);
}

void LayoutTest::ribbonSnapshotAtDesignSize()
{
    const RibbonGeometry g = SnapshotRibbons(SnapshotLayout(W, H, 3), W, H, 20, 120);
    COMPARE_NEAR(g.WrongTop, 6400);
    COMPARE_NEAR(g.RightTop, 6400);
    COMPARE_NEAR(g.WrongHeight, 20);
    COMPARE_NEAR(g.RightHeight, 20);
    COMPARE_NEAR(g.RestHeight, 6000);
    QCOMPARE(g.AnswerStep, 300.f);
    COMPARE_NEAR(g.TimeUsedTop, 4580);
    COMPARE_NEAR(g.TimeLeftHeight, 4100);
    COMPARE_NEAR(g.TimeUsedHeight, 20);
    QCOMPARE(g.TimeStep, 34.f);
    COMPARE_NEAR(g.BottomRestLeft, 3720);
    COMPARE_NEAR(g.BottomRestWidth, 6600);
    COMPARE_NEAR(g.BottomDoneWidth, 20);
    QCOMPARE(g.BottomStep, 55.f);
    QCOMPARE(g.CorrectDrawn, 0.f);
    QCOMPARE(g.TimeTicks, 0.f);
    QCOMPARE(g.BottomTicks, 0.f);
    QCOMPARE(g.AnswerRibbonDone, 0.f);
}

void LayoutTest::ribbonSteps_data()
{
    QTest::addColumn<QSizeF>("snapshot");
    QTest::addColumn<QSizeF>("client");
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("limitSeconds");
    QTest::addColumn<float>("answerStep");
    QTest::addColumn<float>("timeStep");
    QTest::addColumn<float>("bottomStep");
    const QSizeF design(W, H);
    QTest::newRow("no time limit: one step is the whole ribbon")
        << design << design << 20 << 1 << 300.f << 4100.f << 6600.f;
    QTest::newRow("steps truncate") << design << design << 7 << 7 << 857.f << 585.f << 942.f;
    QTest::newRow("at 1.3 x from the scaled shapes")
        << design << design * 1.3 << 20 << 120 << 390.f << 44.f << 71.f;
    // With the snapshot at 13200 x 8200 the time and bottom ratios are exactly 2.
    QTest::newRow("a half twip rounds down to even")
        << QSizeF(13200, 8200) << QSizeF(13201, 8201) << 1 << 1 << 6001.f << 4100.f << 6600.f;
    QTest::newRow("a half twip rounds up to even")
        << QSizeF(13200, 8200) << QSizeF(13203, 8203) << 1 << 1 << 6002.f << 4102.f << 6602.f;
    QTest::newRow("a zero count is taken as 1") << design << design << 0 << 0 << 6000.f << 4100.f << 6600.f;
}

void LayoutTest::ribbonSteps()
{
    QFETCH(QSizeF, snapshot);
    QFETCH(QSizeF, client);
    QFETCH(int, questionCount);
    QFETCH(int, limitSeconds);
    QFETCH(float, answerStep);
    QFETCH(float, timeStep);
    QFETCH(float, bottomStep);
    const LayoutRatios ratios = SnapshotLayout(float(snapshot.width()), float(snapshot.height()), 3);
    const RibbonGeometry g = SnapshotRibbons(ratios, float(client.width()), float(client.height()),
                                             questionCount, limitSeconds);
    QCOMPARE(g.AnswerStep, answerStep);
    QCOMPARE(g.TimeStep, timeStep);
    QCOMPARE(g.BottomStep, bottomStep);
}

int RunLayoutTests(int argc, char **argv)
{
    LayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
