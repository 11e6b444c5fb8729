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

// "1 ред", "3 реда": the lines of the files that say one thing.
QString Lines(int count)
{
    return count == 1 ? u"1 ред"_s : u"%1 реда"_s.arg(count);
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

// Every finished attempt against every question one of them saw: the table the reliability
// and the item-rest correlations share.
struct ScoreTable
{
    QList<int> questions;                 // bank numbers, ascending
    QList<double> weights;                // by question
    QList<QList<double>> scores;          // scores[j][i]: question j's weighted score in attempt i
    bool equalWeights = true;

    explicit ScoreTable(const QList<ScoredAttempt> &attempts)
    {
        QMap<int, QList<double>> lineWeights;
        for (const ScoredAttempt &attempt : attempts)
            for (const AnswerRecord &answer : attempt.answers)
                lineWeights[answer.bankNumber].append(answer.weight);
        for (auto it = lineWeights.cbegin(); it != lineWeights.cend(); ++it) {
            questions.append(it.key());
            weights.append(*MostCommon(it.value()));
        }
        for (double w : std::as_const(weights))
            equalWeights = equalWeights && w == weights.first();
        const qsizetype n = attempts.size();
        scores = QList<QList<double>>(questions.size(), QList<double>(n, 0));
        for (qsizetype i = 0; i < n; ++i) {
            for (const AnswerRecord &answer : attempts[i].answers) {
                const qsizetype j = indexOf(answer.bankNumber);
                if (answer.correct())
                    scores[j][i] = weights[j];
            }
        }
    }

    qsizetype indexOf(int bankNumber) const
    {
        const auto at = std::lower_bound(questions.cbegin(), questions.cend(), bankNumber);
        return at != questions.cend() && *at == bankNumber ? at - questions.cbegin() : -1;
    }

    // What the reliability adds up: right answers for KR-20, weighted scores for alpha.
    double unit(qsizetype j, qsizetype i) const
    {
        return equalWeights ? (scores[j][i] > 0 ? 1 : 0) : scores[j][i];
    }
};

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

    // Each attempt's weighted score on the whole table, for the rest scores.
    const ScoreTable table(attempts);
    QList<double> totals(attempts.size(), 0);
    for (qsizetype j = 0; j < table.questions.size(); ++j)
        for (qsizetype i = 0; i < attempts.size(); ++i)
            totals[i] += table.scores[j][i];

    QList<ItemStats> items;
    for (const QuestionInfo &info : std::as_const(universe)) {
        ItemStats item;
        item.bankNumber = info.bankNumber;
        item.text = info.text;

        QList<AnswerRecord> seenAnswers;
        QList<double> seconds, lineWeights;
        QMap<int, int> keys; // the correct answer as the lines record it, with how many lines say so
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
            ++keys[answer.correctAnswer];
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
        }
        item.seen = int(seenAnswers.size());
        item.weight = item.seen > 0 ? *MostCommon(lineWeights) : info.weight.value_or(1);
        if (item.seen > 0) {
            item.facility = double(right) / item.seen;
            item.meanSeconds = Mean(seconds);
            item.medianSeconds = Median(seconds);
        }
        if (upperSeen > 0 && lowerSeen > 0) {
            item.discrimination = double(upperRight) / upperSeen - double(lowerRight) / lowerSeen;
            item.groupSeen = upperSeen + lowerSeen;
        }
        if (const qsizetype j = table.indexOf(info.bankNumber); j >= 0) {
            QList<double> itemScores(attempts.size()), restScores(attempts.size());
            for (qsizetype i = 0; i < attempts.size(); ++i) {
                itemScores[i] = table.scores[j][i] > 0 ? 1 : 0;
                restScores[i] = totals[i] - table.scores[j][i];
            }
            item.itemRestCorrelation = Pearson(itemScores, restScores);
            if (item.itemRestCorrelation)
                item.correlationAttempts = int(attempts.size());
        }

        // The files' key: every answer some line records as the right one. The bank compiled in
        // speaks only for a question nobody saw.
        QList<int> correctRows = keys.keys();
        if (correctRows.isEmpty() && info.correctAnswer)
            correctRows.append(*info.correctAnswer);
        // Every answer of the test, also those nobody chose.
        int choiceCount = info.choiceCount;
        if (choiceCount <= 0) {
            for (const AnswerRecord &answer : std::as_const(seenAnswers))
                choiceCount = std::max({choiceCount, answer.entered, answer.correctAnswer});
        }
        for (int row = 1; row <= choiceCount; ++row) {
            ChoiceCount choice;
            choice.bankAnswer = row;
            choice.correct = correctRows.contains(row);
            for (const AnswerRecord &answer : std::as_const(seenAnswers))
                choice.count += answer.entered == row ? 1 : 0;
            item.choices.append(choice);
        }

        // Reasons for review.
        if (item.seen == 0)
            item.flags.append(u"не е показван"_s);
        if (keys.size() > 1) {
            QStringList told;
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                told << u"%1 (%2)"_s.arg(it.key()).arg(Lines(it.value()));
            item.flags.append(u"файловете записват различни верни отговори: %1"_s.arg(told.join(u", "_s)));
        }
        if (!keys.isEmpty() && info.correctAnswer && !(keys.size() == 1 && keys.firstKey() == *info.correctAnswer)) {
            QStringList told;
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                told << QString::number(it.key());
            item.flags.append(u"в банката на dlt-results верният отговор е %1, а файловете записват %2"_s.arg(
                *info.correctAnswer).arg(told.join(u" и "_s)));
        }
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
        const int correctCount = right;
        for (const ChoiceCount &choice : std::as_const(item.choices)) {
            if (choice.correct || item.seen == 0 || correctRows.isEmpty())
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
    const ScoreTable table(attempts);
    stats.method = table.equalWeights ? u"KR-20"_s : u"Cronbach alpha"_s;
    const qsizetype k = table.questions.size();
    const qsizetype n = attempts.size();
    stats.questions = int(k);
    stats.attempts = int(n);
    if (n < 2 || k < 2)
        return stats;

    double allWeights = 0;
    for (double w : table.weights)
        allWeights += w;
    QList<double> totals(n, 0), totalPercents(n, 0);
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = 0; j < k; ++j) {
            totals[i] += table.unit(j, i);
            totalPercents[i] += table.scores[j][i];
        }
        totalPercents[i] = allWeights > 0 ? 100 * totalPercents[i] / allWeights : 0;
    }
    const double totalDeviation = PopulationDeviation(totals);
    const double totalVariance = totalDeviation * totalDeviation;
    if (totalVariance < 1e-12)
        return stats;
    double itemVariances = 0;
    QList<double> column(n);
    for (qsizetype j = 0; j < k; ++j) {
        for (qsizetype i = 0; i < n; ++i)
            column[i] = table.unit(j, i);
        const double deviation = PopulationDeviation(column); // for 0/1 scores this is p q
        itemVariances += deviation * deviation;
    }
    const double reliability = double(k) / double(k - 1) * (1 - itemVariances / totalVariance);
    stats.reliability = reliability;
    stats.standardError = PopulationDeviation(totalPercents) * std::sqrt(1 - std::max(0.0, reliability));
    return stats;
}

} // namespace dlt::results
