// Every Pascal fragment of the shipped test, compiled with Free Pascal in its default mode and
// run on every case its question allows (an empty list, one, two and many elements, the end of
// the list): the keyed choice does what the question asks on each case, and every other choice
// does something else on each of them (another result, a run-time error, memory left in use).
// Freed and freshly allocated memory is filled with patterns that are no valid address, so a
// fragment that reads freed memory or an unset field stops or prints nonsense instead of
// passing by chance; freeing a block that is freed already stops the program as Free Pascal's
// own manager does (run-time error 204); the live blocks are counted, so a leak shows.
#include "bank/testbank.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// Before the question's declarations: the memory manager that poisons and counts.
const QString Prelude = uR"(program fragment;
var standardManager, poisoningManager: TMemoryManager; liveBlocks: longint;
function poisonedGet(size: ptruint): pointer;
begin
  poisonedGet := standardManager.GetMem(size); FillChar(poisonedGet^, size, $CD); liveBlocks := liveBlocks + 1
end;
function poisonedFree(p: pointer): ptruint;
var i: ptruint; freed: boolean;
begin
  if p <> nil then begin
    freed := true;
    for i := 0 to standardManager.MemSize(p) - 1 do if PByte(p)[i] <> $AB then freed := false;
    if freed then RunError(204);
    FillChar(p^, standardManager.MemSize(p), $AB); liveBlocks := liveBlocks - 1
  end;
  poisonedFree := 0
end;
function poisonedFreeSize(p: pointer; size: ptruint): ptruint;
begin
  poisonedFreeSize := poisonedFree(p)
end;
procedure poison;
begin
  GetMemoryManager(standardManager); poisoningManager := standardManager;
  poisoningManager.GetMem := @poisonedGet; poisoningManager.FreeMem := @poisonedFree;
  poisoningManager.FreeMemSize := @poisonedFreeSize; SetMemoryManager(poisoningManager); liveBlocks := 0
end;
)"_s;

// After the list declarations: a list 1..n, a bounded print (a list that loops still ends),
// the n-th element.
const QString ListHelpers = uR"(
function list(n: integer): PElement;
var i: integer; e, l: PElement;
begin
  l := nil;
  for i := n downto 1 do begin new(e); e^.info := i; e^.next := l; l := e end;
  list := l
end;
procedure show(l: PElement);
var k: integer;
begin
  k := 0;
  while (l <> nil) and (k < 10) do begin write(l^.info, ' '); l := l^.next; k := k + 1 end;
  if l <> nil then write('...');
  writeln('|')
end;
function element(l: PElement; n: integer): PElement;
begin
  while n > 1 do begin l := l^.next; n := n - 1 end;
  element := l
end;
)"_s;

// A stack and a queue of integers in arrays, for the questions that name only their operations.
const QString StackAndQueue = uR"(
var stack: array[1..10] of integer; top: integer;
    queue: array[1..10] of integer; head, tail: integer;
procedure push(v: integer); begin top := top + 1; stack[top] := v end;
function pop: integer; begin pop := stack[top]; top := top - 1 end;
procedure enqueue(v: integer); begin tail := tail + 1; queue[tail] := v end;
function dequeue: integer; begin head := head + 1; dequeue := queue[head] end;
function empty: boolean; begin empty := head = tail end;
)"_s;

const QString ListType = u"type PElement = ^TElement; TElement = record info: integer; next: PElement end;"_s;

struct RunResult
{
    bool compiled = false;
    QString compilerOutput;
    bool ranNormally = false;
    int exitCode = -1;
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
    if (program.exitStatus() == QProcess::NormalExit)
        result.exitCode = program.exitCode();
    result.output = QString::fromUtf8(program.readAllStandardOutput()).simplified();
    return result;
}

