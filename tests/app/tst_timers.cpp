// The one-second clock of a run in the real window: the time label, the question and test
// limits, the penalty hold, the time ribbon and the picture reveal that stops the clock.
#include "windowtest.h"

#include "layout/picturescroll.h"
#include "run/permutationtables.h"
#include "ui/pictureviewer.h"

#include <QLabel>
#include <QSet>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// Moving on allowed, going back allowed, a hold below 30 seconds a question.
Settings HoldSettings()
{
    Settings s;
    s[3] = 1;
    s[7] = 1;
    s[8] = 1;
    s[36] = 30;
    return s;
}

QString label(WindowFixture &w)
{
    return w.find<QLabel>(u"Label1(0)"_s)->text();
}

// Spends `secondsEach` on each of questions 1..4 and moves on: position 5 is reached when
// the test clock reads 4 × secondsEach.
bool ReachPosition5(WindowFixture &w, int secondsEach)
{
    for (int position = 1; position < 5; ++position) {
        w.tick(secondsEach);
        if (!w.click(u"cmdTest(4)"_s))
            return false;
    }
    return true;
}

// Moving on allowed, a limit for the whole test, a results file with the question lines.
Settings WholeTestLimit(int minutes)
{
    Settings s;
    s[7] = 1;
    s[12] = 1;
    s[35] = qint16(minutes);
    s[37] = 1;
    return s;
}

// The six-choice test bank, whose question 4 has an explanation picture.
const TestBank *SixChoiceBank()
{
    static const std::optional<TestBank> bank = TestBank::load(QStringLiteral(DLT_TEST_DATA "/../data/bank-six"));
    return bank ? &*bank : nullptr;
}

// Explanations and the tiled reveal on; questions 1..3 answered and passed, question 4 answered.
bool AnswerUpToQuestion4(WindowFixture &w)
{
    Settings s;
    s[6] = 1;
    s[18] = 1;
    if (!w.startRun(s))
        return false;
    for (int q = 1; q < 4; ++q) {
        if (!w.choose(1) || !w.click(u"cmdTest(4)"_s))
            return false;
    }
    return w.choose(1);
}

} // namespace

class TestTimers : public QObject
{
    Q_OBJECT

private slots:
    void penaltyHold_data();
    void penaltyHold();
    void holdEffectShowsItsDotsOnce();
    void slowStudentIsNotHeld();
    void questionLimitWithoutSkipping();
    void questionLimitOffersTheNextQuestion();
    void noPromptOnceEveryQuestionIsReached();
    void wholeTestLimitEndsTheRun();
    void timeLabel_data();
    void timeLabel();
    void secondsFollowTheSteadyClock();
    void ticksCountOnWhileAMessageIsOpen();
    void timeRunsOutBehindAMessage();
    void timeRibbonNeedsALimit();
    void revealStopsTheClock();
    void revealPaintsEveryTileOnce();
};

void TestTimers::penaltyHold_data()
{
    QTest::addColumn<int>("countDown");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("counting up") << 0 << u"Наказателно задържане от: 0/49 [s]"_s
                                 << u"Наказателно задържане от: 48/49 [s]"_s;
    QTest::newRow("counting down") << 1 << u"Наказателно задържане от: 49 [s]"_s
                                   << u"Наказателно задържане от: 1 [s]"_s;
}

void TestTimers::penaltyHold()
{
    QFETCH(int, countDown);
    QFETCH(QString, first);
    QFETCH(QString, last);
    WindowFixture w;
    Settings s = HoldSettings();
    s[15] = qint16(countDown);
    QVERIFY(w.startRun(s));
    // Position 5 is reached when the test clock reads 100.
    QVERIFY(ReachPosition5(w, 25));
    QCOMPARE(w.form->run().TestElapsed, 100);
    QVERIFY(!w.find<QWidget>(u"Text_Dru(4)"_s)->isVisible());

    w.tick(1);
    QCOMPARE(w.form->run().counters.HoldStart, qint16(101));
    QVERIFY(w.find<QWidget>(u"Text_Dru(4)"_s)->isVisible());
    QCOMPARE(w.text(u"Text_Dru(4)"_s), first);
    QVERIFY(!w.find<QWidget>(u"cmdTest(4)"_s)->isEnabled());
    w.tick(48);
    QCOMPARE(w.text(u"Text_Dru(4)"_s), last);
    QCOMPARE(w.form->run().QuestionSeconds[5], qint16(0));
    w.tick(1);
    QCOMPARE(w.form->run().counters.HoldStart, qint16(0));
    QVERIFY(!w.find<QWidget>(u"Text_Dru(4)"_s)->isVisible());
    QVERIFY(w.find<QWidget>(u"cmdTest(4)"_s)->isEnabled());
}

