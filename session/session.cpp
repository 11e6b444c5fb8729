#include "session/session.h"

#include "assess/score.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "config/configfile.h"
#include "config/messages.h"
#include "platform/platform.h"
#include "run/display.h"
#include "run/order.h"
#include "run/permutationtables.h"

#include <QBuffer>
#include <QTimer>

#include <span>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

const auto FixedDiskNotice = u"Програмата работи коректно, само ако е инсталирана на твърд диск!"_s;

// Minutes beyond 546 would not fit the 16-bit seconds: they are held at 546.
qint16 LimitFromMinutes(qint16 minutes)
{
    return qint16(qMin<int>(minutes, 546) * 60);
}

// The reveal's gap after a step: it grows by 2 ms to the middle of the reveal and shrinks
// again, 5 s in all.
int NextRevealGap(int gap, int step)
{
    return qMax(0, gap + (step <= 50 ? 2 : -2));
}

} // namespace

RunSession::RunSession(Platform &platform, const TestBank &bank, RunView &view, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_bank(bank)
    , m_view(view)
{
}

RunSession::~RunSession()
{
    closeRunMarker();
}

// ---------------------------------------------------------------------------------------
// Messages and the end of the program

bool RunSession::ask(quint8 code)
{
    // The run's clock goes on while a message is open (see tick).
    ++m_messagesOpen;
    const bool yes = m_platform.Ask(CatalogueMessage(code, m_configPath, m_resultsFileName));
    --m_messagesOpen;
    return yes;
}

void RunSession::showMessageAndEnd(quint8 code)
{
    ask(code);
    endProgram();
}

void RunSession::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    m_clockRunning = false;
    m_revealRunning = false;
    m_view.stopClockTimer();
    m_view.stopRevealTimer();
    closeRunMarker();
    m_platform.EndProgram();
}

void RunSession::endFromOutside()
{
    if (m_ended)
        return;
    m_endedFromOutside = true;
    // A box that is open answers No; a report that is being written ends its own way.
    m_platform.CloseMessage();
    if (m_finishing)
        return;
    if (m_registered)
        finishRun();
    else
        endProgram();
}

void RunSession::confirmExit()
{
    if (m_ended || !ask(MessageCode::ConfirmExit))
        return;
    if (m_driveType == DriveKind::Fixed) {
        // Only a marker this run made is deleted; whatever else stands in its place stays.
        const bool made = m_marker.isOpen();
        closeRunMarker();
        if (made)
            m_marker.removeOwn();
    }
    finishRun();
}

// ---------------------------------------------------------------------------------------
// Start-up

bool RunSession::openConfiguration()
{
    // The drive decides whether anything may be written.
    m_driveType = m_platform.DriveType();
    if (m_driveType != DriveKind::Fixed)
        m_platform.Notify(FixedDiskNotice);
    // The test's metadata.
    m_testCode = m_bank.metadataRow(3).toUpper();
    m_run.QuestionCount = quint8(qBound(0, int(RoundHalfEven(LeadingNumber(m_bank.metadataRow(4)))), MaxQuestions));
    m_run.ChoiceCount = quint8(qBound(0, int(RoundHalfEven(LeadingNumber(m_bank.metadataRow(5)))), MaxChoices));
    m_view.setTitle(m_bank.metadataRow(0) + u"Версия "_s + QString::fromLatin1(ProgramVersion));
    // The paths, rooted at the current drive.
    m_configPath = u"\\TEST\\"_s + m_testCode + u".CFG"_s;
    m_markerPath = u"\\TEST\\"_s + m_testCode + u".0AS"_s;
    // The configuration file must be there, a whole number of records long, and a file of
    // its own place: a link there is not followed.
    const FolderEntry config = InspectEntry(m_platform.LocalPath(m_configPath));
    if (config.kind != FolderEntry::Kind::File || config.size % RecordSize != 0) {
        showMessageAndEnd(MessageCode::ConfigMissing);
        return false;
    }
    return true;
}

