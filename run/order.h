// The orders a run is taken in: which question each position asks and in which order the
// answer choices are shown. Drawn once at registration and fixed for the rest of the run.
#pragma once

#include "config/settings.h"
#include "platform/random.h"
#include "run/runstate.h"

#include <QString>
#include <QtGlobal>

namespace dlt {

// A whole number 1..n from one fresh random number: int(Rnd() * n + 1).
int Draw(Random &random, int n);

// The number of obligatory questions: Setting 32, at least 5, at most questionCount once
// Setting 32 exceeds it. (Below 5 questions the floor of 5 stays; the scoring walks the
// extra positions round the order again.)
quint8 RequiredCountFor(const Settings &s, quint8 questionCount);

// The question asked at a position: (step x position + offset) mod questionCount, a
// remainder of 0 standing for questionCount. 0 when the test has no questions.
int QuestionOrder(quint8 step, quint8 offset, quint8 questionCount, int position);

// Takes a one-digit text out of the pool: returns the digit and overwrites it with "0"
// when it is still there; "0" otherwise (also for "0" itself and any longer text).
QString TakeFromPool(QString &pool, const QString &digit);

// The choice order of the run: pool becomes the first choiceCount digits of "123456789";
// with Setting 2 at 0 the order is the pool itself, else digits are drawn from the pool
// (Draw(100) mod (choiceCount + 1)) until every one is taken.
QString ShuffleChoices(Random &random, const Settings &s, quint8 choiceCount, QString &pool);

struct OrderDraw
{
    quint8 OrderStep = 1;
    quint8 OrderOffset = 0;
    QString ChoiceOrder;
    QString ChoicePool;
};

// Seeds the generator, makes the warm-up draws, shuffles the choices, then draws the
// offset and a step that does not divide questionCount from the ten primes 2..29
// (Setting 1 not 0), or takes bank order; Setting 31 above 1 fixes the starting question.
// The number and order of the draws are part of the behaviour: a scripted generator
// replays a run exactly.
OrderDraw BuildQuestionOrder(Random &random, const Settings &s, quint8 questionCount, quint8 choiceCount);

// The per-question resets of a registration: for questions 0..QuestionCount no answer
// shown (-1), no correct slot known (-1), no help used; the start screen (entry 0) then
// counts as answered (7) so that the first forward move leaves it.
void ResetRunArrays(RunState &run);

} // namespace dlt
