// "Make the test program": a copy of the program with the teacher's test joined runs that
// test (registration, answers, a results file named and filled with the new code); a copy
// with one byte of its joined test changed refuses to start and writes nothing; the program
// as built still runs its built-in test, and making a program never changes it: a made copy
// of the shipped test is the program plus exactly the joined pack and its trailer.
#include "teacherbank.h"

#include "../fileio.h"
#include "app/programbank.h"
#include "bank/joinedbank.h"
#include "bank/testbank.h"
#include "config/configfile.h"
#include "tools/author/core/testprogram.h"
#include "tools/setup/setuptool.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;
using namespace dlt::test;

namespace {

const QString JoinedRun = QStringLiteral(DLT_JOINEDRUN);
const QString Program = QStringLiteral(DLT_PROGRAM);

QByteArray Sha256(const QString &path)
{
    return QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256);
}

// Every file under a folder with its content, to show that a run added or changed nothing.
QMap<QString, QByteArray> Snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir())
            files.insert(Snapshot(info.filePath()));
        else
            files.insert(info.filePath(), ReadAll(info.filePath()));
    }
    return files;
}

struct Lab
{
    QTemporaryDir root;
    QString made() const { return root.filePath(u"dlt-kt-new3"_s); }
    QString test(const QString &name) const { return root.filePath(u"TEST/"_s + name); }
    // The demo configuration of the made test, with questions and choices in bank order so
    // that the run's answers are known.
    bool prepare() const
    {
        QList<TextError> errors;
        ConfigText config = ParseConfigText(DemoConfigText(u"KT_NEW3"_s, 3), errors);
        config.settings[Setting::QuestionOrder] = 0;
        config.settings[Setting::ChoiceOrder] = 0;
        return errors.isEmpty() && QDir(root.path()).mkpath(u"TEST"_s)
               && WriteAll(test(u"KT_NEW3.CFG"_s), WriteConfig(config.settings, config.gradeRows));
    }
};

} // namespace

class TestMadeProgram : public QObject
{
    Q_OBJECT

private slots:
    void madeProgramRunsTheTeachersTest();
    void changedByteRefusesToStart_data();
    void changedByteRefusesToStart();
    void builtProgramRunsItsBuiltInTest();
    void shippedTestMadeIsTheProgramPlusTheTrailer();
    void madeFromAMadeProgramReplacesItsTest();
    void faultyBankMakesNoProgram();
};

void TestMadeProgram::madeProgramRunsTheTeachersTest()
{
    Lab lab;
    QVERIFY(lab.prepare());
    QStringList faults;
    QVERIFY2(WriteTestProgram(JoinedRun, TeacherBank(), lab.made(), &faults), qPrintable(faults.join(u'\n')));
    QVERIFY(QFileInfo(lab.made()).isExecutable());

    const ProgramRun run = RunProgram(lab.made(), {lab.root.path(), u"register"_s});
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QVERIFY2(run.output.startsWith("code KT_NEW3\n"), run.output.constData());
    QVERIFY2(!run.output.contains("failed") && !run.output.contains("notice"), run.output.constData());

    // The results file is named from the new code (setting 33 of the demo is 1); its
    // registration line names the test, and the report has a line for each question shown.
    const QByteArray results = ReadAll(lab.test(u"KT_NEW301.CSV"_s));
    const QList<QByteArray> lines = results.split('\n');
    QVERIFY2(lines.size() >= 6, results.constData()); // registration, report, three questions
    QVERIFY2(lines.first().startsWith("KT_NEW3,"), lines.first().constData());
    qsizetype named = 0;
    for (const QByteArray &line : lines)
        named += line.startsWith("KT_NEW3,") ? 1 : 0;
    QCOMPARE(named, 4);
    // The student chose choice 1, 2 and 3 of questions 1, 2 and 3 (weights 1, 2 and 1): the
    // first two are right, the third wrong. A test of fewer than five questions still has five
    // obligatory positions, the fourth and fifth showing questions 1 and 2 again, so the
    // report counts 1 + 2 + 0 + 1 + 2 = 6 of 1 + 2 + 1 + 1 + 2 = 7: floor(600 / 7) = 85 %.
    QVERIFY2(results.contains(", 85%,"), results.constData());
    QVERIFY(!QFileInfo::exists(lab.test(u"KT_VELO701.CSV"_s)));
}

