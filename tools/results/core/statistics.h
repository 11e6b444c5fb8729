// The statistics of a report, on attempts already read: the class's summary, the item
// analysis of each question and the test's reliability. Plain functions, no store.
//
// The rules, as a teacher's handbook states them:
// - Only finished attempts (those with a report line) count; interrupted ones are counted
//   apart. Standard deviations are those of the class itself (divided by n, not n - 1).
// - Upper and lower groups: g = 27 % of the n finished attempts, rounded half up, at least
//   1. Ordered by percentage, the upper group is every attempt whose percentage is at least
//   that of the g-th best, the lower group every attempt at most that of the g-th worst:
//   attempts tied at a cut are all taken in, so a group may be larger than g. When the two
//   cuts meet (too few different results, or fewer than 2 attempts) there are no groups.
// - Facility: the share right among the attempts that saw the question. Discrimination: the
//   upper group's facility minus the lower group's, each among its members who saw it.
// - The score table behind the reliability and the item-rest correlation: every finished
//   attempt against every question that at least one finished attempt saw. A question an
//   attempt did not reach (or whose line could not be read) counts as not answered right,
//   as the run's own percentage counts it; a question's weight is the one its lines give
//   most often.
// - Item-rest correlation: Pearson's r, over the finished attempts, between the question's
//   score (1 right, 0 not) and the rest, the attempt's weighted score on the table's other
//   questions.
// - Reliability over that table (at least 2 questions and 2 attempts): KR-20 when the
//   weights are all equal, otherwise Cronbach's alpha on the weighted scores. The standard
//   error of measurement is the standard deviation of the percentage on the table's
//   questions times the square root of 1 - reliability (of 1 when the reliability is below 0).
// - The correct answer is the one the files record; the bank compiled in is read only for a
//   question nobody saw, and where it disagrees with the files the question says so.
// - A question's answers are the test's: QuestionInfo::choiceCount of them, each listed
//   whether anyone chose it or not.
#pragma once

#include "tools/results/core/reportmodel.h"
#include "tools/results/core/resultsfile.h"

#include <QList>
#include <QString>

#include <optional>

namespace dlt::results {

// A question as the bank knows it, for the questions nobody saw and for the texts.
struct QuestionInfo
{
    int bankNumber = 0;
    QString text;
    std::optional<double> weight;
    int choiceCount = 0;                 // the test's answers per question; 0: as many as the lines show
    std::optional<int> correctAnswer;    // the bank compiled in: compared with the files' key
};

// A finished attempt as the item analysis takes it.
struct ScoredAttempt
{
    double percent = 0;                  // as the report line gives it
    QList<AnswerRecord> answers;
};

// The thresholds of the review flags.
inline constexpr double EasyFacility = 0.9;     // at or above: almost everyone right
inline constexpr double HardFacility = 0.2;     // at or below: almost nobody right
inline constexpr double WeakDiscrimination = 0.2;
inline constexpr double OftenUnanswered = 0.25;

double Mean(const QList<double> &values);
double Median(QList<double> values);
double PopulationDeviation(const QList<double> &values);
std::optional<double> Pearson(const QList<double> &x, const QList<double> &y);

struct Groups
{
    QList<bool> upper, lower; // by attempt
    bool defined = false;
};
Groups UpperLowerGroups(const QList<double> &percents);

// Over the attempts with a percentage; the grades in the order of the scale, lowest first.
ClassSummary Summarise(const QList<AttemptRow> &attempts);

// One entry per question of questions and per question any attempt answered, by bank number.
QList<ItemStats> AnalyseItems(const QList<ScoredAttempt> &attempts, const QList<QuestionInfo> &questions);

TestStats Reliability(const QList<ScoredAttempt> &attempts);

} // namespace dlt::results
