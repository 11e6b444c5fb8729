// The report's statistics against a class worked out by hand.
//
// Seven students, four questions of four answers each, every student saw all four; a fifth
// question of the bank nobody saw. 1 = right.
//
//        Q1 Q2 Q3 Q4   %    entered (Q1 Q2 Q3 Q4)   seconds          selections
//   A    1  1  0  1    75   2  3  2  4              10 20 30 40      1 1 2 1
//   B    1  1  1  1   100   2  3  1  4              12 18 25 35      1 1 1 1
//   C    1  1  0  1    75   2  3  2  4               8 22 40 30      2 1 1 1
//   D    1  0  1  0    50   2  1  1  1              15 25 20 50      1 1 1 1
//   E    1  1  0  0    50   2  3  0  1              20 30 10 45      3 1 0 1
//   F    0  0  1  0    25   3  0  1  1              30  5 15 60      1 0 1 1
//   G    1  0  1  0    50   2  1  1  1              25 10 35 20      1 1 1 1
//   right answers:          2  3  1  4
//
// Groups: n = 7, g = round(1.89) = 2. The 2nd best has 75, so the upper group is A, B, C
// (A and C tied at the cut); the 2nd worst has 50, so the lower group is F, D, E, G (three
// tied at 50).
// Facility: Q1 6/7, Q2 4/7, Q3 4/7, Q4 3/7.
// Discrimination: Q1 3/3 - 3/4 = 0.25; Q2 3/3 - 1/4 = 0.75; Q3 1/3 - 3/4 = -5/12;
// Q4 3/3 - 0/4 = 1.
// Item-rest (rest = right answers on the other three; r is the same for its percentage):
//   Q1: x 1111101, rest 2321111: Sxy = 10 - 66/7 = 4/7, Sxx = 6/7, Syy = 26/7, r = 4/sqrt(156)
//   Q2: x 1110100, rest 2322112: Sxy = 4/7, Sxx = 12/7, Syy = 20/7, r = 4/sqrt(240)
//   Q3: x 0101011, rest 3331201: Sxy = -17/7, Sxx = 12/7, Syy = 62/7, r = -17/sqrt(744)
//   Q4: x 1110000, rest 2322212: Sxy = 1, Sxx = 12/7, Syy = 2, r = sqrt(7/24)
// KR-20: sum of p q = (6 + 12 + 12 + 12)/49 = 6/7; totals 3 4 3 2 2 1 2, variance 40/49;
// r = 4/3 (1 - 42/40) = -1/15; the percentages' deviation 25 sqrt(40/49), and the standard
// error equals it, the reliability being below 0.
// Weighted 1, 2, 1, 2: item variances 6/49, 48/49, 12/49, 48/49 (sum 114/49); totals
// 5 6 5 2 3 1 2, variance 152/49; alpha = 4/3 (1 - 114/152) = 1/3; the standard error is
// sqrt(152)/7 / 6 * 100 * sqrt(2/3).
#include "tools/results/core/report.h"
#include "tools/results/core/statistics.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

struct Student
{
    QString grade;
    double percent;
    int entered[4], seconds[4], selections[4];
};

const int Right[4] = {2, 3, 1, 4};

const QList<Student> Class{
    {u"Много добър (5.00)"_s, 75, {2, 3, 2, 4}, {10, 20, 30, 40}, {1, 1, 2, 1}},
    {u"Отличен (6.00)"_s, 100, {2, 3, 1, 4}, {12, 18, 25, 35}, {1, 1, 1, 1}},
    {u"Много добър (5.00)"_s, 75, {2, 3, 2, 4}, {8, 22, 40, 30}, {2, 1, 1, 1}},
    {u"Среден (3.00)"_s, 50, {2, 1, 1, 1}, {15, 25, 20, 50}, {1, 1, 1, 1}},
    {u"Среден (3.00)"_s, 50, {2, 3, 0, 1}, {20, 30, 10, 45}, {3, 1, 0, 1}},
    {u"Слаб (2.00)"_s, 25, {3, 0, 1, 1}, {30, 5, 15, 60}, {1, 0, 1, 1}},
    {u"Среден (3.00)"_s, 50, {2, 1, 1, 1}, {25, 10, 35, 20}, {1, 1, 1, 1}},
};