bool RunSession::readConfiguration()
{
    std::optional<QByteArray> bytes = ReadRegularFile(m_platform.LocalPath(m_configPath));
    QBuffer file(bytes ? &*bytes : nullptr);
    ConfigData data;
    if (!bytes || !file.open(QIODevice::ReadOnly) || ReadConfig(file, data) != ConfigStatus::Ok) {
        showMessageAndEnd(MessageCode::ConfigUnreadable);
        return false;
    }
    file.close();
    m_settings = data.settings;
    for (int k = 1; k <= data.grades.GradeCount; ++k) {
        m_grades.GradeThreshold[k] = data.grades.GradeThreshold[k];
        m_grades.GradeText[k] = data.grades.GradeText[k];
    }
    m_grades.GradeCount = data.grades.GradeCount;
    ApplyCorrections(m_settings, m_driveType);
    if (!m_settings.offersAppearance())
        m_view.setAppearanceOffered(false);
    if (m_settings.writesResults() && !repeatGuard())
        return false;
    setLimitSeconds();
    if (!checkRunMarker())
        return false;
    createRunMarker();
    return true;
}

bool RunSession::repeatGuard()
{
    deriveResultsFileName();
    if (MinimumInterval(m_settings.repeatPause()) == 0)
        return true;
    const FolderEntry results = InspectEntry(m_platform.LocalPath(m_resultsFileName));
    if (results.kind == FolderEntry::Kind::File
        && RepeatTooEarly(results.lastWrite, m_platform.Now(), m_settings.repeatPause())) {
        showMessageAndEnd(MessageCode::RepeatTooEarly);
        return false;
    }
    return true;
}

void RunSession::setLimitSeconds()
{
    m_run.LimitSeconds = 1;
    if (m_settings.limitsQuestionTime())
        m_run.LimitSeconds = LimitFromMinutes(m_settings.questionMinutes());
    if (m_settings.limitsTestTime())
        m_run.LimitSeconds = LimitFromMinutes(m_settings.testMinutes());
}

bool RunSession::checkRunMarker()
{
    // Only a regular file is a marker: a link in its place is neither followed nor removed.
    const QString local = m_platform.LocalPath(m_markerPath);
    const FolderEntry marker = InspectEntry(local);
    if (marker.kind != FolderEntry::Kind::File)
        return true;
    // An empty marker is a run in progress on this machine (or one that never ended).
    if (marker.size == 0) {
        showMessageAndEnd(MessageCode::RunMarkerBusy);
        return false;
    }
    if (m_driveType == DriveKind::Fixed)
        RemoveRegularFile(local);
    return true;
}

void RunSession::createRunMarker()
{
    if (m_driveType != DriveKind::Fixed)
        return;
    // A marker that cannot be created after a few tries is done without: the run goes on.
    // So is one whose place holds something other than a file of its own (a folder, a link,
    // a named pipe, which would hold the program until something reads it): it is left as
    // it is.
    const QString local = m_platform.LocalPath(m_markerPath);
    for (int attempt = 0; attempt < 3 && !m_marker.isOpen(); ++attempt) {
        if (!m_marker.create(local) && InspectEntry(local).kind == FolderEntry::Kind::Other)
            return;
    }
}

void RunSession::closeRunMarker()
{
    // The marker's one line, a single blank, is written when it is closed.
    m_marker.close();
}

void RunSession::takeLayoutSnapshot()
{
    m_ratios = SnapshotLayout(DesignClientWidth, DesignClientHeight, m_run.ChoiceCount);
    m_ribbons = SnapshotRibbons(m_ratios, DesignClientWidth, DesignClientHeight, m_run.QuestionCount,
                                m_run.LimitSeconds);
    m_layoutSnapshotTaken = true;
}

void RunSession::showStartScreen()
{
    m_run.counters.CurrentQuestion = 0;
    showQuestionPicture();
    m_revealRunning = false;
    m_view.stopRevealTimer();
    m_view.setCommandEnabled(Command::Forward, true);
}

