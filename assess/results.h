// The results file: its name, its line formats, its encoding and the appending of lines,
// and the start-up guard against repeating the test too soon.
#pragma once

#include "bank/testbank.h"
#include "run/runstate.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace dlt {

// Setting 33 blank-signed, every blank but the last character turned into "0":
// 7 -> "07", 0 -> "00", 123 -> "0123", -5 -> "-5".
QString ResultsNumberPart(qint16 setting33);

// "\TEST\" + test code + number part + ".CSV" (Setting 37 of 1 or 2) or ".TXT" (any other
// value), a path rooted at the current drive: "\TEST\KT_VELO707.CSV".
QString BuildResultsFileName(const QString &testCode, qint16 setting33, qint16 setting37);

// "," for Setting 37 of 1 and 2, a tab for every other value.
QChar FieldSeparator(qint16 setting37);

// The shortest pause between two runs in seconds by Setting 39, 0 for none:
// 1 = 40 min, 2 = 90 min, 3 = 2 h, 4 = 4 h, 5 = 8 h, 6 = 24 h; 0, 7..255 and any value
// outside 0..255 have no guard.
qint32 MinimumInterval(qint16 setting39);

// Whether a run is refused: the results file was last written fewer whole seconds before
// now than the interval of Setting 39; a last-write time after now (a clock set back) counts
// as too recent. An invalid last-write time never refuses.
bool RepeatTooEarly(const QDateTime &lastWrite, const QDateTime &now, qint16 setting39);

// Every "," becomes a blank; same length.
QString ReplaceCommas(const QString &text);

// ReplaceCommas, and every tab, CR and LF becomes a blank, so that an entry can neither
// split a field nor a line of the file; same length.
QString CleanEntry(const QString &text);

// A field that a spreadsheet would take for a formula (=, +, - or @ first) gets a leading
// apostrophe, which Calc and Excel read as "show as text".
QString SpreadsheetSafe(const QString &field);

// The student's entries as registration locked them: entry 0 of the class list, entry 0
// of the number-in-class list, the name box.
struct StudentEntries
{
    QString className;
    QString number;
    QString name;
};

// The registration line of 10 fields: test code, class, number, name, " Дата ", date
// (MM-dd-yyyy), " Час ", time (HH:mm:ss), " Вид пермутация ", the choice order. The
// student entries are cleaned and made spreadsheet-safe here.
QString RegistrationLine(const QString &testCode, const StudentEntries &who, const QDateTime &at,
                         const QString &choiceOrder, QChar separator);

// The report line that opens the final block: the percentage and grade box texts between
// their labels, then the titles of the last six per-question fields. The grade text is
// cleaned like the student's entries, so that a separator in it cannot split the field.
QString ReportLine(const QString &percentText, const QString &gradeText, QChar separator);

// The line of bank question f (1..QuestionCount): test code, class, number, name, then
// blank-signed the question number, the answer-list row entered (0 unanswered), the
// validity (1 right, 0 unanswered, -1 wrong) "_" the correct answer, the weight, the
// seconds and the attempts. Nothing for a question never shown (ChosenAnswer[f] < 0).
std::optional<QString> QuestionLine(const RunState &run, const TestBank &bank, const QString &testCode,
                                    const StudentEntries &who, int f, QChar separator);

// The lines in Windows-1251, each ended by CR LF. A character the code page lacks is
// written as "?".
QByteArray EncodeLines(const QStringList &lines);

// Writes all bytes to an open device; false (with a reason) when it takes fewer.
bool WriteAll(QIODevice &device, const QByteArray &bytes, QString *error = nullptr);

// Appends bytes to a file (created when missing) and closes it; false (with a reason) when
// it cannot be opened, written completely or closed. Anything other than a regular file of
// one name (a link, a hard link, a folder, a pipe, a device) is refused, without following a
// link, and a write cut short is taken back, so that the file keeps only whole lines. Takes
// a local path.
bool AppendToFile(const QString &localPath, const QByteArray &bytes, QString *error = nullptr);

} // namespace dlt
