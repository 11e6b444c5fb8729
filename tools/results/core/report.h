// A report for a selection of attempts: the attempts, the class's summary, the item
// analysis and the reliability (tools/results/core/statistics.h gives the rules).
#pragma once

#include "tools/results/core/reportmodel.h"
#include "tools/results/core/statistics.h"
#include "tools/results/core/store.h"

namespace dlt::results {

// The built-in bank's questions when its test code is testCode; else none.
QList<QuestionInfo> BankQuestions(const QString &testCode);

// The attempts sorted by class, number in class (as a number), name, then time, so that a
// student's repeated attempts stand together.
void SortAttempts(QList<AttemptRow> &attempts);

// The class's summary split by class when attempts holds 2 to MaxSummaryParts classes, else
// by day when it holds 2 to MaxSummaryParts days (an attempt dated by its file counts on the
// file's day); the parts in the order of their class or day.
QList<SummaryPart> SummaryParts(const QList<AttemptRow> &attempts);

// The item analysis and the reliability need one test: the filter's, or the only one among
// the attempts selected; with several tests and none chosen they stay empty. On a database
// error the report is empty and error says why.
Report buildReport(const ResultsStore &store, const ReportFilter &filter, QString *error = nullptr);

// One attempt question by question; nothing when the store has no attempt of that key (error
// empty) or on a database error (error says why).
std::optional<AttemptDetail> buildAttemptDetail(const ResultsStore &store, qint64 id, QString *error = nullptr);

} // namespace dlt::results
