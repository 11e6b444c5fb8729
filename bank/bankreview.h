// What makes a question of a bank teach badly though the bank loads: an explanation that
// points at a choice by its place (the program shuffles the choices and letters them), an
// answer given away by another text of the test (whole, or by the lines or terms only it
// has), a key that stands out by its length, by holding every other choice or by being the
// one choice each other is a single change from, a question without a hint or with an empty
// one, an explanation that names only the key or tells one wrong choice about another, two
// questions that ask the same, a question text that refutes one of its choices. Each is a
// warning for the author, in Bulgarian; the bank check lists them and, asked to be strict,
// refuses the bank.
#pragma once

#include "bank/testbank.h"

#include <QList>
#include <QString>

namespace dlt {

struct BankWarning
{
    enum class Kind {
        PositionReference,      // an explanation or hint names a choice by its place or letter
        KeyGivenAway,           // the key stands in a hint, in another question or in the directions
        KeyMuchLonger,          // the key is much longer than every other choice
        NoHint,                 // the question has no "hint" at all
        NoExplanation,          // the question has no explanation
        ExplanationSkipsChoice, // the explanation names no wrong choice, only the key
        NearDuplicate,          // the question asks nearly what an earlier one asks
        StemRefutesChoice,      // the question text takes for true what a choice denies
        EmptyHint,              // the hint is written but empty
        KeyUnionOfOthers,       // the key holds every line of every other choice
        KeyPieceElsewhere,      // a line or the terms only the key has stand in another text of the test
        KeyCommonPoint,         // every other choice is one change from the key, and no two of them from each other
        ExplanationSwapped,     // a wrong choice's line of the explanation quotes another choice, not its own
        KeyOddFirstWord,        // the wrong sentences open with one word, the key alone with another
        KeyEchoesResult,        // a printed key is a wrong result reversed, or begins or ends one
    };
    Kind kind;
    int question = 0;  // 1..69
    QString sentence;  // "Въпрос 3: ...", one sentence in plain Bulgarian
};

QList<BankWarning> ReviewBank(const TestBank &bank);

// Whether an explanation names a wrong choice (quotes it, or a piece or words of it that the
// key does not have), as the review judges it.
bool ExplanationNamesChoice(const QString &explanation, const QString &choice, const QString &key);

} // namespace dlt
