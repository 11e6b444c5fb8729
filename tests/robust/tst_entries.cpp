// What a student types at registration, run through a whole short run of the real window,
// and the results file read back by Python's csv module as a spreadsheet would read it:
// one record per line, every field in its place, the entries exactly as recorded.
#include "robust.h"
#include "../app/windowtest.h"

#include <QApplication>
#include <QKeyEvent>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// 40 Cyrillic letters: as many characters as the name box takes.
const QString Longest = u"Александра Константинова Петрова-Иванова"_s;

} // namespace

class TestEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entriesReadBackInPlace_data();
    void entriesReadBackInPlace();
    void typingStopsAtTheLongestName();
    void gradeTextStaysOneField_data();
    void gradeTextStaysOneField();

private:
    PythonCsv m_python;
    bool m_hasPython = false;
};

void TestEntries::initTestCase()
{
    QCOMPARE(Longest.size(), 40);
    m_hasPython = m_python.start();
}

void TestEntries::entriesReadBackInPlace_data()
{
    QTest::addColumn<int>("setting37");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("nameBox");   // the name box once registered
    QTest::addColumn<QString>("nameField"); // the name as the file holds it
    QTest::addColumn<QString>("numberField");
    QTest::addColumn<QString>("classField");

    const QString quoteName = u"\"Ванката\" Петров"_s;
    QTest::newRow("the longest name is kept whole") << 1 << Longest << u" 7"_s << u"10б"_s << Longest << Longest
                                                    << u" 7"_s << u"10б"_s;
    QTest::newRow("a longer name is cut at 40 characters")
        << 1 << Longest + u" Жечева"_s << u" 7"_s << u"10б"_s << Longest << Longest << u" 7"_s << u"10б"_s;
    QTest::newRow("commas become blanks in a comma-separated file")
        << 1 << u"Иван, Петров,Иванов"_s << u"1,2"_s << u"10,б"_s << u"Иван  Петров Иванов"_s
        << u"Иван  Петров Иванов"_s << u"1 2"_s << u"10 б"_s;
    QTest::newRow("commas become blanks in a tab-separated file too")
        << 3 << u"Иван, Петров"_s << u"12"_s << u"11в"_s << u"Иван  Петров"_s << u"Иван  Петров"_s << u"12"_s
        << u"11в"_s;
    QTest::newRow("a tab becomes a blank in a tab-separated file")
        << 4 << u"Иван\tПетров"_s << u"\t3"_s << u"9\tа"_s << u"Иван Петров"_s << u"Иван Петров"_s << u" 3"_s
        << u"9 а"_s;
    QTest::newRow("a tab becomes a blank where the value 5 also separates by tabs")
        << 5 << u"Иван\tПетров"_s << u"3"_s << u"9а"_s << u"Иван Петров"_s << u"Иван Петров"_s << u"3"_s << u"9а"_s;
    QTest::newRow("line breaks become blanks")
        << 1 << u"Иван\r\nПетров\nИванов\rХ"_s << u"5"_s << u"12е"_s << u"Иван  Петров Иванов Х"_s
        << u"Иван  Петров Иванов Х"_s << u"5"_s << u"12е"_s;
    QTest::newRow("other control characters become blanks")
        << 3 << u"Иван\u000BПетров\u000C\u0098"_s << u"5"_s << u"12е"_s << u"Иван\u000BПетров\u000C\u0098"_s
        << u"Иван Петров  "_s << u"5"_s << u"12е"_s;
    QTest::newRow("Unicode line separators are written as question marks")
        << 1 << u"Иван\u2028Петров\u2029"_s << u"5"_s << u"12е"_s << u"Иван\u2028Петров\u2029"_s
        << u"Иван?Петров?"_s << u"5"_s << u"12е"_s;
    QTest::newRow("letters outside Windows-1251 are written as question marks")
        << 2 << u"Zoë Ţepeş 李 😀"_s << u"7"_s << u"10б"_s << u"Zoë Ţepeş 李 😀"_s << u"Zo? ?epe? ? ?"_s
        << u"7"_s << u"10б"_s;
    QTest::newRow("a name opening with = is written as text")
        << 1 << u"=HYPERLINK(\"http://x\",\"y\")"_s << u"7"_s << u"10б"_s << u"=HYPERLINK(\"http://x\" \"y\")"_s
        << u"'=HYPERLINK(\"http://x\" \"y\")"_s << u"7"_s << u"10б"_s;
    QTest::newRow("a name opening with + is written as text")
        << 3 << u"+1+1"_s << u"7"_s << u"10б"_s << u"+1+1"_s << u"'+1+1"_s << u"7"_s << u"10б"_s;
    QTest::newRow("a name opening with - is written as text")
        << 1 << u"-2+3"_s << u"7"_s << u"10б"_s << u"-2+3"_s << u"'-2+3"_s << u"7"_s << u"10б"_s;
    QTest::newRow("a name opening with @ is written as text")
        << 1 << u"@SUM(A1:A9)"_s << u"7"_s << u"10б"_s << u"@SUM(A1:A9)"_s << u"'@SUM(A1:A9)"_s << u"7"_s << u"10б"_s;
    QTest::newRow("a number and a class opening with formula signs are written as text")
        << 1 << u"Иван"_s << u"=1+1"_s << u"@10"_s << u"Иван"_s << u"Иван"_s << u"'=1+1"_s << u"'@10"_s;
    QTest::newRow("a name opening with a quote is not read as a quoted field")
        << 1 << quoteName << u"7"_s << u"10б"_s << quoteName << u"'"_s + quoteName << u"7"_s << u"10б"_s;
    QTest::newRow("a name opening with a quote in a tab-separated file")
        << 3 << quoteName << u"\"7"_s << u"10б"_s << quoteName << u"'"_s + quoteName << u"'\"7"_s << u"10б"_s;
    QTest::newRow("quotes inside a name stay as typed")
        << 1 << u"Иван \"Ванката\""_s << u"7"_s << u"10б"_s << u"Иван \"Ванката\""_s << u"Иван \"Ванката\""_s
        << u"7"_s << u"10б"_s;
    QTest::newRow("semicolons stay as typed")
        << 1 << u"Иван; Петров"_s << u"7"_s << u"10б"_s << u"Иван; Петров"_s << u"Иван; Петров"_s << u"7"_s
        << u"10б"_s;
}

