#include "run/display.h"

#include "bank/textnumber.h"

#include <array>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

constexpr int PrefixWidth = 5;

// The numeral of a slot 1..6 in one of the numbering styles 3..10.
QString SlotNumeral(int style, int slot)
{
    static const std::array<QString, 6> Roman{u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s};
    const int i = slot - 1;
    switch (style) {
    case 3:
    case 4:
        return QString::number(slot);
    case 5:
        return QString(QChar(u'A' + i));
    case 6:
        return QString(QChar(u'a' + i));
    case 7:
        return QString(QChar(char16_t(0x0410 + i))); // А Б В Г Д Е
    case 8:
        return QString(QChar(char16_t(0x0430 + i))); // а б в г д е
    case 9:
        return Roman[i];
    case 10:
        return Roman[i].toLower();
    }
    return {};
}

} // namespace

QString ChoicePrefix(int style, int slot)
{
    QString text;
    switch (style) {
    case 0:
        text = u" "_s;
        break;
    case 1:
        text = u" - "_s;
        break;
    case 2:
        text = u" * "_s;
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        if (slot < 1 || slot > 6)
            break;
        // Odd styles close the numeral with ". ", even ones with ") ".
        text = u" "_s + SlotNumeral(style, slot) + (style % 2 == 1 ? u". "_s : u") "_s);
        break;
    default:
        return {};
    }
    return text.left(PrefixWidth).leftJustified(PrefixWidth, u' ');
}

QString QuestionBoxText(int position, const QString &questionText)
{
    return BlankSigned(position) + u". "_s + questionText;
}

QString CounterText(int position, int maxPosition, int questionCount)
{
    return u"№%1/%2/%3"_s.arg(position).arg(maxPosition).arg(questionCount);
}

QString WeightTooltip(const Settings &s, const QString &weightRow)
{
    if (s.showsWeight())
        return u"Относителната тежест на въпроса при оценяване е "_s + weightRow;
    return {};
}

QString HintTooltip(const Settings &s, const QString &hint)
{
    if (!s.showsHints())
        return {};
    return hint.isEmpty() ? u"За този въпрос няма въведена допълнителна информация !"_s : hint;
}

qint16 CorrectSlotFor(const QString &choiceOrder, const QString &correctRow)
{
    const double correct = LeadingNumber(correctRow);
    qint16 slot = -1;
    for (qsizetype s = 0; s < choiceOrder.size(); ++s) {
        if (LeadingNumber(QString(choiceOrder[s])) == correct)
            slot = qint16(s + 1);
    }
    return slot;
}

int EliminatedSlot(int question, int choiceCount, qint16 correctSlot)
{
    if (choiceCount <= 0)
        return 0;
    int k = question % choiceCount;
    if (k <= 0)
        k += choiceCount;
    if (k == correctSlot)
        ++k;
    if (k > choiceCount)
        k = 1;
    return k;
}

bool AnyFeedback(const Settings &s)
{
    return s.givesFeedback();
}

bool ChoicesUnlocked(const Settings &s, qint16 chosen, int position, int maxPosition, bool forward)
{
    return !AnyFeedback(s) || chosen <= 0 || (forward && maxPosition <= position);
}

void RecordSelection(RunState &run, int slot)
{
    const int q = run.counters.CurrentQuestion;
    if (q < 0 || q >= QuestionSlots)
        return;
    run.ChosenAnswer[q] = qint16(slot);
    if (run.Attempts[q] != 255)
        ++run.Attempts[q];
}

} // namespace dlt
