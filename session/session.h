// One run of the built-in test, without a window. The session reads the teacher's settings
// and grade scale at start-up, guards the run marker and the pause between runs, registers
// the student, asks the questions in the run's order, takes the answers and the helps, scores,
// counts the clock's seconds with the penalty hold, draws the ribbons' arithmetic and writes
// the results file. Every rule of a run is decided here.
//
// The window forwards the student's gestures and its timers' ticks as calls, and shows what
// the session tells it through RunView; it decides nothing. Messages are asked, and the
// program ended, through the Platform.
#pragma once

#include "assess/results.h"
#include "config/settings.h"
#include "layout/layout.h"
#include "layout/ribbons.h"
#include "run/runstate.h"

#include "assess/labfiles.h"

#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

namespace dlt {

class Platform;
class TestBank;
enum class PictureSet;

inline constexpr auto ProgramVersion = "1.21";

// The window's command buttons, in the order of their row.
enum class Command { Enter, Evaluate, Explain, Back, Forward, Eliminate };
inline constexpr int CommandCount = 6;

// What the explanation and the elimination help mark on a choice: the correct one in bold,
// a wrong one underlined.
struct ChoiceMarks
{
    bool correct = false;
    bool wrong = false;
    bool operator==(const ChoiceMarks &) const = default;
};

// The texts of one question on screen.
struct QuestionScreen
{
    QString question;    // the position, then ". " and the question's text
    QString weightTip;   // the question box's tooltip; empty for none
    QString hintTip;     // the first choice box's tooltip; empty for none
    QStringList choices; // display slots 1..ChoiceCount, with their numbering
    QString counter;     // "№position/highest/count"
};

// What the session shows. The window implements it with its controls; a test records it.
class RunView
{
public:
    virtual ~RunView() = default;

    virtual void setTitle(const QString &title) = 0;
    virtual void setCommandEnabled(Command command, bool enabled) = 0;
    virtual void setCommandVisible(Command command, bool visible) = 0;
    // After registration the enter button shows the general directions as "Помощ".
    virtual void showHelpCaption() = 0;
    virtual void setAppearanceOffered(bool offered) = 0;
    virtual void disableMaterialInfo() = 0;

    // The entries are locked as registered; the entries shown are those given.
    virtual void lockRegistration(const StudentEntries &entries) = 0;
    // The entries as the results file records them (separators taken out).
    virtual void showEntries(const StudentEntries &entries) = 0;

    // A question's texts, each box from its first line, its choices without marks.
    virtual void showQuestion(const QuestionScreen &screen) = 0;
    virtual void setChoiceMarks(int slot, ChoiceMarks marks) = 0;
    virtual void setChoiceEnabled(int slot, bool enabled) = 0;
    // Selects the option button of a slot (0: none) without it counting as a selection.
    virtual void setCheckedChoice(int slot) = 0;
    virtual void focusQuestion() = 0;
    // The explanation box, from its first line.
    virtual void showExplanation(const QString &text) = 0;
    virtual void setScoreVisible(bool visible) = 0;
    virtual void showPercent(const QString &text) = 0;
    virtual void showGrade(const QString &text) = 0;

    virtual void setTimeVisible(bool visible) = 0;
    virtual void showTime(const QString &text, bool framed) = 0;
    virtual void showHold(const QString &text) = 0;
    virtual void hideHold() = 0;
    // The hold's effect: dots over the window for a moment, drawn from the platform's
    // random numbers.
    virtual void showHoldEffect() = 0;

    virtual void showPicture(PictureSet set, int question) = 0;
    virtual void hidePicture() = 0;
    virtual void setPictureEnabled(bool enabled) = 0;
    // The tiled reveal of question's explanation picture: an empty box, then tile by tile
    // (tiles 0..99), then the whole picture.
    virtual void beginReveal() = 0;
    virtual void paintRevealTile(int question, int tile) = 0;
    virtual void endReveal(int question) = 0;

    virtual void moveShapes(const ShapeUpdates &updates) = 0;
    // The height of the window's client area in twips, which the time ribbon is drawn in.
    virtual float clientHeightTwips() const = 0;

    // The one-second clock and the reveal's timer: started with the interval given, stopped.
    virtual void startClockTimer(int ms) = 0;
    virtual void stopClockTimer() = 0;
    virtual void startRevealTimer(int ms) = 0;
    virtual void stopRevealTimer() = 0;
};

class RunSession : public QObject
{
    Q_OBJECT

public:
    RunSession(Platform &platform, const TestBank &bank, RunView &view, QObject *parent = nullptr);
    ~RunSession() override;

    // The start-up sequence, in steps around the window's own: the drive, the test's
    // metadata, the paths and the configuration file's presence; then the settings, the
    // repeat guard, the limits and the run marker (each false when the program ended in
    // it); then, once the window has hidden the unused choices, the layout's snapshot;
    // then the start screen.
    bool openConfiguration();
    bool readConfiguration();
    void takeLayoutSnapshot();
    void showStartScreen();