QList<ScoredAttempt> Attempts(const double (&weights)[4])
{
    QList<ScoredAttempt> attempts;
    for (const Student &s : Class) {
        ScoredAttempt attempt{s.percent, {}};
        for (int q = 0; q < 4; ++q) {
            const int validity = s.entered[q] == 0 ? 0 : (s.entered[q] == Right[q] ? 1 : -1);
            attempt.answers.append({q + 1, s.entered[q], validity, Right[q], weights[q], s.seconds[q], s.selections[q]});
        }
        attempts.append(attempt);
    }
    return attempts;
}

QList<QuestionInfo> Bank()
{
    QList<QuestionInfo> bank;
    for (int q = 1; q <= 5; ++q)
        bank.append({q, u"Въпрос %1"_s.arg(q), 1.0, 4, q <= 4 ? std::optional<int>(Right[q - 1]) : 2});
    return bank;
}

constexpr double Tolerance = 1e-9;

#define COMPARE_NEAR(actual, expected)                                                                       \
    do {                                                                                                     \
        const std::optional<double> a_ = (actual);                                                           \
        QVERIFY2(a_.has_value(), #actual " has no value");                                                   \
        QVERIFY2(std::abs(*a_ - (expected)) < Tolerance,                                                     \
                 qPrintable(u"%1 is %2, expected %3"_s.arg(QLatin1StringView(#actual)).arg(*a_, 0, 'g', 12)  \
                                .arg(double(expected), 0, 'g', 12)));                                        \
    } while (false)

} // namespace

class TestResultsStats : public QObject
{
    Q_OBJECT

private slots:
    void groupsTakeInEveryTieAtTheCut();
    void groupsNeedTwoDifferentResults_data();
    void groupsNeedTwoDifferentResults();
    void classSummary();
    void classesOrDaysSideBySide_data();
    void classesOrDaysSideBySide();
    void itemAnalysis();
    void questionNobodySaw();
    void reviewFlagsNameTheReason();
    void easyAndHardQuestionsAreFlagged_data();
    void easyAndHardQuestionsAreFlagged();
    void kr20WhenWeightsAreEqual();
    void cronbachAlphaWhenWeightsDiffer();
    void reliabilityOverEveryQuestionSeen();
};

void TestResultsStats::groupsTakeInEveryTieAtTheCut()
{
    const Groups groups = UpperLowerGroups({75, 100, 75, 50, 50, 25, 50});
    QVERIFY(groups.defined);
    QCOMPARE(groups.upper, (QList<bool>{true, true, true, false, false, false, false}));
    QCOMPARE(groups.lower, (QList<bool>{false, false, false, true, true, true, true}));
}

void TestResultsStats::groupsNeedTwoDifferentResults_data()
{
    QTest::addColumn<QList<double>>("percents");
    QTest::newRow("one attempt") << QList<double>{80};
    QTest::newRow("everyone the same") << QList<double>{60, 60, 60, 60};
    QTest::newRow("the cuts meet in a tie") << QList<double>{90, 50, 50, 50, 50, 50, 50, 10, 50, 50, 50};
}

void TestResultsStats::groupsNeedTwoDifferentResults()
{
    QFETCH(QList<double>, percents);
    // 11 attempts: g = 3; the 3rd best and the 3rd worst both have 50.
    QVERIFY(!UpperLowerGroups(percents).defined);
}

void TestResultsStats::classSummary()
{
    QList<AttemptRow> rows;
    for (const Student &s : Class) {
        AttemptRow row;
        row.percent = s.percent;
        row.grade = s.grade;
        rows.append(row);
    }
    AttemptRow cutOff;
    cutOff.interrupted = true;
    rows.insert(2, cutOff);

    const ClassSummary summary = Summarise(rows);
    QCOMPARE(summary.count, 7);
    QCOMPARE(summary.interrupted, 1);
    COMPARE_NEAR(summary.mean, 425.0 / 7);
    COMPARE_NEAR(summary.median, 50.0);
    COMPARE_NEAR(summary.standardDeviation, 25 * std::sqrt(40.0 / 49));
    COMPARE_NEAR(summary.lowest, 25.0);
    COMPARE_NEAR(summary.highest, 100.0);
    const QList<GradeCount> expected{
        {u"Слаб (2.00)"_s, 1}, {u"Среден (3.00)"_s, 3}, {u"Много добър (5.00)"_s, 2}, {u"Отличен (6.00)"_s, 1}};
    QCOMPARE(summary.distribution.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(summary.distribution[i].grade, expected[i].grade);
        QCOMPARE(summary.distribution[i].count, expected[i].count);
    }
}

void TestResultsStats::classesOrDaysSideBySide_data()
{
    // Each attempt as class, day of March 2026, percentage (-1: interrupted).
    QTest::addColumn<QList<QVariantList>>("attempts");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("means");
    QTest::addColumn<QList<double>>("deviations");
    QTest::addColumn<QList<int>>("interrupted");

    // 7а: 80 and 60 (mean 70, deviation 10) and one cut off; 7б: 50; 12а: 90. The grade's
    // number orders the classes, 7 before 12.
    QTest::newRow("three classes, in the order of their grades")
        << QList<QVariantList>{{u"12а"_s, 2, 90.0}, {u"7а"_s, 2, 80.0}, {u"7б"_s, 3, 50.0}, {u"7а"_s, 3, 60.0},
                               {u"7а"_s, 3, -1.0}}
        << QStringList{u"7а"_s, u"7б"_s, u"12а"_s} << QList<double>{70, 50, 90} << QList<double>{10, 0, 0}
        << QList<int>{1, 0, 0};
    // One class on two days: a test and its retest. 2 March: 40 and 60 (50, 10); 9 March:
    // 70, 90 and 80 (80, sqrt(200/3)).
    QTest::newRow("one class on two days")
        << QList<QVariantList>{{u"7а"_s, 2, 40.0}, {u"7а"_s, 9, 70.0}, {u"7а"_s, 2, 60.0}, {u"7а"_s, 9, 90.0},
                               {u"7а"_s, 9, 80.0}}
        << QStringList{u"02.03.2026"_s, u"09.03.2026"_s} << QList<double>{50, 80}
        << QList<double>{10, std::sqrt(200.0 / 3)} << QList<int>{0, 0};
    QTest::newRow("one class on one day: nothing beside")
        << QList<QVariantList>{{u"7а"_s, 2, 40.0}, {u"7а"_s, 2, 60.0}} << QStringList() << QList<double>()
        << QList<double>() << QList<int>();
    QList<QVariantList> nine;
    for (int c = 1; c <= 9; ++c)
        nine.append({u"%1а"_s.arg(c), 2, 50.0});
    QTest::newRow("nine classes are too many to set side by side")
        << nine << QStringList() << QList<double>() << QList<double>() << QList<int>();
}

void TestResultsStats::classesOrDaysSideBySide()
{
    QFETCH(QList<QVariantList>, attempts);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, means);
    QFETCH(QList<double>, deviations);
    QFETCH(QList<int>, interrupted);
    QList<AttemptRow> rows;
    for (const QVariantList &a : attempts) {
        AttemptRow row;
        row.className = a[0].toString();
        row.started = QDateTime(QDate(2026, 3, a[1].toInt()), QTime(9, 0));
        if (a[2].toDouble() >= 0)
            row.percent = a[2].toDouble();
        row.interrupted = !row.percent;
        rows.append(row);
    }
    const QList<SummaryPart> parts = SummaryParts(rows);
    QCOMPARE(parts.size(), labels.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts[i].label, labels[i]);
        COMPARE_NEAR(parts[i].summary.mean, means[i]);
        COMPARE_NEAR(parts[i].summary.standardDeviation, deviations[i]);
        QCOMPARE(parts[i].summary.interrupted, interrupted[i]);
    }
}

