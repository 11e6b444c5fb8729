// The command line as a teacher uses it: import folders, write the report, wrong uses.
#include "tools/results/cli/commandline.h"
#include "config/cp1251.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray Cp1251(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += dlt::EncodeCp1251(line) + "\r\n";
    return bytes;
}

const QStringList Ivan{
    u"KT_VELO7,7а, 3,Иван Петров, Дата ,03-09-2026, Час ,09:05:30, Вид пермутация ,213"_s,
    u"% успеваемост: , 67%,Словесна оценка ,Добър (4.00), Въпрос , Отговор , Валидност ,Тежест , Секунди ,Опити"_s,
    u"KT_VELO7,7а, 3,Иван Петров, 1, 2, 1_ 2, 1, 30, 1"_s,
    u"KT_VELO7,7а, 3,Иван Петров, 2, 1,-1_ 3, 1, 20, 2"_s,
    u"KT_VELO7,7а, 3,Иван Петров, 3, 3, 1_ 3, 1, 10, 1"_s,
};
const QStringList Maria{
    u"KT_VELO7\t7б\t 12\tМария Иванова\t Дата \t03-10-2026\t Час \t10:15:00\t Вид пермутация \t321"_s,
    u"% успеваемост: \t 100%\tСловесна оценка \tОтличен (6.00)\t Въпрос \t Отговор \t Валидност \tТежест \t Секунди \tОпити"_s,
    u"KT_VELO7\t7б\t 12\tМария Иванова\t 1\t 2\t 1_ 2\t 1\t 25\t 1"_s,
    u"KT_VELO7\t7б\t 12\tМария Иванова\t 2\t 3\t 1_ 3\t 1\t 15\t 1"_s,
};

struct Result
{
    int status;
    QString out, err;
};

Result Run(const QStringList &arguments)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = dlt::results::RunCommandLine(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestResultsCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void importsFoldersOnceAndSaysSo();
    void damagedLineIsNamedByFileAndLine();
    void reportWritesTheSelectionAsCsv();
    void wrongUseIsRefused_data();
    void wrongUseIsRefused();
    void reportWithoutDatabaseCreatesNothing();
    void theProgramRuns();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db, m_lab;
};

void TestResultsCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_db = m_dir->filePath(u"year/2025-26.sqlite"_s);
    m_lab = m_dir->filePath(u"lab"_s);
    Write(m_lab + u"/pc01/KT_VELO701.CSV"_s, Cp1251(Ivan));
    Write(m_lab + u"/pc02/KT_VELO701.TXT"_s, Cp1251(Maria));
}

void TestResultsCli::importsFoldersOnceAndSaysSo()
{
    const Result first = Run({u"import"_s, u"--db"_s, m_db, m_lab + u"/pc01"_s, m_lab + u"/pc02"_s});
    QCOMPARE(first.status, 0);
    QVERIFY2(first.err.isEmpty(), qPrintable(first.err));
    QVERIFY2(first.out.contains(u"2 файла, 2 нови опита, 0 допълнени, 0 вече внесени"_s), qPrintable(first.out));

    const Result again = Run({u"import"_s, u"--db="_s + m_db, m_lab});
    QCOMPARE(again.status, 0);
    QVERIFY2(again.out.contains(u"0 нови опита, 0 допълнени, 2 вече внесени"_s), qPrintable(again.out));
}

void TestResultsCli::damagedLineIsNamedByFileAndLine()
{
    QStringList lines = Ivan;
    lines[3] = u"KT_VELO7,7а, 3,Иван Петров, 2, 1"_s;
    const QString path = m_lab + u"/pc03/KT_VELO701.CSV"_s;
    Write(path, Cp1251(lines));
    const Result result = Run({u"import"_s, u"--db"_s, m_db, path, m_dir->filePath(u"missing"_s)});
    QCOMPARE(result.status, 1); // the missing folder
    QVERIFY2(result.err.contains(QFileInfo(path).absoluteFilePath() + u":4: "_s), qPrintable(result.err));
    QVERIFY2(result.err.contains(m_dir->filePath(u"missing"_s) + u": няма такъв файл или папка"_s), qPrintable(result.err));
    QVERIFY2(result.out.contains(u"1 ред не може да се прочете и е пропуснат"_s), qPrintable(result.out));
    QVERIFY(result.out.contains(u"1 нов опит"_s));
}

