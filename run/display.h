// What a question shows and how an answer to it is taken: the texts of the question and
// choice boxes, the tooltips, the counter, the slot of the correct answer, the lock of
// the choices and the record of a selection.
#pragma once

#include "config/settings.h"
#include "run/runstate.h"

#include <QString>
#include <QtGlobal>

namespace dlt {

// The numbering in front of a choice (style = Setting 41, slot 1..6), always exactly 5
// characters: cut on the right or padded with blanks. Styles 3..10 number the slots 1..6;
// another slot gets five blanks. A style outside 0..10 gives no prefix at all (""), so the
// choice text stays readable.
QString ChoicePrefix(int style, int slot);

// The question box: the position in the run, blank-signed, then ". " and the text.
QString QuestionBoxText(int position, const QString &questionText);

// The counter box, plain numbers: "№3/5/20".
QString CounterText(int position, int maxPosition, int questionCount);

// Tooltip of the question box (Setting 11): the weight, or empty.
QString WeightTooltip(const Settings &s, const QString &weightRow);

// Tooltip of the first choice box (Setting 12): the hint, a fixed notice when the
// question has none, or empty.
QString HintTooltip(const Settings &s, const QString &hint);

// The display slot (1-based) whose answer-list row, character of choiceOrder, equals the
// bank's correct-answer number (both compared as numbers); -1 when no slot shows it.
qint16 CorrectSlotFor(const QString &choiceOrder, const QString &correctRow);

// The slot the elimination help disables: question mod choiceCount (0 meaning
// choiceCount), moved on by one, round to 1, when that is the correct slot. Always a wrong
// choice when there are two or more. 0 when there are no choices.
int EliminatedSlot(int question, int choiceCount, qint16 correctSlot);

// Whether the choices of the question arrived at may still be changed: always when the
// test gives no feedback, when the question has no recorded answer, or on a forward move
// to the furthest position reached.
bool ChoicesUnlocked(const Settings &s, qint16 chosen, int position, int maxPosition, bool forward);

// Any of Settings 4, 5, 6 on: evaluation, the correct answer or the explanation is shown.
bool AnyFeedback(const Settings &s);

// Records a selection under the question now shown; Attempts counts up to 255 and stays.
void RecordSelection(RunState &run, int slot);

} // namespace dlt
