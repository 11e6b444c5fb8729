// The Debian package of a teacher's test, made by dlt-author's command line from the program
// as the program's package installs it (stripped): it passes the package check's rules that
// apply to it (scripts/check-made-package.sh), and carries the made program under the test's
// own name.
#include "teacherbank.h"

#include "../fileio.h"
#include "bank/joinedbank.h"
#include "tools/author/core/authorcommand.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;
using namespace dlt::test;

class TestMadePackage : public QObject
{
    Q_OBJECT

private slots:
    void packagePassesTheCheck();
};

void TestMadePackage::packagePassesTheCheck()
{
    QTemporaryDir work;
    const QString bank = work.filePath(u"KT_NEW3"_s);
    QVERIFY(WriteAuthorBank(TeacherBank(), bank));
    // The installed program is stripped, as the program's package strips it.
    const QString program = work.filePath(u"dlt"_s);
    QCOMPARE(QProcess::execute(u"strip"_s, {u"-o"_s, program, QStringLiteral(DLT_PROGRAM)}), 0);

    QString said;
    QString complaints;
    QTextStream out(&said);
    QTextStream err(&complaints);
    const QString folder = work.filePath(u"out"_s);
    const int status = RunAuthorCommand({u"package"_s, bank, u"--out"_s, folder, u"--program"_s, program,
                                         u"--version"_s, u"1.21+1-1"_s},
                                        work.path(), out, err);
    out.flush();
    err.flush();
    QVERIFY2(status == 0, qPrintable(complaints));
    // Named for the test's code and the version, on this machine's architecture.
    const QStringList debs = QDir(folder).entryList({u"dlt-kt-new3_1.21+1-1_*.deb"_s}, QDir::Files);
    QVERIFY2(debs.size() == 1, qPrintable(said));
    const QString deb = folder + u'/' + debs.first();

    const ProgramRun check = RunProgram(QStringLiteral(DLT_SOURCE_DIR "/scripts/check-made-package.sh"),
                                        {deb, u"KT_NEW3"_s, u"3"_s, QStringLiteral(DLT_SETUP)});
    QVERIFY2(check.exitCode == 0, (check.output + check.errors).constData());

    // Its program is the installed one with the test joined.
    const QString unpacked = work.filePath(u"root"_s);
    QCOMPARE(QProcess::execute(u"dpkg-deb"_s, {u"-x"_s, deb, unpacked}), 0);
    const QByteArray made = ReadAll(unpacked + u"/usr/bin/dlt-kt-new3"_s);
    const JoinedBank joined = ReadJoinedBank(made);
    QCOMPARE(joined.state, JoinedBank::State::Good);
    QCOMPARE(joined.bank->metadataRow(3), u"KT_NEW3"_s);
    QCOMPARE(made.left(joined.programSize), ReadAll(program));
}

QTEST_GUILESS_MAIN(TestMadePackage)
#include "tst_madepackage.moc"