void TestResultsCli::reportWritesTheSelectionAsCsv()
{
    QCOMPARE(Run({u"import"_s, u"--db"_s, m_db, m_lab}).status, 0);
    const QString csv = m_dir->filePath(u"7а.csv"_s);
    const Result result = Run({u"report"_s, u"--db"_s, m_db, u"--test"_s, u"kt_velo7"_s, u"--class"_s, u"7а"_s,
                               u"--from"_s, u"09.03.2026"_s, u"--to"_s, u"2026-03-09"_s, u"--csv"_s, csv});
    QCOMPARE(result.status, 0);
    QVERIFY2(result.out.isEmpty(), qPrintable(result.out));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s);
    QVERIFY(rows.contains(u"Тест,KT_VELO7"_s));
    QVERIFY(rows.contains(u"7а,3,Иван Петров,09.03.2026 09:05:30,67,Добър (4.00),60,3,не,"_s
                          + QFileInfo(m_lab + u"/pc01/KT_VELO701.CSV"_s).absoluteFilePath() + u","_s));
    QVERIFY(!QString::fromUtf8(bytes).contains(u"Мария"_s));
    QVERIFY(rows.contains(u"Завършени опити,1"_s));
    QVERIFY(rows.contains(u"Добър (4.00),1"_s));

    // Without a file the report goes to the screen; Maria's class on her day.
    const Result screen = Run({u"report"_s, u"--db"_s, m_db, u"--class"_s, u"7б"_s, u"--csv"_s});
    QCOMPARE(screen.status, 0);
    QVERIFY(screen.out.contains(u"7б,12,Мария Иванова,10.03.2026 10:15:00,100,Отличен (6.00),40,2,не,"_s));
}

void TestResultsCli::wrongUseIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << u"Употреба:"_s;
    QTest::newRow("unknown command") << QStringList{u"export"_s} << u"Непозната команда „export“"_s;
    QTest::newRow("import without a path") << QStringList{u"import"_s, u"--db"_s, u"x.sqlite"_s}
                                           << u"не е даден файл или папка"_s;
    QTest::newRow("both stores") << QStringList{u"import"_s, u"--db"_s, u"x"_s, u"--pg"_s, u"dbname=r"_s, u"a"_s}
                                 << u"или --db, или --pg"_s;
    QTest::newRow("a date that is none") << QStringList{u"report"_s, u"--from"_s, u"31.02.2026"_s}
                                         << u"„31.02.2026“ не е дата"_s;
    QTest::newRow("dates the wrong way round")
        << QStringList{u"report"_s, u"--from"_s, u"2026-03-10"_s, u"--to"_s, u"2026-03-09"_s}
        << u"началната дата е след крайната"_s;
    QTest::newRow("an unknown option") << QStringList{u"report"_s, u"--klass"_s, u"7а"_s}
                                       << u"непозната настройка --klass"_s;
    QTest::newRow("a value missing") << QStringList{u"report"_s, u"--test"_s} << u"след --test липсва стойност"_s;
}

void TestResultsCli::wrongUseIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Result result = Run(arguments);
    QCOMPARE(result.status, 2);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void TestResultsCli::reportWithoutDatabaseCreatesNothing()
{
    const Result result = Run({u"report"_s, u"--db"_s, m_db, u"--csv"_s});
    QCOMPARE(result.status, 1);
    QVERIFY(result.err.contains(u"Няма база данни"_s));
    QVERIFY(!QFileInfo::exists(m_db));
}

void TestResultsCli::theProgramRuns()
{
    QProcess import;
    import.start(QStringLiteral(DLT_RESULTS_PROGRAM), {u"import"_s, u"--db"_s, m_db, m_lab});
    QVERIFY(import.waitForFinished(30000));
    QCOMPARE(import.exitCode(), 0);
    QVERIFY(QString::fromUtf8(import.readAllStandardOutput()).contains(u"2 нови опита"_s));

    QProcess report;
    report.start(QStringLiteral(DLT_RESULTS_PROGRAM), {u"report"_s, u"--db"_s, m_db, u"--csv"_s});
    QVERIFY(report.waitForFinished(30000));
    QCOMPARE(report.exitCode(), 0);
    const QString out = QString::fromUtf8(report.readAllStandardOutput());
    QVERIFY(out.startsWith(u"Отчет за резултатите\r\n"_s));
    QVERIFY(out.contains(u"Мария Иванова"_s));
}

QTEST_GUILESS_MAIN(TestResultsCli)
#include "tst_resultscli.moc"
