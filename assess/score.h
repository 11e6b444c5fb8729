// The weighted success percentage of a run and the verbal grade it earns.
#pragma once

#include "bank/testbank.h"
#include "config/settings.h"
#include "run/runstate.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace dlt {

// The percentage over the positions reached, or over the obligatory ones while fewer were
// reached; nothing before the first question (Position < 1). Every counted position adds
// its question's weight (the bank's weight text read as a number) to the total; a correct
// answer earns its weight, reduced by setting42 percent when the elimination help was
// used. The precisions are mixed on purpose and decide the floor at whole percentages
// (twenty weights of 0.1 with one correct answer give 4, not 5): the total in double, the
// points in single, each term formed in double and stored in single, 100 x points in
// single, the division in double, then the floor. A total weight of 0 gives 0.
std::optional<qint16> EvaluatePercent(const RunState &run, const TestBank &bank, qint16 setting42);

// The percentage box: blank-signed, then "%" (" 85%").
QString PercentText(qint16 percent);

// The grade text for a percentage: GradeText[k - 1] for the smallest k in 1..GradeCount
// whose threshold is above percent, else GradeText[GradeCount]. Holds for thresholds in
// any order; a percent equal to a threshold earns that grade.
QString GradeFor(const GradeScale &scale, qint16 percent);

// Writes the built-in lowest grade, entry 0; the loaded entries stay.
void ResetGradeScale(GradeScale &scale);

} // namespace dlt