    // The student's gestures.
    void enter(const StudentEntries &entries); // "Въведи", then "Помощ"
    void evaluate();                           // "Оцени"
    void explain();                            // "Обясни"
    void goBack();
    void goForward();
    void eliminate();                          // "?"
    void choose(int slot);                     // a click on an option button
    void confirmExit();                        // "Изход"
    void showMaterialInfo();                   // "Информация за материала на теста"
    // The client area has a new size (twips): before registration the ribbons follow it.
    void clientResized(float widthTwips, float heightTwips);

    // The clock's tick: counts every whole second passed since the clock started and
    // returns the milliseconds to the next one, or -1 when the clock no longer runs.
    int tick();
    // The reveal's tick: paints the next tile and returns the milliseconds to the next
    // one, or -1 once the reveal is over.
    int revealTick();

    // The program is ended from outside (the system's shutdown, a logout, a signal): a run
    // that reached a question is reported and the marker closed, with no message; a box
    // that is open is closed.
    void endFromOutside();
    // Ends the program: the timers stop, the marker is closed, the platform ends.
    void endProgram();

    bool ended() const { return m_ended; }
    bool registered() const { return m_registered; }
    bool messageOpen() const { return m_messagesOpen > 0; }
    bool clockRunning() const { return m_clockRunning; }
    bool revealRunning() const { return m_revealRunning; }

    const Settings &settings() const { return m_settings; }
    const GradeScale &gradeScale() const { return m_grades; }
    const RunState &run() const { return m_run; }
    // The question box's text at each position of the run, from the first, as it is shown
    // there; empty before the order of the questions is drawn.
    QStringList questionBoxTexts() const;
    const RibbonGeometry &ribbons() const { return m_ribbons; }
    const LayoutRatios &layoutRatios() const { return m_ratios; }
    quint8 driveType() const { return m_driveType; }
    QString testCode() const { return m_testCode; }
    QString configPath() const { return m_configPath; }
    QString markerPath() const { return m_markerPath; }
    QString resultsFileName() const { return m_resultsFileName; }
    QString percentText() const { return m_percentText; }
    QString gradeText() const { return m_gradeText; }
    StudentEntries entries() const { return m_entries; }

private:
    bool ask(quint8 code);
    void showMessageAndEnd(quint8 code);

    // start-up
    bool repeatGuard();
    void setLimitSeconds();
    bool checkRunMarker();
    void createRunMarker();
    void closeRunMarker();

    // registration and the question shown
    void startRun(StudentEntries entries);
    void drawOrders();
    void loadQuestion();
    void showQuestion();
    void markAnswers();
    void markChoice(int slot, ChoiceMarks marks);
    void clearFeedback();
    void lockChoices();
    void unlockChoices();
    void applyLockDecision(bool forward);
    void restoreChosenAnswer();
    void showQuestionPicture();
    void evaluateScore();
    void showScoreTexts();

    // the results file and the end
    void deriveResultsFileName();
    bool appendResults(const QStringList &lines);
    void writeRegistrationLine();
    void finishRun();
    void writeFinalReport();

    // the clock, the hold and the ribbons
    void startClock();
    void countSecond();
    void endByTime();
    void updateTimeLabel();
    void showPenaltyHold();
    void resetTimeRibbon();
    void advanceTimeRibbon();
    void advanceAnswerRibbon();
    void advanceBottomRibbon();
    void startReveal();

    Platform &m_platform;
    const TestBank &m_bank;
    RunView &m_view;

    Settings m_settings;
    GradeScale m_grades;
    RunState m_run;
    LayoutRatios m_ratios;
    RibbonGeometry m_ribbons;
    bool m_layoutSnapshotTaken = false;
    std::array<ChoiceMarks, 7> m_marks{}; // slots 1..6

    quint8 m_driveType = 0;
    QString m_testCode;
    QString m_configPath;
    QString m_markerPath;
    QString m_resultsFileName;
    QChar m_separator;
    RunMarker m_marker;
    StudentEntries m_entries;
    QString m_percentText = QStringLiteral("%");
    QString m_gradeText = QStringLiteral("Оценка");

    bool m_ended = false;
    bool m_registered = false;
    bool m_finishing = false; // the report is being written
    bool m_endedFromOutside = false; // nobody answers a message any more
    bool m_timeUp = false;    // the test's time ran out while a message was open
    int m_messagesOpen = 0;

    // The run's clock: the steady time it was (re)started at and the seconds counted since.
    bool m_clockRunning = false;
    qint64 m_clockStart = 0;
    qint64 m_clockCounted = 0;
    // The reveal: its start on the steady clock and the sum of its gaps so far, so that each
    // tile is aimed at its own moment and late ticks do not add up.
    bool m_revealRunning = false;
    qint64 m_revealStart = 0;
    qint64 m_revealPlanned = 0;
    int m_revealGap = 0;
};

} // namespace dlt
