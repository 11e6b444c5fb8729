#include "assess/results.h"
#include "assess/score.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// A device that takes `room` bytes and then refuses every write, as a full disk does.
class FailDevice : public QIODevice
{
public:
    explicit FailDevice(qint64 room) : m_room(room) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        const qint64 n = std::min(len, m_room - qint64(written.size()));
        if (n <= 0) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        written.append(data, n);
        return n;
    }

private:
    qint64 m_room;
};

// A bank of questions with the given weights; every correct answer is row 1 unless given.
TestBank BankOf(const QStringList &weights, const QStringList &correct = {})
{
    TestBank bank;
    for (qsizetype i = 0; i < weights.size(); ++i) {
        TestBank::Question q;
        q.text = u"Въпрос %1"_s.arg(i + 1);
        q.choices = QStringList{u"а"_s, u"б"_s, u"в"_s};
        q.correct = i < correct.size() ? correct[i] : u"1"_s;
        q.weight = weights[i];
        bank.questions << q;
    }
    return bank;
}

// A run in the given order with every question up to `position` shown.
RunState RunOf(int questionCount, int step, int offset, int position, int required)
{
    RunState run;
    run.QuestionCount = quint8(questionCount);
    run.ChoiceCount = 3;
    run.ChoiceOrder = u"123"_s;
    run.OrderStep = quint8(step);
    run.OrderOffset = quint8(offset);
    run.RequiredCount = quint8(required);
    run.counters.Position = qint16(position);
    run.counters.MaxPosition = qint16(position);
    for (int q = 0; q <= questionCount; ++q) {
        run.ChosenAnswer[q] = -1;
        run.CorrectChoice[q] = -1;
    }
    return run;
}

int AtPosition(const RunState &run, int k)
{
    const int q = (run.OrderStep * k + run.OrderOffset) % run.QuestionCount;
    return q == 0 ? run.QuestionCount : q;
}

void Answer(RunState &run, int q, bool correct, bool helped = false)
{
    run.CorrectChoice[q] = 2;
    run.ChosenAnswer[q] = correct ? 2 : 3;
    run.HelpUsed[q] = helped ? 1 : 0;
}

GradeScale Scale(const QList<QPair<int, QString>> &grades)
{
    GradeScale scale;
    ResetGradeScale(scale);
    for (const auto &[threshold, text] : grades) {
        ++scale.GradeCount;
        scale.GradeThreshold[scale.GradeCount] = quint8(threshold);
        scale.GradeText[scale.GradeCount] = text;
    }
    return scale;
}

const StudentEntries Anonymous{u"10б"_s, u" 7"_s, u"Анонимен"_s};

} // namespace

class TestAssess : public QObject
{
    Q_OBJECT

private slots:
    // Scoring and grading
    void evaluatePercent_data();
    void evaluatePercent();
    void nothingIsComputedBeforeTheFirstQuestion();
    void percentText();
    void gradeFor_data();
    void gradeFor();
    void resetGradeScaleKeepsTheLoadedGrades();

    // Results file
    void resultsFileName_data();
    void resultsFileName();
    void minimumInterval_data();
    void minimumInterval();
    void repeatTooEarly_data();
    void repeatTooEarly();
    void cleanEntry_data();
    void cleanEntry();
    void spreadsheetSafe_data();
    void spreadsheetSafe();
    void registrationLine();
    void everyLineProtectsTheEntries();
    void reportLine();
    void questionLine_data();
    void questionLine();
    void questionLineOfAQuestionNeverShown();
    void encodeLines();
    void encodeLinesMatchesTheCodePage();
    void writeAllStopsAtAFailingDevice();
    void appendToFileCreatesAndAppends();
    void appendToFileFails_data();
    void appendToFileFails();
    void appendToFileFailsOnAReadOnlyFile();
    void appendToFileFailsWhenTheDiskIsFull();
};