void RunSession::clientResized(float widthTwips, float heightTwips)
{
    // The ribbons draw in the coordinates the controls have once the window has its final
    // size, which it reaches only after the snapshot (it opens maximised).
    if (m_ended || !m_layoutSnapshotTaken || m_registered)
        return;
    m_ribbons = SnapshotRibbons(m_ratios, widthTwips, heightTwips, m_run.QuestionCount, m_run.LimitSeconds);
}

// ---------------------------------------------------------------------------------------
// Registration

void RunSession::enter(const StudentEntries &entries)
{
    if (m_ended)
        return;
    if (m_run.counters.CurrentQuestion == 0)
        startRun(entries);
    else
        m_view.showExplanation(m_bank.explanation(0));
}

void RunSession::startRun(StudentEntries entries)
{
    if (m_settings.requiresRegistration()) {
        if (entries.name.isEmpty() || entries.number.isEmpty() || entries.className.isEmpty()) {
            ask(MessageCode::RegistrationIncomplete);
            return;
        }
    } else if (entries.name.isEmpty()) {
        entries.name = u"Анонимен"_s;
    }

    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
        m_view.setChoiceEnabled(slot, true);
    if (!m_settings.showsExplanations()) {
        m_view.setCommandEnabled(Command::Enter, false);
        m_view.setCommandVisible(Command::Enter, false);
    } else {
        m_view.showHelpCaption();
    }
    // The entries are locked: the results file reads them as registered.
    m_entries = entries;
    m_view.lockRegistration(m_entries);

    drawOrders();
    m_registered = true;

    m_view.setTimeVisible(true);
    m_view.setCommandEnabled(Command::Evaluate, m_settings.mayEvaluate());
    m_view.setCommandEnabled(Command::Explain, m_settings.showsExplanations() || m_settings.marksCorrectAnswer());
    m_view.setCommandEnabled(Command::Back, m_settings.mayGoBack());
    m_view.setCommandEnabled(Command::Forward, true);
    startClock();
    m_view.setTimeVisible(m_settings.showsTime());
    m_view.setCommandVisible(Command::Eliminate, m_settings.offersElimination());

    writeRegistrationLine();
    if (m_ended)
        return;
    goForward();
}

void RunSession::drawOrders()
{
    ResetGradeScale(m_grades);
    m_run.RequiredCount = RequiredCountFor(m_settings, m_run.QuestionCount);
    m_view.setTitle(m_bank.metadataRow(1));
    const OrderDraw draw = BuildQuestionOrder(m_platform, m_settings, m_run.QuestionCount, m_run.ChoiceCount);
    m_run.OrderStep = draw.OrderStep;
    m_run.OrderOffset = draw.OrderOffset;
    m_run.ChoiceOrder = draw.ChoiceOrder;
    m_run.ChoicePool = draw.ChoicePool;
    ResetRunArrays(m_run);
    m_percentText.clear();
    m_gradeText.clear();
    m_view.showPercent(m_percentText);
    m_view.showGrade(m_gradeText);
}

// ---------------------------------------------------------------------------------------
// The question shown and its explanation

void RunSession::loadQuestion()
{
    m_marks = {}; // a question is shown without marks
    m_run.counters.CurrentQuestion =
        qint16(QuestionOrder(m_run.OrderStep, m_run.OrderOffset, m_run.QuestionCount, m_run.counters.Position));
    showQuestion();
}

QStringList RunSession::questionBoxTexts() const
{
    QStringList texts;
    if (!m_registered || m_run.OrderStep == 0)
        return texts;
    for (int position = 1; position <= m_run.QuestionCount; ++position) {
        const int q = QuestionOrder(m_run.OrderStep, m_run.OrderOffset, m_run.QuestionCount, position);
        texts << QuestionBoxText(position, m_bank.questionText(q));
    }
    return texts;
}