void TestResultsStats::itemAnalysis()
{
    const QList<ItemStats> items = AnalyseItems(Attempts({1, 1, 1, 1}), Bank());
    QCOMPARE(items.size(), 5);
    const int seen[4] = {7, 7, 7, 7};
    const int unanswered[4] = {0, 1, 1, 0};
    const double facility[4] = {6.0 / 7, 4.0 / 7, 4.0 / 7, 3.0 / 7};
    const double discrimination[4] = {0.25, 0.75, -5.0 / 12, 1.0};
    const double itemRest[4] = {4 / std::sqrt(156.0), 4 / std::sqrt(240.0), -17 / std::sqrt(744.0),
                                std::sqrt(7.0 / 24)};
    const double meanSeconds[4] = {120.0 / 7, 130.0 / 7, 25, 40};
    const double medianSeconds[4] = {15, 20, 25, 40};
    const int changes[4] = {3, 0, 1, 0};
    const QList<QList<int>> choices{{0, 6, 1, 0}, {2, 0, 4, 0}, {4, 2, 0, 0}, {4, 0, 0, 3}};
    for (int q = 0; q < 4; ++q) {
        const ItemStats &item = items[q];
        QCOMPARE(item.bankNumber, q + 1);
        QCOMPARE(item.text, u"Въпрос %1"_s.arg(q + 1));
        QCOMPARE(item.weight, 1.0);
        QCOMPARE(item.seen, seen[q]);
        QCOMPARE(item.unanswered, unanswered[q]);
        COMPARE_NEAR(item.facility, facility[q]);
        COMPARE_NEAR(item.discrimination, discrimination[q]);
        COMPARE_NEAR(item.itemRestCorrelation, itemRest[q]);
        COMPARE_NEAR(item.meanSeconds, meanSeconds[q]);
        COMPARE_NEAR(item.medianSeconds, medianSeconds[q]);
        QCOMPARE(item.answerChanges, changes[q]);
        QCOMPARE(item.choices.size(), 4);
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(item.choices[c].bankAnswer, c + 1);
            QCOMPARE(item.choices[c].count, choices[q][c]);
            QCOMPARE(item.choices[c].correct, c + 1 == Right[q]);
        }
    }
}

