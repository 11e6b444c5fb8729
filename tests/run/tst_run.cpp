#include "run/display.h"
#include "run/order.h"
#include "scriptedrandom.h"

#include <QSet>
#include <QTest>

#include <random>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// Draws from a fixed-seed generator: many runs, the same every time.
class SeededRandom : public Random
{
public:
    void Randomize() override {}
    double Rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
    std::mt19937 engine{20240514};
};

Settings With(std::initializer_list<std::pair<int, int>> values)
{
    Settings s;
    for (const auto &[k, v] : values)
        s[k] = qint16(v);
    return s;
}

QList<int> OrderOf(quint8 step, quint8 offset, quint8 count)
{
    QList<int> order;
    for (int k = 1; k <= count; ++k)
        order << QuestionOrder(step, offset, count, k);
    return order;
}

// Script values for Draw(100) results.
QList<double> Hundreds(std::initializer_list<int> draws)
{
    QList<double> values;
    for (int d : draws)
        values << ScriptedRandom::For(d, 100);
    return values;
}

double Tenth(int d)
{
    return ScriptedRandom::For(d, 10);
}

constexpr double Any = 0.5;

} // namespace

class TestRun : public QObject
{
    Q_OBJECT

private slots:
    // Orders
    void draw_data();
    void draw();
    void requiredCount_data();
    void requiredCount();
    void questionOrder_data();
    void questionOrder();
    void everyPositionVisitsEveryQuestionOnce();
    void takeFromPool_data();
    void takeFromPool();
    void shuffleChoices_data();
    void shuffleChoices();
    void shuffleChoicesReachesEveryOrder();
    void buildQuestionOrder_data();
    void buildQuestionOrder();
    void drawnStepNeverDividesTheCount();
    void resetRunArrays();

    // Display and answering
    void choicePrefix_data();
    void choicePrefix();
    void choicePrefixOfAnUnknownSlot();
    void questionBoxAndCounter();
    void tooltips_data();
    void tooltips();
    void correctSlotFor_data();
    void correctSlotFor();
    void eliminatedSlot_data();
    void eliminatedSlot();
    void eliminatedSlotIsAlwaysAWrongChoice();
    void anyFeedback_data();
    void anyFeedback();
    void choicesUnlocked_data();
    void choicesUnlocked();
    void recordSelection();
    void attemptsStopAt255();
};

void TestRun::draw_data()
{
    QTest::addColumn<double>("rnd");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 gives 1") << 0.0 << 10 << 1;
    QTest::newRow("just below a tenth gives 1") << 0.0999 << 10 << 1;
    QTest::newRow("a tenth gives 2") << 0.1 << 10 << 2;
    QTest::newRow("just below 1 gives n") << 0.99999 << 10 << 10;
    QTest::newRow("hundred: 0.42 gives 43") << 0.42 << 100 << 43;
}

void TestRun::draw()
{
    QFETCH(double, rnd);
    QFETCH(int, n);
    QFETCH(int, expected);
    ScriptedRandom random({rnd});
    QCOMPARE(Draw(random, n), expected);
    QCOMPARE(random.drawn, 1);
}

void TestRun::requiredCount_data()
{
    QTest::addColumn<int>("setting32");
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<int>("expected");
    QTest::newRow("3 of 20 is raised to 5") << 3 << 20 << 5;
    QTest::newRow("5 of 20 stays 5") << 5 << 20 << 5;
    QTest::newRow("6 of 20 stays 6") << 6 << 20 << 6;
    QTest::newRow("12 of 20 stays 12") << 12 << 20 << 12;
    QTest::newRow("20 of 20 stays 20") << 20 << 20 << 20;
    QTest::newRow("25 of 20 is cut to 20") << 25 << 20 << 20;
    QTest::newRow("negative is raised to 5") << -4 << 20 << 5;
    QTest::newRow("3 of 4 questions keeps the floor of 5") << 3 << 4 << 5;
    QTest::newRow("10 of 4 questions is cut to 4") << 10 << 4 << 4;
    QTest::newRow("a large setting is cut to the count") << 32767 << 69 << 69;
}