void TestTimers::holdEffectShowsItsDotsOnce()
{
    WindowFixture w;
    QVERIFY(w.startRun(HoldSettings()));
    QVERIFY(ReachPosition5(w, 25));
    QVERIFY(!w.form->findChild<QLabel *>(u"HoldEffect"_s));
    w.tick(1);
    auto *effect = w.form->findChild<QLabel *>(u"HoldEffect"_s);
    QVERIFY(effect);
    QVERIFY(effect->isVisible());
    QCOMPARE(effect->size(), effect->parentWidget()->size());
    // Thousands of dots in the classic colours over a see-through layer.
    static const QSet<QRgb> classic = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                       0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                       0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    const QImage dots = effect->pixmap().toImage();
    int opaque = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < dots.height(); ++y)
        for (int x = 0; x < dots.width(); ++x) {
            const QRgb pixel = dots.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++opaque;
                colours << (pixel & 0xFFFFFF);
            }
        }
    QVERIFY2(opaque > dots.width() * dots.height() / 2, qPrintable(QString::number(opaque)));
    QVERIFY(colours.size() > 10);
    QVERIFY(classic.contains(colours));
    w.form->clearHoldEffect();
    QVERIFY(!w.form->findChild<QLabel *>(u"HoldEffect"_s));
    // Only the hold's first second plays it.
    w.tick(1);
    QVERIFY(!w.form->findChild<QLabel *>(u"HoldEffect"_s));
    QVERIFY(w.find<QWidget>(u"Text_Dru(4)"_s)->isVisible());
}

void TestTimers::slowStudentIsNotHeld()
{
    WindowFixture w;
    QVERIFY(w.startRun(HoldSettings()));
    QVERIFY(ReachPosition5(w, 40));
    w.tick(1);
    QCOMPARE(w.form->run().counters.HoldStart, qint16(0));
    QVERIFY(w.find<QWidget>(u"cmdTest(4)"_s)->isEnabled());
}

void TestTimers::questionLimitWithoutSkipping()
{
    WindowFixture w;
    Settings s;
    s[10] = 1;
    s[34] = 1;
    QVERIFY(w.startRun(s));
    w.tick(61);
    QVERIFY(w.platform.shown.isEmpty());
    QCOMPARE(label(w), u" t: 61/60 s "_s);
}

void TestTimers::questionLimitOffersTheNextQuestion()
{
    WindowFixture w;
    Settings s;
    s[3] = 1;
    s[7] = 1;
    s[34] = 1;
    QVERIFY(w.startRun(s));
    w.tick(60);
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{8});
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    w.tick(59);
    QCOMPARE(w.platform.shown.size(), 1);
    w.answer({true});
    w.tick(1); // 120 seconds: asked again, and Yes moves on with a fresh question clock
    QCOMPARE(w.platform.shownCodes(), QList<quint8>({8, 8}));
    QCOMPARE(w.form->run().counters.Position, qint16(2));
    QCOMPARE(w.form->run().QuestionElapsed, 0);
    QCOMPARE(w.form->run().QuestionSeconds[1], qint16(120));
}

void TestTimers::noPromptOnceEveryQuestionIsReached()
{
    WindowFixture w;
    Settings s;
    s[3] = 1;
    s[7] = 1;
    s[34] = 1;
    QVERIFY(w.startRun(s));
    for (int position = 1; position < 20; ++position)
        QVERIFY(w.click(u"cmdTest(4)"_s));
    w.tick(60);
    QVERIFY(w.platform.shown.isEmpty());
}

void TestTimers::wholeTestLimitEndsTheRun()
{
    WindowFixture w;
    QVERIFY(w.startRun(WholeTestLimit(20)));
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    w.tick(1200);
    QCOMPARE(w.platform.ended, 0);
    w.tick(1);
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.form->run().QuestionElapsed, 1201);
    // The report came with the end: registration, report, two questions.
    QCOMPARE(w.read(u"KT_VELO700.CSV"_s).count("\r\n"), 4);
    w.tick(1); // nothing runs after the end
    QCOMPARE(w.form->run().TestElapsed, 1201);
}

