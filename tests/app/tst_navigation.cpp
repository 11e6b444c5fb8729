// Moving through a run in the real window under the settings that shape it: going back,
// skipping, the automatic end, the answer lock, grading and explaining.
#include "windowtest.h"

#include <QRadioButton>

using namespace Qt::StringLiterals;
using namespace dlt;

// The data tables below carry QList<int> columns, and QTest keeps each cell as a typed value that
// QFETCH reads back by its meta type.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Starts a run in bank order with the given settings switched on.
bool StartRun(WindowFixture &w, std::initializer_list<int> on, Settings s = {})
{
    // Runs after the caller's own values are in place, so an index listed here ends up as 1 even
    // if s already held something else for it.
    for (int k : on)
        s[k] = 1;
    return w.startRun(s);
}

} // namespace

// Each test builds its own window fixture, so no run state carries over from one test or data row
// to the next. The tests act through button clicks and choices, then read the outcome from the
// run's counters, the widgets and the messages that the fixture's platform recorded.
class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void forwardFromAQuestion_data();
    void forwardFromAQuestion();
    void lastObligatoryQuestionEndsOnlyWithoutGoingBack_data();
    void lastObligatoryQuestionEndsOnlyWithoutGoingBack();
    void backButtonAtTheEdges();
    void answersOfVisitedQuestionsAreLockedOnlyWithFeedback_data();
    void answersOfVisitedQuestionsAreLockedOnlyWithFeedback();
    void gradingNeedsAnAnswerAndASecondQuestion();
    void gradeStaysHiddenBelowTheObligatoryQuestions();
    void explanationNeedsAnAnswer();
    void correctAnswerMarkedWithoutExplanationText();
    void eliminationHelpRefused();
};

void TestNavigation::forwardFromAQuestion_data()
{
    // The order of the columns must match the order of the values streamed in each row, and the
    // names must match the QFETCH variables in the test.
    QTest::addColumn<int>("goingBack");
    QTest::addColumn<int>("skipping");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QList<int>>("answers"); // to message 18
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("position");

    // Both settings are off here, so the answer alone is what lets the run go from 1 to 2 without
    // message 18.
    QTest::newRow("an answered question moves on") << 0 << 0 << true << QList<int>{} << QList<int>{} << 2;
    QTest::newRow("going back allowed: unanswered and skipping moves on silently")
        << 1 << 1 << false << QList<int>{} << QList<int>{} << 2;
    QTest::newRow("going back allowed: unanswered without skipping stays silently")
        << 1 << 0 << false << QList<int>{} << QList<int>{} << 1;
    QTest::newRow("no going back: Yes to leaving it unanswered moves on")
        << 0 << 1 << false << QList<int>{1} << QList<int>{18} << 2;
    QTest::newRow("no going back: No keeps the question")
        << 0 << 1 << false << QList<int>{0} << QList<int>{18} << 1;
    // Yes gives the same position as No in the row above. What differs is the skipping setting,
    // which decides whether leaving the question unanswered may advance the run.
    QTest::newRow("no going back, no skipping: Yes shows the same question again")
        << 0 << 0 << false << QList<int>{1} << QList<int>{18} << 1;
}

void TestNavigation::forwardFromAQuestion()
{
    QFETCH(int, goingBack);
    QFETCH(int, skipping);
    QFETCH(bool, answered);
    QFETCH(QList<int>, answers);
    QFETCH(QList<int>, codes);
    QFETCH(int, position);
    WindowFixture w;
    Settings s;
    s[3] = qint16(goingBack);
    s[7] = qint16(skipping);
    // The list is empty because the row's values, including an explicit 0, are already in s.
    QVERIFY(StartRun(w, {}, s));
    if (answered)
        QVERIFY(w.choose(2));
    // The replies are queued before the click because the message is raised and answered while the
    // click is being handled.
    for (int a : answers)
        w.platform.answers << (a != 0);

    QVERIFY(w.click(u"cmdTest(4)"_s));

    // Widened from quint8 to int so that the list has the same type as the data column, as
    // QCOMPARE needs.
    QList<int> shown;
    for (quint8 c : w.platform.shownCodes())
        shown << c;
    QCOMPARE(shown, codes);
    QCOMPARE(int(w.form->run().counters.Position), position);
    // No row goes back, so the furthest position has to equal the current one, whether the run
    // moved or stayed.
    QCOMPARE(int(w.form->run().counters.MaxPosition), position);
    QCOMPARE(w.form->run().ChosenAnswer[1], qint16(answered ? 2 : 0));
    // Position 2 gives №2/2/20: the one argument fills both the first and the second number.
    QCOMPARE(w.text(u"Text_Dru(1)"_s), u"№%1/%1/20"_s.arg(position));
}

void TestNavigation::lastObligatoryQuestionEndsOnlyWithoutGoingBack_data()
{
    QTest::addColumn<int>("goingBack");
    QTest::addColumn<bool>("ends");
    QTest::newRow("without going back the fifth question ends the run") << 0 << true;
    QTest::newRow("with going back the run goes on") << 1 << false;
}

