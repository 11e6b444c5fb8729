#include "run/order.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

constexpr std::array<quint8, 10> Primes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29};

quint8 DrawPrime(Random &random)
{
    // Draw(10) is 1..10; the clamp only guards a generator that breaks its [0, 1) promise.
    return Primes[std::clamp(Draw(random, 10), 1, 10) - 1];
}

} // namespace

int Draw(Random &random, int n)
{
    return static_cast<int>(std::floor(random.Rnd() * n + 1));
}

quint8 RequiredCountFor(const Settings &s, quint8 questionCount)
{
    const qint16 setting32 = s.requiredQuestions();
    if (setting32 > questionCount)
        return questionCount;
    return setting32 > 5 ? quint8(setting32) : quint8(5);
}

int QuestionOrder(quint8 step, quint8 offset, quint8 questionCount, int position)
{
    if (questionCount == 0)
        return 0;
    const int q = (int(step) * position + int(offset)) % int(questionCount);
    return q == 0 ? int(questionCount) : q;
}

QString TakeFromPool(QString &pool, const QString &digit)
{
    QString result = u"0"_s;
    if (digit.size() != 1)
        return result;
    for (QChar &c : pool) {
        if (c == digit.front()) {
            result = QString(c);
            c = u'0';
        }
    }
    return result;
}

QString ShuffleChoices(Random &random, const Settings &s, quint8 choiceCount, QString &pool)
{
    static const QString Digits = u"123456789"_s;
    pool = Digits.left(choiceCount);
    if (!s.shufflesChoices())
        return pool;
    // Only the pool's digits can be taken, so a count beyond it could never be filled.
    const qsizetype wanted = pool.size();
    QString order;
    while (order.size() < wanted) {
        const int drawn = Draw(random, 100) % (int(choiceCount) + 1);
        const QString taken = TakeFromPool(pool, QString::number(std::abs(drawn)));
        if (taken != u"0")
            order += taken;
    }
    return order;
}

OrderDraw BuildQuestionOrder(Random &random, const Settings &s, quint8 questionCount, quint8 choiceCount)
{
    OrderDraw draw;
    random.Randomize();
    const int discarded = Draw(random, 10);
    for (int i = 0; i < discarded; ++i)
        Draw(random, 10);

    draw.ChoiceOrder = ShuffleChoices(random, s, choiceCount, draw.ChoicePool);

    if (s.shufflesQuestions()) {
        draw.OrderOffset = DrawPrime(random);
        // Without questions every step divides nothing; step 1 keeps the order defined.
        draw.OrderStep = questionCount == 0 ? quint8(1) : questionCount;
        while (questionCount != 0 && questionCount % draw.OrderStep == 0)
            draw.OrderStep = DrawPrime(random);
    } else {
        draw.OrderOffset = 0;
        draw.OrderStep = 1;
    }

    const qint16 start = s.startQuestion();
    if (start > 1) {
        // The offset is an 8-bit value; a start beyond it is taken round the order, which
        // asks the same questions in the same order.
        const int offset = start - 1;
        draw.OrderOffset = offset <= 255 || questionCount == 0 ? quint8(std::min(offset, 255))
                                                                : quint8(offset % questionCount);
        draw.OrderStep = 1;
    }
    return draw;
}

void ResetRunArrays(RunState &run)
{
    const int last = std::min<int>(run.QuestionCount, QuestionSlots - 1);
    for (int q = 0; q <= last; ++q) {
        run.ChosenAnswer[q] = -1;
        run.CorrectChoice[q] = -1;
        run.HelpUsed[q] = 0;
    }
    run.ChosenAnswer[0] = 7;
}

} // namespace dlt