void TestRun::requiredCount()
{
    QFETCH(int, setting32);
    QFETCH(int, questionCount);
    QFETCH(int, expected);
    QCOMPARE(int(RequiredCountFor(With({{32, setting32}}), quint8(questionCount))), expected);
}

void TestRun::questionOrder_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("bank order") << 1 << 0 << 20
                                << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    QTest::newRow("start question 5 wraps to 1")
        << 1 << 4 << 20 << QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4};
    QTest::newRow("step 3 and offset 7")
        << 3 << 7 << 20 << QList<int>{10, 13, 16, 19, 2, 5, 8, 11, 14, 17, 20, 3, 6, 9, 12, 15, 18, 1, 4, 7};
    QTest::newRow("an offset beyond the count goes round") << 1 << 29 << 20
                                                           << QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                                                         1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("remainder 0 stands for the last question") << 7 << 3 << 5 << QList<int>{5, 2, 4, 1, 3};
}

void TestRun::questionOrder()
{
    QFETCH(int, step);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QList<int>, expected);
    QCOMPARE(OrderOf(quint8(step), quint8(offset), quint8(count)), expected);
}

void TestRun::everyPositionVisitsEveryQuestionOnce()
{
    const QList<int> primes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
    for (int count = 1; count <= 69; ++count) {
        QList<int> steps{1};
        for (int p : primes) {
            if (count % p != 0)
                steps << p;
        }
        for (int step : steps) {
            for (int offset : {0, 2, 29, 254}) {
                const QList<int> order = OrderOf(quint8(step), quint8(offset), quint8(count));
                const QSet<int> seen(order.cbegin(), order.cend());
                QVERIFY2(seen.size() == count && *std::min_element(order.cbegin(), order.cend()) == 1
                             && *std::max_element(order.cbegin(), order.cend()) == count,
                         qPrintable(u"count %1 step %2 offset %3"_s.arg(count).arg(step).arg(offset)));
            }
        }
    }
}

void TestRun::takeFromPool_data()
{
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("poolAfter");
    QTest::newRow("a digit in the pool is taken") << u"123"_s << u"2"_s << u"2"_s << u"103"_s;
    QTest::newRow("a digit already taken gives 0") << u"103"_s << u"2"_s << u"0"_s << u"103"_s;
    QTest::newRow("a drawn 0 gives 0") << u"103"_s << u"0"_s << u"0"_s << u"103"_s;
    QTest::newRow("a digit beyond the pool gives 0") << u"123"_s << u"4"_s << u"0"_s << u"123"_s;
    QTest::newRow("the last digit is taken") << u"123456"_s << u"6"_s << u"6"_s << u"123450"_s;
    QTest::newRow("a longer text gives 0") << u"123"_s << u"12"_s << u"0"_s << u"123"_s;
    QTest::newRow("an empty text gives 0") << u"123"_s << QString() << u"0"_s << u"123"_s;
}

void TestRun::takeFromPool()
{
    QFETCH(QString, pool);
    QFETCH(QString, digit);
    QFETCH(QString, expected);
    QFETCH(QString, poolAfter);
    QCOMPARE(TakeFromPool(pool, digit), expected);
    QCOMPARE(pool, poolAfter);
}

