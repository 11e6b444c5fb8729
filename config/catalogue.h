// What each of the 70 settings means, in the words the set-up tool shows to teachers.
#pragma once

#include "config/settings.h"

#include <QString>
#include <QStringList>

namespace dlt {

struct SettingInfo
{
    QString title;  // a short name: "Връщане назад"
    QString values; // what its values do, one line for the text form's comment
    qint16 templateValue = 0; // the value the tool's template starts from
    bool used = true; // false for the settings no behaviour depends on
};

// k = 1..70.
const SettingInfo &SettingAbout(int k);

// In plain words, what Setting k = value will do in a run (Setting 3 = 1: "Ученикът може
// да се връща към предишни въпроси.").
QString DescribeSetting(int k, qint16 value);

// What is wrong with Setting k = value, one sentence per fault; empty when the value
// works. questionCount is the test's number of questions, 0 when unknown (the checks
// against it are then left out).
QStringList SettingProblems(int k, qint16 value, int questionCount = 0);

// Remarks on settings that change or cancel one another (Setting 9 with Setting 3 on...).
QStringList CombinationNotes(const Settings &settings);

// What Setting 33 adds to the test code in the results file's name: 7 gives "07",
// -5 gives "-5".
QString ResultsNumberPart(qint16 setting33);

} // namespace dlt
