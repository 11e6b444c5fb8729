// Reading results files: every kind the test program writes, the pairing of registrations
// and report blocks, damaged lines, and the content keys that keep an attempt single.
#include "assess/results.h"
#include "config/cp1251.h"
#include "tools/results/core/resultsfile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

const QDateTime FileTime(QDate(2026, 3, 10), QTime(12, 0, 0));

// Lines with "|" between the fields, written with the separator and line end given, in
// Windows-1251.
QByteArray FileOf(const QStringList &lines, QChar separator = u',', QByteArray lineEnd = "\r\n")
{
    QByteArray bytes;
    for (QString line : lines) {
        line.replace(u'|', separator);
        bytes += dlt::EncodeCp1251(line);
        bytes += lineEnd;
    }
    return bytes;
}

const QString RegIvan = u"KT_VELO7|7а| 3|Иван Петров| Дата |03-09-2026| Час |09:05:30| Вид пермутация |213"_s;
const QString ReportIvan = u"% успеваемост: | 85%|Словесна оценка |Много добър (5.00)| Въпрос | Отговор | Валидност |Тежест | Секунди |Опити"_s;
const QStringList AnswersIvan{
    u"KT_VELO7|7а| 3|Иван Петров| 1| 2| 1_ 2| 1| 37| 1"_s,
    u"KT_VELO7|7а| 3|Иван Петров| 2| 0| 0_ 3| .5| 12| 0"_s,
    u"KT_VELO7|7а| 3|Иван Петров| 4| 1|-1_ 3| 2| 8| 3"_s,
};
const QString RegMaria = u"KT_VELO7|7б| 12|Мария Иванова| Дата |03-09-2026| Час |10:15:00| Вид пермутация |321"_s;
const QString ReportMaria = u"% успеваемост: | 40%|Словесна оценка |Слаб (2.00)| Въпрос | Отговор | Валидност |Тежест | Секунди |Опити"_s;
const QString AnswerMaria = u"KT_VELO7|7б| 12|Мария Иванова| 3| 1|-1_ 2| 1| 20| 1"_s;
const QString Title = u"Име на теста|клас|№ в клас|Име презиме фамилия|№ въпрос|№ въведен отговор|валидност_верен|тежест на въпроса|време[s]|брой опити"_s;

QStringList IvanFinished() { return QStringList{RegIvan, ReportIvan} + AnswersIvan; }

} // namespace

class TestResultsFile : public QObject
{
    Q_OBJECT

private slots:
    void everyKindReads_data();
    void everyKindReads();
    void blockWithoutRegistrationIsAnAttempt();
    void registrationWithoutReportIsInterrupted_data();
    void registrationWithoutReportIsInterrupted();
    void damagedLineIsSkippedAndTheRestCounts();
    void foreignFileIsOneIssue();
    void keysAreTheSameInEveryCopy_data();
    void keysAreTheSameInEveryCopy();
    void twinLinesStayTwoAttempts();
    void theProgramsOwnLinesReadBack();
    void fileIsOpenedReadOnly();
};

void TestResultsFile::everyKindReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QStringList lines = IvanFinished() + QStringList{RegMaria};
    QTest::newRow(".CSV, commas, CR LF") << FileOf(lines, u',');
    QTest::newRow(".TXT, tabs") << FileOf(lines, u'\t');
    QTest::newRow(".TXT of an older version, character of code 0") << FileOf(lines, QChar(0));
    QTest::newRow("with a title line") << FileOf(QStringList{Title} + lines, u',');
    QTest::newRow("tabs with a title line") << FileOf(QStringList{Title} + lines, u'\t');
    QTest::newRow("LF alone, no line end at the end") << FileOf(lines, u',', "\n").chopped(1);
    QTest::newRow("empty lines between") << FileOf(QStringList{QString()} + lines.mid(0, 2) + QStringList{u""_s}
                                                       + lines.mid(2), u',');
}

