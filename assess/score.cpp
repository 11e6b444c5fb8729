#include "assess/score.h"

#include "bank/textnumber.h"
#include "run/order.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt {

std::optional<qint16> EvaluatePercent(const RunState &run, const TestBank &bank, qint16 setting42)
{
    const int position = run.counters.Position;
    if (position < 1)
        return std::nullopt;
    // Obligatory questions not reached yet count as asked (and unanswered).
    const int last = std::max<int>(position, run.RequiredCount);

    double weightTotal = 0.0;
    float earnedPoints = 0.0f;
    for (int i = 1; i <= last; ++i) {
        const int q = QuestionOrder(run.OrderStep, run.OrderOffset, run.QuestionCount, i);
        if (q < 1 || q >= QuestionSlots)
            continue;
        const double weight = LeadingNumber(bank.weightRow(q));
        weightTotal += weight;
        if (run.ChosenAnswer[q] != -1 && run.ChosenAnswer[q] == run.CorrectChoice[q]) {
            const double term = weight * (1.0 - run.HelpUsed[q] * 0.01 * setting42);
            earnedPoints += static_cast<float>(term);
        }
    }
    if (weightTotal == 0.0)
        return qint16(0);
    const float hundredfold = 100.0f * earnedPoints;
    return ToInt16(std::floor(static_cast<double>(hundredfold) / weightTotal));
}

QString PercentText(qint16 percent)
{
    return BlankSigned(percent) + u"%"_s;
}

QString GradeFor(const GradeScale &scale, qint16 percent)
{
    const int count = std::min<int>(scale.GradeCount, int(scale.GradeText.size()) - 1);
    QString grade = scale.GradeText[count];
    for (int k = count; k >= 1; --k) {
        if (percent < scale.GradeThreshold[k])
            grade = scale.GradeText[k - 1];
    }
    return grade;
}

void ResetGradeScale(GradeScale &scale)
{
    scale.GradeText[0] = u"Слаб (2.00)"_s;
    scale.GradeThreshold[0] = 0;
}

} // namespace dlt
