// The main window: it shows one run of the built-in test. The run itself, every rule of it,
// is the RunSession's; the window builds the controls, forwards the student's gestures and
// its timers' ticks to the session, and shows what the session tells it.
#pragma once

#include "config/settings.h"
#include "layout/layout.h"
#include "layout/ribbons.h"
#include "run/runstate.h"
#include "session/session.h"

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

struct FormControl;

class GlyphWarmUp;

class Platform;
class TestBank;
class ProportionalLayout;
class PictureViewer;
class RibbonShape;

// How long the penalty hold's dots stay on the window.
inline constexpr int HoldEffectMs = 300;

class MainForm : public QMainWindow, private RunView
{
    Q_OBJECT

public:
    MainForm(Platform &platform, const TestBank &bank, QWidget *parent = nullptr);
    ~MainForm() override;

    // The start-up sequence; false when the program ended during it.
    bool Load();
    // True once the program has ended: from then on no handler does anything.
    bool Ended() const { return m_session.ended(); }
    // The system ends the program (shutdown, logout): the run is reported as at its end.
    void endFromOutside() { m_session.endFromOutside(); }

    const RunSession &session() const { return m_session; }
    const Settings &settings() const { return m_session.settings(); }
    const GradeScale &gradeScale() const { return m_session.gradeScale(); }
    const RunState &run() const { return m_session.run(); }
    const RibbonGeometry &ribbons() const { return m_session.ribbons(); }
    const LayoutRatios &layoutRatios() const { return m_session.layoutRatios(); }
    const QStringList &appearanceList() const { return m_appearance; }
    quint8 driveType() const { return m_session.driveType(); }
    QString testCode() const { return m_session.testCode(); }
    QString configPath() const { return m_session.configPath(); }
    QString markerPath() const { return m_session.markerPath(); }
    QString resultsFileName() const { return m_session.resultsFileName(); }

public slots:
    void onTimer1();
    void onTimer2();
    // Takes the penalty hold's dots off the window (they go by themselves after HoldEffectMs).
    void clearHoldEffect();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    QWidget *makeControl(const FormControl &row); // one control of the design's table
    void buildMenus();
    void fillFontList();

    // Runs a gesture in the session, then brings the answers' keyboard stop and their
    // screen-reader names up to date with what it changed.
    template<typename Gesture>
    void forward(Gesture gesture);
    void onCommand(Command command);
    void showAppearanceDialog();
    void applyAppearance();
    void showHelpText(const QString &text);
    void onCopyKey();
    void onTextBoxMouse(QPlainTextEdit *box, Qt::MouseButton button);
    // Names each option button after its choice box, with the marks the box shows, and
    // describes the question and choice boxes by their tooltips.
    void describeChoices();
    void updateAnswerTabStop();
    QPushButton *button(Command command) const { return m_commands[size_t(command)]; }
    // The question box, the six choice boxes and the explanation box, in that order.
    std::array<QPlainTextEdit *, 8> textBoxes() const;

    // RunView: what the session shows.
    void setTitle(const QString &title) override;
    void setCommandEnabled(Command command, bool enabled) override;
    void setCommandVisible(Command command, bool visible) override;
    void showHelpCaption() override;
    void setAppearanceOffered(bool offered) override;
    void disableMaterialInfo() override;
    void lockRegistration(const StudentEntries &entries) override;
    void showEntries(const StudentEntries &entries) override;
    void showQuestion(const QuestionScreen &screen) override;
    void setChoiceMarks(int slot, ChoiceMarks marks) override;
    void setChoiceEnabled(int slot, bool enabled) override;
    void setCheckedChoice(int slot) override;
    void focusQuestion() override;
    void showExplanation(const QString &text) override;
    void setScoreVisible(bool visible) override;
    void showPercent(const QString &text) override;
    void showGrade(const QString &text) override;
    void setTimeVisible(bool visible) override;
    void showTime(const QString &text, bool framed) override;
    void showHold(const QString &text) override;
    void hideHold() override;
    void showHoldEffect() override;
    void showPicture(PictureSet set, int question) override;
    void hidePicture() override;
    void setPictureEnabled(bool enabled) override;
    void beginReveal() override;
    void paintRevealTile(int question, int tile) override;
    void endReveal(int question) override;
    void moveShapes(const ShapeUpdates &updates) override;
    float clientHeightTwips() const override;
    void startClockTimer(int ms) override;
    void stopClockTimer() override;
    void startRevealTimer(int ms) override;
    void stopRevealTimer() override;

    Platform &m_platform;
    const TestBank &m_bank;
    RunSession m_session;
    QStringList m_appearance; // the appearance dialog's list: colours, fonts, sizes
    bool m_selectingInCode = false;

    // The controls; their objectNames are the design's ("Text_otg(0)", "cmdTest(4)"...).
    QWidget *m_surface = nullptr;
    ProportionalLayout *m_layout = nullptr;
    QPlainTextEdit *m_questionBox = nullptr;          // Text_otg(0)
    std::array<QPlainTextEdit *, 7> m_choiceBoxes{};  // Text_otg(1..6); 0 unused
    QPlainTextEdit *m_explanationBox = nullptr;       // Text_otg(7)
    std::array<QRadioButton *, 7> m_choiceButtons{};  // Otgowor(1..6); 0 unused
    QButtonGroup *m_answerGroup = nullptr;
    QFrame *m_answerFrame = nullptr;                  // Frame1
    GlyphWarmUp *m_warmUp = nullptr; // owned as a child
    // The caption "Въведи" takes once the student is registered and explanations are shown.
    static inline const QString HelpCaption = QStringLiteral("Помощ");
    std::array<QPushButton *, CommandCount> m_commands{}; // cmdTest(0..5)
    QLabel *m_timeLabel = nullptr;                    // Label1(0)
    QLabel *m_fontCaption = nullptr;                  // Label1(1)
    QLineEdit *m_nameBox = nullptr;                   // Text_Dru(0)
    QLineEdit *m_counterBox = nullptr;                // Text_Dru(1)
    QLineEdit *m_percentBox = nullptr;                // Text_Dru(2)
    QLineEdit *m_gradeBox = nullptr;                  // Text_Dru(3)
    QLineEdit *m_holdBox = nullptr;                   // Text_Dru(4): the entry notice, then the hold
    QPlainTextEdit *m_directionsBox = nullptr;        // Text_Dru(5), hidden: the start instructions
    QComboBox *m_numberCombo = nullptr;               // klas(0)
    QComboBox *m_classCombo = nullptr;                // klas(1)
    std::array<RibbonShape *, RibbonShapeCount> m_ribbonShapes{}; // Shape_Lenta(0..6)
    PictureViewer *m_picture = nullptr;               // Picture_T
    QListWidget *m_fontList = nullptr;                // List_font(1)
    QTimer *m_clockTimer = nullptr;                   // Timer1
    QTimer *m_revealTimer = nullptr;                  // Timer2
    QLabel *m_holdEffect = nullptr;                   // the penalty hold's dots while they show

    QAction *m_exitAction = nullptr;                  // mnuKrajtest
    QAction *m_appearanceAction = nullptr;            // mnu_cwiat_fint
    QMenu *m_helpMenu = nullptr;                      // mnu_help
    QAction *m_materialInfoAction = nullptr;          // mnu_help_dopuln_pomosh
    QAction *m_testAuthorAction = nullptr;            // awtor_T
};

} // namespace dlt