void TestTimers::timeLabel_data()
{
    QTest::addColumn<int>("setting10");
    QTest::addColumn<int>("setting15");
    QTest::addColumn<int>("perQuestion");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    QTest::newRow("counting up against the question limit") << 1 << 0 << 2 << true << u" t: 3/120 s "_s;
    QTest::newRow("counting down") << 1 << 1 << 2 << true << u" T: 117 s "_s;
    QTest::newRow("no limit counts up against 0") << 1 << 0 << 0 << true << u" t: 3/0 s "_s;
    QTest::newRow("hidden but kept up to date") << -1 << 0 << 2 << false << u" t: 3/120 s "_s;
    QTest::newRow("exactly 0 stops its updates") << 0 << 0 << 2 << false << u"  "_s;
}

void TestTimers::timeLabel()
{
    QFETCH(int, setting10);
    QFETCH(int, setting15);
    QFETCH(int, perQuestion);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    WindowFixture w;
    Settings s;
    s[10] = qint16(setting10);
    s[15] = qint16(setting15);
    s[34] = qint16(perQuestion);
    QVERIFY(w.startRun(s));
    w.tick(3);
    QCOMPARE(w.find<QLabel>(u"Label1(0)"_s)->isVisible(), visible);
    QCOMPARE(label(w), text);
    // The question's seconds grow whether the label shows them or not.
    QCOMPARE(w.form->run().QuestionSeconds[1], qint16(3));
}

void TestTimers::secondsFollowTheSteadyClock()
{
    WindowFixture w;
    QVERIFY(w.startRun(WholeTestLimit(20)));
    auto *timer1 = w.find<QTimer>(u"Timer1"_s);
    QCOMPARE(timer1->timerType(), Qt::PreciseTimer);
    w.tickAfter(999); // early: no second has passed yet
    QCOMPARE(w.form->run().TestElapsed, 0);
    w.tickAfter(2301); // late: every second that passed is counted
    QCOMPARE(w.form->run().TestElapsed, 3);
    QCOMPARE(w.form->run().QuestionSeconds[1], qint16(3));
    // The next tick is aimed at the next whole second of the run.
    QCOMPARE(timer1->interval(), 700);
    // However late the ticks come, the run ends at the second its time is up.
    while (w.platform.ended == 0 && w.form->run().TestElapsed < 1300)
        w.tickAfter(7300);
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.form->run().TestElapsed, 1201);
}

void TestTimers::ticksCountOnWhileAMessageIsOpen()
{
    WindowFixture w;
    Settings s;
    s[7] = 1;
    s[34] = 1;
    QVERIFY(w.startRun(s));
    w.tick(2);
    // The prompt's first minute passes while the exit question is open: no box opens on top.
    w.platform.onAsk = [&w](const Message &) { w.tick(60); };
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    w.platform.onAsk = nullptr;
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});
    QCOMPARE(w.form->run().TestElapsed, 62);
    QCOMPARE(w.platform.ended, 0);
    // The next minute's prompt comes as usual.
    w.tick(58);
    QCOMPARE(w.platform.shownCodes(), (QList<quint8>{MessageCode::ConfirmExit, MessageCode::NextQuestion}));
}

void TestTimers::timeRunsOutBehindAMessage()
{
    WindowFixture w;
    QVERIFY(w.startRun(WholeTestLimit(1)));
    QVERIFY(w.choose(1));
    w.tick(50);
    // The student leaves the exit question open past the end of the test's minute; the
    // script would answer Yes, but the program closes the box first.
    w.platform.answers = {true};
    w.platform.onAsk = [&w](const Message &) { w.tick(30); };
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    w.platform.onAsk = nullptr;
    QCOMPARE(w.platform.closed, 1);
    QCOMPARE(w.form->run().TestElapsed, 61);
    QCoreApplication::processEvents();
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});
    // One report: registration, report and the question line.
    QCOMPARE(w.read(u"KT_VELO700.CSV"_s).count("\r\n"), 3);
}

void TestTimers::timeRibbonNeedsALimit()
{
    for (int minutes : {0, 2}) {
        WindowFixture w;
        Settings s;
        s[14] = 1;
        s[34] = qint16(minutes);
        QVERIFY(w.startRun(s));
        w.tick(1);
        QCOMPARE(w.find<QWidget>(u"Shape_Lenta(0)"_s)->isVisible(), minutes > 0);
        QCOMPARE(w.find<QWidget>(u"Shape_Lenta(1)"_s)->isVisible(), minutes > 0);
        QCOMPARE(w.form->ribbons().TimeTicks, 1.0f);
    }
}