void TestRun::shuffleChoices_data()
{
    QTest::addColumn<int>("setting2");
    QTest::addColumn<int>("choiceCount");
    QTest::addColumn<QList<double>>("script");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("poolAfter");
    QTest::newRow("Setting 2 = 0 gives 123 without drawing") << 0 << 3 << QList<double>{} << u"123"_s << u"123"_s;
    QTest::newRow("Setting 2 = 0 with six choices") << 0 << 6 << QList<double>{} << u"123456"_s << u"123456"_s;
    QTest::newRow("scripted draws give 231") << 1 << 3 << Hundreds({2, 3, 5}) << u"231"_s << u"000"_s;
    QTest::newRow("a drawn 0 and a repeated digit are drawn again")
        << 1 << 3 << Hundreds({4, 2, 6, 100, 3, 2, 1}) << u"231"_s << u"000"_s;
    QTest::newRow("a negative Setting 2 shuffles too") << -1 << 3 << Hundreds({3, 2, 1}) << u"321"_s << u"000"_s;
    QTest::newRow("six choices take residues mod 7") << 1 << 6 << Hundreds({13, 12, 11, 10, 9, 8}) << u"654321"_s
                                                     << u"000000"_s;
    QTest::newRow("one choice") << 1 << 1 << Hundreds({2, 1}) << u"1"_s << u"0"_s;
}

void TestRun::shuffleChoices()
{
    QFETCH(int, setting2);
    QFETCH(int, choiceCount);
    QFETCH(QList<double>, script);
    QFETCH(QString, expected);
    QFETCH(QString, poolAfter);
    ScriptedRandom random(script);
    QString pool = u"stale"_s;
    QCOMPARE(ShuffleChoices(random, With({{2, setting2}}), quint8(choiceCount), pool), expected);
    QCOMPARE(pool, poolAfter);
    QVERIFY2(random.values.isEmpty() && !random.overrun, "every scripted draw is used, and no more");
}

void TestRun::shuffleChoicesReachesEveryOrder()
{
    SeededRandom random;
    QSet<QString> orders;
    for (int run = 0; run < 300; ++run) {
        QString pool;
        const QString order = ShuffleChoices(random, With({{2, 1}}), 3, pool);
        QCOMPARE(order.size(), 3);
        orders << order;
    }
    QCOMPARE(orders, (QSet<QString>{u"123"_s, u"132"_s, u"213"_s, u"231"_s, u"312"_s, u"321"_s}));
}

void TestRun::buildQuestionOrder_data()
{
    QTest::addColumn<int>("setting1");
    QTest::addColumn<int>("setting2");
    QTest::addColumn<int>("setting31");
    QTest::addColumn<int>("questionCount");
    QTest::addColumn<QList<double>>("script");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("choiceOrder");

    QTest::newRow("bank order draws no primes") << 0 << 0 << 0 << 20 << QList<double>{Tenth(1), Any} << 1 << 0
                                                << u"123"_s;
    QTest::newRow("the first draw counts the discarded ones")
        << 0 << 0 << 0 << 20 << QList<double>{Tenth(3), Any, Any, Any} << 1 << 0 << u"123"_s;
    QTest::newRow("ten discarded draws") << 0 << 0 << 0 << 20
                                         << QList<double>{Tenth(10), Any, Any, Any, Any, Any, Any, Any, Any, Any, Any}
                                         << 1 << 0 << u"123"_s;
    QTest::newRow("drawn step 3 and offset 7")
        << 1 << 0 << 0 << 20 << QList<double>{Tenth(1), Any, Tenth(4), Tenth(2)} << 3 << 7 << u"123"_s;
    QTest::newRow("steps that divide the count are drawn again")
        << 1 << 0 << 0 << 20 << QList<double>{Tenth(1), Any, Tenth(1), Tenth(1), Tenth(3), Tenth(6)} << 13 << 2
        << u"123"_s;
    QTest::newRow("the choices are drawn before the primes")
        << 1 << 1 << 0 << 20
        << (QList<double>{Tenth(2), Any, Any} + Hundreds({2, 3, 1}) + QList<double>{Tenth(10), Tenth(5)}) << 11 << 29
        << u"231"_s;
    QTest::newRow("Setting 31 overrides Setting 1")
        << 1 << 0 << 5 << 20 << QList<double>{Tenth(1), Any, Tenth(4), Tenth(2)} << 1 << 4 << u"123"_s;
    QTest::newRow("Setting 31 = 1 keeps the drawn order")
        << 1 << 0 << 1 << 20 << QList<double>{Tenth(1), Any, Tenth(4), Tenth(2)} << 3 << 7 << u"123"_s;
    QTest::newRow("Setting 31 starts the bank order elsewhere")
        << 0 << 0 << 5 << 20 << QList<double>{Tenth(1), Any} << 1 << 4 << u"123"_s;
    QTest::newRow("a one-question test takes the first prime")
        << 1 << 0 << 0 << 1 << QList<double>{Tenth(1), Any, Tenth(3), Tenth(1)} << 2 << 5 << u"123"_s;
    QTest::newRow("thirty questions skip 2, 3 and 5")
        << 1 << 0 << 0 << 30 << QList<double>{Tenth(1), Any, Tenth(1), Tenth(1), Tenth(2), Tenth(3), Tenth(4)} << 7
        << 2 << u"123"_s;
}

