// What the set-up window shows and checks, without widgets: the control that fits each
// setting, the grade table's cells and rows, the live check and the default folder.
#pragma once

#include "config/settings.h"
#include "tools/setup/setuptool.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace dlt {

enum class ControlKind {
    Switch,        // on above 0: a check box writing 1 or 0
    NonZeroSwitch, // on when not 0: a check box writing 1 or 0
    Number,        // a spin box over [minimum, maximum]
    Choice,        // a list of the values that mean something different
};

struct ChoiceItem
{
    qint16 value = 0;
    QString text;
};

struct SettingControl
{
    ControlKind kind = ControlKind::Number;
    int minimum = -32768; // Number: the working range
    int maximum = 32767;
    QString suffix;            // Number: the unit after the value
    QList<ChoiceItem> choices; // Choice
};

// The control of Setting k (1..70) for a test of questionCount questions; 0 means unknown,
// and the limits that depend on the count are then the widest the settings allow.
SettingControl ControlFor(int k, int questionCount);

// The grade table's cells: the threshold, characters 1..2 of a row, and the grade's text,
// from character 7 on. Characters 3..6 are blanks in every row the window composes.
inline constexpr int GradeThresholdMaximum = 99; // two characters
inline constexpr int GradeTextCapacity = GradeRowCapacity - 6;

struct GradeRowCells
{
    QString threshold;
    QString text;
};

GradeRowCells SplitGradeRow(const QString &row);
// The threshold right-aligned in two characters, four blanks, the text; trailing blanks are
// dropped, as the text form drops them.
QString ComposeGradeRow(const QString &threshold, const QString &text);

// The check panel: what each setting that a run uses will do (whatever its value) and what
// each grade gives, then the check's notes and errors, with the rows that cannot be stored.
struct CheckReport
{
    QStringList effects;
    QStringList notes;
    QStringList errors;
    QList<int> faultySettings; // settings with an error, in order
};

CheckReport CheckSetup(const Settings &settings, const QStringList &gradeRows, int questionCount);

// Why the rows cannot be saved, one sentence per fault; empty when they can.
QStringList GradeRowsFaults(const QStringList &gradeRows);

// The TEST folder of the first root that has one, else fallback.
QString DefaultConfigFolder(const QStringList &driveRoots, const QString &fallback);

// The demonstration configuration of the shipped test, built into the window.
ConfigText DemoConfig();

} // namespace dlt