void TestTimers::revealStopsTheClock()
{
    const TestBank *bank = SixChoiceBank();
    QVERIFY(bank);
    QVERIFY(bank->hasPicture(PictureSet::Explanation, 4));
    WindowFixture w(*bank);
    QVERIFY(AnswerUpToQuestion4(w));
    auto *timer1 = w.find<QTimer>(u"Timer1"_s);
    auto *timer2 = w.find<QTimer>(u"Timer2"_s);
    w.tick(3);
    const qint64 start = w.platform.monotonic;
    QVERIFY(w.click(u"cmdTest(2)"_s));
    QCOMPARE(w.form->run().RevealTable, qint16(4));
    QVERIFY(!timer1->isActive());
    QVERIFY(timer2->isActive());
    QCOMPARE(w.form->run().RevealStep, 2);
    QVERIFY(!w.find<QWidget>(u"cmdTest(4)"_s)->isEnabled());
    QVERIFY(w.find<QWidget>(u"Picture_T"_s)->isVisible());
    // The gaps grow by 2 ms to the middle of the reveal and shrink again.
    QCOMPARE(timer2->interval(), 2);
    for (int step = 2; step <= 50; ++step) {
        w.platform.monotonic += timer2->interval();
        w.form->onTimer2();
    }
    QCOMPARE(timer2->interval(), 100);
    // Each tile is aimed at its moment from the start: a step that comes 30 ms late
    // shortens the next gap by as much.
    w.platform.monotonic += 130;
    w.form->onTimer2();
    QCOMPARE(timer2->interval(), 98 - 30);
    // The clock stands while the picture is revealed; the steps that fell behind meanwhile
    // come at once, and the reveal still ends 5 s after it began.
    w.tick(2);
    QCOMPARE(w.form->run().TestElapsed, 3);
    for (int step = 52; step <= 100; ++step) {
        QVERIFY(timer2->isActive());
        w.platform.monotonic += timer2->interval();
        w.form->onTimer2();
    }
    QCOMPARE(w.platform.monotonic - start, 5000);
    QVERIFY(!timer2->isActive());
    QVERIFY(timer1->isActive());
    QVERIFY(w.find<QWidget>(u"cmdTest(4)"_s)->isEnabled());
    QVERIFY(w.find<QWidget>(u"Picture_T"_s)->isEnabled());
    // It starts again from the end of the reveal, not from before it.
    w.tick(1);
    QCOMPARE(w.form->run().TestElapsed, 4);
}

void TestTimers::revealPaintsEveryTileOnce()
{
    const TestBank *bank = SixChoiceBank();
    QVERIFY(bank);
    WindowFixture w(*bank);
    QVERIFY(AnswerUpToQuestion4(w));
    QVERIFY(w.click(u"cmdTest(2)"_s));
    for (int step = 2; step <= 99; ++step)
        w.form->onTimer2();

    // After 99 steps every tile but the last step's is in the box, each a copy of its part
    // of the picture.
    auto *viewer = w.find<PictureViewer>(u"Picture_T"_s);
    const QImage picture = bank->picture(PictureSet::Explanation, 4).convertToFormat(QImage::Format_RGB32);
    const QImage layer = viewer->paintedLayer();
    const PermutationTable &table = PermutationTables()[size_t(w.form->run().RevealTable)];
    const int lastTile = int(std::find(table.begin(), table.end(), 100) - table.begin());
    QList<int> missing;
    for (int k = 0; k < 100; ++k) {
        const RevealTile tile = RevealTileGeometry(viewer->outerSizeTwips(), PixelsToTwips(picture.size()),
                                                   viewer->viewOriginTwips(), k);
        const QRect source = TwipsToPixels(tile.source);
        const QPoint target(TwipsToPixels(tile.target.x()), TwipsToPixels(tile.target.y()));
        bool copied = true;
        for (int y = 0; y < source.height() && copied; ++y)
            for (int x = 0; x < source.width() && copied; ++x) {
                const QRgb painted = layer.pixel(target + QPoint(x, y));
                copied = qAlpha(painted) == 255
                         && (painted & 0xFFFFFF) == (picture.pixel(source.topLeft() + QPoint(x, y)) & 0xFFFFFF);
            }
        if (!copied)
            missing << k;
    }
    QCOMPARE(missing, QList<int>{lastTile});
    w.form->onTimer2();
    QCOMPARE(w.form->run().RevealStep, 101);
    QVERIFY(!w.find<QTimer>(u"Timer2"_s)->isActive());
}

QTEST_MAIN(TestTimers)
#include "tst_timers.moc"
