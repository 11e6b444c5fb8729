// Every Pascal fragment of the shipped test, compiled with Free Pascal in its default mode (the
// Pascal the test's directions name): the fragments that the questions give as valid compile,
// the ones the bank says are rejected are rejected, what a question asks to trace prints its
// keyed answer, and a keyed fragment does what its question asks where the wrong ones visibly
// do not (a run-time error, another list, memory still in use).
#include "bank/testbank.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

enum class Outcome {
    CompileError,   // the compiler rejects the program
    Compiles,       // it compiles; running it proves nothing (it reads freed memory, say)
    PrintsKey,      // it prints the question's keyed answer
    Prints,         // it prints the expected text
    PrintsOtherThan,// it ends normally and prints something else than the expected text
    RunTimeError,   // it stops with a run-time error
};

// The directions' declarations, which the fragments use unless their question says otherwise.
QString DirectionsDeclarations(const TestBank &bank)
{
    const QString directions = bank.directions;
    const qsizetype start = directions.indexOf(u"type PElement"_s);
    const QString last = u"x: integer;"_s;
    const qsizetype end = directions.indexOf(last, start);
    if (start < 0 || end < 0)
        return {};
    return directions.mid(start, end + last.size() - start);
}

// Routines of the test itself, after the directions' declarations: a list 1..n from nachalo,
// a bounded print of a list (a list that loops on itself still ends), and the bytes of the
// heap in use, so that a program can say whether a fragment left memory allocated.
const QString Helpers = uR"(
procedure build(n: integer);
var i: integer; e: PElement;
begin
  nachalo := nil;
  for i := n downto 1 do begin new(e); e^.info := i; e^.next := nachalo; nachalo := e end
end;
procedure show(l: PElement);
var k: integer;
begin
  k := 0;
  while (l <> nil) and (k < 10) do begin write(l^.info, ' '); l := l^.next; k := k + 1 end;
  writeln
end;
function heapused: ptruint;
begin
  heapused := GetFPCHeapStatus.CurrHeapUsed
end;
)"_s;

// A stack and a queue of integers, for the questions that name only their operations.
const QString StackAndQueue = uR"(
var stack: array[1..10] of integer; top: integer;
    queue: array[1..10] of integer; head, tail: integer;
procedure push(v: integer); begin top := top + 1; stack[top] := v end;
function pop: integer; begin pop := stack[top]; top := top - 1 end;
procedure enqueue(v: integer); begin tail := tail + 1; queue[tail] := v end;
function dequeue: integer; begin head := head + 1; dequeue := queue[head] end;
)"_s;

QString Normalised(QString text)
{
    return text.simplified();
}

struct RunResult
{
    bool compiled = false;
    QString compilerOutput;
    bool ranNormally = false;
    QString output;
};

RunResult CompileAndRun(const QString &fpc, const QString &source)
{
    RunResult result;
    QTemporaryDir dir;
    QFile file(dir.filePath(u"fragment.pas"_s));
    if (!file.open(QIODevice::WriteOnly))
        return result;
    file.write(source.toUtf8());
    file.close();
    QProcess compiler;
    compiler.setWorkingDirectory(dir.path());
    compiler.setProcessChannelMode(QProcess::MergedChannels);
    compiler.start(fpc, {u"-v0"_s, u"-l-"_s, u"fragment.pas"_s});
    compiler.waitForFinished(60000);
    result.compilerOutput = QString::fromUtf8(compiler.readAll());
    result.compiled = compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0;
    if (!result.compiled)
        return result;
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(dir.filePath(u"fragment"_s), QStringList());
    if (!program.waitForFinished(10000))
        program.kill();
    program.waitForFinished();
    result.ranNormally = program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    result.output = QString::fromUtf8(program.readAllStandardOutput());
    return result;
}

} // namespace

class PascalFragmentsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fragments_data();
    void fragments();

private:
    std::optional<TestBank> m_bank;
    QString m_fpc;
};