void RunSession::showQuestion()
{
    const int q = m_run.counters.CurrentQuestion;
    QuestionScreen screen;
    screen.question = QuestionBoxText(m_run.counters.Position, m_bank.questionText(q));
    screen.weightTip = WeightTooltip(m_settings, m_bank.weightRow(q));
    screen.hintTip = HintTooltip(m_settings, m_bank.answerRow(q, 0));
    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot) {
        const int row = m_run.ChoiceOrder.at(slot - 1).digitValue();
        screen.choices << ChoicePrefix(m_settings.choicePrefixStyle(), slot) + m_bank.answerRow(q, row);
    }
    const qint16 correct = CorrectSlotFor(m_run.ChoiceOrder, m_bank.correctAnswerRow(q));
    if (correct > 0)
        m_run.CorrectChoice[q] = correct;
    screen.counter = CounterText(m_run.counters.Position, m_run.counters.MaxPosition, m_run.QuestionCount);
    m_view.showQuestion(screen);
}

void RunSession::markChoice(int slot, ChoiceMarks marks)
{
    m_marks[size_t(slot)] = marks;
    m_view.setChoiceMarks(slot, marks);
}

// The correct choice in bold and, when the student chose another, that one underlined;
// the marks already there stay.
void RunSession::markAnswers()
{
    const int q = m_run.counters.CurrentQuestion;
    auto valid = [this](int slot) { return slot >= 1 && slot <= m_run.ChoiceCount; };
    const int correct = m_run.CorrectChoice[q];
    const int chosen = m_run.ChosenAnswer[q];
    if (valid(correct))
        markChoice(correct, {true, m_marks[size_t(correct)].wrong});
    if (chosen != correct && valid(chosen))
        markChoice(chosen, {m_marks[size_t(chosen)].correct, true});
}

void RunSession::clearFeedback()
{
    m_view.showExplanation(u" "_s);
    m_percentText.clear();
    m_gradeText.clear();
    m_view.showPercent(m_percentText);
    m_view.showGrade(m_gradeText);
}

void RunSession::lockChoices()
{
    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
        m_view.setChoiceEnabled(slot, false);
    m_view.setCommandEnabled(Command::Eliminate, false);
}

void RunSession::unlockChoices()
{
    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
        m_view.setChoiceEnabled(slot, true);
}

void RunSession::applyLockDecision(bool forward)
{
    const RunCounters &c = m_run.counters;
    if (ChoicesUnlocked(m_settings, m_run.ChosenAnswer[c.CurrentQuestion], c.Position, c.MaxPosition, forward))
        unlockChoices();
    else
        lockChoices();
}

void RunSession::explain()
{
    if (m_ended)
        return;
    const int q = m_run.counters.CurrentQuestion;
    if (m_run.ChosenAnswer[q] < 1)
        return;
    if (m_settings.givesFeedback())
        lockChoices();
    if (m_settings.showsExplanations()) {
        m_view.showExplanation(m_bank.explanation(q));
        m_run.PictureSource = 0;
        if (m_bank.hasPicture(PictureSet::Question, q))
            m_run.PictureSource = 1;
        if (m_bank.hasPicture(PictureSet::Explanation, q))
            m_run.PictureSource = 2;
        if (m_run.PictureSource == 0) {
            m_view.hidePicture();
        } else if (m_run.PictureSource == 2) {
            if (m_settings.revealsTiled())
                startReveal();
            else
                m_view.showPicture(PictureSet::Explanation, q);
        }
    }
    if (m_settings.marksCorrectAnswer())
        markAnswers();
}

// ---------------------------------------------------------------------------------------
// Answering and the elimination help

void RunSession::choose(int slot)
{
    if (m_ended || !m_registered)
        return;
    RecordSelection(m_run, slot);
}

// The answer given earlier is selected again when the student may go back; selecting it
// counts as a selection, as a click would.
void RunSession::restoreChosenAnswer()
{
    m_view.setCheckedChoice(0);
    const int chosen = m_run.ChosenAnswer[m_run.counters.CurrentQuestion];
    if (chosen > 0 && chosen <= m_run.ChoiceCount && m_settings.mayGoBack()) {
        m_view.setCheckedChoice(chosen);
        choose(chosen);
    }
}