void TestResultsStats::questionNobodySaw()
{
    const QList<ItemStats> items = AnalyseItems(Attempts({1, 1, 1, 1}), Bank());
    const ItemStats &fifth = items[4];
    QCOMPARE(fifth.bankNumber, 5);
    QCOMPARE(fifth.seen, 0);
    QCOMPARE(fifth.unanswered, 0);
    QVERIFY(!fifth.facility);
    QVERIFY(!fifth.discrimination);
    QVERIFY(!fifth.itemRestCorrelation);
    QVERIFY(!fifth.meanSeconds);
    QVERIFY(!fifth.medianSeconds);
    QCOMPARE(fifth.choices.size(), 4);
    for (const ChoiceCount &choice : fifth.choices)
        QCOMPARE(choice.count, 0);
    // Nobody saw it: the bank's key is the only one, and the question is listed as not shown.
    QVERIFY(fifth.choices[1].correct);
    QCOMPARE(fifth.flags, QStringList{u"не е показван"_s});
}

void TestResultsStats::reviewFlagsNameTheReason()
{
    const QList<ItemStats> items = AnalyseItems(Attempts({1, 1, 1, 1}), Bank());
    QCOMPARE(items[0].flags, (QStringList{u"никой не е избрал грешния отговор 1"_s,
                                          u"никой не е избрал грешния отговор 4"_s}));
    QCOMPARE(items[1].flags, (QStringList{u"никой не е избрал грешния отговор 2"_s,
                                          u"никой не е избрал грешния отговор 4"_s}));
    QCOMPARE(items[2].flags, (QStringList{u"отрицателна дискриминация: по-слабите отговарят вярно по-често от по-силните"_s,
                                          u"никой не е избрал грешния отговор 3"_s,
                                          u"никой не е избрал грешния отговор 4"_s}));
    QCOMPARE(items[3].flags, (QStringList{u"грешният отговор 1 е избиран по-често от верния"_s,
                                          u"никой не е избрал грешния отговор 2"_s,
                                          u"никой не е избрал грешния отговор 3"_s}));
}

void TestResultsStats::easyAndHardQuestionsAreFlagged_data()
{
    QTest::addColumn<int>("right");      // of 10 who saw the question
    QTest::addColumn<int>("unanswered"); // of the 10 - right who did not get it
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("flagged");
    QTest::newRow("9 of 10 right: almost everyone") << 9 << 0 << u"почти всички отговарят вярно"_s << true;
    QTest::newRow("8 of 10 right: not yet") << 8 << 0 << u"почти всички отговарят вярно"_s << false;
    QTest::newRow("2 of 10 right: almost nobody") << 2 << 0 << u"почти никой не отговаря вярно"_s << true;
    QTest::newRow("3 of 10 right: not yet") << 3 << 0 << u"почти никой не отговаря вярно"_s << false;
    QTest::newRow("3 of 10 without an answer") << 5 << 3 << u"често остава без отговор"_s << true;
    QTest::newRow("2 of 10 without an answer") << 5 << 2 << u"често остава без отговор"_s << false;
}