void TestRun::buildQuestionOrder()
{
    QFETCH(int, setting1);
    QFETCH(int, setting2);
    QFETCH(int, setting31);
    QFETCH(int, questionCount);
    QFETCH(QList<double>, script);
    QFETCH(int, step);
    QFETCH(int, offset);
    QFETCH(QString, choiceOrder);

    ScriptedRandom random(script);
    const Settings s = With({{1, setting1}, {2, setting2}, {31, setting31}});
    const OrderDraw draw = BuildQuestionOrder(random, s, quint8(questionCount), 3);
    QCOMPARE(int(draw.OrderStep), step);
    QCOMPARE(int(draw.OrderOffset), offset);
    QCOMPARE(draw.ChoiceOrder, choiceOrder);
    QCOMPARE(draw.ChoicePool.size(), 3);
    QCOMPARE(random.randomized, 1);
    QVERIFY2(random.seededFirst, "the generator is seeded before the first draw");
    QVERIFY2(random.values.isEmpty() && !random.overrun, "every scripted draw is used, and no more");
}

void TestRun::drawnStepNeverDividesTheCount()
{
    const QSet<int> primes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
    SeededRandom random;
    for (int count : {1, 2, 20, 30, 42, 60, 69}) {
        QSet<int> steps;
        for (int run = 0; run < 200; ++run) {
            const OrderDraw draw = BuildQuestionOrder(random, With({{1, 1}}), quint8(count), 3);
            QVERIFY(primes.contains(draw.OrderStep));
            QVERIFY(primes.contains(draw.OrderOffset));
            QVERIFY2(count % draw.OrderStep != 0, qPrintable(u"count %1 step %2"_s.arg(count).arg(draw.OrderStep)));
            steps << draw.OrderStep;
        }
        // Every prime that does not divide the count is reachable.
        int allowed = 0;
        for (int p : primes)
            allowed += count % p != 0 ? 1 : 0;
        QCOMPARE(steps.size(), allowed);
    }
}

void TestRun::resetRunArrays()
{
    RunState run;
    run.QuestionCount = 20;
    for (int q = 0; q < QuestionSlots; ++q) {
        run.ChosenAnswer[q] = 3;
        run.CorrectChoice[q] = 2;
        run.HelpUsed[q] = 1;
        run.Attempts[q] = 9;
    }
    ResetRunArrays(run);
    QCOMPARE(run.ChosenAnswer[0], qint16(7));
    QCOMPARE(run.CorrectChoice[0], qint16(-1));
    for (int q = 1; q <= 20; ++q) {
        QCOMPARE(run.ChosenAnswer[q], qint16(-1));
        QCOMPARE(run.CorrectChoice[q], qint16(-1));
        QCOMPARE(run.HelpUsed[q], quint8(0));
    }
    // Beyond the test, and the attempts everywhere, keep what they held.
    QCOMPARE(run.ChosenAnswer[21], qint16(3));
    QCOMPARE(run.CorrectChoice[21], qint16(2));
    QCOMPARE(run.HelpUsed[21], quint8(1));
    QCOMPARE(run.Attempts[5], quint8(9));
}

