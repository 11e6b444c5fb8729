// What every section of the benchmark shares: the options, the table, the statistics and
// the gestures on the real window.
#pragma once

#include "config/settings.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

class QAbstractButton;
class QWidget;

namespace dlt {
class MainForm;
class Platform;
class TestBank;
} // namespace dlt

namespace dlt::bench {

struct Options
{
    QStringList sections; // in the order they run
    int startupRuns = 30;
    int responseRuns = 50;
    int clockSeconds = 130;
    int revealRuns = 3;
    int holdRuns = 10;
};

// One line of the result table; empty cells print as "-".
struct Row
{
    QString measure;
    QString value;
    QString reference;
    QString ratio;
    QString goal;
    QString met;
};

// A Markdown table, columns padded to their widest cell.
QString FormatTable(const QList<Row> &rows);

// A row for a section that could not measure.
Row FailedRow(const QString &section, const QString &why);

// The cells: "yes" or "no"; "12.345 ms"; value / reference as "1.23x" (empty without a
// reference).
QString Met(bool met);
QString FormatMs(double ms, int decimals = 3);
QString FormatRatio(double value, double reference);

double Median(QList<double> values);
// The nearest-rank percentile (p in 0..100); 0 for an empty list.
double Percentile(QList<double> values, double p);

// A classroom's configuration: shuffled questions and choices, going back, grading, the
// correct answer and explanations, skipping, the time label and ribbons, the learning aids,
// required registration, the elimination help, a per-question limit of 2 minutes and a
// results file. Settings 8 (penalty hold) and 18 (tiled reveal) are left to the caller.
Settings ClassroomSettings();

// Writes the configuration file of the bank's test into the platform's \TEST folder.
bool WriteTestConfig(const Platform &platform, const TestBank &bank, const Settings &settings,
                     const QStringList &gradeRows = {});
// The grade scale of a school: Слаб to Отличен.
QStringList SchoolGrades();

// Types a name and picks a number and a class, as a student does before "Въведи".
void FillRegistration(MainForm &form);

// Handles every event that is pending now, posted ones and those of the window system,
// until nothing is left (or a runaway zero-interval timer has had its thousands of turns).
void DrainEvents();

// A press and a release of the left mouse button where the button reacts to them (the
// indicator of a radio button, the middle of a push button); false when the button is
// hidden or disabled, so that a script never times a click that did nothing.
bool ClickButton(QAbstractButton *button);
QAbstractButton *Button(const MainForm &form, const QString &objectName);

// The process's peak resident memory so far, in KiB.
long PeakMemoryKiB();

} // namespace dlt::bench
