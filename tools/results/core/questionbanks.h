// The tests whose questions the reports name: the program's built-in test, and any test the
// teacher opens with --bank, from its folder (bank.json) or from a program made with
// dlt-author (the test joined to it). A report of a test shows the question texts of the bank
// with its code; a later bank of the same code replaces an earlier one.
#pragma once

#include "bank/testbank.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace dlt::results {

// Reads a bank folder or a made program; false and a Bulgarian sentence in *error when it is
// neither (a program with no test joined to it included).
bool UseQuestionBank(const QString &path, QString *error);

// The bank whose code is testCode: one opened with UseQuestionBank, else the built-in test
// when it is that test; null when none is.
const TestBank *QuestionBankFor(const QString &testCode);

// Takes every "--bank PATH" out of the arguments and opens it; false, with the reason
// written to err, when one cannot be opened or has no path.
bool TakeQuestionBanks(QStringList &arguments, QTextStream &err);

} // namespace dlt::results