void TestAssess::evaluatePercent_data()
{
    QTest::addColumn<QStringList>("weights");
    QTest::addColumn<RunState>("run");
    QTest::addColumn<int>("setting42");
    QTest::addColumn<int>("expected");

    const QStringList ones(20, u"1"_s);
    {
        // Shuffled order, so that positions and question numbers differ; a correct answer
        // beyond the last counted position must not count.
        RunState run = RunOf(20, 3, 7, 12, 10);
        for (int k = 1; k <= 7; ++k)
            Answer(run, AtPosition(run, k), true, k == 4);
        for (int k = 8; k <= 12; ++k)
            Answer(run, AtPosition(run, k), false);
        Answer(run, AtPosition(run, 15), true);
        QTest::newRow("worked example: seven of twelve, one helped at 50") << ones << run << 50 << 54;
    }
    {
        RunState run = RunOf(20, 1, 0, 3, 10);
        for (int q = 1; q <= 3; ++q)
            Answer(run, q, true);
        QTest::newRow("below RequiredCount the obligatory questions count") << ones << run << 0 << 30;
    }
    {
        RunState run = RunOf(20, 1, 0, 12, 10);
        for (int q = 1; q <= 12; ++q)
            Answer(run, q, true);
        QTest::newRow("past RequiredCount the positions reached count") << ones << run << 0 << 100;
    }
    {
        RunState run = RunOf(20, 1, 0, 10, 10);
        Answer(run, 1, true, true);
        QTest::newRow("helped with Setting 42 = 0 earns the whole weight") << ones << run << 0 << 10;
        QTest::newRow("helped with Setting 42 = 100 earns nothing") << ones << run << 100 << 0;
        QTest::newRow("helped with Setting 42 above 100 takes points away") << ones << run << 150 << -5;
        QTest::newRow("helped with a negative Setting 42 adds points") << ones << run << -50 << 15;
    }
    {
        RunState run = RunOf(20, 1, 0, 10, 10);
        Answer(run, 1, true);
        Answer(run, 2, false);
        run.ChosenAnswer[3] = 0; // shown, unanswered
        run.CorrectChoice[3] = 1;
        // Questions 4..10 never shown: ChosenAnswer and CorrectChoice both -1, not a match.
        QTest::newRow("wrong, unanswered and unseen earn nothing but weigh") << ones << run << 0 << 10;
    }
    {
        RunState run = RunOf(5, 1, 0, 5, 5);
        Answer(run, 1, true);
        Answer(run, 3, true);
        Answer(run, 2, false);
        QTest::newRow("unequal weights") << QStringList{u"0.5"_s, u"1"_s, u"2.5"_s, u"0.5"_s, u"0.5"_s} << run << 0
                                         << 60;
        QTest::newRow("weights read as leading numbers")
            << QStringList{u" 0.5"_s, u"1 точка"_s, u"2.5x"_s, u".5"_s, u"0.5"_s} << run << 0 << 60;
    }
    {
        RunState run = RunOf(3, 1, 0, 3, 3);
        Answer(run, 1, true);
        QTest::newRow("every weight 0 gives 0") << QStringList{u"0"_s, u"0"_s, u"0"_s} << run << 0 << 0;
    }
    {
        // Twenty questions of weight 0.1: the total in double is 2.0000000000000004.
        const QStringList tenths(20, u"0.1"_s);
        RunState one = RunOf(20, 1, 0, 20, 10);
        Answer(one, 1, true);
        QTest::newRow("100 x points in single: one tenth of two gives 4") << tenths << one << 0 << 4;
        RunState half = RunOf(20, 1, 0, 20, 10);
        for (int q = 1; q <= 10; ++q)
            Answer(half, q, true);
        QTest::newRow("points summed in single: ten tenths of twenty give 50") << tenths << half << 0 << 50;
        RunState ten = RunOf(10, 1, 0, 10, 10);
        for (int q = 1; q <= 5; ++q)
            Answer(ten, q, true);
        QTest::newRow("weight total in double: five tenths of ten give 50") << QStringList(10, u"0.1"_s) << ten << 0
                                                                            << 50;
    }
    {
        // Fewer than 5 questions: the obligatory positions go round the order again.
        RunState run = RunOf(3, 1, 0, 1, 5);
        Answer(run, 1, true);
        QTest::newRow("RequiredCount beyond the questions counts them again") << QStringList(3, u"1"_s) << run << 0
                                                                              << 40;
    }
}

