// The run: registration, showing questions, answering, moving, scoring, the results file
// and the clocks.
#include "app/mainform.h"

#include "app/boxtext.h"
#include "app/messages.h"
#include "app/permutationtables.h"
#include "app/platform.h"
#include "assess/results.h"
#include "assess/score.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "config/configfile.h"
#include "run/display.h"
#include "run/order.h"
#include "ui/pictureviewer.h"
#include "ui/ribbonshape.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

void setBoxFont(QPlainTextEdit *box, bool bold, bool underline)
{
    QFont font = box->font();
    font.setBold(bold);
    font.setUnderline(underline);
    box->setFont(font);
}

// Tab enters the answers at one option button and the arrows move between them. The toolkit
// keeps that stop on the button focused last, and once the elimination help or the lock has
// disabled it Tab would pass the answers by; so the stop is the selected button, or the
// first enabled one.
void setAnswerTabStop(const std::array<QRadioButton *, 7> &buttons, int choiceCount)
{
    QRadioButton *stop = nullptr;
    for (int slot = 1; slot <= choiceCount; ++slot) {
        QRadioButton *button = buttons[size_t(slot)];
        if (button->isEnabled() && (!stop || (button->isChecked() && !stop->isChecked())))
            stop = button;
    }
    if (!stop)
        return;
    for (int slot = 1; slot <= 6; ++slot) {
        QRadioButton *button = buttons[size_t(slot)];
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void setDescription(QWidget *control, const QString &description)
{
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Registration

int MainForm::FindEmptyEntry() const
{
    int found = 0;
    for (const QLineEdit *box : Text_Dru)
        if (box->text().isEmpty())
            found = 2;
    for (const QPlainTextEdit *box : Text_otg)
        if (box->toPlainText().isEmpty())
            found = 2;
    if (Text_Dru5->toPlainText().isEmpty())
        found = 2;
    for (const QComboBox *combo : klas)
        if (combo->currentText().isEmpty())
            found = 1;
    return found;
}

void MainForm::StartRun()
{
    if (m_settings[19] > 0) {
        if (FindEmptyEntry() != 0) {
            Greska_Otgowor1(MessageCode::RegistrationIncomplete);
            return;
        }
    } else if (Text_Dru[0]->text().isEmpty()) {
        Text_Dru[0]->setText(u"Анонимен"_s);
    }
    const QString name = Text_Dru[0]->text();
    Text_Dru[0]->setText(u"Генерирам последователността на въпросите"_s);

    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
        Otgowor[slot]->setEnabled(true);
    Text_Dru[0]->setCursor(Qt::ForbiddenCursor);

    if (m_settings[6] < 1) {
        cmdTest[0]->setEnabled(false);
        cmdTest[0]->hide();
    } else {
        cmdTest[0]->setText(u"Помощ"_s);
    }
    Text_Dru[4]->hide();
    Text_Dru[4]->setEnabled(false);

    // The entries are locked: the results file reads them from the first list entries.
    Text_Dru[0]->setEnabled(false);
    for (QComboBox *combo : klas) {
        const QString chosen = combo->currentText();
        combo->setItemText(0, chosen);
        combo->setCurrentIndex(0);
        combo->setEditText(chosen);
        combo->setEnabled(false);
    }

    Poema_Nastrojki();
    m_registered = true;

    Label1[0]->show();
    Label1[1]->hide();
    cmdTest[1]->setEnabled(m_settings[4] >= 1);
    cmdTest[2]->setEnabled(m_settings[6] >= 1 || m_settings[5] >= 1);
    cmdTest[3]->setEnabled(m_settings[3] >= 1);
    cmdTest[4]->setEnabled(true);
    StartClock();
    Label1[0]->setVisible(m_settings[10] >= 1);
    cmdTest[5]->setVisible(m_settings[20] >= 1);
    Text_Dru[0]->setText(name);

    WriteRegistrationLine();
    if (m_ended)
        return;
    GoNext();
}

void MainForm::Poema_Nastrojki()
{
    ResetGradeScale(m_grades);
    m_run.RequiredCount = RequiredCountFor(m_settings, m_run.QuestionCount);
    setWindowTitle(m_bank.metadataRow(1));
    const OrderDraw draw = BuildQuestionOrder(m_platform, m_settings, m_run.QuestionCount, m_run.ChoiceCount);
    m_run.OrderStep = draw.OrderStep;
    m_run.OrderOffset = draw.OrderOffset;
    m_run.ChoiceOrder = draw.ChoiceOrder;
    m_run.ChoicePool = draw.ChoicePool;
    ResetRunArrays(m_run);
    Text_Dru[2]->clear();
    Text_Dru[3]->clear();
}

// ---------------------------------------------------------------------------------------
// Showing a question and its explanation

void MainForm::LoadQuestion()
{
    ResolveQuestion();
    ShowQuestion();
}

void MainForm::ResolveQuestion()
{
    MarkChoices(2);
    m_run.counters.CurrentQuestion =
        qint16(QuestionOrder(m_run.OrderStep, m_run.OrderOffset, m_run.QuestionCount, m_run.counters.Position));
}

void MainForm::ShowQuestion()
{
    const int q = m_run.counters.CurrentQuestion;
    SetBoxText(Text_otg[0], QuestionBoxText(m_run.counters.Position, m_bank.questionText(q)));
    Text_otg[0]->setToolTip(WeightTooltip(m_settings, m_bank.weightRow(q)));
    Text_otg[1]->setToolTip(HintTooltip(m_settings, m_bank.answerRow(q, 0)));
    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot) {
        const int row = m_run.ChoiceOrder.at(slot - 1).digitValue();
        SetBoxText(Text_otg[slot], ChoicePrefix(m_settings[41], slot) + m_bank.answerRow(q, row));
    }
    const qint16 correct = CorrectSlotFor(m_run.ChoiceOrder, m_bank.correctAnswerRow(q));
    if (correct > 0)
        m_run.CorrectChoice[q] = correct;
    Text_Dru[1]->setText(CounterText(m_run.counters.Position, m_run.counters.MaxPosition, m_run.QuestionCount));
    DescribeChoices();
}

void MainForm::MarkChoices(int mode)
{
    const int q = m_run.counters.CurrentQuestion;
    auto valid = [this](int slot) { return slot >= 1 && slot <= m_run.ChoiceCount; };
    if (mode == 1) {
        const int correct = m_run.CorrectChoice[q];
        const int chosen = m_run.ChosenAnswer[q];
        if (valid(correct))
            setBoxFont(Text_otg[correct], true, Text_otg[correct]->font().underline());
        if (chosen != correct && valid(chosen))
            setBoxFont(Text_otg[chosen], Text_otg[chosen]->font().bold(), true);
    } else if (mode == 2) {
        for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
            setBoxFont(Text_otg[slot], false, false);
    }
    DescribeChoices();
}

void MainForm::DescribeChoices()
{
    // The question's weight and the hint are tooltips that come and go with the settings.
    setDescription(Text_otg[0], Text_otg[0]->toolTip().isEmpty() ? u"Текстът на задавания въпрос"_s
                                                                 : Text_otg[0]->toolTip());
    // A screen reader meets the choices at their option buttons, so each button is named
    // after its box; the marks of the explanation and the elimination help, which the box
    // shows only by its font, are said in words.
    for (int slot = 1; slot <= 6; ++slot) {
        QPlainTextEdit *box = Text_otg[size_t(slot)];
        setDescription(box, box->toolTip().isEmpty() ? u"Текстът на възможен отговор"_s : box->toolTip());
        QString name = u"Отговор %1: "_s.arg(slot) + box->toPlainText().simplified();
        if (box->font().bold())
            name += u" (верен отговор)"_s;
        else if (box->font().underline())
            name += u" (грешен отговор)"_s;
        if (Otgowor[size_t(slot)]->accessibleName() != name)
            Otgowor[size_t(slot)]->setAccessibleName(name);
    }
}

void MainForm::ClearFeedback()
{
    SetBoxText(Text_otg[7], u" "_s);
    Text_Dru[2]->clear();
    Text_Dru[3]->clear();
}

void MainForm::LockChoices()
{
    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
        Otgowor[slot]->setEnabled(false);
    cmdTest[5]->setEnabled(false);
    setAnswerTabStop(Otgowor, m_run.ChoiceCount);
}

void MainForm::UnlockChoices()
{
    for (int slot = 1; slot <= m_run.ChoiceCount; ++slot)
        Otgowor[slot]->setEnabled(true);
    setAnswerTabStop(Otgowor, m_run.ChoiceCount);
}

void MainForm::ApplyLockDecision(bool forward)
{
    const RunCounters &c = m_run.counters;
    if (ChoicesUnlocked(m_settings, m_run.ChosenAnswer[c.CurrentQuestion], c.Position, c.MaxPosition, forward))
        UnlockChoices();
    else
        LockChoices();
}

void MainForm::ExplainQuestion()
{
    const int q = m_run.counters.CurrentQuestion;
    if (m_run.ChosenAnswer[q] < 1)
        return;
    if (AnyFeedback(m_settings))
        LockChoices();
    if (m_settings[6] > 0) {
        SetBoxText(Text_otg[7], m_bank.explanation(q));
        m_run.PictureSource = 0;
        if (m_bank.hasPicture(PictureSet::Question, q))
            m_run.PictureSource = 1;
        if (m_bank.hasPicture(PictureSet::Explanation, q))
            m_run.PictureSource = 2;
        if (m_run.PictureSource == 0) {
            Picture_T->hide();
        } else if (m_run.PictureSource == 2) {
            if (m_settings[18] > 0) {
                StartReveal();
            } else {
                Picture_T->setPicture(m_bank.picture(PictureSet::Explanation, q));
                Picture_T->paintPictureView();
            }
            Picture_T->show();
        }
    }
    if (m_settings[5] > 0)
        MarkChoices(1);
}

// ---------------------------------------------------------------------------------------
// Answering and the elimination help

void MainForm::onChoiceSelected(int slot)
{
    if (m_ended || !m_registered)
        return;
    RecordSelection(m_run, slot);
    setAnswerTabStop(Otgowor, m_run.ChoiceCount);
}

void MainForm::clearChoiceButtons()
{
    m_answerGroup->setExclusive(false);
    for (int slot = 1; slot <= 6; ++slot)
        Otgowor[slot]->setChecked(false);
    m_answerGroup->setExclusive(true);
}

void MainForm::RestoreChosenAnswer()
{
    clearChoiceButtons();
    const int chosen = m_run.ChosenAnswer[m_run.counters.CurrentQuestion];
    // Selecting in code records the selection as a click would.
    if (chosen > 0 && chosen <= m_run.ChoiceCount && m_settings[3] > 0)
        Otgowor[chosen]->setChecked(true);
    setAnswerTabStop(Otgowor, m_run.ChoiceCount);
}

void MainForm::EliminateWrongChoice()
{
    if (Greska_Otgowor1(MessageCode::EliminateChoice) != u"Yes" || m_ended)
        return;
    cmdTest[5]->setEnabled(false);
    const int q = m_run.counters.CurrentQuestion;
    const int k = EliminatedSlot(q, m_run.ChoiceCount, m_run.CorrectChoice[q]);
    if (k >= 1 && k <= m_run.ChoiceCount) {
        setBoxFont(Text_otg[k], Text_otg[k]->font().bold(), true);
        Otgowor[k]->setEnabled(false);
        DescribeChoices();
        setAnswerTabStop(Otgowor, m_run.ChoiceCount);
    }
    m_run.HelpUsed[q] = 1;
}

// ---------------------------------------------------------------------------------------
// Moving between questions

void MainForm::GoNext()
{
    if (!m_registered) {
        Greska_Otgowor1(MessageCode::RegistrationIncomplete);
        return;
    }
    RunCounters &c = m_run.counters;
    // The last obligatory question ends the test, answered or not.
    if (c.Position == m_run.RequiredCount && m_settings[9] > 0 && m_settings[3] <= 0) {
        FinishRun();
        return;
    }
    if (c.Position == m_run.QuestionCount)
        return;
    if (m_run.ChosenAnswer[c.CurrentQuestion] <= 0 && m_settings[3] <= 0) {
        if (Greska_Otgowor1(MessageCode::LeaveUnanswered) != u"Yes" || m_ended)
            return;
    }
    if (c.Position < m_run.QuestionCount && (m_run.ChosenAnswer[c.CurrentQuestion] > 0 || m_settings[7] > 0))
        ++c.Position;
    c.MaxPosition = qMax(c.MaxPosition, c.Position);
    LoadQuestion();
    RestoreChosenAnswer();
    ShowQuestionPicture();
    ClearFeedback();
    ApplyLockDecision(true);
    if (m_settings[34] > 0)
        m_run.QuestionElapsed = 0;
    if (m_ribbons.AnswerRibbonDone < 1 && m_settings[16] > 0 && c.MaxPosition > 1)
        AdvanceAnswerRibbon();
    else
        m_ribbons.AnswerRibbonDone = 0;
    if (c.MaxPosition > 1)
        ResetTimeRibbon();
    if (m_run.ChosenAnswer[c.CurrentQuestion] < 0)
        m_run.ChosenAnswer[c.CurrentQuestion] = 0;
    cmdTest[5]->setEnabled(true);
    // The keyboard goes on from the question shown, so a screen reader reads it first.
    Text_otg[0]->setFocus();
}

void MainForm::GoPrevious()
{
    RunCounters &c = m_run.counters;
    if (c.MaxPosition < 2)
        return;
    if (m_settings[3] > 0) {
        ClearFeedback();
        if (c.Position > 1)
            --c.Position;
        LoadQuestion();
        RestoreChosenAnswer();
        Text_otg[0]->setFocus();
    }
    ShowQuestionPicture();
    ApplyLockDecision(false);
    if (m_settings[34] > 0)
        m_run.QuestionElapsed = 0;
}

// ---------------------------------------------------------------------------------------
// Scoring and grading

void MainForm::EvaluateScore()
{
    const std::optional<qint16> percent = EvaluatePercent(m_run, m_bank, m_settings[42]);
    if (!percent)
        return;
    m_run.counters.Percent = *percent;
    if (m_ribbons.AnswerRibbonDone < 1 && m_settings[16] > 0) {
        m_ribbons.AnswerRibbonDone = 1;
        AdvanceAnswerRibbon();
    } else {
        m_ribbons.AnswerRibbonDone = 0;
    }
    Text_Dru[2]->setVisible(m_settings[4] > 0);
    Text_Dru[3]->setVisible(m_settings[4] > 0);
    if (m_run.counters.Position >= m_run.RequiredCount) {
        Text_Dru[2]->setText(PercentText(m_run.counters.Percent));
        ShowGrade();
    }
    if (m_run.ChosenAnswer[m_run.counters.CurrentQuestion] > 0)
        LockChoices();
}

void MainForm::ShowGrade()
{
    Text_Dru[3]->setText(GradeFor(m_grades, m_run.counters.Percent));
}

// ---------------------------------------------------------------------------------------
// The results file and the end of a run

void MainForm::BuildResultsFileName()
{
    ResultsFileName = dlt::BuildResultsFileName(TestCode, m_settings[33], m_settings[37]);
    // Setting 12 at exactly 0 starts the file afresh at every derivation of its name.
    if (DriveType != DriveKind::Fixed || m_settings[12] != 0)
        return;
    // A file is removed by its name alone, which needs no change of its attributes; a link
    // or anything else in its place is left (and refused at the write).
    RemoveRegularFile(m_platform.LocalPath(ResultsFileName));
}

namespace {

StudentEntries entriesOf(const QLineEdit *name, const std::array<QComboBox *, 2> &klas)
{
    return StudentEntries{klas[1]->itemText(0), klas[0]->itemText(0), name->text()};
}

} // namespace

bool MainForm::appendResults(const QStringList &lines)
{
    const QByteArray bytes = EncodeLines(lines);
    const QString local = m_platform.LocalPath(ResultsFileName);
    // A file held by a spreadsheet or a full disk must not lose the run silently: the user
    // may close the other program and try again, or give up knowingly.
    while (!AppendToFile(local, bytes)) {
        // Ended by the system, nobody answers: a box closed by that end allows one more try.
        if (m_endingBySystem)
            return false;
        if (Greska_Otgowor1(MessageCode::ResultsUnwritable) != u"Yes" && !m_endingBySystem)
            return false;
    }
    return true;
}

void MainForm::WriteRegistrationLine()
{
    if (m_settings[37] <= 0)
        return;
    BuildResultsFileName();
    FieldSeparator = dlt::FieldSeparator(m_settings[37]);
    // Separators and line breaks in the entries would break the file's structure.
    Text_Dru[0]->setText(CleanEntry(Text_Dru[0]->text()));
    for (QComboBox *combo : klas) {
        const QString cleaned = CleanEntry(combo->itemText(0));
        combo->setItemText(0, cleaned);
        combo->setEditText(cleaned);
    }
    appendResults({RegistrationLine(TestCode, entriesOf(Text_Dru[0], klas), m_platform.Now(), m_run.ChoiceOrder,
                                    FieldSeparator)});
}

void MainForm::FinishRun()
{
    if (m_finishing || m_ended)
        return;
    m_finishing = true;
    if (m_settings[37] > 0)
        WriteFinalReport();
    EndProgram();
}

void MainForm::WriteFinalReport()
{
    // A run that reached a question is always reported, whichever question is on screen.
    if (m_run.counters.MaxPosition < 1 || m_settings[37] < 1)
        return;
    BuildResultsFileName();
    FieldSeparator = dlt::FieldSeparator(m_settings[37]);
    EvaluateScore();
    Text_Dru[2]->setText(PercentText(m_run.counters.Percent));
    ShowGrade();
    const StudentEntries who = entriesOf(Text_Dru[0], klas);
    QStringList lines{ReportLine(Text_Dru[2]->text(), Text_Dru[3]->text(), FieldSeparator)};
    for (int f = 1; f <= m_run.QuestionCount; ++f) {
        m_run.counters.CurrentQuestion = qint16(f);
        AdvanceBottomRibbon();
        if (const std::optional<QString> line = QuestionLine(m_run, m_bank, TestCode, who, f, FieldSeparator))
            lines << *line;
    }
    appendResults(lines);
}

} // namespace dlt
