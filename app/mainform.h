// The main window: it owns all the program's state for its life and shows one run of the
// built-in test.
#pragma once

#include "config/settings.h"
#include "run/runstate.h"
#include "ui/layout.h"
#include "ui/ribbons.h"

#include "assess/labfiles.h"

#include <QFile>
#include <QMainWindow>

#include <array>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace dlt {

class Platform;
class TestBank;
class ProportionalLayout;
class PictureViewer;
class RibbonShape;

inline constexpr auto ProgramVersion = "1.21";
// How long the penalty hold's dots stay on the window.
inline constexpr int HoldEffectMs = 300;

class MainForm : public QMainWindow
{
    Q_OBJECT

public:
    MainForm(Platform &platform, const TestBank &bank, QWidget *parent = nullptr);
    ~MainForm() override;

    // The start-up sequence; false when the program ended during it.
    bool Load();
    // True once the program has ended: from then on no handler does anything.
    bool Ended() const { return m_ended; }

    // Shows message `code` modally and returns "Yes" or "No".
    QString Greska_Otgowor1(quint8 code);
    void ShowMessageAndEnd(quint8 code);
    void Poema_Nastrojki();

    const Settings &settings() const { return m_settings; }
    const GradeScale &gradeScale() const { return m_grades; }
    const RunState &run() const { return m_run; }
    const RibbonGeometry &ribbons() const { return m_ribbons; }
    const LayoutRatios &layoutRatios() const { return m_ratios; }
    const QStringList &appearanceList() const { return AppearanceList; }
    quint8 driveType() const { return DriveType; }
    QString testCode() const { return TestCode; }
    QString configPath() const { return ConfigPath; }
    QString markerPath() const { return MarkerPath; }
    QString resultsFileName() const { return ResultsFileName; }

public slots:
    // The system ends the program (logout, shutdown, a signal): the run ends as through
    // "Изход", without a message box; its report is written, its marker closed.
    void endBySystem();
    void onTimer1();
    void onTimer2();
    // Takes the penalty hold's dots off the window (they go by themselves after HoldEffectMs).
    void clearHoldEffect();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenus();

    // start-up
    void CheckDriveType();
    bool CheckConfigFile(const QString &path);
    void FillFontList();
    bool ReadConfig(const QString &path);
    bool RepeatGuard();
    void SetLimitSeconds();
    bool CheckRunMarker();
    void CreateRunMarker();
    void CloseRunMarker();
    void SnapshotLayout();
    void LoadPermutationTables();

    // commands and menus
    void onCommand(int index);
    void ConfirmExit();
    void EndProgram();
    void ShowAppearanceDialog();
    void ApplyAppearance();
    void showHelpText(const QString &text);
    void onMaterialInfo();
    void onTextCopyKey(QObject *watched);
    void onTextBoxMouse(QPlainTextEdit *box, Qt::MouseButton button);

    // registration and order
    void StartRun();
    int FindEmptyEntry() const;
    // question display and explanation
    void LoadQuestion();
    void ResolveQuestion();
    void ShowQuestion();
    void MarkChoices(int mode);
    void ClearFeedback();
    void LockChoices();
    void UnlockChoices();
    void ApplyLockDecision(bool forward);
    void ExplainQuestion();
    // answering
    void onChoiceSelected(int slot);
    void RestoreChosenAnswer();
    void EliminateWrongChoice();
    void clearChoiceButtons();
    // Names each option button after its choice box, with the marks the box shows, and
    // describes the question and choice boxes by their tooltips.
    void DescribeChoices();
    // navigation
    void GoNext();
    void GoPrevious();
    // scoring
    void EvaluateScore();
    void ShowGrade();
    // results
    void BuildResultsFileName();
    void WriteRegistrationLine();
    void FinishRun();
    void WriteFinalReport();
    bool appendResults(const QStringList &lines);
    // timers, ribbons and pictures
    void StartClock();
    void CountSecond();
    void EndByTime();
    void UpdateTimeLabel();
    void ShowPenaltyHold();
    void ResetTimeRibbon();
    void AdvanceTimeRibbon();
    void AdvanceAnswerRibbon();
    void AdvanceBottomRibbon();
    void ShowQuestionPicture();
    void StartReveal();
    void PaintRevealTile(int step);
    void applyShapeUpdates(const ShapeUpdates &updates);

    Platform &m_platform;
    const TestBank &m_bank;

    // Settings, grades, the run and the layout state.
    Settings m_settings;
    GradeScale m_grades;
    RunState m_run;
    LayoutRatios m_ratios;
    RibbonGeometry m_ribbons;
    bool m_layoutSnapshotTaken = false;
    bool m_ribbonsFromScreen = false;
    QStringList AppearanceList;

    quint8 DriveType = 0;
    QString TestCode;
    QString ConfigPath;
    QString MarkerPath;
    QString ResultsFileName;
    QChar FieldSeparator;
    RunMarker m_marker;
    bool m_ended = false;
    bool m_endingBySystem = false;
    bool m_registered = false;
    bool m_ignoreSelection = false;
    int m_messagesOpen = 0;
    // The run's clock: the steady time it was (re)started at and the seconds counted since.
    qint64 m_clockStart = 0;
    qint64 m_clockCounted = 0;
    bool m_timeUp = false;      // the test's time ran out while a message was open
    bool m_finishing = false;   // FinishRun is writing the report

    // Controls, by the names and indices of the design.
    std::array<QPlainTextEdit *, 8> Text_otg{};
    std::array<QPushButton *, 6> cmdTest{};
    std::array<QRadioButton *, 7> Otgowor{}; // 1..6
    QButtonGroup *m_answerGroup = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<QLineEdit *, 5> Text_Dru{}; // 0..4; 5 is the hidden multi-line box below
    QPlainTextEdit *Text_Dru5 = nullptr;
    std::array<QComboBox *, 2> klas{};
    std::array<RibbonShape *, 7> Shape_Lenta{};
    PictureViewer *Picture_T = nullptr;
    QListWidget *List_font1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    ProportionalLayout *m_layout = nullptr;
    QWidget *m_surface = nullptr;
    QLabel *m_holdEffect = nullptr; // the penalty hold's dots while they show

    QAction *mnuKrajtest = nullptr;
    QAction *mnu_cwiat_fint = nullptr;
    QMenu *mnu_help = nullptr;
    QAction *mnu_help_Za_Test = nullptr;
    QAction *mnu_help_Odobr_uchebn = nullptr;
    QAction *mnu_help_Ochakw_rez = nullptr;
    QAction *mnu_help_dopuln_pomosh = nullptr;
    QAction *mnu_help_dopuln_wypros = nullptr;
    QMenu *mnu_awtori = nullptr;
    QAction *awtor_T = nullptr;
    QAction *awtor_P = nullptr;
};

} // namespace dlt
