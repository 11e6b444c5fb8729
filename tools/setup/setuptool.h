// The teachers' set-up tool: the configuration file as an editable text, and the check
// that says what a configuration file will do and what is wrong with it.
#pragma once

#include "config/fileerrors.h"

#include "config/configfile.h"

#include <QIODevice>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <array>

class QFileDevice;

namespace dlt {

// The text form: lines "N = value", then the line GradeSectionHeader and one grade row per
// line, laid out as in the file (characters 1..2 the threshold, 3..6 blanks, 7.. the text).
// Lines that start with "#" are comments.
QString GradeSectionHeader();

struct ConfigText
{
    Settings settings;
    QStringList gradeRows;
    // Comments shown above a setting (by number) or a grade row (by index in gradeRows).
    QMap<int, QString> settingRemarks;
    QMap<int, QString> rowRemarks;
    // Where ParseConfigText found each setting and row (1-based lines; 0 when absent).
    std::array<int, SettingCount + 1> settingLines{};
    QList<int> rowLines;
};

struct TextError
{
    int line = 0;
    QString message;
};

QString FormatConfigText(const ConfigText &config, const QString &title);
QStringList TemplateGradeRows();
ConfigText TemplateConfig();

// Why a grade row cannot be stored as it stands (a character outside Windows-1251, more than
// 35 characters), in the words the text form reports it; empty when it can.
QString GradeRowFault(const QString &row);

// Every fault of the text, with its line; the result is complete only when errors is empty.
ConfigText ParseConfigText(const QString &text, QList<TextError> &errors);

// A configuration file as the text form: the settings as the program reads them, the
// grade rows as decoded (unused, empty rows left out), remarks where the file and the
// program's reading differ.
ConfigStatus ReadConfigText(QIODevice &file, ConfigText &out, quint8 key = ScrambleKey);

enum class FindingKind { Effect, Note, Error };

struct Finding
{
    FindingKind kind = FindingKind::Note;
    int record = 0; // 0: the file as a whole
    QString text;
};

struct ConfigCheck
{
    ConfigStatus status = ConfigStatus::Ok;
    int recordCount = 0;
    QList<Finding> findings;

    int errorCount() const;
};

// questionCount 0: unknown, so the checks against the number of questions are left out.
ConfigCheck CheckConfig(QIODevice &file, int questionCount = 0, quint8 key = ScrambleKey);

// Faults of decoded grade rows given in record order; row is the index in rows. Empty
// rows are unused records and raise nothing.
struct RowFinding
{
    int row = 0;
    bool error = true;
    QString text;
};
QList<RowFinding> GradeRowFindings(const QStringList &rows);

// The command line without the program's name: template, write, read or check.
// Returns the exit code, 0 or 1.
int RunSetup(const QStringList &arguments, QTextStream &out, QTextStream &err);


} // namespace dlt
