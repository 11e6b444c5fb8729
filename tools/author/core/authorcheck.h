// The bank check as the teacher types: every fault that would stop the test program, and the
// item-writing warnings of the review, in Bulgarian, each saying what to do and naming the
// item and the field it belongs beside.
#pragma once

#include "bank/testbank.h"
#include "tools/author/core/authorbank.h"

#include <QList>
#include <QString>

namespace dlt {

struct AuthorNote
{
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    int question = 0; // 1..; 0 for the test's own fields
    QString field;    // the bank.json key it belongs to ("code", "weight", "choices"...)
    QString sentence; // Bulgarian: what is wrong and what to do
};

// The faults first (the test cannot be made while there is one), then, when there is none,
// the review's warnings. Reads nothing from disk: the pictures are the bank's files.
QList<AuthorNote> CheckAuthorBank(const AuthorBank &bank);

bool HasErrors(const QList<AuthorNote> &notes);

// The bank as the program holds it, built from the author's form without a file; without
// its pictures decoded when only its texts are wanted.
TestBank ToTestBank(const AuthorBank &bank, bool withPictures = true);

// The final word before a test program is made: the bank written to a throw-away folder and
// loaded as the program's build loads it. The faults the loader finds, or none.
QStringList LoaderFaults(const AuthorBank &bank, std::optional<TestBank> *loaded = nullptr);

} // namespace dlt
