// Reading the results files that the test program writes on each lab machine: registration
// lines and report blocks paired into attempts, each with a content key that stays the same
// in every copy of the file, so that an attempt is stored once however often it is imported.
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace dlt::results {

// One per-question line of a report block.
struct AnswerRecord
{
    int bankNumber = 0;     // the question's number in the bank
    int entered = 0;        // the bank answer chosen, 0 when left unanswered
    int validity = 0;       // 1 right, 0 unanswered, -1 wrong
    int correctAnswer = 0;  // the bank answer that is right
    double weight = 1;
    int seconds = 0;
    int selections = 0;     // how many times a choice was selected

    bool correct() const { return validity == 1; }
    friend bool operator==(const AnswerRecord &, const AnswerRecord &) = default;
};

// One attempt as the file tells it: a registration line, a report block, or both.
struct AttemptRecord
{
    QString key;            // content key: the same attempt gives the same key in every copy
    QString testCode;
    QString className;
    QString numberInClass;  // as registered, without the list's leading blank ("7", "12")
    QString name;
    QDateTime started;      // the registration's time; the file's last write when there is none
    QString choiceOrder;    // e.g. "213"; empty without a registration
    bool registered = false; // has a registration line
    bool reported = false;   // has a report line (the run was finished)
    std::optional<double> percent;
    QString grade;
    QList<AnswerRecord> answers; // in the file's order, that is by bank number
    int line = 0;            // the attempt's first line in the file, counted from 1

    bool interrupted() const { return !reported; }
    std::optional<int> totalSeconds() const;
};

// A line that could not be read; every other line of the file still counts.
struct ReadIssue
{
    QString file;
    int line = 0;           // counted from 1; 0 for the file as a whole
    QString reason;         // in Bulgarian, for the teacher

    QString text() const;   // "file:line: reason"
};

struct ReadResult
{
    QList<AttemptRecord> attempts;
    QList<ReadIssue> issues;
    int lines = 0;          // lines in the file, the empty ones included
    bool recognised = false; // at least one line was a results line
};

// Reads the bytes of one results file: Windows-1251, lines ended by CR LF (or LF alone),
// fields joined by commas, tabs or the character of code 0 (files of older versions), with
// or without a title line. fileTime dates an attempt that has no registration line.
ReadResult readResults(QByteArrayView bytes, const QString &fileName, const QDateTime &fileTime);

// Opens the file read-only and reads it; an unopenable file is one issue of line 0.
ReadResult readResultsFile(const QString &path);

} // namespace dlt::results
