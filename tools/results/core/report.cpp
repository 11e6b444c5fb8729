/*
 * Builds the report of a selection and the detail of a single attempt from what the store holds,
 * adding question texts from the banks. buildReport loads and sorts the attempts, settles which
 * one test they concern, moves the rows into the report and the answers into the scored list, then
 * summarises the rows. Only when a single test is settled does it go on to analyse the questions
 * and the reliability.
 */
#include "tools/results/core/report.h"

#include "tools/results/core/questionbanks.h"

#include "bank/testbank.h"
#include "bank/textnumber.h"

#include <QDate>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// "3" before "12"; a number that is not one sorts after the numbers, as text.
bool NumberBefore(const QString &a, const QString &b)
{
    // An empty or non-numeric text fails to convert. As plain text "12" would come before "3"; as
    // numbers 3 comes first.
    bool okA = false, okB = false;
    const int na = a.toInt(&okA);
    const int nb = b.toInt(&okB);
    if (okA && okB)
        return na < nb;
    if (okA != okB)
        return okA;
    return a < b;
}

// "5а" before "12б": by the grade's number, then as text.
bool ClassBefore(const QString &a, const QString &b)
{
    // The digits at the start of the name, or -1 when there are none.
    const auto grade = [](const QString &name) {
        qsizetype digits = 0;
        while (digits < name.size() && name[digits].isDigit())
            ++digits;
        return digits > 0 ? name.left(digits).toInt() : -1;
    };
    const int ga = grade(a), gb = grade(b);
    // "5а" gives 5 and "12б" gives 12, so 5 goes first. Equal grades, as in "10а" and "10б", and
    // names without a number are compared as text.
    if (ga != gb && ga >= 0 && gb >= 0)
        return ga < gb;
    return a < b;
}

} // namespace

// The bank's questions numbered from 1, with weight and correct answer read from their text rows.
// Empty when no bank is known for the code; callers then go on without texts.
QList<QuestionInfo> BankQuestions(const QString &testCode)
{
    // The built-in test, or one opened with --bank (questionbanks.h).
    const dlt::TestBank *found = QuestionBankFor(testCode);
    if (!found)
        return {};
    const dlt::TestBank &bank = *found;
    QList<QuestionInfo> questions;
    for (int q = 1; q <= bank.questionCount(); ++q) {
        QuestionInfo info;
        info.bankNumber = q;
        info.text = bank.questionText(q);
        info.weight = dlt::LeadingNumber(bank.weightRow(q));
        info.choiceCount = bank.choiceCount();
        info.correctAnswer = int(dlt::LeadingNumber(bank.correctAnswerRow(q)));
        questions.append(info);
    }
    return questions;
}

namespace {

// Class, number, name, time, then id. The id settles what is otherwise equal, since std::sort does
// not keep the order of equal rows. The times come in as text beside the rows so that each caller
// prepares them once.
bool AttemptBefore(const AttemptRow &a, const QString &aTime, const AttemptRow &b, const QString &bTime)
{
    if (a.className != b.className)
        return a.className < b.className;
    if (a.numberInClass != b.numberInClass)
        return NumberBefore(a.numberInClass, b.numberInClass);
    if (a.name != b.name)
        return a.name < b.name;
    if (aTime != bTime)
        return aTime < bTime;
    return a.id < b.id;
}

// Local times compared as text: comparing them as QDateTime asks the system's time zone
// rules at every comparison.
QString SortableTime(const QDateTime &time)
{
    // Year first and fixed width, so text order is time order. An invalid time gives an empty
    // text, which sorts before the rest.
    return time.isValid() ? time.toString(u"yyyy-MM-ddTHH:mm:ss"_s) : QString();
}

} // namespace

void SortAttempts(QList<AttemptRow> &attempts)
{
    // Indexes are sorted instead of rows: each time is formatted once, and each row is moved once
    // at the end.
    QList<QString> times;
    times.reserve(attempts.size());
    for (const AttemptRow &row : std::as_const(attempts))
        times.append(SortableTime(row.started));
    QList<qsizetype> order(attempts.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return AttemptBefore(attempts[a], times[a], attempts[b], times[b]);
    });
    QList<AttemptRow> sorted;
    sorted.reserve(attempts.size());
    // Each index occurs once in order, so no row is moved from twice; attempts holds only emptied
    // rows until it is replaced below.
    for (qsizetype i : std::as_const(order))
        sorted.append(std::move(attempts[i]));
    attempts = std::move(sorted);
}

// Splits by class when there are from 2 to MaxSummaryParts classes, and by day when there is one
// class with as many days. Otherwise the list is empty: one part would repeat the whole, and too
// many are not listed.
QList<SummaryPart> SummaryParts(const QList<AttemptRow> &attempts)
{
    QMap<QString, QList<AttemptRow>> byClass;
    QMap<QDate, QList<AttemptRow>> byDay;
    for (const AttemptRow &row : attempts) {
        byClass[row.className].append(row);
        byDay[row.started.date()].append(row);
    }
    QList<SummaryPart> parts;
    if (byClass.size() >= 2 && byClass.size() <= MaxSummaryParts) {
        QStringList names = byClass.keys();
        // The map's keys come out in text order, with "12б" before "5а", so the classes are sorted
        // anew. The days below need no sorting: QMap walks its dates in ascending order.
        std::sort(names.begin(), names.end(), ClassBefore);
        for (const QString &name : std::as_const(names))
            parts.append({name, Summarise(byClass.value(name))});
    } else if (byClass.size() == 1 && byDay.size() >= 2 && byDay.size() <= MaxSummaryParts) {
        for (auto it = byDay.cbegin(); it != byDay.cend(); ++it)
            parts.append({it.key().toString(u"dd.MM.yyyy"_s), Summarise(it.value())});
    }
    return parts;
}

