// Whole runs through the real window: registration, questions, answers, moves, grading, the
// elimination help, explanations and the results file, byte for byte.
#include "windowtest.h"

#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QStringList FiveGrades = {u" 0    Слаб (2.00)"_s, u"50    Среден (3.00)"_s, u"63    Добър (4.00)"_s,
                                u"75    Много добър (5.00)"_s, u"88    Отличен (6.00)"_s};

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(DLT_TEST_DATA "/data/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture ") + name.toUtf8();
}

// Results written to a file that accumulates runs, named KT_VELO700.CSV.
Settings ResultsOn()
{
    Settings s;
    s[12] = 1;
    s[37] = 1;
    return s;
}

} // namespace

class TestRun : public QObject
{
    Q_OBJECT

private slots:
    void shuffledRunWithEveryHelpEndsThroughTheMenu();
    void lastObligatoryQuestionEndsTheRun();
    void runEndingOnTheFirstBankQuestionIsReported();
    void registrationNeedsEveryEntry();
    void entriesCannotBreakTheResultsFile();
    void unwritableResultsFileIsOfferedAgain();
    void unwritableResultsFileCanBeGivenUp();
    void sixChoicesWithPicturesAndWeights();
};

void TestRun::shuffledRunWithEveryHelpEndsThroughTheMenu()
{
    WindowFixture w;
    Settings s;
    for (int k : {1, 2, 3, 4, 5, 6, 7, 12, 17, 19, 20})
        s[k] = 1;
    s[32] = 5;
    s[33] = 7;
    s[37] = 1;
    s[41] = 5;
    s[42] = 50;
    w.writeConfig(s, FiveGrades);
    // Draw(10) gives 1, so one draw is discarded; the choices come as 2, 3, 1; the offset is
    // the 4th prime (7) and the step the 2nd (3): positions 1..5 ask questions 10, 13, 16, 19, 2.
    w.platform.randoms = {0.05, 0.5, 0.015, 0.025, 0.005, 0.35, 0.15};
    QVERIFY(w.start());

    w.enterName(u"Иван Петров"_s);
    w.enterCombo(0, u" 7"_s);
    w.enterCombo(1, u"10б"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.platform.randomized, 1);
    QCOMPARE(w.form->run().ChoiceOrder, u"231"_s);
    QCOMPARE(w.form->windowTitle(), w.bank.metadataRow(1));
    QCOMPARE(w.text(u"cmdTest(0)"_s), u"Помощ"_s);
    QVERIFY(!w.find<QWidget>(u"Text_Dru(0)"_s)->isEnabled());
    QVERIFY(!w.find<QWidget>(u"klas(1)"_s)->isEnabled());
    QVERIFY(w.find<QWidget>(u"cmdTest(5)"_s)->isVisible());
    QVERIFY(w.find<QTimer>(u"Timer1"_s)->isActive());

    // Position 1 shows question 10, its choices in the drawn order with "A." prefixes.
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(10));
    QCOMPARE(w.text(u"Text_otg(0)"_s), u" 1. "_s + w.bank.questionText(10));
    QCOMPARE(w.text(u"Text_otg(1)"_s), u" A.  "_s + w.bank.answerRow(10, 2));
    QCOMPARE(w.text(u"Text_otg(2)"_s), u" B.  "_s + w.bank.answerRow(10, 3));
    QCOMPARE(w.text(u"Text_otg(3)"_s), u" C.  "_s + w.bank.answerRow(10, 1));
    QCOMPARE(w.text(u"Text_Dru(1)"_s), u"№1/1/20"_s);
    QCOMPARE(w.find<QWidget>(u"Text_otg(1)"_s)->toolTip(), w.bank.answerRow(10, 0));
    QCOMPARE(w.form->run().CorrectChoice[10], qint16(3));
    w.tick(3);
    QVERIFY(w.choose(3));

    // Position 2, question 13: a wrong answer, then back to position 1 and forward again.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(13));
    QCOMPARE(w.find<QWidget>(u"Text_otg(1)"_s)->toolTip(), w.bank.answerRow(13, 0));
    w.tick(2);
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(3)"_s));
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(10));
    QCOMPARE(w.text(u"Text_Dru(1)"_s), u"№1/2/20"_s);
    QVERIFY(w.find<QRadioButton>(u"Otgowor(3)"_s)->isChecked());
    QVERIFY(!w.enabled(u"Otgowor(1)"_s)); // an answered question looked at again is locked
    w.tick(1);
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(13));
    QVERIFY(w.find<QRadioButton>(u"Otgowor(1)"_s)->isChecked());
    QVERIFY(w.enabled(u"Otgowor(3)"_s)); // the furthest position stays open

    // Position 3, question 16: the elimination help removes slot 1, then the right answer.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(16));
    w.tick(5);
    w.answer({true});
    QVERIFY(w.click(u"cmdTest(5)"_s));
    QCOMPARE(w.platform.shown.last().code, quint8(22));
    QVERIFY(!w.enabled(u"Otgowor(1)"_s));
    QVERIFY(!w.enabled(u"cmdTest(5)"_s));
    QVERIFY(w.find<QWidget>(u"Text_otg(1)"_s)->font().underline());
    QCOMPARE(w.form->run().HelpUsed[16], quint8(1));
    QVERIFY(w.choose(3));

    // Position 4, question 19: a change of mind, then the explanation.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(!w.find<QWidget>(u"Text_otg(1)"_s)->font().underline());
    QVERIFY(w.choose(1));
    QVERIFY(w.choose(3));
    QVERIFY(w.click(u"cmdTest(2)"_s));
    QCOMPARE(w.text(u"Text_otg(7)"_s), w.bank.explanation(19));
    QVERIFY(w.find<QWidget>(u"Text_otg(3)"_s)->font().bold());
    QVERIFY(!w.find<QWidget>(u"Text_otg(1)"_s)->font().underline());
    QVERIFY(!w.enabled(u"Otgowor(3)"_s));
    QVERIFY(!w.find<QWidget>(u"Picture_T"_s)->isVisible());

    // Position 5, question 2: answered and graded; five obligatory questions are reached.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.text(u"Text_otg(7)"_s), u" "_s);
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(2));
    QCOMPARE(w.find<QWidget>(u"Text_otg(1)"_s)->toolTip(), w.bank.answerRow(2, 0));
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(1)"_s));
    QCOMPARE(w.text(u"Text_Dru(2)"_s), u" 70%"_s);
    QCOMPARE(w.text(u"Text_Dru(3)"_s), u"Добър (4.00)"_s);
    QVERIFY(!w.enabled(u"Otgowor(1)"_s));

    // "Помощ" shows the general directions.
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.text(u"Text_otg(7)"_s), w.bank.explanation(0));

    w.answer({true});
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(w.platform.ended, 1);
    QVERIFY(!w.exists(u"KT_VELO7.0AS"_s));
    QCOMPARE(w.read(u"KT_VELO707.CSV"_s), fixture(u"run-shuffled.csv"_s));
}