void TestMadeProgram::changedByteRefusesToStart_data()
{
    QTest::addColumn<int>("fromEnd"); // the byte changed, counted back from the file's end
    QTest::addColumn<bool>("cut");    // cut off instead of changed
    const int trailer = int(JoinedTrailerSize);
    QTest::newRow("a byte in the middle of the joined test") << trailer + 2000 << false;
    QTest::newRow("the joined test's last byte") << trailer + 1 << false;
    QTest::newRow("a byte of the digest") << 1 << false;
    QTest::newRow("the length of the joined test") << trailer - 8 - 1 << false;
    QTest::newRow("the file's last byte cut off") << 1 << true;
}

void TestMadeProgram::changedByteRefusesToStart()
{
    QFETCH(int, fromEnd);
    QFETCH(bool, cut);
    Lab lab;
    QVERIFY(lab.prepare());
    QStringList faults;
    QVERIFY2(WriteTestProgram(JoinedRun, TeacherBank(), lab.made(), &faults), qPrintable(faults.join(u'\n')));
    QByteArray bytes = ReadAll(lab.made());
    if (cut)
        bytes.chop(fromEnd);
    else
        bytes[bytes.size() - fromEnd] = char(bytes[bytes.size() - fromEnd] ^ 0x20);
    QVERIFY(WriteAll(lab.made(), bytes));
    const QMap<QString, QByteArray> before = Snapshot(lab.root.path());

    const ProgramRun run = RunProgram(lab.made(), {lab.root.path(), u"register"_s});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.output), u"notice "_s + DamagedProgramNotice + u'\n');
    QCOMPARE(Snapshot(lab.root.path()), before); // no marker, no results file
}

void TestMadeProgram::builtProgramRunsItsBuiltInTest()
{
    Lab lab;
    QVERIFY(QDir(lab.root.path()).mkpath(u"TEST"_s));
    const QString code = BuiltinBank().metadataRow(3).toUpper();
    QVERIFY(WriteAll(lab.test(code + u".CFG"_s), DemoConfigFile(code, BuiltinBank().questionCount())));
    const ProgramRun run = RunProgram(JoinedRun, {lab.root.path(), u"start"_s});
    QVERIFY2(run.exitCode == 0, run.output.constData());
    QCOMPARE(run.output, "code " + BuiltinBank().metadataRow(3).toUtf8() + "\nended\n");
}

void TestMadeProgram::shippedTestMadeIsTheProgramPlusTheTrailer()
{
    const QByteArray before = Sha256(Program);
    const QByteArray program = ReadAll(Program);
    // The program as built carries no joined test and reads as itself.
    QFile file(Program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const JoinedBank plain = ReadJoinedBank(file);
    QCOMPARE(plain.state, JoinedBank::State::None);
    QCOMPARE(plain.programSize, program.size());

    const std::optional<AuthorBank> shipped = ReadAuthorBank(QStringLiteral(DLT_SHIPPED_BANK_DIR));
    QVERIFY(shipped);
    QStringList faults;
    const QByteArray made = MakeTestProgram(Program, *shipped, &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(Sha256(Program), before);
    QCOMPARE(made.size(), program.size() + ReadAll(QStringLiteral(DLT_SHIPPED_PACK)).size() + JoinedTrailerSize);
    QVERIFY(made.startsWith(program));
    // The pack the build of the shipped test embeds, byte for byte, then its trailer.
    QCOMPARE(made.mid(program.size()), JoinedPart(ReadAll(QStringLiteral(DLT_SHIPPED_PACK))));
}

void TestMadeProgram::madeFromAMadeProgramReplacesItsTest()
{
    Lab lab;
    QStringList faults;
    QVERIFY(WriteTestProgram(Program, TeacherBank(), lab.made(), &faults));
    AuthorBank second = TeacherBank();
    second.code = u"KT_SECOND"_s;
    const QByteArray again = MakeTestProgram(lab.made(), second, &faults);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(again, MakeTestProgram(Program, second, &faults));
    const JoinedBank joined = ReadJoinedBank(again);
    QCOMPARE(joined.state, JoinedBank::State::Good);
    QCOMPARE(joined.bank->metadataRow(3), u"KT_SECOND"_s);
    QCOMPARE(joined.programSize, ReadAll(Program).size());
}

void TestMadeProgram::faultyBankMakesNoProgram()
{
    Lab lab;
    AuthorBank bank = TeacherBank();
    bank.questions[1].correct = 4;
    QStringList faults;
    QVERIFY(!WriteTestProgram(Program, bank, lab.made(), &faults));
    QCOMPARE(faults, QStringList{u"Въпрос 2: верният отговор 4 не е между 1 и 3. Изберете номера на верния отговор."_s});
    QVERIFY(!QFileInfo::exists(lab.made()));
}

QTEST_MAIN(TestMadeProgram)
#include "tst_madeprogram.moc"