void TestResultsStats::easyAndHardQuestionsAreFlagged()
{
    QFETCH(int, right);
    QFETCH(int, unanswered);
    QFETCH(QString, flag);
    QFETCH(bool, flagged);
    QList<ScoredAttempt> attempts;
    for (int i = 0; i < 10; ++i) {
        const bool isRight = i < right;
        const bool isEmpty = !isRight && i < right + unanswered;
        const int entered = isRight ? 1 : (isEmpty ? 0 : 2 + i % 3);
        attempts.append({double(i * 10), {{1, entered, isRight ? 1 : (isEmpty ? 0 : -1), 1, 1, 10, 1}}});
    }
    const QList<ItemStats> items = AnalyseItems(attempts, {{1, {}, 1.0, 4, 1}});
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].flags.contains(flag), flagged);
}

void TestResultsStats::kr20WhenWeightsAreEqual()
{
    const TestStats stats = Reliability(Attempts({1, 1, 1, 1}));
    QCOMPARE(stats.method, u"KR-20"_s);
    COMPARE_NEAR(stats.reliability, -1.0 / 15);
    COMPARE_NEAR(stats.standardError, 25 * std::sqrt(40.0 / 49));
}

void TestResultsStats::cronbachAlphaWhenWeightsDiffer()
{
    const TestStats stats = Reliability(Attempts({1, 2, 1, 2}));
    QCOMPARE(stats.method, u"Cronbach alpha"_s);
    COMPARE_NEAR(stats.reliability, 1.0 / 3);
    COMPARE_NEAR(stats.standardError, std::sqrt(152.0) / 7 / 6 * 100 * std::sqrt(2.0 / 3));
}

void TestResultsStats::reliabilityOverEveryQuestionSeen()
{
    // A sixth question that only A reached, and got right: the other six did not reach it
    // and score 0 on it, as their percentages count it. Five questions, seven attempts:
    // p q = (6 + 12 + 12 + 12 + 6)/49 = 48/49; totals 4 4 3 2 2 1 2, sum 18, squares 54,
    // variance 54/7 - (18/7)^2 = 54/49; KR-20 = 5/4 (1 - 48/54) = 5/36. The percentages on
    // the five are 20 times the totals: deviation 20 sqrt(54)/7, standard error that times
    // sqrt(1 - 5/36) = sqrt(31/36).
    QList<ScoredAttempt> attempts = Attempts({1, 1, 1, 1});
    attempts[0].answers.append({6, 1, 1, 1, 1, 5, 1});
    const TestStats stats = Reliability(attempts);
    QCOMPARE(stats.questions, 5);
    QCOMPARE(stats.attempts, 7);
    COMPARE_NEAR(stats.reliability, 5.0 / 36);
    COMPARE_NEAR(stats.standardError, 20 * std::sqrt(54.0) / 7 * std::sqrt(31.0 / 36));

    // Two attempts: the first right on 1 and 2; the second wrong on 1, cut off before 2.
    // Both questions count: totals 2 and 0 (variance 1), p q = 1/4 each; KR-20 = 2 (1 - 1/2)
    // = 1 and the standard error 0.
    QList<ScoredAttempt> two{{100, {{1, 1, 1, 1, 1, 5, 1}, {2, 1, 1, 1, 1, 5, 1}}}, {0, {{1, 2, -1, 1, 1, 5, 1}}}};
    const TestStats cut = Reliability(two);
    QCOMPARE(cut.questions, 2);
    QCOMPARE(cut.attempts, 2);
    COMPARE_NEAR(cut.reliability, 1.0);
    COMPARE_NEAR(cut.standardError, 0.0);

    // One question is no test to measure the consistency of.
    const QList<ScoredAttempt> single{{100, {{1, 1, 1, 1, 1, 5, 1}}}, {0, {{1, 2, -1, 1, 1, 5, 1}}}};
    QVERIFY(!Reliability(single).reliability);
    QVERIFY(!Reliability(single).standardError);
    QCOMPARE(Reliability(single).questions, 1);
}

QTEST_GUILESS_MAIN(TestResultsStats)
#include "tst_resultsstats.moc"
