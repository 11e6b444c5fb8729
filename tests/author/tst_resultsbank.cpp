// dlt-results reads the questions of a test made with dlt-author, from its folder or from the
// made program, so that its reports name that test's questions; the built-in test stays the
// one named when nothing else is opened, and a program without a joined test, or with a
// damaged one, is refused with a sentence.
#include "teacherbank.h"

#include "../fileio.h"
#include "tools/author/core/testprogram.h"
#include "tools/results/cli/commandline.h"
#include "tools/results/core/questionbanks.h"
#include "tools/results/core/report.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;
using namespace dlt::test;

// Takes a test made from the teacher's bank through registration, import and report, and checks
// that the report prints the question texts once the made program is opened as a bank. The other
// tests open a bank folder directly and try four paths that have to be refused. An opened bank
// goes into state shared by the process and is looked up by test code, so the tests use different
// codes and the first one looks up its code before opening anything.
class TestResultsBank : public QObject
{
    Q_OBJECT

private slots:
    void reportNamesTheMadeTestsQuestions();
    void bankFolderGivesItsQuestions();
    void refusedPaths_data();
    void refusedPaths();
};

void TestResultsBank::reportNamesTheMadeTestsQuestions()
{
    QTemporaryDir work;
    const QString made = work.filePath(u"dlt-kt-new3"_s);
    QStringList faults;
    QVERIFY(WriteTestProgram(QStringLiteral(DLT_JOINEDRUN), TeacherBank(), made, &faults));
    QVERIFY(QDir(work.path()).mkpath(u"TEST"_s));
    // The configuration has to be in TEST before the program starts; its name comes from the
    // bank's code and its count, 3, matches the teacher's three questions.
    QVERIFY(WriteAll(work.filePath(u"TEST/KT_NEW3.CFG"_s), DemoConfigFile(u"KT_NEW3"_s, 3)));
    const ProgramRun run = RunProgram(made, {work.path(), u"register"_s});
    QVERIFY2(run.exitCode == 0, run.output.constData());

    const QString db = work.filePath(u"results.sqlite"_s);
    QString said, complaints;
    QTextStream out(&said), err(&complaints);
    QCOMPARE(results::RunCommandLine({u"import"_s, u"--db"_s, db, work.filePath(u"TEST/KT_NEW301.CSV"_s)}, out, err), 0);
    // Not the built-in test: without the made test the report knows no question texts.
    QVERIFY(results::BankQuestions(u"KT_NEW3"_s).isEmpty());

    QStringList arguments{u"report"_s, u"--db"_s, db, u"--test"_s, u"KT_NEW3"_s, u"--csv"_s, u"--bank"_s, made};
    // Opens the made program and takes "--bank" with its path out of the list, so RunCommandLine
    // gets only the arguments compared below.
    QVERIFY(results::TakeQuestionBanks(arguments, err));
    QCOMPARE(arguments, (QStringList{u"report"_s, u"--db"_s, db, u"--test"_s, u"KT_NEW3"_s, u"--csv"_s}));
    // Drops what the import printed, so the search for question texts sees the report alone.
    said.clear();
    QCOMPARE(results::RunCommandLine(arguments, out, err), 0);
    out.flush();
    for (const AuthorQuestion &question : TeacherBank().questions)
        QVERIFY2(said.contains(question.text), qPrintable(said));
}

void TestResultsBank::bankFolderGivesItsQuestions()
{
    QTemporaryDir work;
    AuthorBank bank = TeacherBank();
    bank.code = u"KT_FOLDER"_s;
    QVERIFY(WriteAuthorBank(bank, work.path()));
    QString error;
    QVERIFY2(results::UseQuestionBank(work.path(), &error), qPrintable(error));
    // The bank was written as KT_FOLDER and is asked for in small letters: the lookup ignores
    // case. The list counts from 0 and bankNumber from 1, so questions[1] is question 2.
    const QList<results::QuestionInfo> questions = results::BankQuestions(u"kt_folder"_s);
    QCOMPARE(questions.size(), 3);
    QCOMPARE(questions[1].bankNumber, 2);
    QCOMPARE(questions[1].text, bank.questions[1].text);
    QCOMPARE(questions[1].weight, 2.0);
    QCOMPARE(questions[1].correctAnswer, 2);
    QCOMPARE(questions[1].choiceCount, 3);
    // The built-in test is still named by its own code.
    QCOMPARE(results::BankQuestions(BuiltinBank().metadataRow(3)).size(), BuiltinBank().questionCount());
}

void TestResultsBank::refusedPaths_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("the program without a joined test") << u"plain"_s << u"не е папка с тест, нито програма с тест"_s;
    QTest::newRow("a made program whose test is damaged") << u"damaged"_s << u"е повреден"_s;
    QTest::newRow("a folder without bank.json") << u"folder"_s << u"не може да бъде прочетен"_s;
    QTest::newRow("a path that is not there") << u"missing"_s << u"не може да бъде отворен"_s;
}

void TestResultsBank::refusedPaths()
{
    QFETCH(QString, kind);
    QFETCH(QString, sentence);
    QTemporaryDir work;
    // The "plain" row keeps this path: a working program that carries no joined test.
    QString path = QStringLiteral(DLT_JOINEDRUN);
    if (kind == u"damaged"_s) {
        path = work.filePath(u"made"_s);
        QStringList faults;
        QVERIFY(WriteTestProgram(QStringLiteral(DLT_JOINEDRUN), TeacherBank(), path, &faults));
        QByteArray bytes = ReadAll(path);
        // Flips one bit 100 bytes before the end, inside the joined part; the file keeps its size,
        // so only its content can give the damage away.
        bytes[bytes.size() - 100] = char(bytes[bytes.size() - 100] ^ 1);
        QVERIFY(WriteAll(path, bytes));
    } else if (kind == u"folder"_s) {
        path = work.path();
    } else if (kind == u"missing"_s) {
        path = work.filePath(u"nothing"_s);
    }
    QString error;
    QVERIFY(!results::UseQuestionBank(path, &error));
    QVERIFY2(error.contains(sentence), qPrintable(error));
    // The command line has to refuse the same path, not just the direct call.
    QStringList arguments{u"report"_s, u"--bank"_s, path};
    QString complaints;
    QTextStream err(&complaints);
    QVERIFY(!results::TakeQuestionBanks(arguments, err));
}

QTEST_MAIN(TestResultsBank)
#include "tst_resultsbank.moc"