void TestAssess::evaluatePercent()
{
    QFETCH(QStringList, weights);
    QFETCH(RunState, run);
    QFETCH(int, setting42);
    QFETCH(int, expected);
    const std::optional<qint16> percent = EvaluatePercent(run, BankOf(weights), qint16(setting42));
    QVERIFY(percent.has_value());
    QCOMPARE(int(*percent), expected);
}

void TestAssess::nothingIsComputedBeforeTheFirstQuestion()
{
    RunState run = RunOf(20, 1, 0, 0, 10);
    Answer(run, 1, true);
    QCOMPARE(EvaluatePercent(run, BankOf(QStringList(20, u"1"_s)), 50), std::nullopt);
}

void TestAssess::percentText()
{
    QCOMPARE(PercentText(85), u" 85%"_s);
    QCOMPARE(PercentText(0), u" 0%"_s);
    QCOMPARE(PercentText(-5), u"-5%"_s);
}

void TestAssess::gradeFor_data()
{
    QTest::addColumn<GradeScale>("scale");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("expected");
    const GradeScale rising = Scale({{50, u"Среден (3.00)"_s},
                                     {65, u"Добър (4.00)"_s},
                                     {80, u"Много добър (5.00)"_s},
                                     {90, u"Отличен (6.00)"_s}});
    QTest::newRow("rising: 0 is the lowest grade") << rising << 0 << u"Слаб (2.00)"_s;
    QTest::newRow("rising: just below a threshold") << rising << 49 << u"Слаб (2.00)"_s;
    QTest::newRow("rising: equal to a threshold earns it") << rising << 50 << u"Среден (3.00)"_s;
    QTest::newRow("rising: between thresholds") << rising << 79 << u"Добър (4.00)"_s;
    QTest::newRow("rising: equal to the top threshold") << rising << 90 << u"Отличен (6.00)"_s;
    QTest::newRow("rising: 100") << rising << 100 << u"Отличен (6.00)"_s;
    QTest::newRow("rising: a negative percent") << rising << -5 << u"Слаб (2.00)"_s;

    const GradeScale falling = Scale({{50, u"Първа"_s}, {40, u"Втора"_s}});
    QTest::newRow("not rising: 45 gives GradeText[0]") << falling << 45 << u"Слаб (2.00)"_s;
    QTest::newRow("not rising: 55 gives the last grade") << falling << 55 << u"Втора"_s;
    QTest::newRow("not rising: 30 gives GradeText[0]") << falling << 30 << u"Слаб (2.00)"_s;

    QTest::newRow("no grades: 100 is still the lowest") << Scale({}) << 100 << u"Слаб (2.00)"_s;
}

void TestAssess::gradeFor()
{
    QFETCH(GradeScale, scale);
    QFETCH(int, percent);
    QFETCH(QString, expected);
    QCOMPARE(GradeFor(scale, qint16(percent)), expected);
}

void TestAssess::resetGradeScaleKeepsTheLoadedGrades()
{
    GradeScale scale;
    scale.GradeCount = 2;
    scale.GradeThreshold = {7, 50, 80};
    scale.GradeText[0] = u"стар"_s;
    scale.GradeText[1] = u"Среден (3.00)"_s;
    scale.GradeText[2] = u"Отличен (6.00)"_s;
    ResetGradeScale(scale);
    QCOMPARE(scale.GradeText[0], u"Слаб (2.00)"_s);
    QCOMPARE(int(scale.GradeThreshold[0]), 0);
    QCOMPARE(int(scale.GradeCount), 2);
    QCOMPARE(int(scale.GradeThreshold[1]), 50);
    QCOMPARE(scale.GradeText[2], u"Отличен (6.00)"_s);
}