void TestRun::lastObligatoryQuestionEndsTheRun()
{
    WindowFixture w;
    Settings s;
    s[7] = 1;
    s[9] = 1;
    s[12] = 0; // the file starts afresh, so it ends with this run's report alone
    s[32] = 5;
    s[37] = 3;
    w.writeConfig(s);
    w.writeRaw(u"KT_VELO700.TXT"_s, "an earlier run\r\n");
    QVERIFY(w.start());
    QVERIFY(!w.exists(u"KT_VELO700.TXT"_s));

    QVERIFY(w.click(u"cmdTest(0)"_s)); // no entries needed: the name becomes "Анонимен"
    QCOMPARE(w.text(u"Text_Dru(0)"_s), u"Анонимен"_s);
    QVERIFY(!w.find<QWidget>(u"cmdTest(0)"_s)->isVisible());
    QVERIFY(!w.enabled(u"cmdTest(3)"_s));
    QCOMPARE(w.read(u"KT_VELO700.TXT"_s).count("\r\n"), 1);

    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    // Leaving question 2 unanswered is confirmed first; No keeps it on screen.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{18});
    QCOMPARE(w.form->run().counters.Position, qint16(2));
    w.answer({true});
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.form->run().counters.Position, qint16(3));
    QCOMPARE(w.form->run().ChosenAnswer[2], qint16(0));
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.choose(2));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.form->run().counters.Position, qint16(5));
    QCOMPARE(w.platform.ended, 0);

    // The forward button on the fifth, obligatory question ends the run, answered or not.
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.platform.shownCodes(), QList<quint8>({18, 18}));
    QCOMPARE(w.read(u"KT_VELO700.TXT"_s), fixture(u"run-last-obligatory.txt"_s));
    // The marker stays behind with its one line.
    QCOMPARE(w.read(u"KT_VELO7.0AS"_s), QByteArray(" \r\n"));
}

void TestRun::runEndingOnTheFirstBankQuestionIsReported()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    QVERIFY(w.start());
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(1));
    QVERIFY(w.choose(1));
    w.answer({true});
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    const QList<QByteArray> lines = w.read(u"KT_VELO700.CSV"_s).split('\n');
    QCOMPARE(lines.size(), 4); // registration, report, question 1 and the end of the last line
    QVERIFY(lines[1].startsWith("% \xF3\xF1\xEF\xE5\xE2\xE0\xE5\xEC\xEE\xF1\xF2: , 20%"));
    QCOMPARE(lines[2], QByteArray("KT_VELO7,,,\xC0\xED\xEE\xED\xE8\xEC\xE5\xED, 1, 1, 1_ 1, 1, 0, 1\r"));
}