void PascalFragmentsTest::initTestCase()
{
    m_fpc = QStandardPaths::findExecutable(u"fpc"_s);
    QVERIFY2(!m_fpc.isEmpty(), "fpc (Debian's fp-compiler) is not installed; scripts/install-deps.sh installs it");
    QStringList errors;
    m_bank = TestBank::load(QStringLiteral(DLT_SHIPPED_BANK_DIR), &errors);
    QVERIFY2(m_bank, qPrintable(errors.join(u'\n')));
    QVERIFY2(!DirectionsDeclarations(*m_bank).isEmpty(), "the directions no longer give the declarations");
}

void PascalFragmentsTest::fragments_data()
{
    QTest::addColumn<int>("question");   // 0: the directions
    QTest::addColumn<QString>("quoted"); // a fragment quoted from the question's text (or the directions)
    QTest::addColumn<int>("choice");     // 0, or the choice put into the program as %CHOICE%
    QTest::addColumn<QString>("program"); // %DECLARATIONS% the directions', %QUOTED%, %CHOICE%
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("expected"); // for Prints and PrintsOtherThan

    // Programs on the directions' declarations, with the test's routines.
    const QString onList = u"program fragment;\n%DECLARATIONS%\n"_s + Helpers;

    QTest::newRow("directions: the declarations compile")
        << 0 << u"type PElement = ^TElement;"_s << 0 << u"program fragment;\n%DECLARATIONS%\nbegin end."_s
        << Outcome::Compiles << QString();

    QTest::newRow("1: var p: ^integer") << 1 << u"var p: ^integer;"_s << 0 << u"program fragment;\n%QUOTED%\nbegin end."_s
                                        << Outcome::Compiles << QString();

    // Question 2: each choice in place of the dots of the record type.
    const QString recordType = u"type\n  ...\n    a, b: integer\n  end;"_s;
    const QString recordProgram = u"program fragment;\n%QUOTED%\nvar r: ASD;\nbegin r.a := 1; r.b := 2; writeln(r.a + r.b) end."_s;
    QTest::newRow("2: Record = ASD is rejected") << 2 << recordType << 1 << recordProgram << Outcome::CompileError << QString();
    QTest::newRow("2: ASD = Record describes the type") << 2 << recordType << 2 << recordProgram << Outcome::Prints << u"3"_s;
    QTest::newRow("2: ASD : Record is rejected") << 2 << recordType << 3 << recordProgram << Outcome::CompileError << QString();

    QTest::newRow("3: new(p) makes room for p^")
        << 3 << u"var p: ^integer;"_s << 0 << u"program fragment;\n%QUOTED%\nbegin new(p); p^ := 5; writeln(p^); dispose(p) end."_s
        << Outcome::Prints << u"5"_s;

    const QString question4 = u"new(p); new(q);\np^ := 5; q^ := 8;\np := q;\nq^ := 3;\nwriteln(p^, ' ', q^);"_s;
    QTest::newRow("4: p := q, traced") << 4 << question4 << 0 << u"program fragment;\nvar p, q: ^integer;\nbegin\n%QUOTED%\nend."_s
                                       << Outcome::PrintsKey << QString();
    // The explanation: with p^ := q^ in place of p := q it would print 8 3.
    QTest::newRow("4: with p^ := q^ instead, 8 3") << 4 << question4 << 0
        << u"program fragment;\nvar p, q: ^integer;\nbegin\nnew(p); new(q);\np^ := 5; q^ := 8;\np^ := q^;\nq^ := 3;\nwriteln(p^, ' ', q^);\nend."_s
        << Outcome::Prints << u"8 3"_s;

    // Question 6: dispose(p) leaves both pointers as they were (neither becomes nil).
    QTest::newRow("6: dispose sets neither pointer to nil")
        << 6 << u"new(p); p^ := 7;\nq := p;\ndispose(p);"_s << 0
        << u"program fragment;\nvar p, q: ^integer;\nbegin\n%QUOTED%\nwriteln(p = nil, ' ', q = nil, ' ', p = q)\nend."_s
        << Outcome::Prints << u"FALSE FALSE TRUE"_s;

    // Question 7: after p := nil the memory is still in use.
    QTest::newRow("7: p := nil leaves the memory allocated")
        << 7 << u"new(p); p^ := 5;\np := nil;"_s << 0
        << u"program fragment;\nvar p: ^integer; before: ptruint;\nbegin\nbefore := GetFPCHeapStatus.CurrHeapUsed;\n%QUOTED%\nwriteln(GetFPCHeapStatus.CurrHeapUsed > before)\nend."_s
        << Outcome::Prints << u"TRUE"_s;

    const QString tochka = u"type TTochka = record x, y: integer end;\nvar a, b: TTochka;"_s;
    QTest::newRow("8: the traced lines are the question's")
        << 8 << u"a.x := 1; a.y := 2;\nb := a;\nb.x := 5;\nwriteln(a.x, ' ', b.x);"_s << 0
        << u"program fragment;\ntype TTochka = record x, y: integer end;\nvar a, b: TTochka;\nbegin\n%QUOTED%\nend."_s
        << Outcome::PrintsKey << QString();
    // The explanation: records cannot be compared with =.
    QTest::newRow("8: records are not compared with =")
        << 8 << tochka << 0 << u"program fragment;\n%QUOTED%\nbegin if a = b then writeln end."_s
        << Outcome::CompileError << QString();

    const QString uchenik = u"type TUchenik = record\n                ime: string[30];\n                uspeh: real\n              end;\n"
                            "var grupa: array[1..26] of TUchenik;"_s;
    const QString ucheniciProgram = u"program fragment;\n%QUOTED%\nbegin grupa[3].uspeh := 5.5; writeln(%CHOICE%:0:2) end."_s;
    QTest::newRow("9: grupa.uspeh[3] is rejected") << 9 << uchenik << 1 << ucheniciProgram << Outcome::CompileError << QString();
    QTest::newRow("9: TUchenik[3].uspeh is rejected") << 9 << uchenik << 2 << ucheniciProgram << Outcome::CompileError << QString();
    QTest::newRow("9: grupa[3].uspeh is the field") << 9 << uchenik << 3 << ucheniciProgram << Outcome::Prints << u"5.50"_s;

    QTest::newRow("10: pushes and pops, traced")
        << 10 << u"push(1); push(2); push(3);\nwrite(pop, ' ');\npush(4);\nwrite(pop, ' '); write(pop, ' ');"_s << 0
        << u"program fragment;\n"_s + StackAndQueue + u"begin\ntop := 0;\n%QUOTED%\nend."_s << Outcome::PrintsKey << QString();

    // Question 11: each choice pushes 1, 2 and 3 onto an empty stack.
    const QString pushes = onList + u"begin\nvrah := nil;\nfor x := 1 to 3 do begin\n%CHOICE%\nend;\nshow(vrah)\nend."_s;
    QTest::newRow("11: vrah := p before p^.next := vrah loops on itself") << 11 << QString() << 1 << pushes
                                                                        << Outcome::PrintsOtherThan << u"3 2 1"_s;
    QTest::newRow("11: vrah^.next := p fails on the empty stack") << 11 << QString() << 2 << pushes
                                                                 << Outcome::RunTimeError << QString();
    QTest::newRow("11: the keyed push") << 11 << QString() << 3 << pushes << Outcome::Prints << u"3 2 1"_s;

    QTest::newRow("12: enqueues and dequeues, traced")
        << 12 << u"enqueue(5); enqueue(6);\nwrite(dequeue, ' ');\nenqueue(7); enqueue(8);\nwrite(dequeue, ' '); write(dequeue, ' ');"_s
        << 0 << u"program fragment;\n"_s + StackAndQueue + u"begin\nhead := 0; tail := 0;\n%QUOTED%\nend."_s
        << Outcome::PrintsKey << QString();

    // Question 13: the question's new element, then each choice, for 1, 2 and 3 on an empty queue.
    const QString newElement = u"new(p); p^.info := x; p^.next := nil;"_s;
    const QString enqueues = onList + u"begin\nparvi := nil; posleden := nil;\nfor x := 1 to 3 do begin\n%QUOTED%\n%CHOICE%\nend;\n"
                                      "show(parvi); writeln(posleden^.info)\nend."_s;
    QTest::newRow("13: the keyed enqueue") << 13 << newElement << 1 << enqueues << Outcome::Prints << u"1 2 3 3"_s;
    QTest::newRow("13: without else it fails on the empty queue") << 13 << newElement << 2 << enqueues
                                                                 << Outcome::RunTimeError << QString();
    QTest::newRow("13: without posleden := p it fails") << 13 << newElement << 3 << enqueues << Outcome::RunTimeError << QString();

    // Question 14: each choice on the list 1, 2, 3 with p at its first element.
    const QString deletesAfter = onList + u"begin\nbuild(3); p := nachalo;\n%CHOICE%\nshow(nachalo)\nend."_s;
    QTest::newRow("14: dispose(p^.next) first reads freed memory") << 14 << QString() << 1 << deletesAfter
                                                                  << Outcome::Compiles << QString();
    QTest::newRow("14: p^.next := nil cuts the list") << 14 << QString() << 2 << deletesAfter << Outcome::PrintsOtherThan << u"1 3"_s;
    QTest::newRow("14: the keyed deletion") << 14 << QString() << 3 << deletesAfter << Outcome::Prints << u"1 3"_s;

    // Question 15: each choice on the list 1, 2, 3 and then on the empty list.
    const QString prints = onList + u"begin\nbuild(3);\n%CHOICE%\nwriteln('|');\nnachalo := nil;\n%CHOICE%\nwriteln('|')\nend."_s;
    QTest::newRow("15: while p^.next <> nil fails on the empty list") << 15 << QString() << 1 << prints
                                                                     << Outcome::RunTimeError << QString();
    QTest::newRow("15: the keyed traversal") << 15 << QString() << 2 << prints << Outcome::Prints << u"1 2 3 | |"_s;
    QTest::newRow("15: repeat fails on the empty list") << 15 << QString() << 3 << prints << Outcome::RunTimeError << QString();

    // Question 16: each choice searches the list 1, 2, 3 for 2, then for 7.
    const QString searches = onList + u"begin\nbuild(3);\nx := 2;\n%CHOICE%\nwriteln(p^.info);\nx := 7;\n%CHOICE%\nwriteln(p = nil)\nend."_s;
    QTest::newRow("16: the keyed search, short-circuit and") << 16 << QString() << 1 << searches << Outcome::Prints << u"2 TRUE"_s;
    QTest::newRow("16: p^.info first fails when x is missing") << 16 << QString() << 2 << searches
                                                              << Outcome::RunTimeError << QString();
    QTest::newRow("16: or runs past the end") << 16 << QString() << 3 << searches << Outcome::RunTimeError << QString();

    // Question 17: each choice inserts 9 after the first element of 1, 2, 3.
    const QString inserts = onList + u"begin\nbuild(3); p := nachalo; x := 9;\n%CHOICE%\nshow(nachalo)\nend."_s;
    QTest::newRow("17: p^.next := q first loops on the new element") << 17 << QString() << 1 << inserts
                                                                    << Outcome::PrintsOtherThan << u"1 9 2 3"_s;
    QTest::newRow("17: q^.next := p leaves the new element out") << 17 << QString() << 2 << inserts
                                                                << Outcome::PrintsOtherThan << u"1 9 2 3"_s;
    QTest::newRow("17: the keyed insertion") << 17 << QString() << 3 << inserts << Outcome::Prints << u"1 9 2 3"_s;

    // Question 18: each choice deletes the first element of 1, 2, 3; the wrong ones use freed memory.
    const QString deletesFirst = onList + u"begin\nbuild(3);\n%CHOICE%\nshow(nachalo)\nend."_s;
    QTest::newRow("18: dispose(nachalo) first reads freed memory") << 18 << QString() << 1 << deletesFirst
                                                                  << Outcome::Compiles << QString();
    QTest::newRow("18: the keyed deletion") << 18 << QString() << 2 << deletesFirst << Outcome::Prints << u"2 3"_s;
    QTest::newRow("18: disposing the new first element") << 18 << QString() << 3 << deletesFirst << Outcome::Compiles << QString();

    // Question 19: each choice frees the list 1, 2, 3; the heap in use says what it left.
    const QString frees = onList + u"var before: ptruint;\nbegin\nbefore := heapused;\nbuild(3);\n%CHOICE%\n"
                                   "writeln(nachalo = nil, ' ', heapused > before)\nend."_s;
    QTest::newRow("19: the keyed loop frees everything") << 19 << QString() << 1 << frees << Outcome::Prints << u"TRUE FALSE"_s;
    QTest::newRow("19: dispose(nachalo) frees only the first") << 19 << QString() << 2 << frees << Outcome::Prints << u"TRUE TRUE"_s;
    QTest::newRow("19: walking with p frees everything and leaves nachalo dangling") << 19 << QString() << 3 << frees
                                                                                    << Outcome::Prints << u"FALSE FALSE"_s;
    const QString freesEmpty = onList + u"begin\nnachalo := nil;\n%CHOICE%\nwriteln(nachalo = nil)\nend."_s;
    QTest::newRow("19: the keyed loop on the empty list") << 19 << QString() << 1 << freesEmpty << Outcome::Prints << u"TRUE"_s;
    QTest::newRow("19: walking with p on the empty list") << 19 << QString() << 3 << freesEmpty
                                                         << Outcome::Prints << u"TRUE"_s;

    QTest::newRow("20: p^ := q^ on list elements, traced")
        << 20 << u"p := nachalo; q := nachalo^.next;\np^ := q^;\nwriteln(nachalo^.info, ' ', nachalo^.next^.info);"_s << 0
        << onList + u"begin\nbuild(3);\n%QUOTED%\nend."_s << Outcome::PrintsKey << QString();
}