void TestAssess::resultsFileName_data()
{
    QTest::addColumn<int>("setting33");
    QTest::addColumn<int>("setting37");
    QTest::addColumn<QString>("numberPart");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QChar>("separator");
    QTest::newRow("33 = 7, 37 = 1: comma CSV") << 7 << 1 << u"07"_s << u"\\TEST\\KT_VELO707.CSV"_s << QChar(u',');
    QTest::newRow("33 = 0, 37 = 2: comma CSV") << 0 << 2 << u"00"_s << u"\\TEST\\KT_VELO700.CSV"_s << QChar(u',');
    QTest::newRow("33 = 12, 37 = 3: tab TXT") << 12 << 3 << u"012"_s << u"\\TEST\\KT_VELO7012.TXT"_s << QChar(u'\t');
    QTest::newRow("33 = 123, 37 = 4: tab TXT") << 123 << 4 << u"0123"_s << u"\\TEST\\KT_VELO70123.TXT"_s
                                               << QChar(u'\t');
    QTest::newRow("33 = -5, 37 = 5: tab instead of code 0")
        << -5 << 5 << u"-5"_s << u"\\TEST\\KT_VELO7-5.TXT"_s << QChar(u'\t');
    QTest::newRow("37 = 255: tab TXT") << 7 << 255 << u"07"_s << u"\\TEST\\KT_VELO707.TXT"_s << QChar(u'\t');
}

void TestAssess::resultsFileName()
{
    QFETCH(int, setting33);
    QFETCH(int, setting37);
    QFETCH(QString, numberPart);
    QFETCH(QString, fileName);
    QFETCH(QChar, separator);
    QCOMPARE(ResultsNumberPart(qint16(setting33)), numberPart);
    QCOMPARE(BuildResultsFileName(u"KT_VELO7"_s, qint16(setting33), qint16(setting37)), fileName);
    QCOMPARE(FieldSeparator(qint16(setting37)), separator);
}

void TestAssess::minimumInterval_data()
{
    QTest::addColumn<int>("setting39");
    QTest::addColumn<int>("seconds");
    QTest::newRow("0 no guard") << 0 << 0;
    QTest::newRow("1 is 40 minutes") << 1 << 2400;
    QTest::newRow("2 is 90 minutes") << 2 << 5400;
    QTest::newRow("3 is 2 hours") << 3 << 7200;
    QTest::newRow("4 is 4 hours") << 4 << 14400;
    QTest::newRow("5 is 8 hours") << 5 << 28800;
    QTest::newRow("6 is 24 hours") << 6 << 86400;
    QTest::newRow("7 no guard") << 7 << 0;
    QTest::newRow("255 no guard") << 255 << 0;
    QTest::newRow("256 no guard") << 256 << 0;
    QTest::newRow("negative no guard") << -1 << 0;
}

void TestAssess::minimumInterval()
{
    QFETCH(int, setting39);
    QFETCH(int, seconds);
    QCOMPARE(MinimumInterval(qint16(setting39)), seconds);
}

void TestAssess::repeatTooEarly_data()
{
    QTest::addColumn<int>("setting39");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("expected");
    QTest::newRow("Setting 39 = 1, written 30 minutes ago") << 1 << 30 * 60 << true;
    QTest::newRow("Setting 39 = 1, written 41 minutes ago") << 1 << 41 * 60 << false;
    QTest::newRow("Setting 39 = 1, one second short") << 1 << 2399 << true;
    QTest::newRow("Setting 39 = 1, exactly the interval") << 1 << 2400 << false;
    QTest::newRow("Setting 39 = 2, written 89 minutes ago") << 2 << 89 * 60 << true;
    QTest::newRow("Setting 39 = 6, written 23 hours ago") << 6 << 23 * 3600 << true;
    QTest::newRow("Setting 39 = 0, written a second ago") << 0 << 1 << false;
    QTest::newRow("Setting 39 = 7, written a second ago") << 7 << 1 << false;
}