void TestRun::choicePrefix_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("expected"); // slots 1..6
    const QString five = u"     "_s;
    QTest::newRow("0 five blanks") << 0 << QStringList(6, five);
    QTest::newRow("1 dash") << 1 << QStringList(6, u" -   "_s);
    QTest::newRow("2 star") << 2 << QStringList(6, u" *   "_s);
    QTest::newRow("3 digit and point") << 3
                                       << QStringList{u" 1.  "_s, u" 2.  "_s, u" 3.  "_s, u" 4.  "_s, u" 5.  "_s,
                                                      u" 6.  "_s};
    QTest::newRow("4 digit and bracket") << 4
                                         << QStringList{u" 1)  "_s, u" 2)  "_s, u" 3)  "_s, u" 4)  "_s, u" 5)  "_s,
                                                        u" 6)  "_s};
    QTest::newRow("5 Latin capital") << 5
                                     << QStringList{u" A.  "_s, u" B.  "_s, u" C.  "_s, u" D.  "_s, u" E.  "_s,
                                                    u" F.  "_s};
    QTest::newRow("6 Latin small") << 6
                                   << QStringList{u" a)  "_s, u" b)  "_s, u" c)  "_s, u" d)  "_s, u" e)  "_s,
                                                  u" f)  "_s};
    QTest::newRow("7 Cyrillic capital") << 7
                                        << QStringList{u" А.  "_s, u" Б.  "_s, u" В.  "_s, u" Г.  "_s, u" Д.  "_s,
                                                       u" Е.  "_s};
    QTest::newRow("8 Cyrillic small") << 8
                                      << QStringList{u" а)  "_s, u" б)  "_s, u" в)  "_s, u" г)  "_s, u" д)  "_s,
                                                     u" е)  "_s};
    QTest::newRow("9 Roman, III loses its last blank")
        << 9 << QStringList{u" I.  "_s, u" II. "_s, u" III."_s, u" IV. "_s, u" V.  "_s, u" VI. "_s};
    QTest::newRow("10 small Roman, iii loses its last blank")
        << 10 << QStringList{u" i)  "_s, u" ii) "_s, u" iii)"_s, u" iv) "_s, u" v)  "_s, u" vi) "_s};
    QTest::newRow("unknown style 11 has no prefix") << 11 << QStringList(6, QString());
    QTest::newRow("unknown style -1 has no prefix") << -1 << QStringList(6, QString());
}

void TestRun::choicePrefix()
{
    QFETCH(int, style);
    QFETCH(QStringList, expected);
    QStringList prefixes;
    for (int slot = 1; slot <= 6; ++slot)
        prefixes << ChoicePrefix(style, slot);
    QCOMPARE(prefixes, expected);
}

void TestRun::choicePrefixOfAnUnknownSlot()
{
    for (int style = 3; style <= 10; ++style) {
        QCOMPARE(ChoicePrefix(style, 0), u"     "_s);
        QCOMPARE(ChoicePrefix(style, 7), u"     "_s);
    }
    QCOMPARE(ChoicePrefix(1, 9), u" -   "_s);
}

void TestRun::questionBoxAndCounter()
{
    // Position 3 may show any bank question: the box numbers the position.
    QCOMPARE(QuestionBoxText(3, u"Колко колела има велосипедът?"_s), u" 3. Колко колела има велосипедът?"_s);
    QCOMPARE(QuestionBoxText(12, QString()), u" 12. "_s);
    QCOMPARE(CounterText(3, 5, 20), u"№3/5/20"_s);
    QCOMPARE(CounterText(3, 3, 20), u"№3/3/20"_s);
    QCOMPARE(CounterText(12, 12, 69), u"№12/12/69"_s);
}

