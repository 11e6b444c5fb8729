#include "tools/results/core/statistics.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// The most frequent value, the smallest among equally frequent ones.
template<typename T>
std::optional<T> MostCommon(const QList<T> &values)
{
    QMap<T, int> counts;
    for (const T &v : values)
        ++counts[v];
    std::optional<T> best;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

// The grade's mark from a text such as "Добър (4.00)".
std::optional<double> GradeMark(const QString &grade)
{
    static const QRegularExpression mark(u"\\((\\d+(?:\\.\\d+)?)\\)\\s*$"_s);
    const QRegularExpressionMatch match = mark.match(grade);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

} // namespace

double Mean(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

double Median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double PopulationDeviation(const QList<double> &values)
{
    if (values.isEmpty())
        return 0;
    const double mean = Mean(values);
    double sum = 0;
    for (double v : values)
        sum += (v - mean) * (v - mean);
    return std::sqrt(sum / double(values.size()));
}

std::optional<double> Pearson(const QList<double> &x, const QList<double> &y)
{
    if (x.size() != y.size() || x.size() < 2)
        return std::nullopt;
    const double mx = Mean(x), my = Mean(y);
    double sxy = 0, sxx = 0, syy = 0;
    for (qsizetype i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // Below rounding noise the one or the other does not vary.
    if (sxx < 1e-12 || syy < 1e-12)
        return std::nullopt;
    return sxy / std::sqrt(sxx * syy);
}

Groups UpperLowerGroups(const QList<double> &percents)
{
    Groups groups;
    const qsizetype n = percents.size();
    groups.upper = QList<bool>(n, false);
    groups.lower = QList<bool>(n, false);
    if (n < 2)
        return groups;
    const qsizetype g = std::max<qsizetype>(1, qsizetype(std::floor(0.27 * double(n) + 0.5)));
    QList<double> sorted = percents;
    std::sort(sorted.begin(), sorted.end());
    const double lowerCut = sorted[g - 1];
    const double upperCut = sorted[n - g];
    if (upperCut <= lowerCut)
        return groups;
    for (qsizetype i = 0; i < n; ++i) {
        groups.upper[i] = percents[i] >= upperCut;
        groups.lower[i] = percents[i] <= lowerCut;
    }
    groups.defined = true;
    return groups;
}

ClassSummary Summarise(const QList<AttemptRow> &attempts)
{
    ClassSummary summary;
    QList<double> percents;
    QHash<QString, int> counts;
    QHash<QString, double> lowestOf;
    for (const AttemptRow &row : attempts) {
        if (row.interrupted)
            ++summary.interrupted;
        if (!row.percent)
            continue;
        percents.append(*row.percent);
        ++counts[row.grade];
        auto low = lowestOf.find(row.grade);
        if (low == lowestOf.end())
            lowestOf.insert(row.grade, *row.percent);
        else
            *low = std::min(*low, *row.percent);
    }
    summary.count = int(percents.size());
    if (!percents.isEmpty()) {
        summary.mean = Mean(percents);
        summary.median = Median(percents);
        summary.standardDeviation = PopulationDeviation(percents);
        summary.lowest = *std::min_element(percents.cbegin(), percents.cend());
        summary.highest = *std::max_element(percents.cbegin(), percents.cend());
    }
    // The scale's order: by the mark in the grade's text when every grade has one ("Добър
    // (4.00)"), else by the lowest percentage that got the grade.
    QStringList grades = counts.keys();
    bool marked = true;
    for (const QString &grade : std::as_const(grades))
        marked = marked && GradeMark(grade).has_value();
    std::sort(grades.begin(), grades.end(), [&](const QString &a, const QString &b) {
        const double ka = marked ? *GradeMark(a) : lowestOf.value(a);
        const double kb = marked ? *GradeMark(b) : lowestOf.value(b);
        return ka != kb ? ka < kb : a < b;
    });
    for (const QString &grade : std::as_const(grades))
        summary.distribution.append({grade, counts.value(grade)});
    return summary;
}

QList<ItemStats> AnalyseItems(const QList<ScoredAttempt> &attempts, const QList<QuestionInfo> &questions)
{
    QMap<int, QuestionInfo> universe;
    for (const QuestionInfo &info : questions)
        universe.insert(info.bankNumber, info);
    for (const ScoredAttempt &attempt : attempts) {
        for (const AnswerRecord &answer : attempt.answers) {
            if (!universe.contains(answer.bankNumber))
                universe.insert(answer.bankNumber, QuestionInfo{answer.bankNumber, {}, {}, 0, {}});
        }
    }

    QList<double> percents;
    for (const ScoredAttempt &attempt : attempts)
        percents.append(attempt.percent);
    const Groups groups = UpperLowerGroups(percents);

    // Each attempt's weights in all, and of its right answers, for the rest scores.
    QList<double> weightSeen, weightRight;
    for (const ScoredAttempt &attempt : attempts) {
        double seen = 0, right = 0;
        for (const AnswerRecord &answer : attempt.answers) {
            seen += answer.weight;
            right += answer.correct() ? answer.weight : 0;
        }
        weightSeen.append(seen);
        weightRight.append(right);
    }

    QList<ItemStats> items;
    for (const QuestionInfo &info : std::as_const(universe)) {
        ItemStats item;
        item.bankNumber = info.bankNumber;
        item.text = info.text;

        QList<AnswerRecord> seenAnswers;
        QList<double> seconds, itemScores, restScores, lineWeights;
        QList<int> correctAnswers;
        int right = 0, upperSeen = 0, upperRight = 0, lowerSeen = 0, lowerRight = 0;
        for (qsizetype i = 0; i < attempts.size(); ++i) {
            const auto found = std::find_if(attempts[i].answers.cbegin(), attempts[i].answers.cend(),
                                            [&](const AnswerRecord &a) { return a.bankNumber == info.bankNumber; });
            if (found == attempts[i].answers.cend())
                continue;
            const AnswerRecord &answer = *found;
            seenAnswers.append(answer);
            seconds.append(answer.seconds);
            lineWeights.append(answer.weight);
            correctAnswers.append(answer.correctAnswer);
            right += answer.correct() ? 1 : 0;
            item.unanswered += answer.entered == 0 ? 1 : 0;
            item.answerChanges += std::max(0, answer.selections - 1);
            if (groups.defined && groups.upper[i]) {
                ++upperSeen;
                upperRight += answer.correct() ? 1 : 0;
            }
            if (groups.defined && groups.lower[i]) {
                ++lowerSeen;
                lowerRight += answer.correct() ? 1 : 0;
            }
            const double restSeen = weightSeen[i] - answer.weight;
            if (restSeen > 0) {
                const double restRight = weightRight[i] - (answer.correct() ? answer.weight : 0);
                itemScores.append(answer.correct() ? 1 : 0);
                restScores.append(100 * restRight / restSeen);
            }
        }
        item.seen = int(seenAnswers.size());
        item.weight = item.seen > 0 ? *MostCommon(lineWeights) : info.weight.value_or(1);
        if (item.seen > 0) {
            item.facility = double(right) / item.seen;
            item.meanSeconds = Mean(seconds);
            item.medianSeconds = Median(seconds);
        }
        if (upperSeen > 0 && lowerSeen > 0)
            item.discrimination = double(upperRight) / upperSeen - double(lowerRight) / lowerSeen;
        item.itemRestCorrelation = Pearson(itemScores, restScores);

        // Every answer of the bank, also those nobody chose.
        const std::optional<int> correct = info.correctAnswer ? info.correctAnswer : MostCommon(correctAnswers);
        int choiceCount = info.choiceCount;
        if (choiceCount <= 0) {
            for (const AnswerRecord &answer : std::as_const(seenAnswers))
                choiceCount = std::max({choiceCount, answer.entered, answer.correctAnswer});
        }
        for (int row = 1; row <= choiceCount; ++row) {
            ChoiceCount choice;
            choice.bankAnswer = row;
            choice.correct = correct && *correct == row;
            for (const AnswerRecord &answer : std::as_const(seenAnswers))
                choice.count += answer.entered == row ? 1 : 0;
            item.choices.append(choice);
        }

        // Reasons for review.
        if (item.facility && *item.facility >= EasyFacility)
            item.flags.append(u"почти всички отговарят вярно"_s);
        if (item.facility && *item.facility <= HardFacility)
            item.flags.append(u"почти никой не отговаря вярно"_s);
        const bool extreme = item.facility && (*item.facility >= EasyFacility || *item.facility <= HardFacility);
        if (item.discrimination && *item.discrimination < 0)
            item.flags.append(u"отрицателна дискриминация: по-слабите отговарят вярно по-често от по-силните"_s);
        else if (item.itemRestCorrelation && *item.itemRestCorrelation < 0)
            item.flags.append(u"отрицателна корелация с останалите въпроси"_s);
        else if (item.discrimination && *item.discrimination < WeakDiscrimination && !extreme)
            item.flags.append(u"слаба дискриминация"_s);
        if (item.seen > 0 && double(item.unanswered) / item.seen >= OftenUnanswered)
            item.flags.append(u"често остава без отговор"_s);
        int correctCount = 0;
        for (const ChoiceCount &choice : std::as_const(item.choices))
            correctCount += choice.correct ? choice.count : 0;
        for (const ChoiceCount &choice : std::as_const(item.choices)) {
            if (choice.correct || item.seen == 0 || !correct)
                continue;
            if (choice.count == 0)
                item.flags.append(u"никой не е избрал грешния отговор %1"_s.arg(choice.bankAnswer));
            else if (choice.count > correctCount)
                item.flags.append(u"грешният отговор %1 е избиран по-често от верния"_s.arg(choice.bankAnswer));
        }
        items.append(std::move(item));
    }
    return items;
}

TestStats Reliability(const QList<ScoredAttempt> &attempts)
{
    TestStats stats;
    stats.method = u"KR-20"_s;
    if (attempts.size() < 2)
        return stats;

    // The questions every attempt saw, with the weight each was scored with.
    QMap<int, int> seenBy;
    for (const ScoredAttempt &attempt : attempts) {
        for (const AnswerRecord &answer : attempt.answers)
            ++seenBy[answer.bankNumber];
    }
    QList<int> common;
    for (auto it = seenBy.cbegin(); it != seenBy.cend(); ++it) {
        if (it.value() == attempts.size())
            common.append(it.key());
    }
    const qsizetype k = common.size();
    const qsizetype n = attempts.size();
    // scores[j][i]: question j's weighted score in attempt i; weights[j][i] its weight.
    QList<QList<double>> scores(k, QList<double>(n, 0)), weights(k, QList<double>(n, 0));
    bool equalWeights = true;
    double firstWeight = -1;
    for (qsizetype i = 0; i < n; ++i) {
        for (const AnswerRecord &answer : attempts[i].answers) {
            const qsizetype j = common.indexOf(answer.bankNumber);
            if (j < 0)
                continue;
            scores[j][i] = answer.correct() ? answer.weight : 0;
            weights[j][i] = answer.weight;
            if (firstWeight < 0)
                firstWeight = answer.weight;
            equalWeights = equalWeights && answer.weight == firstWeight;
        }
    }
    stats.method = equalWeights ? u"KR-20"_s : u"Cronbach alpha"_s;
    if (k < 2)
        return stats;

    QList<double> totals(n, 0), totalPercents(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        double weight = 0;
        for (qsizetype j = 0; j < k; ++j) {
            // KR-20 counts right answers; alpha adds the weighted scores.
            totals[i] += equalWeights ? (scores[j][i] > 0 ? 1 : 0) : scores[j][i];
            totalPercents[i] += scores[j][i];
            weight += weights[j][i];
        }
        totalPercents[i] = weight > 0 ? 100 * totalPercents[i] / weight : 0;
    }
    const double totalDeviation = PopulationDeviation(totals);
    const double totalVariance = totalDeviation * totalDeviation;
    if (totalVariance < 1e-12)
        return stats;
    double itemVariances = 0;
    for (qsizetype j = 0; j < k; ++j) {
        QList<double> column(n);
        for (qsizetype i = 0; i < n; ++i)
            column[i] = equalWeights ? (scores[j][i] > 0 ? 1 : 0) : scores[j][i];
        const double deviation = PopulationDeviation(column); // for 0/1 scores this is p q
        itemVariances += deviation * deviation;
    }
    const double reliability = double(k) / double(k - 1) * (1 - itemVariances / totalVariance);
    stats.reliability = reliability;
    stats.standardError = PopulationDeviation(totalPercents) * std::sqrt(1 - std::max(0.0, reliability));
    return stats;
}

} // namespace dlt::results