void RunSession::eliminate()
{
    if (m_ended || !ask(MessageCode::EliminateChoice) || m_ended)
        return;
    m_view.setCommandEnabled(Command::Eliminate, false);
    const int q = m_run.counters.CurrentQuestion;
    const int k = EliminatedSlot(q, m_run.ChoiceCount, m_run.CorrectChoice[q]);
    if (k >= 1 && k <= m_run.ChoiceCount) {
        markChoice(k, {m_marks[size_t(k)].correct, true});
        m_view.setChoiceEnabled(k, false);
    }
    m_run.HelpUsed[q] = 1;
}

// ---------------------------------------------------------------------------------------
// Moving between questions

void RunSession::goForward()
{
    if (m_ended)
        return;
    if (!m_registered) {
        ask(MessageCode::RegistrationIncomplete);
        return;
    }
    RunCounters &c = m_run.counters;
    // The last obligatory question ends the test, answered or not.
    if (c.Position == m_run.RequiredCount && m_settings.endsAtLastRequired() && !m_settings.mayGoBack()) {
        finishRun();
        return;
    }
    if (c.Position == m_run.QuestionCount)
        return;
    if (m_run.ChosenAnswer[c.CurrentQuestion] <= 0 && !m_settings.mayGoBack()) {
        if (!ask(MessageCode::LeaveUnanswered) || m_ended)
            return;
    }
    if (c.Position < m_run.QuestionCount && (m_run.ChosenAnswer[c.CurrentQuestion] > 0 || m_settings.maySkip()))
        ++c.Position;
    c.MaxPosition = qMax(c.MaxPosition, c.Position);
    loadQuestion();
    restoreChosenAnswer();
    showQuestionPicture();
    clearFeedback();
    applyLockDecision(true);
    if (m_settings.limitsQuestionTime())
        m_run.QuestionElapsed = 0;
    if (m_ribbons.AnswerRibbonDone < 1 && m_settings.drawsAnswerRibbon() && c.MaxPosition > 1)
        advanceAnswerRibbon();
    else
        m_ribbons.AnswerRibbonDone = 0;
    if (c.MaxPosition > 1)
        resetTimeRibbon();
    if (m_run.ChosenAnswer[c.CurrentQuestion] < 0)
        m_run.ChosenAnswer[c.CurrentQuestion] = 0;
    m_view.setCommandEnabled(Command::Eliminate, true);
    // The keyboard goes on from the question shown, so a screen reader reads it first.
    m_view.focusQuestion();
}

void RunSession::goBack()
{
    if (m_ended)
        return;
    RunCounters &c = m_run.counters;
    if (c.MaxPosition < 2)
        return;
    if (m_settings.mayGoBack()) {
        clearFeedback();
        if (c.Position > 1)
            --c.Position;
        loadQuestion();
        restoreChosenAnswer();
        m_view.focusQuestion();
    }
    showQuestionPicture();
    applyLockDecision(false);
    if (m_settings.limitsQuestionTime())
        m_run.QuestionElapsed = 0;
}

// ---------------------------------------------------------------------------------------
// Scoring and grading

void RunSession::evaluate()
{
    if (m_ended)
        return;
    if (m_run.ChosenAnswer[m_run.counters.CurrentQuestion] > 0 && m_run.counters.MaxPosition > 1)
        evaluateScore();
}

void RunSession::evaluateScore()
{
    const std::optional<qint16> percent = EvaluatePercent(m_run, m_bank, m_settings.eliminationCost());
    if (!percent)
        return;
    m_run.counters.Percent = *percent;
    if (m_ribbons.AnswerRibbonDone < 1 && m_settings.drawsAnswerRibbon()) {
        m_ribbons.AnswerRibbonDone = 1;
        advanceAnswerRibbon();
    } else {
        m_ribbons.AnswerRibbonDone = 0;
    }
    m_view.setScoreVisible(m_settings.mayEvaluate());
    if (m_run.counters.Position >= m_run.RequiredCount)
        showScoreTexts();
    if (m_run.ChosenAnswer[m_run.counters.CurrentQuestion] > 0)
        lockChoices();
}