void TestResultsFile::everyKindReads()
{
    QFETCH(QByteArray, bytes);
    const ReadResult read = readResults(bytes, u"KT_VELO701.CSV"_s, FileTime);
    QVERIFY2(read.issues.isEmpty(), qPrintable(read.issues.value(0).text()));
    QCOMPARE(read.attempts.size(), 2);

    const AttemptRecord &ivan = read.attempts[0];
    QCOMPARE(ivan.testCode, u"KT_VELO7"_s);
    QCOMPARE(ivan.className, u"7а"_s);
    QCOMPARE(ivan.numberInClass, u"3"_s);
    QCOMPARE(ivan.name, u"Иван Петров"_s);
    QCOMPARE(ivan.started, QDateTime(QDate(2026, 3, 9), QTime(9, 5, 30)));
    QCOMPARE(ivan.choiceOrder, u"213"_s);
    QVERIFY(ivan.registered);
    QVERIFY(!ivan.interrupted());
    QCOMPARE(ivan.percent, std::optional<double>(85));
    QCOMPARE(ivan.grade, u"Много добър (5.00)"_s);
    const QList<AnswerRecord> answers{{1, 2, 1, 2, 1, 37, 1}, {2, 0, 0, 3, 0.5, 12, 0}, {4, 1, -1, 3, 2, 8, 3}};
    QCOMPARE(ivan.answers, answers);
    QCOMPARE(ivan.totalSeconds(), std::optional<int>(57));

    const AttemptRecord &maria = read.attempts[1];
    QCOMPARE(maria.name, u"Мария Иванова"_s);
    QCOMPARE(maria.numberInClass, u"12"_s);
    QVERIFY(maria.interrupted());
    QVERIFY(!maria.percent);
    QVERIFY(maria.answers.isEmpty());
    QCOMPARE(maria.totalSeconds(), std::nullopt);
}

void TestResultsFile::blockWithoutRegistrationIsAnAttempt()
{
    // A results file started afresh at every run keeps only the last run's report block.
    const ReadResult read = readResults(FileOf(QStringList{ReportIvan} + AnswersIvan), u"KT_VELO700.CSV"_s, FileTime);
    QVERIFY(read.issues.isEmpty());
    QCOMPARE(read.attempts.size(), 1);
    const AttemptRecord &ivan = read.attempts[0];
    QVERIFY(!ivan.registered);
    QVERIFY(!ivan.interrupted());
    QCOMPARE(ivan.name, u"Иван Петров"_s);
    QCOMPARE(ivan.className, u"7а"_s);
    QCOMPARE(ivan.started, FileTime);
    QCOMPARE(ivan.percent, std::optional<double>(85));
    QCOMPARE(ivan.answers.size(), 3);
}

void TestResultsFile::registrationWithoutReportIsInterrupted_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("names");       // in the file's order
    QTest::addColumn<QList<bool>>("interrupted");
    QTest::newRow("cut off, then another student finishes")
        << (QStringList{RegMaria} + IvanFinished()) << QStringList{u"Мария Иванова"_s, u"Иван Петров"_s}
        << QList<bool>{true, false};
    QTest::newRow("cut off at the end of the file")
        << (IvanFinished() + QStringList{RegMaria}) << QStringList{u"Иван Петров"_s, u"Мария Иванова"_s}
        << QList<bool>{false, true};
    QTest::newRow("the same student cut off, then again to the end")
        << (QStringList{RegIvan} + IvanFinished()) << QStringList{u"Иван Петров"_s, u"Иван Петров"_s}
        << QList<bool>{true, false};
    QTest::newRow("registration, then a block without one of another student")
        << QStringList{RegMaria, ReportIvan, AnswersIvan[0]} << QStringList{u"Мария Иванова"_s, u"Иван Петров"_s}
        << QList<bool>{true, false};
}

void TestResultsFile::registrationWithoutReportIsInterrupted()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, interrupted);
    const ReadResult read = readResults(FileOf(lines), u"a.CSV"_s, FileTime);
    QVERIFY(read.issues.isEmpty());
    QCOMPARE(read.attempts.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(read.attempts[i].name, names[i]);
        QCOMPARE(read.attempts[i].interrupted(), interrupted[i]);
    }
}

void TestResultsFile::damagedLineIsSkippedAndTheRestCounts()
{
    QStringList lines = IvanFinished() + QStringList{RegMaria, ReportMaria, AnswerMaria};
    lines.insert(3, u"KT_VELO7|7а| 3|Иван Пе\x01\x02"_s);                          // line 4, cut short
    lines.insert(6, u"KT_VELO7|7а| 3|Иван Петров| 5| x| 1_ 2| 1| 37| 1"_s);      // line 7, a letter for a number
    lines.insert(8, u"KT_VELO7|7б| 12|Мария Иванова| Дата |13-40-2026| Час |10:15:00| Вид пермутация |321"_s);
    const ReadResult read = readResults(FileOf(lines, u'\t'), u"/usb/pc07/KT_VELO701.TXT"_s, FileTime);

    QCOMPARE(read.issues.size(), 3);
    QCOMPARE(read.issues[0].line, 4);
    QCOMPARE(read.issues[1].line, 7);
    QCOMPARE(read.issues[2].line, 9);
    QVERIFY(read.issues[0].text().startsWith(u"/usb/pc07/KT_VELO701.TXT:4: "_s));
    QCOMPARE(read.attempts.size(), 2);
    QCOMPARE(read.attempts[0].answers.size(), 3);
    QCOMPARE(read.attempts[0].percent, std::optional<double>(85));
    QCOMPARE(read.attempts[1].name, u"Мария Иванова"_s);
    QCOMPARE(read.attempts[1].percent, std::optional<double>(40));
    QCOMPARE(read.attempts[1].answers.size(), 1);
}