// The lines of a question that a program runs, without the numbers a question shows before
// them ("2  while ..."), with "..." replaced by a choice and a numbered line by its correction.
QString Code(const QStringList &lines, const QString &choice, int fixedLine, const QString &correction)
{
    static const QRegularExpression number(u"^(\\d+)  "_s);
    QStringList code;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = number.match(line);
        if (match.hasMatch() && match.captured(1).toInt() == fixedLine)
            code << correction;
        else if (line.trimmed() == u"..."_s)
            code << choice;
        else
            code << line.mid(match.hasMatch() ? match.capturedLength() : 0);
    }
    return code.join(u'\n');
}

struct Case
{
    QString name;
    QString before; // statements before the question's code
    QString after;  // statements after it, that print what the code left
    QString expected;
};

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
}

enum class Role {
    Traced,     // the question's code as it stands prints the keyed answer (or `expected`)
    Choice,     // a choice in place of "..." or as the whole code: the key gives `expected`, another choice does not
    AsWritten,  // a faulty fragment as written: it does not give `expected`
    Corrected,  // the faulty fragment with the keyed line corrected gives `expected`
    Compiles,   // it compiles
    StopsWithError, // the code as it stands stops with the run-time error `expected`, having printed nothing
};

void PascalFragmentsTest::fragments_data()
{
    QTest::addColumn<int>("question");
    QTest::addColumn<QStringList>("quoted"); // lines of the question's text, as the student reads them
    QTest::addColumn<Role>("role");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("correction");
    QTest::addColumn<QString>("program"); // %CODE% the quoted lines (with the choice or correction)
    QTest::addColumn<QString>("expected");

    const auto row = [](const QString &tag, int question, const QStringList &quoted, Role role, int choice,
                        const QString &correction, const QString &program, const QString &expected) {
        QTest::newRow(qPrintable(tag)) << question << quoted << role << choice << correction << program << expected;
    };
    // Every choice on every case: for the key the case's result, for another choice anything else.
    const auto everyChoice = [&](int question, const QStringList &quoted, const QString &declarations, const QList<Case> &cases) {
        for (int choice = 1; choice <= 3; ++choice)
            for (const Case &c : cases)
                row(u"%1: choice %2, %3"_s.arg(question).arg(choice).arg(c.name), question, quoted, Role::Choice, choice, {},
                    Prelude + declarations + u"\nbegin\npoison;\n"_s + c.before + u"\n%CODE%\n"_s + c.after + u"\nend."_s,
                    c.expected);
    };
    const QString onList = ListType + ListHelpers;

    row(u"1: var p: ^integer"_s, 1, {u"var p: ^integer;"_s}, Role::Compiles, 0, {}, u"program fragment;\n%CODE%\nbegin new(p) end."_s, {});

    const QStringList q2{u"new(p); new(q); p^ := 5; q^ := 8;"_s, u"p := q;"_s, u"q^ := 3;"_s, u"writeln(p^, ' ', q^);"_s};
    row(u"2: p := q, traced"_s, 2, q2, Role::Traced, 0, {}, u"program fragment;\nvar p, q: ^integer;\nbegin\n%CODE%\nend."_s, {});
    row(u"2: with p^ := q^ instead, 8 3"_s, 2, {}, Role::Traced, 0, {},
        u"program fragment;\nvar p, q: ^integer;\nbegin\nnew(p); new(q); p^ := 5; q^ := 8; p^ := q^; q^ := 3; writeln(p^, ' ', q^)\nend."_s, u"8 3"_s);

    row(u"3: the declarations of the records"_s, 3, {u"type TTochka = record x, y: integer end;"_s, u"var a, b: TTochka;"_s},
        Role::Compiles, 0, {}, u"program fragment;\n%CODE%\nbegin a := b end."_s, {});
    const QStringList q3{u"a.x := 1; a.y := 2; b := a;"_s, u"b.x := 5; a.y := 7;"_s, u"writeln(a.x, ' ', b.x, ' ', b.y);"_s};
    row(u"3: a record copied, traced"_s, 3, q3, Role::Traced, 0, {},
        u"program fragment;\ntype TTochka = record x, y: integer end;\nvar a, b: TTochka;\nbegin\n%CODE%\nend."_s, {});

    row(u"4: dispose sets neither pointer to nil"_s, 4, {u"new(p); p^ := 7;"_s, u"q := p;"_s, u"dispose(p);"_s}, Role::Traced, 0, {},
        Prelude + u"var p, q: ^integer;\nbegin\npoison;\n%CODE%\nwriteln(p = nil, ' ', q = nil, ' ', p = q, ' ', q^ = 7, ' ', liveBlocks)\nend."_s,
        u"FALSE FALSE TRUE FALSE 0"_s);
    row(u"5: p := nil leaves the memory allocated"_s, 5, {u"new(p); p^ := 5;"_s, u"p := nil;"_s}, Role::Traced, 0, {},
        Prelude + u"var p: ^integer;\nbegin\npoison;\n%CODE%\nnew(p); writeln(liveBlocks)\nend."_s, u"2"_s);
    row(u"5: dispose(p) after p := nil frees nothing"_s, 5, {u"new(p); p^ := 5;"_s, u"p := nil;"_s}, Role::Traced, 0, {},
        Prelude + u"var p: ^integer;\nbegin\npoison;\n%CODE%\ndispose(p); writeln(liveBlocks)\nend."_s, u"1"_s);

    row(u"6: pushes and pops, the top traced"_s, 6, {u"push(1); push(2); push(3);"_s, u"x := pop; push(4); push(x);"_s, u"x := pop; x := pop;"_s},
        Role::Traced, 0, {},
        u"program fragment;\nvar x: integer;\n"_s + StackAndQueue
            + u"begin\ntop := 0;\n%CODE%\nwriteln(stack[top])\nend."_s, {});
    row(u"6: the last value taken is not on the stack"_s, 6, {u"push(1); push(2); push(3);"_s, u"x := pop; push(4); push(x);"_s, u"x := pop; x := pop;"_s},
        Role::Traced, 0, {},
        u"program fragment;\nvar x: integer;\n"_s + StackAndQueue
            + u"begin\ntop := 0;\n%CODE%\nwrite(x, ' '); while top > 0 do write(pop, ' ')\nend."_s, u"4 2 1"_s);
    row(u"7: enqueues and dequeues until empty, traced"_s, 7,
        {u"enqueue(4); enqueue(7); enqueue(9);"_s, u"x := dequeue; enqueue(x); enqueue(5);"_s, u"while not empty do write(dequeue, ' ');"_s},
        Role::Traced, 0, {}, u"program fragment;\nvar x: integer;\n"_s + StackAndQueue + u"begin\nhead := 0; tail := 0;\n%CODE%\nend."_s, {});

    // Question 8: a dequeue from a queue of one element (it is left empty), of two and of four.
    const QString dequeued = u"show(parvi); writeln(x, ' ', parvi = nil, ' ', posleden = nil, ' ', liveBlocks)"_s;
    const QString lastOne = u"show(parvi); writeln(x, ' ', posleden^.info, ' ', posleden^.next = nil, ' ', liveBlocks)"_s;
    everyChoice(8, {u"p := parvi; x := p^.info; parvi := parvi^.next;"_s, u"..."_s, u"dispose(p);"_s},
                onList + u"var parvi, posleden, p: PElement; x: integer;"_s,
                {{u"one element"_s, u"parvi := list(1); parvi^.info := 5; posleden := parvi;"_s, dequeued, u"| 5 TRUE TRUE 0"_s},
                 {u"two elements"_s, u"parvi := list(2); posleden := element(parvi, 2);"_s, lastOne, u"2 | 1 2 TRUE 1"_s},
                 {u"four elements"_s, u"parvi := list(4); posleden := element(parvi, 4);"_s, lastOne, u"2 3 4 | 1 4 TRUE 3"_s}});

    // Question 9: the swap on lists of two (the second is the last), three and five.
    everyChoice(9, {u"t := s^.info;"_s, u"..."_s, u"s^.next^.info := t;"_s}, onList + u"var s: PElement; t: integer;"_s,
                {{u"two elements"_s, u"s := list(2);"_s, u"show(s)"_s, u"2 1 |"_s},
                 {u"three elements"_s, u"s := list(3);"_s, u"show(s)"_s, u"2 1 3 |"_s},
                 {u"five elements"_s, u"s := list(5);"_s, u"show(s)"_s, u"2 1 3 4 5 |"_s}});

    // Question 10: counting the positive values, as written and with line 1 corrected, on 0, 1, 2 and 4
    // elements, and on four with a negative and a zero among them.
    const QStringList q10{u"1  k := 0; p := nachalo^.next;"_s, u"2  while p <> nil do begin"_s, u"3    if p^.info > 0 then k := k + 1;"_s,
                          u"4    p := p^.next end;"_s};
    for (const auto &[setup, count] : {std::pair{u"list(0)"_s, 0}, {u"list(1)"_s, 1}, {u"list(2)"_s, 2}, {u"list(4)"_s, 4},
                                       {u"list(4); nachalo^.next^.info := -3; nachalo^.next^.next^.info := 0"_s, 2}}) {
        const QString program = Prelude + onList + u"var nachalo, p: PElement; k: integer;\nbegin\nnachalo := %1;\n%CODE%\nwriteln(k)\nend."_s.arg(setup);
        row(u"10: as written, %1"_s.arg(setup), 10, q10, Role::AsWritten, 0, {}, program, QString::number(count));
        row(u"10: line 1 corrected, %1"_s.arg(setup), 10, q10, Role::Corrected, 1, u"k := 0; p := nachalo;"_s, program, QString::number(count));
    }

    // Question 11: freeing a list of 1, 2 and 5 elements; as written it keeps the current element
    // instead of the next one, and frees it again.
    const QStringList q11{u"1  while spisak <> nil do begin"_s, u"2    sled := spisak;"_s, u"3    dispose(spisak);"_s,
                          u"4    spisak := sled end;"_s};
    for (int n : {1, 2, 5}) {
        const QString program = Prelude + onList
                                + u"var spisak, sled: PElement;\nbegin\npoison;\nspisak := list(%1);\n%CODE%\nwriteln(spisak = nil, ' ', liveBlocks)\nend."_s.arg(n);
        row(u"11: as written, %1 elements"_s.arg(n), 11, q11, Role::AsWritten, 0, {}, program, u"TRUE 0"_s);
        row(u"11: line 2 corrected, %1 elements"_s.arg(n), 11, q11, Role::Corrected, 2, u"sled := spisak^.next;"_s, program, u"TRUE 0"_s);
    }

    // Question 12: a procedure moves its value parameter on, twice: the caller's pointer stays at
    // the first element. With var it would end at the third.
    // The declarations are the bank's in the first row, the calls the bank's in the second.
    const QString calls = u"napred(nachalo); napred(nachalo);"_s;
    row(u"12: the caller's pointer stays"_s, 12,
        {u"var nachalo: PElement;"_s, u"procedure napred(l: PElement);"_s, u"begin if l <> nil then l := l^.next end;"_s}, Role::Traced, 0, {},
        Prelude + onList + u"%CODE%\nbegin\npoison;\nnachalo := list(3);\n"_s + calls + u"\nwriteln(nachalo^.info, ' ', liveBlocks)\nend."_s,
        u"1 3"_s);
    row(u"12: with var it would move on twice"_s, 12, {calls}, Role::Traced, 0, {},
        Prelude + onList + u"var nachalo: PElement;\nprocedure napred(var l: PElement);\nbegin if l <> nil then l := l^.next end;\n"
                           "begin\npoison;\nnachalo := list(3);\n%CODE%\nwriteln(nachalo^.info)\nend."_s,
        u"3"_s);

    // Question 13: a list of 4 and 6, one element more at the head and one at the tail.
    const QString headAndTail = Prelude + onList
                                + u"var nachalo, posleden, p: PElement;\nbegin\npoison;\n"
                                  "nachalo := list(2); nachalo^.info := 4; nachalo^.next^.info := 6; posleden := nachalo^.next;\n%CODE%\n"_s;
    const QString head = u"new(p); p^.info := 8; p^.next := nachalo; nachalo := p;"_s;
    const QString tail = u"new(p); p^.info := 1; p^.next := nil; posleden^.next := p; posleden := p;"_s;
    const QString printed = u"writeln(nachalo^.info, ' ', nachalo^.next^.info, ' ', nachalo^.next^.next^.info, ' ', posleden^.info);"_s;
    row(u"13: built at the head and at the tail, traced"_s, 13, {head, tail, printed}, Role::Traced, 0, {}, headAndTail + u"end."_s, {});
    row(u"13: the list ends with the last element"_s, 13, {head, tail, printed}, Role::Traced, 0, {},
        headAndTail + u"show(nachalo); writeln(liveBlocks)\nend."_s, u"8 4 6 1 8 4 6 1 | 4"_s);
    row(u"13: without posleden := p, 8 4 6 6"_s, 13, {printed}, Role::Traced, 0, {},
        QString(headAndTail).replace(u"%CODE%"_s, head + u"\n"_s + QString(tail).remove(u" posleden := p;"_s) + u"\n%CODE%"_s) + u"end."_s,
        u"8 4 6 6"_s);
    row(u"13: every element at the tail instead, 4 6 8 1"_s, 13, {printed}, Role::Traced, 0, {},
        QString(headAndTail).replace(u"%CODE%"_s, u"new(p); p^.info := 8; p^.next := nil; posleden^.next := p; posleden := p;\n"_s + tail + u"\n%CODE%"_s)
            + u"end."_s,
        u"4 6 8 1"_s);

    // Question 14: the third element linked before the first, the head moved on, the first made the
    // last; nothing is lost.
    row(u"14: the first moved to the end, traced"_s, 14,
        {u"p := nachalo^.next^.next; p^.next := nachalo;"_s, u"nachalo := nachalo^.next; p^.next^.next := nil;"_s}, Role::Traced, 0, {},
        Prelude + onList + u"var nachalo, p: PElement;\nbegin\npoison;\nnachalo := list(3);\n%CODE%\nshow(nachalo); writeln(liveBlocks)\nend."_s,
        u"2 3 1 | 3"_s);

    // Question 15: 5, 2 and 6 pushed onto an empty stack; the loop reads the new top after every pop,
    // and after the last one that is nil^: the program stops before it prints anything.
    const QStringList q15{u"while vrah <> nil do begin"_s, u"  p := vrah; vrah := vrah^.next; dispose(p); x := vrah^.info end;"_s, u"writeln(x);"_s};
    const QString pushed = Prelude + onList + u"var vrah, p: PElement; x: integer;\nbegin\npoison;\nvrah := nil;\n"
                                              "new(p); p^.info := 5; p^.next := vrah; vrah := p;\nnew(p); p^.info := 2; p^.next := vrah; vrah := p;\n"
                                              "new(p); p^.info := 6; p^.next := vrah; vrah := p;\n%CODE%\nend."_s;
    row(u"15: the last pop leaves nil to read"_s, 15, q15, Role::StopsWithError, 0, {}, pushed, u"216"_s);
    row(u"15: the values read before it"_s, 15, {}, Role::Traced, 0, {},
        QString(pushed).replace(u"%CODE%"_s, u"while vrah^.next <> nil do begin p := vrah; vrah := vrah^.next; dispose(p); x := vrah^.info; write(x, ' ') end;"_s),
        u"2 5"_s);

    // Question 16: p at the head; x missing from the empty list and from lists of 1, 2 and 4; and, for the key, x found.
    const QString searches = onList + u"var p: PElement; x: integer;"_s;
    const QString found = u"if p = nil then writeln('nil') else writeln(p^.info)"_s;
    everyChoice(16, {}, searches,
                {{u"empty list"_s, u"p := list(0); x := 7;"_s, found, u"nil"_s},
                 {u"x missing from one"_s, u"p := list(1); x := 7;"_s, found, u"nil"_s},
                 {u"x missing from two"_s, u"p := list(2); x := 7;"_s, found, u"nil"_s},
                 {u"x missing from four"_s, u"p := list(4); x := 7;"_s, found, u"nil"_s}});
    for (const auto &[n, x] : {std::pair{1, 1}, {4, 1}, {4, 3}, {4, 4}})
        row(u"16: the key finds %1 among %2"_s.arg(x).arg(n), 16, {}, Role::Corrected, 0, {},
            Prelude + searches + u"\nbegin\npoison;\np := list(%1); x := %2;\n%KEY%\n"_s.arg(n).arg(x) + found + u"\nend."_s,
            QString::number(x));

    // Question 17: the new element linked in the wrong order points at itself and the rest is lost;
    // in the other order it would stand between 1 and 2.
    const QString relinked = Prelude + onList
                             + u"var nachalo, p, q: PElement;\nbegin\npoison;\nnachalo := list(3); p := element(nachalo, 2);\n%CODE%\nshow(nachalo); writeln(liveBlocks)\nend."_s;
    row(u"17: linked in the wrong order, traced"_s, 17, {u"new(q); q^.info := 9;"_s, u"p^.next := q;"_s, u"q^.next := p^.next;"_s}, Role::Traced, 0, {},
        relinked, u"1 2 9 9 9 9 9 9 9 9 ...| 4"_s);
    row(u"17: in the other order, 1 2 9 3"_s, 17, {u"new(q); q^.info := 9;"_s}, Role::Traced, 0, {},
        QString(relinked).replace(u"%CODE%"_s, u"%CODE%\nq^.next := p^.next; p^.next := q;"_s), u"1 2 9 3 | 4"_s);

    // Question 18: p^ := q^ seen from the head; p := q instead leaves the list as it was.
    const QString copies = Prelude + onList + u"var nachalo, p, q: PElement;\nbegin\npoison;\nnachalo := list(3); p := nachalo; q := p^.next;\n%CODE%\nend."_s;
    row(u"18: p^ := q^ on list elements, traced"_s, 18, {u"p^ := q^;"_s, u"writeln(nachalo^.info, ' ', nachalo^.next^.info);"_s},
        Role::Traced, 0, {}, copies, {});
    row(u"18: with p := q instead, 1 2"_s, 18, {u"writeln(nachalo^.info, ' ', nachalo^.next^.info);"_s}, Role::Traced, 0, {},
        QString(copies).replace(u"%CODE%"_s, u"p := q;\n%CODE%"_s), u"1 2"_s);
    row(u"18: copying only info, 2 2"_s, 18, {u"writeln(nachalo^.info, ' ', nachalo^.next^.info);"_s}, Role::Traced, 0, {},
        QString(copies).replace(u"%CODE%"_s, u"p^.info := q^.info;\n%CODE%"_s), u"2 2"_s);

    // Question 19: the last element of a list of two, three and four taken off and freed.
    const QString state = u"show(nachalo); writeln(liveBlocks)"_s;
    everyChoice(19, {}, onList + u"var nachalo, p: PElement;"_s,
                {{u"two elements"_s, u"nachalo := list(2); p := nachalo;"_s, state, u"1 | 1"_s},
                 {u"three elements"_s, u"nachalo := list(3); p := nachalo;"_s, state, u"1 2 | 2"_s},
                 {u"four elements"_s, u"nachalo := list(4); p := nachalo;"_s, state, u"1 2 3 | 3"_s}});

    // Question 20: enqueueing 9 into an empty queue fails as written and works with line 2 corrected;
    // into a queue of one and of three it works either way.
    const QStringList q20{u"1  new(p); p^.info := x; p^.next := nil;"_s, u"2  posleden^.next := p;"_s, u"3  if parvi = nil then parvi := p;"_s,
                          u"4  posleden := p;"_s};
    const auto queue = [&](const QString &setup) {
        return Prelude + onList + u"var parvi, posleden, p: PElement; x: integer;\nbegin\npoison;\n"_s + setup
               + u" x := 9;\n%CODE%\nshow(parvi); writeln(posleden^.info, ' ', posleden^.next = nil)\nend."_s;
    };
    const QString emptyQueue = queue(u"parvi := nil; posleden := nil;"_s);
    row(u"20: as written, empty queue"_s, 20, q20, Role::AsWritten, 0, {}, emptyQueue, u"9 | 9 TRUE"_s);
    row(u"20: line 2 corrected, empty queue"_s, 20, q20, Role::Corrected, 2, u"if posleden <> nil then posleden^.next := p;"_s, emptyQueue,
        u"9 | 9 TRUE"_s);
    for (const auto &[n, shown] : {std::pair{1, u"1 9 | 9 TRUE"_s}, {3, u"1 2 3 9 | 9 TRUE"_s}}) {
        const QString program = queue(u"parvi := list(%1); posleden := element(parvi, %1);"_s.arg(n));
        row(u"20: as written, queue of %1"_s.arg(n), 20, q20, Role::Traced, 0, {}, program, shown);
        row(u"20: line 2 corrected, queue of %1"_s.arg(n), 20, q20, Role::Corrected, 2, u"if posleden <> nil then posleden^.next := p;"_s,
            program, shown);
    }
}

