// Everything that describes the one run of the built-in test that a program start carries.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace dlt {

// Per-question arrays are indexed by question number 0..70; 0 is the start screen.
inline constexpr int QuestionSlots = 71;

struct RunCounters
{
    qint16 RibbonSteps = 0;
    qint16 HoldStart = 0;
    qint16 Position = 0;        // position shown, 0 on the start screen
    qint16 MaxPosition = 0;     // highest position reached, never decreases
    qint16 CurrentQuestion = 0; // question number shown, 0 on the start screen
    qint16 Percent = 0;
};

struct RunState
{
    quint8 QuestionCount = 0;
    quint8 ChoiceCount = 0;
    quint8 RequiredCount = 0; // 0 until a registration succeeded
    quint8 OrderStep = 0;
    quint8 OrderOffset = 0;
    RunCounters counters;

    QString ChoiceOrder; // digit s is the answer-list row shown in display slot s
    QString ChoicePool;

    std::array<qint16, QuestionSlots> CorrectChoice{}; // slot of the correct answer; -1 not shown yet
    std::array<qint16, QuestionSlots> ChosenAnswer{};  // slot chosen; -1 never shown, 0 unanswered
    std::array<quint8, QuestionSlots> HelpUsed{};
    std::array<quint8, QuestionSlots> Attempts{};
    std::array<qint16, QuestionSlots> QuestionSeconds{};

    qint32 QuestionElapsed = 0;
    qint32 TestElapsed = 0;
    qint16 LimitSeconds = 1;

    quint8 PictureSource = 0; // 0 none, 1 question picture, 2 explanation picture
    qint16 RevealTable = 0;
    qint32 RevealStep = 0;
};

} // namespace dlt