void TestResultsFile::foreignFileIsOneIssue()
{
    const ReadResult read = readResults("Списък за покупки\r\nхляб, мляко\r\n", u"notes.txt"_s, FileTime);
    QVERIFY(read.attempts.isEmpty());
    QCOMPARE(read.issues.size(), 1);
    QCOMPARE(read.issues[0].line, 0);
}

void TestResultsFile::keysAreTheSameInEveryCopy_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("shared");
    const QStringList both = IvanFinished() + QStringList{RegMaria, ReportMaria, AnswerMaria};
    QTest::newRow("the same file") << FileOf(both) << FileOf(both) << 2;
    QTest::newRow("a grown file") << FileOf(IvanFinished()) << FileOf(both) << 1;
    QTest::newRow("a copy with tabs") << FileOf(both, u',') << FileOf(both, u'\t') << 2;
    QTest::newRow("a copy from the second attempt on") << FileOf(both) << FileOf(both.mid(5)) << 1;
    QTest::newRow("a run finished since the first copy") << FileOf({RegIvan}) << FileOf(IvanFinished()) << 1;
    QTest::newRow("report blocks alone") << FileOf(IvanFinished().mid(1)) << FileOf(IvanFinished().mid(1)) << 1;
}

void TestResultsFile::keysAreTheSameInEveryCopy()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, shared);
    const ReadResult a = readResults(first, u"pc01/KT_VELO701.CSV"_s, FileTime);
    const ReadResult b = readResults(second, u"pc01-copy/KT_VELO701.CSV"_s, FileTime.addDays(1));
    QSet<QString> keys;
    for (const AttemptRecord &attempt : a.attempts)
        keys.insert(attempt.key);
    int common = 0;
    for (const AttemptRecord &attempt : b.attempts)
        common += keys.contains(attempt.key) ? 1 : 0;
    QCOMPARE(common, shared);
}

void TestResultsFile::twinLinesStayTwoAttempts()
{
    // Two runs registered in the same second by the same entries: two attempts, two keys.
    const ReadResult read = readResults(FileOf({RegIvan, RegIvan}), u"a.CSV"_s, FileTime);
    QCOMPARE(read.attempts.size(), 2);
    QVERIFY(read.attempts[0].key != read.attempts[1].key);
}

void TestResultsFile::theProgramsOwnLinesReadBack()
{
    // The lines as the test program writes them, with the entries it makes spreadsheet-safe.
    const dlt::StudentEntries who{u"10б"_s, u" 7"_s, u"=Иван, Петров"_s};
    const QDateTime at(QDate(2024, 5, 14), QTime(9, 5, 30));
    for (const QChar separator : {QChar(u','), QChar(u'\t')}) {
        const QStringList lines{
            dlt::RegistrationLine(u"KT_VELO7"_s, who, at, u"213"_s, separator),
            dlt::ReportLine(u" 85%"_s, u"Отличен, (6.00)"_s, separator),
        };
        const ReadResult read = readResults(dlt::EncodeLines(lines), u"KT_VELO701.CSV"_s, FileTime);
        QVERIFY2(read.issues.isEmpty(), qPrintable(read.issues.value(0).text()));
        QCOMPARE(read.attempts.size(), 1);
        QCOMPARE(read.attempts[0].name, u"=Иван  Петров"_s);
        QCOMPARE(read.attempts[0].numberInClass, u"7"_s);
        QCOMPARE(read.attempts[0].className, u"10б"_s);
        QCOMPARE(read.attempts[0].started, at);
        QCOMPARE(read.attempts[0].grade, u"Отличен  (6.00)"_s);
        QCOMPARE(read.attempts[0].percent, std::optional<double>(85));
    }
}

void TestResultsFile::fileIsOpenedReadOnly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"KT_VELO701.CSV"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(FileOf(IvanFinished()));
    file.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QDateTime before = QFileInfo(path).lastModified();

    const ReadResult read = readResultsFile(path);
    QVERIFY(read.issues.isEmpty());
    QCOMPARE(read.attempts.size(), 1);
    QCOMPARE(QFileInfo(path).lastModified(), before);

    const ReadResult missing = readResultsFile(dir.filePath(u"none.CSV"_s));
    QCOMPARE(missing.issues.size(), 1);
    QVERIFY(missing.attempts.isEmpty());
}

QTEST_GUILESS_MAIN(TestResultsFile)
#include "tst_resultsfile.moc"
