// What the results workbench reports for one selection of attempts: the attempts, the class's
// summary, each question's item analysis and the test's reliability. Filled by the store's
// report query (tools/results/core), shown by the window and written by the exports.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace dlt::results {

// Which attempts a report covers; an empty list or a null date means "all".
struct ReportFilter
{
    QString testCode;          // e.g. "KT_VELO7"
    QStringList classes;       // e.g. {"7а", "7б"}
    QDate from;                // first day included
    QDate to;                  // last day included
};

// One student's attempt: a registration line with its report block, or either alone.
struct AttemptRow
{
    qint64 id = 0;             // the store's key
    QString testCode;
    QString className;
    QString numberInClass;     // as registered ("3", "12")
    QString name;
    QDateTime started;         // the registration's date and time; the file's last write when dateFromFile
    bool dateFromFile = false; // no registration line: the only date is the file's, which a copy may change
    std::optional<double> percent;   // none when interrupted
    QString grade;             // verbal grade as written, e.g. "Добър (4.00)"; empty when interrupted
    std::optional<int> totalSeconds;
    int questionsReached = 0;
    bool interrupted = false;  // a registration with no report
    QString sourceFile;        // file it was first imported from
};

// One line of the results file for one question of one attempt, as the attempt's sheet shows it.
struct AttemptAnswer
{
    int bankNumber = 0;
    int entered = 0;           // the bank answer chosen, 0 when left unanswered
    int validity = 0;          // 1 right, 0 unanswered, -1 wrong
    int correctAnswer = 0;     // as the file records it
    double weight = 1;
    int seconds = 0;
    int selections = 0;        // how many times a choice was selected
};

// One student's attempt question by question, for the teacher to show a parent. The results
// file records neither the elimination help nor the presses of "Оцени", so neither is here.
struct AttemptDetail
{
    AttemptRow row;
    QString choiceOrder;           // as registered, e.g. "213"; empty without a registration
    QList<AttemptAnswer> answers;  // by bank number
    QMap<int, QString> texts;      // the questions' texts from the built-in bank, when it is the test's
    QList<int> notShown;           // the bank's questions the attempt has no line for
};

struct GradeCount
{
    QString grade;             // verbal grade
    int count = 0;
};

struct ClassSummary
{
    int count = 0;             // completed attempts counted
    int interrupted = 0;
    double mean = 0, median = 0, standardDeviation = 0, lowest = 0, highest = 0; // percentages
    QList<GradeCount> distribution;  // in the scale's order, lowest grade first
};

// One part of the selection beside the others in the class's summary: a class, or a day.
struct SummaryPart
{
    QString label;             // "7а", or "09.03.2026"
    ClassSummary summary;
};

// How often one answer of the bank (its row number 1..n in the bank) was chosen.
struct ChoiceCount
{
    int bankAnswer = 0;
    bool correct = false;
    int count = 0;
};

struct ItemStats
{
    int bankNumber = 0;        // the question's number in the bank
    QString text;              // the question's text from the built-in bank, when the test code matches
    double weight = 1;
    int seen = 0;              // attempts in which the question was shown
    int unanswered = 0;        // seen but left without an answer
    std::optional<double> facility;            // share correct among those who saw it (0..1)
    std::optional<double> discrimination;      // upper 27 % facility minus lower 27 % facility
    int groupSeen = 0;         // members of the two groups who saw it: the attempts behind discrimination
    std::optional<double> itemRestCorrelation; // item score against the rest of the test
    int correlationAttempts = 0; // finished attempts behind the correlation (0 when there is none)
    QList<ChoiceCount> choices;
    std::optional<double> meanSeconds, medianSeconds;
    int answerChanges = 0;     // total over attempts
    QStringList flags;         // reasons for review, in Bulgarian words; empty when none
};

struct TestStats
{
    QString method;            // "KR-20" or "Cronbach alpha"
    std::optional<double> reliability;
    std::optional<double> standardError; // standard error of measurement, in percentage points
    int questions = 0;         // the questions behind both: those at least one finished attempt saw
    int attempts = 0;          // the finished attempts behind both
};

inline constexpr int MaxSummaryParts = 8;

struct Report
{
    ReportFilter filter;
    QList<AttemptRow> attempts;   // sorted by class, number in class, name, then time
    ClassSummary summary;
    // The summary of each class side by side when the selection holds several classes, else of
    // each day when it holds several days; none when there would be more than MaxSummaryParts.
    QList<SummaryPart> parts;
    QList<ItemStats> items;       // by bank number
    TestStats test;
};

} // namespace dlt::results