void RunSession::showScoreTexts()
{
    m_percentText = PercentText(m_run.counters.Percent);
    m_gradeText = GradeFor(m_grades, m_run.counters.Percent);
    m_view.showPercent(m_percentText);
    m_view.showGrade(m_gradeText);
}

// ---------------------------------------------------------------------------------------
// The results file and the end of a run

void RunSession::deriveResultsFileName()
{
    m_resultsFileName = BuildResultsFileName(m_testCode, m_settings.resultsNumber(), m_settings.resultsFileKind());
    // The file is started afresh at every derivation of its name when the settings say so.
    if (m_driveType != DriveKind::Fixed || !m_settings.startsResultsAfresh())
        return;
    // A file is removed by its name alone, which needs no change of its attributes; a link
    // or anything else in its place is left (and refused at the write).
    RemoveRegularFile(m_platform.LocalPath(m_resultsFileName));
}

bool RunSession::appendResults(const QStringList &lines)
{
    const QByteArray bytes = EncodeLines(lines);
    const QString local = m_platform.LocalPath(m_resultsFileName);
    // A file held by a spreadsheet or a full disk must not lose the run silently: the user
    // may close the other program and try again, or give up knowingly.
    while (!AppendToFile(local, bytes)) {
        // Ended from outside, nobody answers: a box closed by that end allows one more try.
        if (m_endedFromOutside)
            return false;
        if (!ask(MessageCode::ResultsUnwritable) && !m_endedFromOutside)
            return false;
    }
    return true;
}

void RunSession::writeRegistrationLine()
{
    if (!m_settings.writesResults())
        return;
    deriveResultsFileName();
    m_separator = FieldSeparator(m_settings.resultsFileKind());
    // Separators and line breaks in the entries would break the file's structure.
    m_entries = {CleanEntry(m_entries.className), CleanEntry(m_entries.number), CleanEntry(m_entries.name)};
    m_view.showEntries(m_entries);
    appendResults({RegistrationLine(m_testCode, m_entries, m_platform.Now(), m_run.ChoiceOrder, m_separator)});
}

void RunSession::finishRun()
{
    if (m_finishing || m_ended)
        return;
    m_finishing = true;
    if (m_settings.writesResults())
        writeFinalReport();
    endProgram();
}

void RunSession::writeFinalReport()
{
    // A run that reached a question is always reported, whichever question is on screen.
    if (m_run.counters.MaxPosition < 1 || !m_settings.writesResults())
        return;
    deriveResultsFileName();
    m_separator = FieldSeparator(m_settings.resultsFileKind());
    evaluateScore();
    showScoreTexts();
    QStringList lines{ReportLine(m_percentText, m_gradeText, m_separator)};
    for (int f = 1; f <= m_run.QuestionCount; ++f) {
        m_run.counters.CurrentQuestion = qint16(f);
        advanceBottomRibbon();
        if (const std::optional<QString> line = QuestionLine(m_run, m_bank, m_testCode, m_entries, f, m_separator))
            lines << *line;
    }
    appendResults(lines);
}

void RunSession::showMaterialInfo()
{
    if (m_ended)
        return;
    if (!m_settings.showsHints() && m_run.counters.CurrentQuestion > 0) {
        m_view.disableMaterialInfo();
        return;
    }
    m_view.showExplanation(m_bank.explanation(0));
}

// ---------------------------------------------------------------------------------------
// The clock and the penalty hold

void RunSession::startClock()
{
    m_clockStart = m_platform.MonotonicMs();
    m_clockCounted = 0;
    m_clockRunning = true;
    m_view.startClockTimer(1000);
}

// The timer only wakes the session up; the seconds themselves are read off the steady
// clock, so a tick that comes late (a busy machine, the hold effect, a window being moved)
// counts every second that has passed, and the next tick is aimed at the next whole second.
// A run with a 20-minute limit thus ends 20 minutes after it started.
int RunSession::tick()
{
    if (m_ended || !m_clockRunning)
        return -1;
    // The condition is read anew after every second: a second may open a message, and the
    // ticks that come while it is open count on from inside it.
    while (!m_ended && m_clockRunning && !m_timeUp
           && (m_platform.MonotonicMs() - m_clockStart) / 1000 > m_clockCounted) {
        ++m_clockCounted;
        countSecond();
    }
    if (m_ended || !m_clockRunning)
        return -1;
    const qint64 intoSecond = (m_platform.MonotonicMs() - m_clockStart) % 1000;
    return int(1000 - intoSecond);
}