void TestAssess::repeatTooEarly()
{
    QFETCH(int, setting39);
    QFETCH(int, ageSeconds);
    QFETCH(bool, expected);
    const QDateTime now(QDate(2024, 5, 14), QTime(9, 5, 30));
    QCOMPARE(RepeatTooEarly(now.addSecs(-ageSeconds), now, qint16(setting39)), expected);
    QVERIFY(!RepeatTooEarly(QDateTime(), now, 1));
}

void TestAssess::cleanEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("commasReplaced");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("a comma and a blank make two blanks") << u"Иван, Петров"_s << u"Иван  Петров"_s
                                                         << u"Иван  Петров"_s;
    QTest::newRow("tab, CR and LF become blanks") << u"10\tб\r\nx"_s << u"10\tб\r\nx"_s << u"10 б  x"_s;
    QTest::newRow("only commas") << u",,"_s << u"  "_s << u"  "_s;
    QTest::newRow("nothing to clean") << u" 7"_s << u" 7"_s << u" 7"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestAssess::cleanEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, commasReplaced);
    QFETCH(QString, cleaned);
    QCOMPARE(ReplaceCommas(text), commasReplaced);
    QCOMPARE(CleanEntry(text), cleaned);
}

void TestAssess::spreadsheetSafe_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::newRow("= formula") << u"=HYPERLINK(\"x\")"_s << u"'=HYPERLINK(\"x\")"_s;
    QTest::newRow("+ formula") << u"+359 88"_s << u"'+359 88"_s;
    QTest::newRow("- formula") << u"-5"_s << u"'-5"_s;
    QTest::newRow("@ formula") << u"@SUM(A1)"_s << u"'@SUM(A1)"_s;
    QTest::newRow("a name stays") << u"Иван Петров"_s << u"Иван Петров"_s;
    QTest::newRow("a leading blank stays") << u" =1"_s << u" =1"_s;
    QTest::newRow("a sign inside stays") << u"Анна-Мария"_s << u"Анна-Мария"_s;
    QTest::newRow("empty stays") << QString() << QString();
}

void TestAssess::spreadsheetSafe()
{
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QCOMPARE(SpreadsheetSafe(field), expected);
}

void TestAssess::registrationLine()
{
    const QDateTime at(QDate(2024, 5, 14), QTime(9, 5, 30));
    QCOMPARE(RegistrationLine(u"KT_VELO7"_s, Anonymous, at, u"213"_s, u','),
             u"KT_VELO7,10б, 7,Анонимен, Дата ,05-14-2024, Час ,09:05:30, Вид пермутация ,213"_s);
    QCOMPARE(RegistrationLine(u"KT_VELO7"_s, Anonymous, QDateTime(QDate(2024, 12, 3), QTime(23, 59, 1)), u"231"_s,
                              u'\t'),
             u"KT_VELO7\t10б\t 7\tАнонимен\t Дата \t12-03-2024\t Час \t23:59:01\t Вид пермутация \t231"_s);
}

void TestAssess::everyLineProtectsTheEntries()
{
    const StudentEntries who{u"=10,б"_s, u"+7"_s, u"-Иван,\tПетров"_s};
    const QString registration = RegistrationLine(u"KT_VELO7"_s, who, QDateTime(QDate(2024, 5, 14), QTime(9, 5, 30)),
                                                  u"123"_s, u',');
    QCOMPARE(registration.split(u',').size(), 10);
    QVERIFY2(registration.startsWith(u"KT_VELO7,'=10 б,'+7,'-Иван  Петров, Дата ,"_s), qPrintable(registration));

    RunState run = RunOf(5, 1, 0, 5, 5);
    run.ChosenAnswer[2] = 1;
    const std::optional<QString> line = QuestionLine(run, BankOf(QStringList(5, u"1"_s)), u"KT_VELO7"_s, who, 2, u',');
    QVERIFY(line.has_value());
    QCOMPARE(line->split(u',').size(), 10);
    QVERIFY2(line->startsWith(u"KT_VELO7,'=10 б,'+7,'-Иван  Петров, 2,"_s), qPrintable(*line));
}