void TestNavigation::lastObligatoryQuestionEndsOnlyWithoutGoingBack()
{
    QFETCH(int, goingBack);
    QFETCH(bool, ends);
    WindowFixture w;
    Settings s;
    s[3] = qint16(goingBack);
    s[32] = 5;
    QVERIFY(StartRun(w, {7, 9}, s));
    // Four answered questions, each followed by a forward press, take the run from position 1 to
    // 5, the last obligatory one.
    for (int position = 1; position < 5; ++position) {
        QVERIFY(w.choose(1));
        QVERIFY(w.click(u"cmdTest(4)"_s));
    }
    QCOMPARE(w.form->run().counters.Position, qint16(5));
    QVERIFY(w.click(u"cmdTest(4)"_s)); // unanswered: the end comes before any question
    QCOMPARE(w.platform.ended, ends ? 1 : 0);
    QVERIFY(w.platform.shown.isEmpty());
    // The press above already led to position 6, so fourteen of these fifteen presses reach 20 and
    // the last one is spent on the final position.
    if (!ends) {
        // On the last position the forward button does nothing.
        for (int position = 6; position <= 20; ++position)
            QVERIFY(w.click(u"cmdTest(4)"_s));
        QCOMPARE(w.form->run().counters.Position, qint16(20));
        QVERIFY(w.click(u"cmdTest(4)"_s));
        QCOMPARE(w.form->run().counters.Position, qint16(20));
        QCOMPARE(w.platform.ended, 0);
    }
}

void TestNavigation::backButtonAtTheEdges()
{
    WindowFixture w;
    QVERIFY(StartRun(w, {3, 7}));
    QVERIFY(w.click(u"cmdTest(3)"_s)); // with only one question reached nothing happens
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    QVERIFY(w.choose(3));
    // Read after the choice, so that the later comparison counts only what showing the question
    // again adds.
    const quint8 attempts = w.form->run().Attempts[1];
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.click(u"cmdTest(3)"_s));
    QVERIFY(w.click(u"cmdTest(3)"_s)); // at position 1 the first question is shown again
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    QCOMPARE(w.form->run().counters.MaxPosition, qint16(2));
    // Showing the earlier answer again counts as a selection, once per visit.
    QVERIFY(w.find<QRadioButton>(u"Otgowor(3)"_s)->isChecked());
    // The first back press returns from 2 to 1 and the second shows question 1 again, which makes
    // two displays and two more attempts.
    QCOMPARE(w.form->run().Attempts[1], quint8(attempts + 2));
    QCOMPARE(w.form->run().ChosenAnswer[1], qint16(3));
}

void TestNavigation::answersOfVisitedQuestionsAreLockedOnlyWithFeedback_data()
{
    QTest::addColumn<int>("feedback"); // 0 for none, else the setting switched on
    QTest::newRow("evaluation locks a visited answer") << 4;
    QTest::newRow("showing the answer locks it") << 5;
    QTest::newRow("explanations lock it") << 6;
    QTest::newRow("without feedback answers stay changeable") << 0;
}

void TestNavigation::answersOfVisitedQuestionsAreLockedOnlyWithFeedback()
{
    QFETCH(int, feedback);
    WindowFixture w;
    Settings s;
    // For 0 nothing is switched on, which leaves the run with only going back and skipping.
    if (feedback)
        s[feedback] = 1;
    QVERIFY(StartRun(w, {3, 7}, s));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.choose(2)); // position 3 answered
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.click(u"cmdTest(4)"_s)); // position 5, the furthest
    // Two presses back, from 5 over the unanswered 4 to the answered 3.
    QVERIFY(w.click(u"cmdTest(3)"_s));
    QVERIFY(w.click(u"cmdTest(3)"_s));
    QCOMPARE(w.form->run().counters.Position, qint16(3));
    QVERIFY(w.find<QRadioButton>(u"Otgowor(2)"_s)->isChecked());
    // The lock covers the choices not taken as well as the chosen one, so all three slots must
    // agree.
    for (int slot = 1; slot <= 3; ++slot)
        QCOMPARE(w.enabled(u"Otgowor(%1)"_s.arg(slot)), feedback == 0);
    // An unanswered question looked at again stays open.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.enabled(u"Otgowor(1)"_s));
    // The furthest position is open again.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.form->run().counters.Position, qint16(5));
    QVERIFY(w.enabled(u"Otgowor(1)"_s));
}

