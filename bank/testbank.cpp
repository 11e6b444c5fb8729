#include "bank/testbank.h"

#include "bank/textnumber.h"

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

const auto CorrectHeading = u"Верните отговори - въвеждат се с цифри, като този ред се счита за нулев"_s;
const auto WeightHeading = u"Тежест на въпрои - въвеждат се с цифри, като този ред се счита за нулев"_s;
const auto ExplanationKindHeading = u"Всеки ред отразява вида графика за въпрос като този ред е нулев"_s;
const auto AuxiliaryHeading = u"Текст за подсказващ въпрос"_s;

const TestBank::Question *questionAt(const QVector<TestBank::Question> &questions, int q)
{
    return q >= 1 && q <= questions.size() ? &questions[q - 1] : nullptr;
}

} // namespace

QString TestBank::metadataRow(int row) const
{
    return row >= 0 && row < metadata.size() ? metadata[row] : QString();
}

QString TestBank::questionText(int q) const
{
    if (q == 0)
        return expectedResults;
    const Question *question = questionAt(questions, q);
    return question ? question->text : QString();
}

QString TestBank::explanation(int q) const
{
    if (q == 0)
        return directions;
    const Question *question = questionAt(questions, q);
    return question ? question->explanation : QString();
}

QString TestBank::auxiliaryRow(int q) const
{
    if (q == 0)
        return AuxiliaryHeading;
    const Question *question = questionAt(questions, q);
    return question ? question->auxiliary : QString();
}

QStringList TestBank::answerList(int q) const
{
    if (q == 0)
        return textbooks;
    const Question *question = questionAt(questions, q);
    if (!question)
        return {};
    return QStringList{question->hint} + question->choices;
}

QString TestBank::answerRow(int q, int row) const
{
    const QStringList rows = answerList(q);
    return row >= 0 && row < rows.size() ? rows[row] : QString();
}

QString TestBank::correctAnswerRow(int q) const
{
    if (q == 0)
        return CorrectHeading;
    const Question *question = questionAt(questions, q);
    return question ? question->correct : QString();
}

QString TestBank::weightRow(int q) const
{
    if (q == 0)
        return WeightHeading;
    const Question *question = questionAt(questions, q);
    return question ? question->weight : QString();
}

QString TestBank::pictureKindRow(PictureSet set, int q) const
{
    if (q == 0) {
        if (set == PictureSet::Explanation)
            return ExplanationKindHeading;
        return openingPicture.isNull() ? u"0"_s : u"1"_s;
    }
    const Question *question = questionAt(questions, q);
    if (!question)
        return QString();
    const QImage &image = set == PictureSet::Question ? question->picture : question->explanationPicture;
    return image.isNull() ? u"0"_s : u"1"_s;
}

bool TestBank::hasPicture(PictureSet set, int q) const
{
    return LeadingNumber(pictureKindRow(set, q)) > 0;
}

QImage TestBank::picture(PictureSet set, int q) const
{
    if (q == 0)
        return set == PictureSet::Question ? openingPicture : QImage();
    const Question *question = questionAt(questions, q);
    if (!question)
        return {};
    return set == PictureSet::Question ? question->picture : question->explanationPicture;
}

int TestBank::questionCount() const
{
    return int(RoundHalfEven(LeadingNumber(metadataRow(4))));
}

int TestBank::choiceCount() const
{
    return int(RoundHalfEven(LeadingNumber(metadataRow(5))));
}

} // namespace dlt
