// A small report as the store would fill it: two classes, four attempts (one cut off), three
// questions (one flagged for review, one that nobody saw) and the test's reliability. The
// exports' and the window's tests read it back from what they show and write.
#pragma once

#include "tools/results/core/reportmodel.h"

namespace dlt::results::fixture {

using namespace Qt::StringLiterals;

inline AttemptRow Attempt(qint64 id, const QString &cls, const QString &number, const QString &name,
                          const QDateTime &started, std::optional<double> percent, const QString &grade,
                          std::optional<int> seconds, int reached)
{
    AttemptRow a;
    a.id = id;
    a.testCode = u"KT_VELO7"_s;
    a.className = cls;
    a.numberInClass = number;
    a.name = name;
    a.started = started;
    a.percent = percent;
    a.grade = grade;
    a.totalSeconds = seconds;
    a.questionsReached = reached;
    a.interrupted = !percent;
    a.sourceFile = u"/media/usb/pc03/KT_VELO701.CSV"_s;
    return a;
}

inline Report SampleReport()
{
    Report r;
    r.filter.testCode = u"KT_VELO7"_s;
    r.filter.classes = {u"7а"_s, u"7б"_s};
    r.filter.from = QDate(2026, 3, 1);
    r.filter.to = QDate(2026, 3, 31);

    const QDate day(2026, 3, 2);
    r.attempts = {
        Attempt(1, u"7а"_s, u"3"_s, u"Иван Петров"_s, QDateTime(day, QTime(8, 15)), 72, u"Добър (4.00)"_s, 610, 20),
        Attempt(2, u"7а"_s, u"12"_s, u"Мария Иванова, Георгиева"_s, QDateTime(day, QTime(8, 16, 30)), 95,
                u"Отличен (6.00)"_s, 540, 20),
        Attempt(3, u"7б"_s, u"5"_s, u"Петър \"Пешо\" Колев"_s, QDateTime(day, QTime(9, 5)), 45.5,
                u"Среден (3.00)"_s, 700, 18),
        Attempt(4, u"7б"_s, u"7"_s, u"Елена Димова"_s, QDateTime(day, QTime(9, 7)), std::nullopt, QString(),
                std::nullopt, 4),
    };

    r.summary.count = 3;
    r.summary.interrupted = 1;
    r.summary.mean = 70.8333;
    r.summary.median = 72;
    r.summary.standardDeviation = 24.7554;
    r.summary.lowest = 45.5;
    r.summary.highest = 95;
    r.summary.distribution = {{u"Слаб (2.00)"_s, 0}, {u"Среден (3.00)"_s, 1}, {u"Добър (4.00)"_s, 1},
                              {u"Много добър (5.00)"_s, 0}, {u"Отличен (6.00)"_s, 1}};

    ItemStats q1;
    q1.bankNumber = 1;
    q1.text = u"Коя част на велосипеда спира задното колело?"_s;
    q1.seen = 4;
    q1.unanswered = 1;
    q1.facility = 0.75;
    q1.discrimination = 0.5;
    q1.itemRestCorrelation = 0.41;
    q1.choices = {{1, false, 0}, {2, true, 3}, {3, false, 0}, {4, false, 0}};
    q1.meanSeconds = 21.5;
    q1.medianSeconds = 20;
    q1.answerChanges = 2;

    ItemStats q2;
    q2.bankNumber = 2;
    q2.text = u"Кога велосипедистът дава знак с ръка?"_s;
    q2.weight = 2;
    q2.seen = 3;
    q2.facility = 1.0 / 3;
    q2.discrimination = -0.5;
    q2.groupSeen = 4;
    q2.itemRestCorrelation = -0.2;
    q2.choices = {{1, false, 2}, {2, false, 0}, {3, true, 1}};
    q2.meanSeconds = 48;
    q2.medianSeconds = 45;
    q2.answerChanges = 5;
    q2.flags = {u"отрицателна дискриминация"_s, u"грешен отговор 2 никой не е избрал"_s};

    ItemStats q3;
    q3.bankNumber = 3;
    q3.text = u"Кой пътен знак забранява влизането?"_s;
    q3.choices = {{1, true, 0}, {2, false, 0}, {3, false, 0}};

    r.items = {q1, q2, q3};
    r.test.method = u"Cronbach alpha"_s;
    r.test.reliability = 0.8125;
    r.test.standardError = 5.2;
    return r;
}

} // namespace dlt::results::fixture
