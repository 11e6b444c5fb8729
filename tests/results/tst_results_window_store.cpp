// The results window on the real store: a lab's folder imported into an SQLite file through
// the window shows its students, a second import of the same folder adds nothing, and the
// database is opened again at the next start. The program's command line writes the same
// store's report as a PDF and a workbook, without a display.
#include "tools/results/gui/resultswindow.h"
#include "config/cp1251.h"
#include "tools/results/gui/storebackend.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

// Results files as the program writes them: Windows-1251, CR LF, comma or tab.
void WriteResults(const QString &path, const QStringList &lines)
{
    QDir().mkpath(QFileInfo(path).path());
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += dlt::EncodeCp1251(line) + "\r\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

class AnsweringDialogs : public ResultsDialogs
{
public:
    QStringList errors, information;
    QString openDatabasePath(QWidget *, const QString &) override { return {}; }
    QString newDatabasePath(QWidget *, const QString &) override { return {}; }
    QString postgresConnection(QWidget *, const QString &) override { return {}; }
    QStringList importFiles(QWidget *, const QString &) override { return {}; }
    QString importFolder(QWidget *, const QString &) override { return {}; }
    QString exportPath(QWidget *, ExportKind, const QString &) override { return {}; }
    void showError(QWidget *, const QString &text) override { errors << text; }
    void showInformation(QWidget *, const QString &, const QString &text) override { information << text; }
};

} // namespace

class TestResultsWindowStore : public QObject
{
    Q_OBJECT

private slots:
    void importsALabFolderOnceAndShowsIt();
    void commandLineWritesPdfAndWorkbook();
};

void TestResultsWindowStore::importsALabFolderOnceAndShowsIt()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString lab = dir.filePath(u"кабинет"_s);
    WriteResults(lab + u"/pc01/KT_VELO701.CSV"_s,
                 {u"KT_VELO7,7а, 3,Иван Петров, Дата ,03-09-2026, Час ,09:05:30, Вид пермутация ,213"_s,
                  u"% успеваемост: , 67%,Словесна оценка ,Добър (4.00), Въпрос , Отговор , Валидност ,Тежест , Секунди ,Опити"_s,
                  u"KT_VELO7,7а, 3,Иван Петров, 1, 2, 1_ 2, 1, 30, 1"_s,
                  u"KT_VELO7,7а, 3,Иван Петров, 2, 1,-1_ 3, 1, 20, 2"_s,
                  u"KT_VELO7,7а, 3,Иван Петров, 3, 3, 1_ 3, 1, 10, 1"_s});
    WriteResults(lab + u"/pc02/KT_VELO701.TXT"_s,
                 {u"KT_VELO7\t7б\t 12\tМария Иванова\t Дата \t03-10-2026\t Час \t10:15:00\t Вид пермутация \t321"_s});
    const QString database = dir.filePath(u"2025-26.sqlite"_s);
    QSettings settings(dir.filePath(u"dlt-results.ini"_s), QSettings::IniFormat);
    AnsweringDialogs dialogs;
    {
        StoreBackend backend;
        ResultsWindow window(backend, dialogs, settings);
        window.show();
        QVERIFY(window.openDatabase(DatabaseChoice{database, QString()}));
        QVERIFY(window.importPaths({lab}));
        QVERIFY2(dialogs.errors.isEmpty(), qPrintable(dialogs.errors.join(u'\n')));
        QVERIFY2(dialogs.information.last().contains(u"Нови опити: 2"_s), qPrintable(dialogs.information.last()));

        QCOMPARE(window.findChild<QComboBox *>(u"testCombo"_s)->currentText(), u"KT_VELO7"_s);
        const QAbstractItemModel *attempts = window.findChild<QTableView *>(u"attemptsTable"_s)->model();
        QCOMPARE(attempts->rowCount(), 2);
        QCOMPARE(attempts->index(0, 2).data().toString(), u"Иван Петров"_s);
        QCOMPARE(attempts->index(0, 4).data().toString(), u"67"_s);
        QCOMPARE(attempts->index(1, 2).data().toString(), u"Мария Иванова"_s);
        QCOMPARE(attempts->index(1, 8).data().toString(), u"да"_s); // her run was cut off

        QVERIFY(window.importPaths({lab}));
        QVERIFY2(dialogs.information.last().contains(u"Нови опити: 0"_s) && dialogs.information.last().contains(u"Вече внесени опити: 2"_s),
                 qPrintable(dialogs.information.last()));
        QCOMPARE(attempts->rowCount(), 2);
    }
    // The next start opens the same database.
    StoreBackend backend;
    ResultsWindow window(backend, dialogs, settings);
    QVERIFY(window.openLastDatabase());
    QCOMPARE(window.findChild<QTableView *>(u"attemptsTable"_s)->model()->rowCount(), 2);
}

void TestResultsWindowStore::commandLineWritesPdfAndWorkbook()
{
    QTemporaryDir dir;
    const QString lab = dir.filePath(u"кабинет"_s);
    WriteResults(lab + u"/pc01/KT_VELO701.CSV"_s,
                 {u"KT_VELO7,7а, 3,Иван Петров, Дата ,03-09-2026, Час ,09:05:30, Вид пермутация ,213"_s,
                  u"% успеваемост: , 67%,Словесна оценка ,Добър (4.00), Въпрос , Отговор , Валидност ,Тежест , Секунди ,Опити"_s,
                  u"KT_VELO7,7а, 3,Иван Петров, 1, 2, 1_ 2, 1, 30, 1"_s});
    const QString database = dir.filePath(u"r.sqlite"_s);
    const auto run = [](const QStringList &arguments) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s); // the program needs no display for a command
        environment.remove(u"DISPLAY"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DLT_RESULTS_PROGRAM), arguments);
        return program.waitForFinished(60000) && program.exitStatus() == QProcess::NormalExit
                   ? program.exitCode() : -1;
    };
    QCOMPARE(run({u"import"_s, u"--db"_s, database, lab}), 0);
    const QString pdf = dir.filePath(u"отчет.pdf"_s), xlsx = dir.filePath(u"отчет.xlsx"_s);
    QCOMPARE(run({u"report"_s, u"--db"_s, database, u"--test"_s, u"KT_VELO7"_s, u"--pdf"_s, pdf, u"--xlsx"_s, xlsx}), 0);

#ifdef Q_OS_WIN
    // pdftotext is a Linux program: on Windows the PDF is only known by its header.
    QFile document(pdf);
    QVERIFY(document.open(QIODevice::ReadOnly));
    QCOMPARE(document.read(5), QByteArray("%PDF-"));
#else
    QProcess text;
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(text.waitForFinished(30000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(read.contains(u"Резултати от тест KT_VELO7"_s) && read.contains(u"Иван Петров"_s), qPrintable(read));
#endif
    QFile book(xlsx);
    QVERIFY(book.open(QIODevice::ReadOnly));
    QCOMPARE(book.read(2), QByteArray("PK"));
}

QTEST_MAIN(TestResultsWindowStore)
#include "tst_results_window_store.moc"