void TestRun::registrationNeedsEveryEntry()
{
    WindowFixture w;
    Settings s;
    s[19] = 1;
    w.writeConfig(s);
    QVERIFY(w.start());
    w.enterName(u"Мария"_s);
    w.enterCombo(0, u"12"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{4});
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(0));
    QVERIFY(w.find<QWidget>(u"Text_Dru(0)"_s)->isEnabled());
    QCOMPARE(w.text(u"cmdTest(0)"_s), u"Въведи"_s);

    w.enterCombo(1, u"11в"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    QCOMPARE(w.find<QComboBox>(u"klas(1)"_s)->itemText(0), u"11в"_s);
    QCOMPARE(w.find<QComboBox>(u"klas(0)"_s)->itemText(0), u"12"_s);
    // Evaluation is off: "Оцени" stays disabled; "Обясни" too without Settings 5 and 6.
    QVERIFY(!w.enabled(u"cmdTest(1)"_s));
    QVERIFY(!w.enabled(u"cmdTest(2)"_s));
    QVERIFY(!w.find<QWidget>(u"cmdTest(5)"_s)->isVisible());
}

void TestRun::entriesCannotBreakTheResultsFile()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    QVERIFY(w.start());
    w.enterName(u"=1+2\tИван, Иванов"_s);
    w.enterCombo(1, u"10,б"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    // Separators and line breaks become blanks in the entries themselves.
    QCOMPARE(w.text(u"Text_Dru(0)"_s), u"=1+2 Иван  Иванов"_s);
    const QString line = DecodeLine(w.read(u"KT_VELO700.CSV"_s));
    // A name a spreadsheet would read as a formula is written as text.
    QCOMPARE(line.section(u',', 0, 3), u"KT_VELO7,10 б,,'=1+2 Иван  Иванов"_s);
}

void TestRun::unwritableResultsFileIsOfferedAgain()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    QVERIFY(w.start());
    // Something in the file's place (as a spreadsheet holding it would) makes it unwritable.
    QDir(w.platform.testFolder()).mkdir(u"KT_VELO700.CSV"_s);
    w.platform.onAsk = [&w](const Message &m) {
        if (m.code == MessageCode::ResultsUnwritable)
            QDir(w.platform.file(u"KT_VELO700.CSV"_s)).removeRecursively();
    };
    w.answer({true});
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ResultsUnwritable});
    const Message &asked = w.platform.shown.first();
    QVERIFY(asked.buttons == Message::Buttons::YesNo);
    QVERIFY(asked.text.contains(u"\\TEST\\KT_VELO700.CSV"_s));
    QCOMPARE(w.read(u"KT_VELO700.CSV"_s).count("\r\n"), 1);
    QCOMPARE(w.form->run().counters.Position, qint16(1));
}

void TestRun::unwritableResultsFileCanBeGivenUp()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    QVERIFY(w.start());
    QDir(w.platform.testFolder()).mkdir(u"KT_VELO700.CSV"_s);
    QVERIFY(w.click(u"cmdTest(0)"_s)); // answered No: the run goes on without the line
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ResultsUnwritable});
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    w.answer({true, false}); // leave the test; give up the report as well
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(w.platform.shownCodes(),
             QList<quint8>({MessageCode::ResultsUnwritable, MessageCode::ConfirmExit, MessageCode::ResultsUnwritable}));
    QCOMPARE(w.platform.ended, 1);
}

void TestRun::sixChoicesWithPicturesAndWeights()
{
    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(QStringLiteral(DLT_TEST_DATA "/../data/bank-six"), &errors);
    QVERIFY2(bank, qPrintable(errors.join(u'\n')));
    WindowFixture w(*bank);
    Settings s;
    for (int k : {3, 4, 6, 7, 11, 12})
        s[k] = 1;
    s[37] = 1;
    s[41] = 9;
    w.writeConfig(s);
    QVERIFY(w.start());
    QCOMPARE(w.form->testCode(), bank->metadataRow(3).toUpper());
    for (int slot = 1; slot <= 6; ++slot)
        QVERIFY(w.find<QWidget>(u"Text_otg(%1)"_s.arg(slot))->isVisible());

    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.text(u"Text_otg(3)"_s), u" III."_s + bank->answerRow(1, 3));
    QCOMPARE(w.text(u"Text_otg(4)"_s), u" IV. "_s + bank->answerRow(1, 4));
    QCOMPARE(w.find<QWidget>(u"Text_otg(0)"_s)->toolTip(),
             u"Относителната тежест на въпроса при оценяване е "_s + bank->weightRow(1));
    // Question 2 has a question picture; question 4 an explanation picture. Question 1 has a
    // hint, question 2 none, so its tooltip says there is none.
    for (int q = 1; q <= 4; ++q) {
        QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(q));
        if (q <= 2)
            QCOMPARE(w.find<QWidget>(u"Text_otg(1)"_s)->toolTip(),
                     q == 1 ? bank->answerRow(1, 0) : u"За този въпрос няма въведена допълнителна информация !"_s);
        QCOMPARE(w.find<QWidget>(u"Picture_T"_s)->isVisible(), bank->hasPicture(PictureSet::Question, q));
        QVERIFY(w.choose(1));
        if (q < 4)
            QVERIFY(w.click(u"cmdTest(4)"_s));
    }
    QVERIFY(w.click(u"cmdTest(2)"_s));
    QCOMPARE(w.form->run().PictureSource, quint8(2));
    QVERIFY(w.find<QWidget>(u"Picture_T"_s)->isVisible());
}

QTEST_MAIN(TestRun)
#include "tst_studentrun.moc"