void RunSession::countSecond()
{
    RunCounters &c = m_run.counters;
    ++m_run.QuestionElapsed;
    ++m_run.TestElapsed;
    updateTimeLabel();
    if (m_settings.timeRibbon() > 0)
        advanceTimeRibbon();

    // At every fifth question reached, a run faster than the least average is held.
    const bool holdDue = c.MaxPosition % 5 == 0 && m_settings.holdsRushers()
                         && m_run.TestElapsed < qint32(m_settings.holdSecondsPerQuestion()) * c.MaxPosition;
    if (!holdDue) {
        m_view.hideHold();
        m_view.setCommandEnabled(Command::Forward, true);
        c.HoldStart = 0;
    } else {
        if (c.HoldStart == 0)
            c.HoldStart = qint16(qMin(m_run.TestElapsed, qint32(32767)));
        showPenaltyHold();
    }

    // The prompt never opens over another message: while one is open, this multiple of the
    // limit passes without it, and it comes again at the next.
    const bool limitMark = m_run.QuestionElapsed > 0 && m_run.QuestionElapsed % m_run.LimitSeconds == 0;
    if (limitMark && m_settings.limitsQuestionTime() && m_settings.maySkip()
        && c.MaxPosition < m_run.QuestionCount && m_messagesOpen == 0) {
        if (ask(MessageCode::NextQuestion) && !m_ended && !m_timeUp) {
            m_run.QuestionElapsed = 0;
            goForward();
        }
        if (m_ended)
            return;
    }
    if (m_run.QuestionElapsed > m_run.LimitSeconds && m_settings.limitsTestTime())
        endByTime();
}

// The test's time is up. When a message is open, it is closed first (as if answered No)
// and the run ends as soon as the event loop is back from it, with its report.
void RunSession::endByTime()
{
    if (m_ended || m_finishing)
        return;
    if (m_messagesOpen > 0) {
        if (!m_timeUp) {
            m_timeUp = true;
            QTimer::singleShot(0, this, [this] {
                m_timeUp = false;
                endByTime();
            });
        }
        m_platform.CloseMessage();
        return;
    }
    finishRun();
}

void RunSession::updateTimeLabel()
{
    const int q = m_run.counters.CurrentQuestion;
    if (m_run.QuestionSeconds[q] < 32767)
        ++m_run.QuestionSeconds[q];
    if (!m_settings.updatesTime())
        return;
    const auto seconds = [](qint16 minutes) { return qMin<int>(minutes, 546) * 60; };
    qint32 shown = m_run.QuestionElapsed;
    int limit = seconds(m_settings.testMinutes());
    if (m_settings.limitsQuestionTime()) {
        shown = m_run.QuestionSeconds[q];
        limit = seconds(m_settings.questionMinutes());
    }
    if (m_settings.countsTimeDown())
        m_view.showTime(u" T: "_s + QString::number(limit - m_run.QuestionElapsed) + u" s "_s, true);
    else
        m_view.showTime(u" t: "_s + QString::number(shown) + u"/"_s + QString::number(limit) + u" s "_s, false);
}

void RunSession::showPenaltyHold()
{
    RunCounters &c = m_run.counters;
    if (c.HoldStart == m_run.TestElapsed)
        m_view.showHoldEffect();
    m_view.setCommandEnabled(Command::Forward, false);
    const qint32 holdEnd = qint32(m_settings.holdSecondsPerQuestion()) * c.MaxPosition;
    if (m_settings.countsTimeDown())
        m_view.showHold(u"Наказателно задържане от: "_s + QString::number(holdEnd - m_run.TestElapsed) + u" [s]"_s);
    else
        m_view.showHold(u"Наказателно задържане от: "_s + QString::number(m_run.TestElapsed - c.HoldStart) + u"/"_s
                        + QString::number(holdEnd - c.HoldStart) + u" [s]"_s);
    m_run.QuestionElapsed = 0;
    m_run.QuestionSeconds[c.CurrentQuestion] = 0;
    resetTimeRibbon();
}