void PascalFragmentsTest::fragments()
{
    QFETCH(int, question);
    QFETCH(QStringList, quoted);
    QFETCH(Role, role);
    QFETCH(int, choice);
    QFETCH(QString, correction);
    QFETCH(QString, program);
    QFETCH(QString, expected);
    const TestBank &bank = *m_bank;

    // The fragment must be the bank's, as the student reads it, with the declarations it names.
    const QStringList text = bank.questionText(question).split(u'\n');
    for (const QString &line : quoted)
        QVERIFY2(text.contains(line), qPrintable(u"question %1 no longer has the line:\n%2"_s.arg(question).arg(line)));
    if (program.contains(ListType) && bank.questionText(question).contains(u"type "_s))
        QVERIFY2(bank.questionText(question).contains(ListType), qPrintable(u"question %1 no longer gives the list's type"_s.arg(question)));
    const int key = bank.correctAnswerRow(question).toInt();
    const QString keyText = bank.answerRow(question, key);
    QString code;
    if (role == Role::Choice)
        code = quoted.isEmpty() ? bank.answerRow(question, choice) : Code(quoted, bank.answerRow(question, choice), 0, {});
    else if (role == Role::Corrected) {
        if (choice > 0)
            QVERIFY2(QString::number(choice) == keyText, qPrintable(u"the key of question %1 is line %2"_s.arg(question).arg(keyText)));
        code = Code(quoted, {}, choice, correction);
    } else
        code = Code(quoted, {}, 0, {});
    if (role == Role::Traced && expected.isEmpty())
        expected = keyText;
    QString source = program;
    source.replace(u"%CODE%"_s, code).replace(u"%KEY%"_s, keyText);

    const RunResult result = CompileAndRun(m_fpc, source);
    const QString shown = u"\n--- program:\n%1\n--- compiler:\n%2\n--- output:\n%3"_s.arg(source, result.compilerOutput, result.output);
    QVERIFY2(result.compiled, qPrintable(u"does not compile"_s + shown));
    if (role == Role::Compiles)
        return;
    const bool asExpected = result.ranNormally && result.output == expected.simplified();
    switch (role) {
    case Role::Traced:
    case Role::Corrected:
        QVERIFY2(asExpected, qPrintable(u"expected: "_s + expected + shown));
        break;
    case Role::AsWritten:
        QVERIFY2(!asExpected, qPrintable(u"the faulty fragment does what is asked"_s + shown));
        break;
    case Role::Choice:
        if (choice == key)
            QVERIFY2(asExpected, qPrintable(u"the key does not give: "_s + expected + shown));
        else
            QVERIFY2(!asExpected, qPrintable(u"a wrong choice behaves as the key"_s + shown));
        break;
    case Role::StopsWithError:
        QVERIFY2(result.exitCode == expected.toInt() && result.output.isEmpty(),
                 qPrintable(u"expected run-time error "_s + expected + shown));
        break;
    case Role::Compiles:
        break;
    }
}

QTEST_GUILESS_MAIN(PascalFragmentsTest)
#include "tst_pascalfragments.moc"