void TestAssess::reportLine()
{
    QCOMPARE(ReportLine(u" 85%"_s, u"Отличен (6.00)"_s, u','),
             u"% успеваемост: , 85%,Словесна оценка ,Отличен (6.00), Въпрос , Отговор , Валидност ,Тежест , Секунди ,Опити"_s);
}

void TestAssess::questionLine_data()
{
    QTest::addColumn<QString>("choiceOrder");
    QTest::addColumn<QString>("correctRow");
    QTest::addColumn<QString>("weightRow");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("correctSlot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("correct answer 2, weight 1, 37 s, one selection")
        << u"123"_s << u"2"_s << u"1"_s << 2 << 2 << u"KT_VELO7,10б, 7,Анонимен, 4, 2, 1_ 2, 1, 37, 1"_s;
    QTest::newRow("unanswered: answer 0, validity 0")
        << u"123"_s << u"3"_s << u"1"_s << 0 << 3 << u"KT_VELO7,10б, 7,Анонимен, 4, 0, 0_ 3, 1, 37, 1"_s;
    QTest::newRow("order 231: slot 1 enters answer 2")
        << u"231"_s << u"2"_s << u"1"_s << 1 << 1 << u"KT_VELO7,10б, 7,Анонимен, 4, 2, 1_ 2, 1, 37, 1"_s;
    QTest::newRow("order 231: slot 2 enters a wrong answer 3")
        << u"231"_s << u"2"_s << u"1"_s << 2 << 1 << u"KT_VELO7,10б, 7,Анонимен, 4, 3,-1_ 2, 1, 37, 1"_s;
    QTest::newRow("a half weight has no zero before the point")
        << u"123"_s << u"2"_s << u"0.5"_s << 2 << 2 << u"KT_VELO7,10б, 7,Анонимен, 4, 2, 1_ 2, .5, 37, 1"_s;
    QTest::newRow("bank numbers are written as numbers")
        << u"123"_s << u" 2 "_s << u"3 т."_s << 2 << 2 << u"KT_VELO7,10б, 7,Анонимен, 4, 2, 1_ 2, 3, 37, 1"_s;
}

void TestAssess::questionLine()
{
    QFETCH(QString, choiceOrder);
    QFETCH(QString, correctRow);
    QFETCH(QString, weightRow);
    QFETCH(int, chosen);
    QFETCH(int, correctSlot);
    QFETCH(QString, expected);

    QStringList correct(5, u"1"_s);
    correct[3] = correctRow;
    QStringList weights(5, u"1"_s);
    weights[3] = weightRow;
    const TestBank bank = BankOf(weights, correct);
    RunState run = RunOf(5, 1, 0, 5, 5);
    run.ChoiceOrder = choiceOrder;
    run.ChosenAnswer[4] = qint16(chosen);
    run.CorrectChoice[4] = qint16(correctSlot);
    run.QuestionSeconds[4] = 37;
    run.Attempts[4] = 1;
    QCOMPARE(QuestionLine(run, bank, u"KT_VELO7"_s, Anonymous, 4, u','), std::optional<QString>(expected));
}

void TestAssess::questionLineOfAQuestionNeverShown()
{
    const TestBank bank = BankOf(QStringList(5, u"1"_s));
    RunState run = RunOf(5, 1, 0, 2, 5);
    run.ChosenAnswer[1] = 1;
    QCOMPARE(QuestionLine(run, bank, u"KT_VELO7"_s, Anonymous, 3, u','), std::nullopt);
    QCOMPARE(QuestionLine(run, bank, u"KT_VELO7"_s, Anonymous, 0, u','), std::nullopt);
    QVERIFY(QuestionLine(run, bank, u"KT_VELO7"_s, Anonymous, 1, u'\t').has_value());
}

void TestAssess::encodeLines()
{
    const QString registration = RegistrationLine(u"KT_VELO7"_s, Anonymous,
                                                  QDateTime(QDate(2024, 5, 14), QTime(9, 5, 30)), u"213"_s, u',');
    const QByteArray expected = "KT_VELO7,10\xE1, 7,\xC0\xED\xEE\xED\xE8\xEC\xE5\xED, \xC4\xE0\xF2\xE0 ,05-14-2024,"
                                " \xD7\xE0\xF1 ,09:05:30, \xC2\xE8\xE4 \xEF\xE5\xF0\xEC\xF3\xF2\xE0\xF6\xE8\xFF ,213\r\n";
    QCOMPARE(EncodeLines({registration}), expected);
    QCOMPARE(EncodeLines({u"№ Ёё"_s, QString(), u"x"_s}), QByteArray("\xB9 \xA8\xB8\r\n\r\nx\r\n"));
    // A character the code page lacks is one "?", also beyond the 16-bit range.
    QCOMPARE(EncodeLines({u"a\u2603b\U0001F600c"_s}), QByteArray("a?b?c\r\n"));
    QCOMPARE(EncodeLines({}), QByteArray());
}

void TestAssess::encodeLinesMatchesTheCodePage()
{
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid())
        QSKIP("this Qt build has no Windows-1251 converter to compare with");
    for (int b = 1; b <= 0xFF; ++b) {
        const char byte = char(b);
        const QString c = decoder.decode(QByteArrayView(&byte, 1));
        QCOMPARE(EncodeLines({c}), QByteArray(1, byte) + "\r\n");
    }
}