void PascalFragmentsTest::fragments()
{
    QFETCH(int, question);
    QFETCH(QString, quoted);
    QFETCH(int, choice);
    QFETCH(QString, program);
    QFETCH(Outcome, outcome);
    QFETCH(QString, expected);
    const TestBank &bank = *m_bank;

    // The fragment must be the bank's, as the student reads it.
    const QString source = question == 0 ? bank.directions : bank.questionText(question);
    if (!quoted.isEmpty())
        QVERIFY2(source.contains(quoted), qPrintable(u"question %1 no longer quotes:\n%2"_s.arg(question).arg(quoted)));
    QString text = program;
    text.replace(u"%DECLARATIONS%"_s, DirectionsDeclarations(bank));
    text.replace(u"%QUOTED%"_s, quoted);
    if (choice > 0) {
        const QString choiceText = bank.answerRow(question, choice);
        QVERIFY(!choiceText.isEmpty());
        if (text.contains(u"..."_s))
            text.replace(u"..."_s, choiceText);
        else
            text.replace(u"%CHOICE%"_s, choiceText);
    }

    const RunResult result = CompileAndRun(m_fpc, text);
    const QString shown = u"\n--- program:\n%1\n--- compiler:\n%2\n--- output:\n%3"_s.arg(text, result.compilerOutput, result.output);
    if (outcome == Outcome::CompileError) {
        QVERIFY2(!result.compiled, qPrintable(u"compiles, though the bank says it does not"_s + shown));
        return;
    }
    QVERIFY2(result.compiled, qPrintable(u"does not compile"_s + shown));
    switch (outcome) {
    case Outcome::Compiles:
        break;
    case Outcome::RunTimeError:
        QVERIFY2(!result.ranNormally, qPrintable(u"ends normally, though the bank says it fails"_s + shown));
        break;
    case Outcome::PrintsKey:
        expected = bank.answerRow(question, bank.correctAnswerRow(question).toInt());
        [[fallthrough]];
    case Outcome::Prints:
        QVERIFY2(result.ranNormally, qPrintable(u"stops with an error"_s + shown));
        QCOMPARE(Normalised(result.output), Normalised(expected));
        break;
    case Outcome::PrintsOtherThan:
        QVERIFY2(result.ranNormally, qPrintable(u"stops with an error"_s + shown));
        QVERIFY2(Normalised(result.output) != Normalised(expected), qPrintable(u"prints what the key prints"_s + shown));
        break;
    case Outcome::CompileError:
        break;
    }
}

QTEST_GUILESS_MAIN(PascalFragmentsTest)
#include "tst_pascalfragments.moc"