// ---------------------------------------------------------------------------------------
// Ribbons

void RunSession::resetTimeRibbon()
{
    ResetTimeRibbon(m_ribbons, m_ratios, m_view.clientHeightTwips(), m_run.LimitSeconds, m_settings.testMinutes());
}

void RunSession::advanceTimeRibbon()
{
    m_view.moveShapes(AdvanceTimeRibbon(m_ribbons, m_settings.timeRibbon(), m_run.LimitSeconds));
}

void RunSession::advanceAnswerRibbon()
{
    const int correct = CountCorrectAnswers(std::span<const qint16>(m_run.ChosenAnswer),
                                            std::span<const qint16>(m_run.CorrectChoice), m_run.QuestionCount);
    m_view.moveShapes(AdvanceAnswerRibbon(m_ribbons, m_run.counters.RibbonSteps, m_run.counters.Position,
                                          m_run.RequiredCount, correct));
}

void RunSession::advanceBottomRibbon()
{
    m_view.moveShapes(AdvanceBottomRibbon(m_ribbons, m_run.LimitSeconds));
}

// ---------------------------------------------------------------------------------------
// Pictures

void RunSession::showQuestionPicture()
{
    m_view.hidePicture();
    m_run.PictureSource = 0;
    const int q = m_run.counters.CurrentQuestion;
    if (m_bank.hasPicture(PictureSet::Question, q)) {
        m_run.PictureSource = 1;
        m_view.showPicture(PictureSet::Question, q);
    }
}

// The explanation picture comes tile by tile in one of the permutation tables' orders; the
// clock stands meanwhile.
void RunSession::startReveal()
{
    const int q = m_run.counters.CurrentQuestion;
    const int table = (m_run.OrderStep * q + m_run.OrderOffset) % PermutationTableCount;
    m_run.RevealTable = qint16(table == 0 ? PermutationTableCount : table);
    m_view.beginReveal();
    m_clockRunning = false;
    m_view.stopClockTimer();
    m_revealRunning = true;
    m_revealStart = m_platform.MonotonicMs();
    m_revealPlanned = 0;
    m_revealGap = 0;
    m_view.startRevealTimer(0);
    m_run.RevealStep = 1;
    if (const int next = revealTick(); next >= 0)
        m_view.startRevealTimer(next);
}

int RunSession::revealTick()
{
    if (m_ended || !m_revealRunning)
        return -1;
    m_view.setCommandEnabled(Command::Forward, false);
    m_view.setPictureEnabled(false);
    const qint32 step = m_run.RevealStep;
    const int q = m_run.counters.CurrentQuestion;
    const PermutationTable &table = PermutationTables()[size_t(m_run.RevealTable)];
    const auto found = std::find(table.begin(), table.end(), step);
    if (found != table.end())
        m_view.paintRevealTile(q, int(found - table.begin()));
    m_run.RevealStep = step + 1;
    if (step >= 100) {
        m_revealRunning = false;
        m_view.stopRevealTimer();
        if (!m_ended)
            startClock(); // the reveal's time is not counted
        // The forward button is back as the penalty hold has it.
        m_view.setCommandEnabled(Command::Forward, m_run.counters.HoldStart == 0);
        m_view.setPictureEnabled(true);
        m_view.endReveal(q);
        return -1;
    }
    // Each tile is aimed at its moment from the reveal's start, so that the time a step takes
    // does not add to its gap.
    m_revealGap = NextRevealGap(m_revealGap, int(step));
    m_revealPlanned += m_revealGap;
    return int(qMax<qint64>(0, m_revealStart + m_revealPlanned - m_platform.MonotonicMs()));
}

} // namespace dlt