void TestRun::tooltips_data()
{
    QTest::addColumn<int>("setting11");
    QTest::addColumn<int>("setting12");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("weightTip");
    QTest::addColumn<QString>("hintTip");
    const QString weight = u"Относителната тежест на въпроса при оценяване е 2"_s;
    const QString none = u"За този въпрос няма въведена допълнителна информация !"_s;
    QTest::newRow("both off") << 0 << 0 << u"Виж урок 3"_s << QString() << QString();
    QTest::newRow("negative is off") << -1 << -1 << u"Виж урок 3"_s << QString() << QString();
    QTest::newRow("weight on") << 1 << 0 << u"Виж урок 3"_s << weight << QString();
    QTest::newRow("hint on shows the hint") << 0 << 1 << u"Виж урок 3"_s << QString() << u"Виж урок 3"_s;
    QTest::newRow("hint on without a hint shows the notice") << 0 << 2 << QString() << QString() << none;
}

void TestRun::tooltips()
{
    QFETCH(int, setting11);
    QFETCH(int, setting12);
    QFETCH(QString, hint);
    QFETCH(QString, weightTip);
    QFETCH(QString, hintTip);
    const Settings s = With({{11, setting11}, {12, setting12}});
    QCOMPARE(WeightTooltip(s, u"2"_s), weightTip);
    QCOMPARE(HintTooltip(s, hint), hintTip);
}

void TestRun::correctSlotFor_data()
{
    QTest::addColumn<QString>("choiceOrder");
    QTest::addColumn<QString>("correctRow");
    QTest::addColumn<int>("expected");
    QTest::newRow("bank order, answer 3 in slot 3") << u"123"_s << u"3"_s << 3;
    QTest::newRow("231, answer 1 in slot 3") << u"231"_s << u"1"_s << 3;
    QTest::newRow("231, answer 2 in slot 1") << u"231"_s << u"2"_s << 1;
    QTest::newRow("231, answer 3 in slot 2") << u"231"_s << u"3"_s << 2;
    QTest::newRow("compared as numbers: leading blank") << u"231"_s << u" 2"_s << 1;
    QTest::newRow("compared as numbers: 2.0") << u"231"_s << u"2.0"_s << 1;
    QTest::newRow("an answer beyond the choices is in no slot") << u"231"_s << u"4"_s << -1;
    QTest::newRow("an empty answer is in no slot") << u"231"_s << QString() << -1;
    QTest::newRow("six choices") << u"654321"_s << u"5"_s << 2;
}

void TestRun::correctSlotFor()
{
    QFETCH(QString, choiceOrder);
    QFETCH(QString, correctRow);
    QFETCH(int, expected);
    QCOMPARE(int(CorrectSlotFor(choiceOrder, correctRow)), expected);
}

void TestRun::eliminatedSlot_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<int>("choiceCount");
    QTest::addColumn<int>("correctSlot");
    QTest::addColumn<int>("expected");
    QTest::newRow("question 7 of three, correct in slot 1: slot 2") << 7 << 3 << 1 << 2;
    QTest::newRow("question 7 of three, correct in slot 3: slot 1") << 7 << 3 << 3 << 1;
    QTest::newRow("question 6 of three: remainder 0 is slot 3") << 6 << 3 << 1 << 3;
    QTest::newRow("question 6 of three, correct in slot 3: round to slot 1") << 6 << 3 << 3 << 1;
    QTest::newRow("question 5 of three, correct in slot 2: slot 3") << 5 << 3 << 2 << 3;
    QTest::newRow("question 20 of six: slot 2") << 20 << 6 << 5 << 2;
    QTest::newRow("no choices: no slot") << 7 << 0 << 1 << 0;
}

void TestRun::eliminatedSlot()
{
    QFETCH(int, question);
    QFETCH(int, choiceCount);
    QFETCH(int, correctSlot);
    QFETCH(int, expected);
    QCOMPARE(EliminatedSlot(question, choiceCount, qint16(correctSlot)), expected);
}