// Joins a stored attempt with its test's bank; empty when the store returns no attempt. The
// answers are put in the bank's order, while choiceOrder is passed on as stored.
std::optional<AttemptDetail> buildAttemptDetail(const ResultsStore &store, qint64 id, QString *error)
{
    std::optional<StoredAttempt> stored = store.attempt(id, error);
    if (!stored)
        return std::nullopt;
    AttemptDetail detail;
    detail.row = std::move(stored->row);
    detail.choiceOrder = stored->choiceOrder;
    QSet<int> shown;
    for (const AnswerRecord &a : std::as_const(stored->answers)) {
        detail.answers.append({a.bankNumber, a.entered, a.validity, a.correctAnswer, a.weight, a.seconds, a.selections});
        shown.insert(a.bankNumber);
    }
    std::sort(detail.answers.begin(), detail.answers.end(),
              [](const AttemptAnswer &a, const AttemptAnswer &b) { return a.bankNumber < b.bankNumber; });
    // Bank questions with no stored answer record are listed as not shown. Without a bank both
    // texts and notShown stay empty.
    for (const QuestionInfo &info : BankQuestions(detail.row.testCode)) {
        detail.texts.insert(info.bankNumber, info.text);
        if (!shown.contains(info.bankNumber))
            detail.notShown.append(info.bankNumber);
    }
    return detail;
}

// When the attempts cannot be read, the report returned holds nothing but the filter, so callers
// have to look at error to tell this from an empty selection.
Report buildReport(const ResultsStore &store, const ReportFilter &filter, QString *error)
{
    Report report;
    report.filter = filter;
    std::optional<QList<StoredAttempt>> stored = store.attempts(filter, error);
    if (!stored)
        return report;

    QSet<QString> codes;
    for (const StoredAttempt &attempt : std::as_const(*stored))
        codes.insert(attempt.row.testCode);
    // Question statistics make sense for one test only: the filter's, or else the only one found.
    // Attempts of two tests with no code in the filter leave testCode empty, and the question part
    // is skipped.
    QString testCode = filter.testCode;
    if (testCode.isEmpty() && codes.size() == 1)
        testCode = *codes.cbegin();

    // Must come before the loop below, which moves the rows out of stored. The stored start text
    // serves as the time key here.
    std::sort(stored->begin(), stored->end(), [](const StoredAttempt &a, const StoredAttempt &b) {
        return AttemptBefore(a.row, a.startedText, b.row, b.startedText);
    });
    QList<ScoredAttempt> scored;
    QMap<qsizetype, int> orderLengths; // how many registrations of the test drew an order of so many answers
    report.attempts.reserve(stored->size());
    for (StoredAttempt &attempt : *stored) {
        // Code, answer order and percent are read before the row is moved away at the end of this
        // loop body; the order of these steps matters.
        if (!testCode.isEmpty() && attempt.row.testCode == testCode && !attempt.choiceOrder.isEmpty())
            ++orderLengths[attempt.choiceOrder.size()];
        // An attempt without a percent still appears among the report's rows but does not enter
        // the question statistics.
        if (!testCode.isEmpty() && attempt.row.testCode == testCode && attempt.row.percent)
            scored.append(ScoredAttempt{*attempt.row.percent, std::move(attempt.answers)});
        report.attempts.append(std::move(attempt.row));
    }
    // Works from report.attempts, as the rows in stored have been moved from by now.
    report.summary = Summarise(report.attempts);
    report.parts = SummaryParts(report.attempts);

    if (!testCode.isEmpty()) {
        QList<QuestionInfo> questions = BankQuestions(testCode);
        // The test's number of answers is what its runs drew orders of; the bank compiled in
        // says it only when no registration line does.
        int choiceCount = questions.isEmpty() ? 0 : questions.first().choiceCount;
        int mostOrders = 0;
        for (auto it = orderLengths.cbegin(); it != orderLengths.cend(); ++it) {
            // The commonest length wins: 28 runs with 4 answers against 2 with 5 give 4. Keys
            // ascend and the comparison is strict, so a tie keeps the smaller number.
            if (it.value() > mostOrders) {
                mostOrders = it.value();
                choiceCount = int(it.key());
            }
        }
        const std::optional<QList<int>> known = store.questionsOf(testCode, error);
        // Drops the attempts and summaries already built, so that a database error does not pass
        // for a finished report.
        if (!known)
            return Report{filter, {}, {}, {}, {}, {}};
        QSet<int> listed;
        for (const QuestionInfo &info : std::as_const(questions))
            listed.insert(info.bankNumber);
        // Questions the store knows but the bank does not list are added without text or weight,
        // so their answers are still counted.
        for (int number : *known) {
            if (!listed.contains(number))
                questions.append(QuestionInfo{number, {}, {}, 0, {}});
        }
        // Runs after the additions, so that these get the settled number of answers too.
        for (QuestionInfo &info : questions)
            info.choiceCount = choiceCount;
        report.items = AnalyseItems(scored, questions);
        report.test = Reliability(scored);
    }
    return report;
}

} // namespace dlt::results
