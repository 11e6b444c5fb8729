// The teacher's settings and the verbal grade scale, as read from the configuration file.
#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace dlt {

inline constexpr int SettingCount = 70;

// The settings' numbers: record k of the configuration file holds setting k, and the set-up
// tool and the teachers' documentation name them by these numbers. The program reads them
// through the names below; the numbers are written here and nowhere else.
namespace Setting {
inline constexpr int QuestionOrder = 1;        // non-zero: shuffled question order
inline constexpr int ChoiceOrder = 2;          // non-zero: shuffled choice order
inline constexpr int GoingBack = 3;            // the back button
inline constexpr int Evaluation = 4;           // "Оцени", the percentage and the grade
inline constexpr int CorrectAnswer = 5;        // "Обясни" marks the correct choice
inline constexpr int Explanations = 6;         // "Обясни" shows the explanation
inline constexpr int Skipping = 7;             // an unanswered question may be left
inline constexpr int PenaltyHold = 8;          // the hold of students who rush
inline constexpr int AutomaticEnd = 9;         // the last obligatory question ends the test
inline constexpr int TimeDisplay = 10;         // the time label; 0: not even updated
inline constexpr int WeightTooltip = 11;       // the question's weight as its tooltip
inline constexpr int LearningAids = 12;        // the hint tooltip; 0: a fresh results file
inline constexpr int Copying = 13;             // off: the copy lock
inline constexpr int TimeRibbon = 14;          // the time ribbon
inline constexpr int TimeCountsDown = 15;      // non-zero: the time label counts down
inline constexpr int AnswerRibbon = 16;        // the answer ribbon
inline constexpr int AppearanceDialog = 17;    // the menu item "Цвят/шрифт"
inline constexpr int TiledReveal = 18;         // the explanation picture is revealed tile by tile
inline constexpr int RegistrationRequired = 19; // name, number and class must be filled in
inline constexpr int EliminationHelp = 20;     // the "?" button
inline constexpr int StartQuestion = 31;       // above 1: bank order from this question
inline constexpr int RequiredQuestions = 32;   // the number of obligatory questions
inline constexpr int ResultsNumber = 33;       // the number in the results file's name
inline constexpr int QuestionMinutes = 34;     // the time limit per question
inline constexpr int TestMinutes = 35;         // the time limit of the whole test
inline constexpr int HoldSecondsPerQuestion = 36; // the hold's least average seconds
inline constexpr int ResultsFile = 37;         // 0 none, 1..2 ".CSV", others ".TXT"
inline constexpr int RepeatPause = 39;         // the least pause between two runs
inline constexpr int ChoicePrefixStyle = 41;   // the numbering in front of a choice
inline constexpr int EliminationCost = 42;     // percent of a weight the "?" help costs
} // namespace Setting

// Setting 1..70, 16-bit signed, 0 when the file has no record for it. "On" means
// above 0; a few settings are tested against 0 exactly.
struct Settings
{
    std::array<qint16, SettingCount + 1> value{}; // index 0 unused

    // The file's numbered view.
    qint16 operator[](int k) const { return value[k]; }
    qint16 &operator[](int k) { return value[k]; }
    bool on(int k) const { return value[k] > 0; }

    bool shufflesQuestions() const { return value[Setting::QuestionOrder] != 0; }
    bool shufflesChoices() const { return value[Setting::ChoiceOrder] != 0; }
    bool mayGoBack() const { return on(Setting::GoingBack); }
    bool mayEvaluate() const { return on(Setting::Evaluation); }
    bool marksCorrectAnswer() const { return on(Setting::CorrectAnswer); }
    bool showsExplanations() const { return on(Setting::Explanations); }
    // Evaluation, the correct answer or the explanation: answers lock once shown.
    bool givesFeedback() const { return mayEvaluate() || marksCorrectAnswer() || showsExplanations(); }
    bool maySkip() const { return on(Setting::Skipping); }
    bool holdsRushers() const { return on(Setting::PenaltyHold); }
    bool endsAtLastRequired() const { return on(Setting::AutomaticEnd); }
    bool showsTime() const { return on(Setting::TimeDisplay); }
    bool updatesTime() const { return value[Setting::TimeDisplay] != 0; }
    bool showsWeight() const { return on(Setting::WeightTooltip); }
    bool showsHints() const { return on(Setting::LearningAids); }
    // Exactly 0: the results file is started afresh whenever its name is derived.
    bool startsResultsAfresh() const { return value[Setting::LearningAids] == 0; }
    bool locksCopying() const { return !on(Setting::Copying); }
    qint16 timeRibbon() const { return value[Setting::TimeRibbon]; }
    bool countsTimeDown() const { return value[Setting::TimeCountsDown] != 0; }
    bool drawsAnswerRibbon() const { return on(Setting::AnswerRibbon); }
    bool offersAppearance() const { return on(Setting::AppearanceDialog); }
    bool revealsTiled() const { return on(Setting::TiledReveal); }
    bool requiresRegistration() const { return on(Setting::RegistrationRequired); }
    bool offersElimination() const { return on(Setting::EliminationHelp); }
    qint16 startQuestion() const { return value[Setting::StartQuestion]; }
    qint16 requiredQuestions() const { return value[Setting::RequiredQuestions]; }
    qint16 resultsNumber() const { return value[Setting::ResultsNumber]; }
    qint16 questionMinutes() const { return value[Setting::QuestionMinutes]; }
    bool limitsQuestionTime() const { return on(Setting::QuestionMinutes); }
    qint16 testMinutes() const { return value[Setting::TestMinutes]; }
    bool limitsTestTime() const { return on(Setting::TestMinutes); }
    qint16 holdSecondsPerQuestion() const { return value[Setting::HoldSecondsPerQuestion]; }
    qint16 resultsFileKind() const { return value[Setting::ResultsFile]; }
    bool writesResults() const { return on(Setting::ResultsFile); }
    qint16 repeatPause() const { return value[Setting::RepeatPause]; }
    qint16 choicePrefixStyle() const { return value[Setting::ChoicePrefixStyle]; }
    // Held in 0..100: a typo can neither make the help pay nor cost more than the question.
    qint16 eliminationCost() const { return qint16(qBound(0, int(value[Setting::EliminationCost]), 100)); }
};

// Entry 0 is the built-in lowest grade; entries 1..GradeCount come from the file.
struct GradeScale
{
    quint8 GradeCount = 0;
    std::array<quint8, 16> GradeThreshold{};
    std::array<QString, 16> GradeText;
};

} // namespace dlt