void TestNavigation::gradingNeedsAnAnswerAndASecondQuestion()
{
    WindowFixture w;
    Settings s;
    s[32] = 5;
    QVERIFY(StartRun(w, {3, 4, 7, 16}, s));
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(1)"_s)); // only one question reached: nothing
    // Grading disables the choices, so a slot that is still enabled shows that the press had no
    // effect.
    QVERIFY(w.enabled(u"Otgowor(2)"_s));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.click(u"cmdTest(1)"_s)); // unanswered: nothing
    QVERIFY(w.enabled(u"Otgowor(2)"_s));
    QVERIFY(w.choose(2));
    QVERIFY(w.click(u"cmdTest(1)"_s));
    QVERIFY(!w.enabled(u"Otgowor(2)"_s));
    // Two presses: the first advances the answer ribbon, the second clears the flag.
    QCOMPARE(w.form->ribbons().AnswerRibbonDone, 1.0f);
    QVERIFY(w.click(u"cmdTest(1)"_s));
    QCOMPARE(w.form->ribbons().AnswerRibbonDone, 0.0f);
}

void TestNavigation::gradeStaysHiddenBelowTheObligatoryQuestions()
{
    WindowFixture w;
    Settings s;
    s[32] = 10;
    QVERIFY(StartRun(w, {4, 7}, s));
    QVERIFY(w.choose(1));
    // Grading does nothing while only one question has been reached, so the run has to move on
    // first.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.choose(2));
    QVERIFY(w.click(u"cmdTest(1)"_s));
    // The percentage counts ten obligatory questions but is not shown before the tenth.
    QCOMPARE(w.form->run().counters.Percent, qint16(20));
    QCOMPARE(w.text(u"Text_Dru(2)"_s), QString());
    QCOMPARE(w.text(u"Text_Dru(3)"_s), QString());
    // The field itself stays visible, so the grade is withheld by leaving its text empty.
    QVERIFY(w.find<QWidget>(u"Text_Dru(2)"_s)->isVisible());
}

void TestNavigation::explanationNeedsAnAnswer()
{
    WindowFixture w;
    QVERIFY(StartRun(w, {6}));
    // Kept to prove that the press without an answer leaves the text alone.
    const QString before = w.text(u"Text_otg(7)"_s);
    QVERIFY(w.click(u"cmdTest(2)"_s));
    QCOMPARE(w.text(u"Text_otg(7)"_s), before);
    QVERIFY(w.enabled(u"Otgowor(1)"_s));
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(2)"_s));
    QCOMPARE(w.text(u"Text_otg(7)"_s), w.bank.explanation(1));
    QVERIFY(!w.enabled(u"Otgowor(1)"_s));
    // Neither 5 nor the picture box take part: no marks, no picture.
    QVERIFY(!w.find<QWidget>(u"Text_otg(1)"_s)->font().bold());
    QVERIFY(!w.find<QWidget>(u"Picture_T"_s)->isVisible());
}

void TestNavigation::correctAnswerMarkedWithoutExplanationText()
{
    WindowFixture w;
    QVERIFY(StartRun(w, {5}));
    // The marks below rely on this: with row 1 correct, choosing 3 is wrong, so bold for the
    // correct answer and underline for the chosen one fall on different boxes.
    QCOMPARE(w.bank.correctAnswerRow(1), u"1"_s);
    QVERIFY(w.choose(3));
    const QString before = w.text(u"Text_otg(7)"_s);
    QVERIFY(w.click(u"cmdTest(2)"_s));
    QVERIFY(w.find<QWidget>(u"Text_otg(1)"_s)->font().bold());
    QVERIFY(w.find<QWidget>(u"Text_otg(3)"_s)->font().underline());
    QVERIFY(!w.find<QWidget>(u"Text_otg(2)"_s)->font().bold());
    QCOMPARE(w.text(u"Text_otg(7)"_s), before);
    QVERIFY(!w.enabled(u"Otgowor(3)"_s));

    // The next question's choices come without marks, their texts laid out in the plain font.
    const QString marked = w.text(u"Text_otg(1)"_s);
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.text(u"Text_otg(1)"_s) != marked);
    for (int slot = 1; slot <= 6; ++slot) {
        auto *box = w.find<QPlainTextEdit>(u"Text_otg(%1)"_s.arg(slot));
        // The box and its document each hold a font, and a mark left in either would fail here.
        for (const QFont &font : {box->font(), box->document()->defaultFont()}) {
            QVERIFY2(!font.bold() && !font.underline(), qPrintable(box->objectName()));
        }
    }
}

void TestNavigation::eliminationHelpRefused()
{
    WindowFixture w;
    QVERIFY(StartRun(w, {20}));
    // Queues No before the click that raises the question.
    w.answer({false});
    QVERIFY(w.click(u"cmdTest(5)"_s));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{22});
    QVERIFY(w.enabled(u"cmdTest(5)"_s));
    // A refusal must cost nothing: the help is not counted, its button stays usable and no choice
    // is removed.
    QCOMPARE(w.form->run().HelpUsed[1], quint8(0));
    for (int slot = 1; slot <= 3; ++slot)
        QVERIFY(w.enabled(u"Otgowor(%1)"_s.arg(slot)));
}

// Supplies main with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