void TestAssess::writeAllStopsAtAFailingDevice()
{
    FailDevice device(10);
    QString error;
    QVERIFY(!WriteAll(device, QByteArray(100, 'x'), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(device.written, QByteArray(10, 'x'));

    FailDevice roomy(100);
    QVERIFY(WriteAll(roomy, QByteArray(100, 'y')));
    QCOMPARE(roomy.written.size(), 100);
}

void TestAssess::appendToFileCreatesAndAppends()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"KT_VELO707.CSV"_s);
    QString error;
    QVERIFY2(AppendToFile(path, EncodeLines({u"първи"_s}), &error), qPrintable(error));
    QVERIFY2(AppendToFile(path, EncodeLines({u"втори"_s, u"трети"_s}), &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), EncodeLines({u"първи"_s, u"втори"_s, u"трети"_s}));
}

void TestAssess::appendToFileFails_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing folder") << u"missing/KT_VELO707.CSV"_s;
    QTest::newRow("a folder in the file's place") << u"folder"_s;
}

void TestAssess::appendToFileFails()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    QString error;
    QVERIFY(!AppendToFile(dir.filePath(relative), "line\r\n", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(u"missing"_s)));
}

void TestAssess::appendToFileFailsOnAReadOnlyFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"KT_VELO707.CSV"_s);
    QVERIFY(AppendToFile(path, "first\r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        QFile probe(path);
        if (probe.open(QIODevice::WriteOnly | QIODevice::Append))
            QSKIP("this user may write to read-only files (administrator)");
    }
    QString error;
    QVERIFY(!AppendToFile(path, "second\r\n", &error));
    QVERIFY(!error.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("first\r\n"));
}

void TestAssess::appendToFileFailsWhenTheDiskIsFull()
{
    const QString full = u"/dev/full"_s; // every write fails with "no space left"
    if (!QFile::exists(full))
        QSKIP("no always-full device on this system");
    QString error;
    QVERIFY(!AppendToFile(full, EncodeLines({u"ред"_s}), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestAssess)
#include "tst_assess.moc"