void TestRun::eliminatedSlotIsAlwaysAWrongChoice()
{
    for (int count = 2; count <= 6; ++count) {
        for (int q = 1; q <= 69; ++q) {
            for (int correct = 1; correct <= count; ++correct) {
                const int k = EliminatedSlot(q, count, qint16(correct));
                QVERIFY2(k >= 1 && k <= count && k != correct,
                         qPrintable(u"question %1 of %2, correct %3: %4"_s.arg(q).arg(count).arg(correct).arg(k)));
            }
        }
    }
}

void TestRun::anyFeedback_data()
{
    QTest::addColumn<int>("s4");
    QTest::addColumn<int>("s5");
    QTest::addColumn<int>("s6");
    QTest::addColumn<bool>("expected");
    QTest::newRow("all off") << 0 << 0 << 0 << false;
    QTest::newRow("negatives are off") << -1 << -5 << -1 << false;
    QTest::newRow("evaluation") << 1 << 0 << 0 << true;
    QTest::newRow("correct answer") << 0 << 1 << 0 << true;
    QTest::newRow("explanation") << 0 << 0 << 3 << true;
}

void TestRun::anyFeedback()
{
    QFETCH(int, s4);
    QFETCH(int, s5);
    QFETCH(int, s6);
    QFETCH(bool, expected);
    QCOMPARE(AnyFeedback(With({{4, s4}, {5, s5}, {6, s6}})), expected);
}

void TestRun::choicesUnlocked_data()
{
    QTest::addColumn<int>("setting4");
    QTest::addColumn<int>("setting6");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maxPosition");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("expected");
    QTest::newRow("no feedback: an answered question stays open going back") << 0 << 0 << 2 << 3 << 5 << false
                                                                            << true;
    QTest::newRow("evaluation: an answered question is locked going back") << 1 << 0 << 2 << 3 << 5 << false
                                                                           << false;
    QTest::newRow("explanation: an answered question is locked going back") << 0 << 1 << 2 << 3 << 5 << false
                                                                            << false;
    QTest::newRow("an unanswered question stays open") << 1 << 1 << 0 << 3 << 5 << false << true;
    QTest::newRow("a question not shown yet stays open") << 1 << 1 << -1 << 3 << 5 << true << true;
    QTest::newRow("forward to the furthest position opens it") << 1 << 0 << 2 << 5 << 5 << true << true;
    QTest::newRow("forward below the furthest position keeps it locked") << 1 << 0 << 2 << 4 << 5 << true << false;
    QTest::newRow("back at the furthest position keeps it locked") << 1 << 0 << 2 << 5 << 5 << false << false;
}

void TestRun::choicesUnlocked()
{
    QFETCH(int, setting4);
    QFETCH(int, setting6);
    QFETCH(int, chosen);
    QFETCH(int, position);
    QFETCH(int, maxPosition);
    QFETCH(bool, forward);
    QFETCH(bool, expected);
    const Settings s = With({{4, setting4}, {6, setting6}});
    QCOMPARE(ChoicesUnlocked(s, qint16(chosen), position, maxPosition, forward), expected);
}

void TestRun::recordSelection()
{
    RunState run;
    run.counters.CurrentQuestion = 4;
    RecordSelection(run, 2);
    RecordSelection(run, 3);
    RecordSelection(run, 2);
    QCOMPARE(run.ChosenAnswer[4], qint16(2));
    QCOMPARE(run.Attempts[4], quint8(3));
    // Only the question shown records it.
    QCOMPARE(run.ChosenAnswer[3], qint16(0));
    QCOMPARE(run.Attempts[3], quint8(0));
}

void TestRun::attemptsStopAt255()
{
    RunState run;
    run.counters.CurrentQuestion = 9;
    for (int i = 0; i < 300; ++i)
        RecordSelection(run, 1 + i % 3);
    QCOMPARE(run.Attempts[9], quint8(255));
    // The selection is still recorded once the count has stopped.
    QCOMPARE(run.ChosenAnswer[9], qint16(1 + 299 % 3));
}

QTEST_GUILESS_MAIN(TestRun)
#include "tst_run.moc"