void TestEntries::entriesReadBackInPlace()
{
    QFETCH(int, setting37);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, className);
    QFETCH(QString, nameBox);
    QFETCH(QString, nameField);
    QFETCH(QString, numberField);
    QFETCH(QString, classField);
    if (!m_hasPython)
        QSKIP("python3 is not installed");

    // A whole short run: register, answer two questions, leave through "Изход".
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = qint16(setting37);
    w.writeConfig(s);
    QVERIFY(w.start());
    w.enterName(name);
    w.enterCombo(0, number);
    w.enterCombo(1, className);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.text(u"Text_Dru(0)"_s), nameBox);
    QVERIFY(w.choose(1));
    QVERIFY(w.click(u"cmdTest(4)"_s));
    QVERIFY(w.choose(2));
    w.answer({true});
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});

    // Comma for Setting 37 of 1 and 2 in a .CSV; a tab in a .TXT otherwise.
    const bool csv = setting37 <= 2;
    const QChar separator = csv ? u',' : u'\t';
    const QString file = w.platform.file(csv ? u"KT_VELO700.CSV"_s : u"KT_VELO700.TXT"_s);
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const std::optional<QStringList> lines = WholeLines(raw.readAll());
    QVERIFY2(lines, "the file holds a line that is not whole");
    QCOMPARE(lines->size(), 4);

    QString error;
    const std::optional<QList<QStringList>> rows = m_python.read(file, separator, &error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), 4); // registration, report, questions 1 and 2
    for (const QStringList &row : *rows)
        QCOMPARE(row.size(), 10);
    const QList<int> studentRows = {0, 2, 3};
    for (int r : studentRows) {
        QCOMPARE(rows->at(r).at(0), u"KT_VELO7"_s);
        QCOMPARE(rows->at(r).at(1), classField);
        QCOMPARE(rows->at(r).at(2), numberField);
        QCOMPARE(rows->at(r).at(3), nameField);
    }
    QCOMPARE(rows->at(0).at(4), u" Дата "_s);
    QCOMPARE(rows->at(0).at(8), u" Вид пермутация "_s);
    QCOMPARE(rows->at(1).at(0), u"% успеваемост: "_s);
    QCOMPARE(rows->at(1).at(9), u"Опити"_s);
    QCOMPARE(rows->at(2).at(4), u" 1"_s);
    QCOMPARE(rows->at(3).at(4), u" 2"_s);
}

void TestEntries::typingStopsAtTheLongestName()
{
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = 1;
    w.writeConfig(s);
    QVERIFY(w.start());
    auto *box = w.find<QLineEdit>(u"Text_Dru(0)"_s);
    QVERIFY(box && box->isEnabled());
    box->setFocus();
    for (const QChar letter : Longest + u"Ж"_s) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(box, &press);
    }
    QCOMPARE(box->text(), Longest);
    QVERIFY(w.click(u"cmdTest(0)"_s));
    const std::optional<QStringList> lines = WholeLines(w.read(u"KT_VELO700.CSV"_s));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 1);
    QCOMPARE(lines->first().split(u',').value(3), Longest);
}

void TestEntries::gradeTextStaysOneField_data()
{
    QTest::addColumn<int>("setting37");
    QTest::addColumn<QString>("gradeText"); // the configuration's only grade, from 0%
    QTest::addColumn<QString>("gradeField");
    QTest::newRow("a comma in a grade text becomes a blank") << 1 << u"Добър, (4.00)"_s << u"Добър  (4.00)"_s;
    QTest::newRow("a tab in a grade text becomes a blank") << 3 << u"Добър\t(4.00)"_s << u"Добър (4.00)"_s;
    QTest::newRow("a grade text opening with a quote is not read as a quoted field")
        << 1 << u"\"Добър\" (4.00)"_s << u"'\"Добър\" (4.00)"_s;
    QTest::newRow("a byte the code page lacks becomes a blank") << 2 << u"Добър\u0098(4.00)"_s << u"Добър (4.00)"_s;
}

void TestEntries::gradeTextStaysOneField()
{
    QFETCH(int, setting37);
    QFETCH(QString, gradeText);
    QFETCH(QString, gradeField);
    if (!m_hasPython)
        QSKIP("python3 is not installed");
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = qint16(setting37);
    w.writeConfig(s, {u" 0    "_s + gradeText});
    QVERIFY(w.start());
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QVERIFY(w.choose(1));
    w.answer({true});
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(w.text(u"Text_Dru(3)"_s), gradeText); // the window shows it as the teacher wrote it

    const bool csv = setting37 <= 2;
    const QString file = w.platform.file(csv ? u"KT_VELO700.CSV"_s : u"KT_VELO700.TXT"_s);
    QString error;
    const std::optional<QList<QStringList>> rows = m_python.read(file, csv ? u',' : u'\t', &error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), 3);
    for (const QStringList &row : *rows)
        QCOMPARE(row.size(), 10);
    QCOMPARE(rows->at(1).at(3), gradeField);
}

QTEST_MAIN(TestEntries)
#include "tst_entries.moc"
