// The report's exports read back as a teacher's programs read them: the PDF through
// pdftotext and pdfinfo, the workbook through its XML, the CSV files byte by byte.
#include "reportfixture.h"
#include "tests/fileio.h"
#include "tools/results/core/exports.h"
#include "tools/results/export/csvtables.h"
#include "tools/results/export/reportcharts.h"
#include "tools/results/export/reporttables.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

using dlt::test::ReadAll;

// The line of text that holds needle, from pdftotext -layout.
QString LineWith(const QString &text, const QString &needle)
{
    for (const QString &line : text.split(u'\n'))
        if (line.contains(needle))
            return line.simplified();
    return QString();
}

// Days since 1899-12-30 and the fraction of the day: how a spreadsheet holds a time.
double SpreadsheetTime(const QDateTime &t)
{
    return QDate(1899, 12, 30).daysTo(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

class TestResultsExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void cellsReadInBulgarian_data();
    void cellsReadInBulgarian();
    void filterSaysWhichAttempts_data();
    void filterSaysWhichAttempts();

    void countAxisEndsOnARoundNumber_data();
    void countAxisEndsOnARoundNumber();
    void gradeBarsStandAsHighAsTheirCounts();
    void pointsSitAtFacilityAndDiscrimination();
    void secondsBarsForTheQuestionsSeen();
    void chartIsPaintedWhereItIsLaidOut();

    void classSummaryPartsStandBeside();
    void pdfHoldsTablesChartsAndNumbers();
    void pdfOfAnEmptySelectionSaysSo();
    void attemptPdfShowsEachQuestion();
    void pdfFailureIsReported();

    void workbookHasASheetPerTableWithNumbersAsNumbers();
    void workbookFailureLeavesNothingBehind();

    void csvFilePerTableQuotedForSpreadsheets();
    void csvTableToADevice();

private:
    QTemporaryDir m_dir;
};

void TestResultsExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: scripts/install-deps.sh installs it");
}

void TestResultsExport::cellsReadInBulgarian_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("percentage with a decimal comma") << QVariant(70.8333) << int(CellKind::Percent) << 2 << u"70,83"_s;
    QTest::newRow("share rounds half away") << QVariant(0.125) << int(CellKind::Share) << 2 << u"0,13"_s;
    QTest::newRow("negative discrimination") << QVariant(-0.5) << int(CellKind::Share) << 2 << u"-0,50"_s;
    QTest::newRow("count in a decimals column stays whole") << QVariant(12) << int(CellKind::Percent) << 2 << u"12"_s;
    QTest::newRow("thousands without a separator") << QVariant(12345) << int(CellKind::Integer) << 0 << u"12345"_s;
    QTest::newRow("missing value is a dash") << QVariant() << int(CellKind::Percent) << 2 << u"—"_s;
    QTest::newRow("date and time")
        << QVariant(QDateTime(QDate(2026, 3, 2), QTime(8, 5, 59))) << int(CellKind::DateTime) << 0 << u"02.03.2026 08:05"_s;
    QTest::newRow("text as it is") << QVariant(u"Добър (4.00)"_s) << int(CellKind::Text) << 0 << u"Добър (4.00)"_s;
}

void TestResultsExport::cellsReadInBulgarian()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(FormatCell(value, TableColumn{QString(), CellKind(kind), decimals}), text);
}

void TestResultsExport::filterSaysWhichAttempts_data()
{
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("text");

    QTest::newRow("everything") << QStringList() << QDate() << QDate()
                                << u"Тест KT_VELO7 · всички класове · всички дати"_s;
    QTest::newRow("one class from a day")
        << QStringList{u"7а"_s} << QDate(2026, 3, 1) << QDate() << u"Тест KT_VELO7 · клас 7а · от 01.03.2026"_s;
    QTest::newRow("two classes in a range")
        << QStringList{u"7а"_s, u"7б"_s} << QDate(2026, 3, 1) << QDate(2026, 3, 31)
        << u"Тест KT_VELO7 · класове 7а, 7б · от 01.03.2026 до 31.03.2026"_s;
    QTest::newRow("up to a day") << QStringList() << QDate() << QDate(2026, 6, 30)
                                 << u"Тест KT_VELO7 · всички класове · до 30.06.2026"_s;
}

void TestResultsExport::filterSaysWhichAttempts()
{
    QFETCH(QStringList, classes);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, text);
    QCOMPARE(FilterDescription(ReportFilter{u"KT_VELO7"_s, classes, from, to}), text);
}

void TestResultsExport::countAxisEndsOnARoundNumber_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<QList<double>>("ticks");
    // top = the whole number at or above; step = top / 5 rounded up; the axis ends on a step.
    QTest::newRow("nothing to count still has an axis") << 0.0 << QList<double>{0, 1};
    QTest::newRow("13 bars with room above: 15 in steps of 3") << 13 * 1.15 << QList<double>{0, 3, 6, 9, 12, 15};
    QTest::newRow("7 in steps of 2 ends at 8") << 7.0 << QList<double>{0, 2, 4, 6, 8};
    QTest::newRow("53 in steps of 11 ends at 55") << 52.8 << QList<double>{0, 11, 22, 33, 44, 55};
}

void TestResultsExport::countAxisEndsOnARoundNumber()
{
    QFETCH(double, highest);
    QFETCH(QList<double>, ticks);
    const ChartScale scale = CountScale(highest);
    QCOMPARE(scale.ticks, ticks);
    QCOMPARE(scale.low, 0.0);
    QCOMPARE(scale.high, ticks.last());
    QCOMPARE(scale.map(ticks.last() / 2, 300, 100), 200.0); // half way up a 200-pixel axis
}

void TestResultsExport::gradeBarsStandAsHighAsTheirCounts()
{
    // The sample's grades: 0, 1, 1, 0, 1 attempts; the axis runs 0..2 (1 * 1.15 rounded up).
    const Chart chart = MakeChart(ChartKind::GradeDistribution, fixture::SampleReport());
    QCOMPARE(chart.categories.size(), 5);
    QCOMPARE(chart.y.ticks, (QList<double>{0, 1, 2}));
    const QRectF area(10, 20, 640, 320);
    const ChartGeometry g = LayoutChart(chart, area, QFontMetricsF(ChartFont(area)));
    QVERIFY(area.contains(g.plot));
    QCOMPARE(g.bars.size(), 5);
    const double counts[5] = {0, 1, 1, 0, 1};
    const double slot = g.plot.width() / 5;
    QStringList values;
    for (int i = 0; i < 5; ++i) {
        const QRectF &bar = g.bars[i].rect;
        QCOMPARE(bar.bottom(), g.plot.bottom());
        QVERIFY(qAbs(bar.height() - g.plot.height() * counts[i] / 2) < 1e-9);
        QVERIFY(qAbs(bar.center().x() - (g.plot.left() + slot * (i + 0.5))) < 1e-9);
    }
    for (const ChartText &text : g.texts)
        values << text.text;
    // The title, each count over its bar, the grades under them, the ticks' labels.
    for (const QString &text : {u"Разпределение на оценките"_s, u"Слаб (2.00)"_s, u"Отличен (6.00)"_s, u"Брой опити"_s})
        QVERIFY2(values.contains(text), qPrintable(text));
    QCOMPARE(values.count(u"1"_s), 3 + 1); // three bars of 1 and the tick at 1
    QCOMPARE(g.yTicks.first(), g.plot.bottom());
    QCOMPARE(g.yTicks.last(), g.plot.top());
}

void TestResultsExport::pointsSitAtFacilityAndDiscrimination()
{
    // Questions 1 (0.75, 0.5, no flags) and 2 (1/3, -0.5, flagged); 3 nobody saw: no point.
    const Chart chart = MakeChart(ChartKind::FacilityDiscrimination, fixture::SampleReport());
    QCOMPARE(chart.points.size(), 2);
    QVERIFY(!chart.points[0].flagged);
    QVERIFY(chart.points[1].flagged);
    QCOMPARE(chart.legend.size(), 2);
    const QRectF area(0, 0, 600, 400);
    const ChartGeometry g = LayoutChart(chart, area, QFontMetricsF(ChartFont(area)));
    const QRectF &p = g.plot;
    QVERIFY(qAbs(g.points[0].x() - (p.left() + 0.75 * p.width())) < 1e-9);
    QVERIFY(qAbs(g.points[0].y() - (p.bottom() - 0.75 * p.height())) < 1e-9); // 0.5 is 3/4 up from -1
    QVERIFY(qAbs(g.points[1].x() - (p.left() + p.width() / 3)) < 1e-9);
    QVERIFY(qAbs(g.points[1].y() - (p.bottom() - 0.25 * p.height())) < 1e-9);
    QVERIFY(qAbs(g.zeroLine - p.center().y()) < 1e-9);
    QCOMPARE(g.xTicks.size(), 6);
    QStringList texts;
    for (const ChartText &t : g.texts)
        texts << t.text;
    for (const QString &label : {u"0,0"_s, u"0,4"_s, u"1,0"_s, u"-0,5"_s, u"1"_s, u"2"_s, u"За преглед"_s})
        QVERIFY2(texts.contains(label), qPrintable(label));
}

void TestResultsExport::secondsBarsForTheQuestionsSeen()
{
    // Mean 21.5 and 48, medians 20 and 45: the axis to 52.8 rounded to 55 in steps of 11.
    const Chart chart = MakeChart(ChartKind::SecondsPerQuestion, fixture::SampleReport());
    QCOMPARE(chart.categories, (QStringList{u"1"_s, u"2"_s}));
    QCOMPARE(chart.series.size(), 2);
    QCOMPARE(chart.series[0].values, (QList<double>{21.5, 48}));
    QCOMPARE(chart.series[1].values, (QList<double>{20, 45}));
    QCOMPARE(chart.y.high, 55.0);
    const QRectF area(0, 0, 640, 320);
    const ChartGeometry g = LayoutChart(chart, area, QFontMetricsF(ChartFont(area)));
    QCOMPARE(g.bars.size(), 4);
    // Question by question, the mean's bar, then the median's beside it.
    QCOMPARE(g.bars[1].series, 1);
    QCOMPARE(g.bars[1].rect.left(), g.bars[0].rect.right());
    QVERIFY(qAbs(g.bars[2].rect.height() - g.plot.height() * 48 / 55) < 1e-9);
}

void TestResultsExport::chartIsPaintedWhereItIsLaidOut()
{
    const Chart chart = MakeChart(ChartKind::GradeDistribution, fixture::SampleReport());
    QImage image(640, 320, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        PaintChart(&painter, chart, QRectF(image.rect()));
    }
    const ChartGeometry g = LayoutChart(chart, QRectF(image.rect()), QFontMetricsF(ChartFont(QRectF(image.rect()))));
    // Inside the bar of one attempt its colour; above it, at 1.5 on the axis, the white ground.
    const QRectF bar = g.bars[1].rect;
    QCOMPARE(image.pixelColor(bar.center().toPoint()), QColor(0x2b, 0x6c, 0xb0));
    const double above = chart.y.map(1.5, g.plot.bottom(), g.plot.top());
    QCOMPARE(image.pixelColor(QPointF(bar.center().x(), above).toPoint()), QColor(Qt::white));
    // The title is written: dark pixels in its line, none of the black the image began with
    // left anywhere.
    int dark = 0, black = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            black += c == QColor(Qt::black) && y > g.plot.top() ? 1 : 0;
            dark += y < g.plot.top() - 20 && c.lightness() < 100 ? 1 : 0;
        }
    }
    QVERIFY2(dark > 50, qPrintable(QString::number(dark)));
    QCOMPARE(black, 0);
}

void TestResultsExport::classSummaryPartsStandBeside()
{
    Report report = fixture::SampleReport();
    ClassSummary a, b;
    a.count = 2;
    a.mean = 83.5;
    b.count = 1;
    b.interrupted = 1;
    b.mean = 45.5;
    report.parts = {{u"7а"_s, a}, {u"7б"_s, b}};
    const ReportTable table = ReportTables(report)[1];
    QCOMPARE(table.key, u"Класът"_s);
    QCOMPARE(table.columns.size(), 4);
    QCOMPARE(table.columns[2].title, u"7а"_s);
    QCOMPARE(table.columns[3].title, u"7б"_s);
    QCOMPARE(table.rows[0], (QVariantList{u"Завършени опити"_s, 3, 2, 1}));
    QCOMPARE(table.rows[1], (QVariantList{u"Прекъснати опити"_s, 1, 0, 1}));
    QCOMPARE(table.rows[2], (QVariantList{u"Среден процент"_s, 70.8333, 83.5, 45.5}));
    // A part without a finished attempt has no percentages, not zeros.
    report.parts[1].summary.count = 0;
    QVERIFY(ReportTables(report)[1].rows[2][3].isNull());
}

void TestResultsExport::pdfHoldsTablesChartsAndNumbers()
{
    const QString path = m_dir.filePath(u"отчет.pdf"_s);
    QString error;
    QVERIFY2(WritePdfReport(fixture::SampleReport(), path, &error), qPrintable(error));
    QVERIFY(ReadAll(path).startsWith("%PDF-"));

    const QString info = Run(u"pdfinfo"_s, {path});
    QVERIFY2(info.contains(u"(A4)"_s), qPrintable(info));
    QVERIFY(info.contains(u"Резултати от тест KT_VELO7"_s)); // the document's title

    const QString text = Run(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
    const QString flat = text.simplified(); // a long line may wrap
    for (const QString &expected : {
             u"Резултати от тест KT_VELO7"_s,
             u"Тест KT_VELO7 · класове 7а, 7б · от 01.03.2026 до 31.03.2026"_s,
             u"Клас 7а"_s, u"Клас 7б"_s, // the attempts class by class
             u"Среден процент"_s, u"70,83"_s, u"Стандартно отклонение"_s, u"24,76"_s,
             u"Анализ на въпросите"_s, u"Дискриминация"_s,
             u"Въпроси за преглед"_s,
             u"„Кога велосипедистът дава знак с ръка?“: отрицателна дискриминация; грешен отговор 2 никой не е избрал."_s,
             u"Метод: алфа на Кронбах"_s, u"Надеждност: 0,81"_s,
             u"Стандартна грешка на измерването: 5,20 процентни пункта"_s,
             // The charts' own texts: their titles and axes are drawn, not pictured.
             u"Разпределение на оценките"_s, u"Дял верни отговори и дискриминация по въпроси"_s,
             u"Дял верни отговори"_s, u"Време по въпроси"_s, u"Секунди"_s,
             u"стр. 1 от"_s,
         }) {
        QVERIFY2(flat.contains(expected), qPrintable(u"missing: "_s + expected));
    }
    // The attempts' rows, each on its line with its numbers (a time may wrap under its date).
    const QRegularExpression ivan(u"^7а 3 Иван Петров 02\\.03\\.2026 (08:15 )?72,00 Добър (\\(4\\.00\\) )?610 20 не —$"_s);
    QVERIFY2(ivan.match(LineWith(text, u"Иван Петров"_s)).hasMatch(), qPrintable(LineWith(text, u"Иван Петров"_s)));
    const QRegularExpression elena(u"^7б 7 Елена Димова 02\\.03\\.2026 (09:07 )?— — — 4 да —$"_s);
    QVERIFY2(elena.match(LineWith(text, u"Елена Димова"_s)).hasMatch(), qPrintable(LineWith(text, u"Елена Димова"_s)));
    QCOMPARE(text.count(u"Елена Димова"_s), 1); // a row at a page's edge is printed once
    // The item analysis: question 2 with its weight, counts and coefficients.
    const QRegularExpression question2(u"^\\s*2\\s+2,00\\s+3\\s+0\\s+0,33\\s+-0,50\\s+4\\s+-0,20\\s+48,0\\s+45,0\\s+5\\s*$"_s,
                                       QRegularExpression::MultilineOption);
    QVERIFY2(question2.match(text).hasMatch(), qPrintable(text));
    // The grade distribution with its shares of the completed attempts.
    QVERIFY2(LineWith(text, u"Отличен (6.00)"_s).contains(u"Отличен (6.00) 1 33,3"_s), qPrintable(text));
}

void TestResultsExport::pdfOfAnEmptySelectionSaysSo()
{
    Report empty;
    empty.filter.testCode = u"KT_VELO7"_s;
    const QString path = m_dir.filePath(u"празен.pdf"_s);
    QString error;
    QVERIFY2(WritePdfReport(empty, path, &error), qPrintable(error));
    const QString text = Run(u"pdftotext"_s, {path, u"-"_s});
    QVERIFY(text.contains(u"Няма опити в този избор."_s));
    QVERIFY(text.contains(u"Няма въпроси в този избор."_s));
    QVERIFY(text.contains(u"Надеждност: —"_s));
}

void TestResultsExport::attemptPdfShowsEachQuestion()
{
    AttemptDetail detail;
    detail.row = fixture::SampleReport().attempts[0];
    detail.row.dateFromFile = true; // no registration line: the file's date, said to be one
    detail.answers = {{1, 2, 1, 2, 1, 20, 1}, {2, 0, 0, 3, 2, 45, 0}, {4, 1, -1, 3, 1, 12, 2}};
    detail.texts = {{1, u"Коя част на велосипеда спира задното колело?"_s}};
    detail.notShown = {3};
    const QString path = m_dir.filePath(u"опит.pdf"_s);
    QString error;
    QVERIFY2(WriteAttemptPdf(detail, path, &error), qPrintable(error));
    const QString text = Run(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    const QString flat = text.simplified();
    for (const QString &expected : {u"Опитът на Иван Петров на тест KT_VELO7"_s, u"Ученик: Иван Петров, клас 7а, № 3"_s,
                                    u"файлът е записан последно на 02.03.2026 08:15"_s, u"Процент: 72 %, оценка: Добър (4.00)"_s,
                                    u"Показани въпроси: 3 (верни 1, грешни 1, без отговор 1); време: 610 s"_s,
                                    u"„Оцени“ не се записват"_s, u"стр. 1 от 1"_s}) {
        QVERIFY2(flat.contains(expected), qPrintable(u"missing: "_s + expected + u"\n"_s + text));
    }
    // The question's text may wrap in its column; the row's figures stand on its first line.
    const QRegularExpression first(u"^1 Коя част .* 2 2 верен 1,00 20 1$"_s);
    QVERIFY2(first.match(LineWith(text, u"верен"_s)).hasMatch(), qPrintable(text));
    // Without a text of the bank the question's column has a dash.
    const QRegularExpression rows(u"^ 2 — — 3 без отговор 2,00 45 0$|^ 3 — — — не е показан — — —$|^ 4 — 1 3 грешен 1,00 12 2$"_s);
    int found = 0;
    for (const QString &line : text.split(u'\n'))
        found += rows.match(line.simplified().prepend(u' ')).hasMatch() ? 1 : 0;
    QVERIFY2(found == 3, qPrintable(text));
}

void TestResultsExport::pdfFailureIsReported()
{
    QString error;
    const QString missingFolder = m_dir.filePath(u"няма/отчет.pdf"_s);
    QVERIFY(!WritePdfReport(fixture::SampleReport(), missingFolder, &error));
    QVERIFY2(error.contains(missingFolder), qPrintable(error));
    QVERIFY(!QFile::exists(missingFolder));

    // A folder where the file should be is left as it is.
    const QString folder = m_dir.filePath(u"папка.pdf"_s);
    QVERIFY(QDir(m_dir.path()).mkdir(u"папка.pdf"_s));
    QVERIFY(QFile(folder + u"/вътре"_s).open(QIODevice::WriteOnly));
    error.clear();
    QVERIFY(!WritePdfReport(fixture::SampleReport(), folder, &error));
    QVERIFY2(error.contains(folder), qPrintable(error));
    QVERIFY(QFileInfo::exists(folder + u"/вътре"_s));
}

void TestResultsExport::workbookHasASheetPerTableWithNumbersAsNumbers()
{
    const QString path = m_dir.filePath(u"отчет.xlsx"_s);
    QString error;
    QVERIFY2(WriteXlsxReport(fixture::SampleReport(), path, &error), qPrintable(error));
    const QString json = Run(u"python3"_s, {QStringLiteral(DLT_TEST_DATA "/read_xlsx.py"), path});
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    QVERIFY2(!book.isEmpty(), qPrintable(json));

    const QStringList sheets = book.value(u"sheets"_s).toVariant().toStringList();
    QCOMPARE(sheets, (QStringList{u"Опити"_s, u"Класът"_s, u"Оценки"_s, u"Въпроси"_s, u"Отговори"_s, u"Тестът"_s}));
    QCOMPARE(book.value(u"charts"_s).toInt(), 3);

    const QJsonObject cells = book.value(u"cells"_s).toObject();
    const auto cell = [&](const QString &sheet, const QString &ref) { return cells.value(sheet).toObject().value(ref); };

    const QString attempts = u"Опити"_s;
    QCOMPARE(cell(attempts, u"A1"_s).toString(), u"Клас"_s);
    QCOMPARE(cell(attempts, u"J1"_s).toString(), u"Файл"_s);
    QCOMPARE(cell(attempts, u"C2"_s).toString(), u"Иван Петров"_s);
    QCOMPARE(cell(attempts, u"B3"_s).toDouble(), 12.0); // the number in class is a number
    QVERIFY(cell(attempts, u"D2"_s).isDouble());
    QVERIFY(qAbs(cell(attempts, u"D2"_s).toDouble() - SpreadsheetTime(QDateTime(QDate(2026, 3, 2), QTime(8, 15)))) < 1e-6);
    QCOMPARE(cell(attempts, u"E4"_s).toDouble(), 45.5);
    QCOMPARE(cell(attempts, u"F3"_s).toString(), u"Отличен (6.00)"_s);
    QVERIFY(cell(attempts, u"E5"_s).isUndefined()); // cut off: no percentage at all, not 0
    QCOMPARE(cell(attempts, u"I5"_s).toString(), u"да"_s);
    QCOMPARE(cell(attempts, u"J2"_s).toString(), u"/media/usb/pc03/KT_VELO701.CSV"_s);

    QCOMPARE(cell(u"Класът"_s, u"A4"_s).toString(), u"Среден процент"_s);
    QCOMPARE(cell(u"Класът"_s, u"B4"_s).toDouble(), 70.8333);
    QCOMPARE(cell(u"Оценки"_s, u"A6"_s).toString(), u"Отличен (6.00)"_s);
    QCOMPARE(cell(u"Оценки"_s, u"B6"_s).toDouble(), 1.0);

    const QString items = u"Въпроси"_s;
    QCOMPARE(cell(items, u"B3"_s).toString(), u"Кога велосипедистът дава знак с ръка?"_s);
    QCOMPARE(cell(items, u"C3"_s).toDouble(), 2.0);
    QCOMPARE(cell(items, u"G3"_s).toDouble(), -0.5);
    QCOMPARE(cell(items, u"H3"_s).toDouble(), 4.0);  // the two groups' members who saw it
    QCOMPARE(cell(items, u"M3"_s).toString(), u"отрицателна дискриминация; грешен отговор 2 никой не е избрал"_s);
    QCOMPARE(cell(items, u"D4"_s).toDouble(), 0.0);   // nobody saw question 3
    QVERIFY(cell(items, u"F4"_s).isUndefined());      // so it has no facility

    const QString choices = u"Отговори"_s;
    QCOMPARE(cell(choices, u"C1"_s).toString(), u"Верен отговор"_s);
    QCOMPARE(cell(choices, u"G1"_s).toString(), u"Отг. 4"_s);
    QCOMPARE(cell(choices, u"H1"_s).toString(), u"Без отговор"_s);
    QCOMPARE(cell(choices, u"C2"_s).toString(), u"2"_s);
    QCOMPARE(cell(choices, u"E2"_s).toDouble(), 3.0);
    QCOMPARE(cell(choices, u"D3"_s).toDouble(), 2.0);
    QVERIFY(cell(choices, u"G3"_s).isUndefined()); // question 2 has no fourth answer
    QCOMPARE(cell(choices, u"H2"_s).toDouble(), 1.0);

    QCOMPARE(cell(u"Тестът"_s, u"B6"_s).toDouble(), 4.0);
    QCOMPARE(cell(u"Тестът"_s, u"B7"_s).toString(), u"алфа на Кронбах"_s);
    QCOMPARE(cell(u"Тестът"_s, u"B8"_s).toDouble(), 0.8125);
    QCOMPARE(cell(u"Тестът"_s, u"B9"_s).toDouble(), 5.2);
}

void TestResultsExport::workbookFailureLeavesNothingBehind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"няма/отчет.xlsx"_s);
    QString error;
    QVERIFY(!WriteXlsxReport(fixture::SampleReport(), path, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestResultsExport::csvFilePerTableQuotedForSpreadsheets()
{
    QTemporaryDir dir;
    QStringList written;
    QString error;
    QVERIFY2(WriteCsvTables(fixture::SampleReport(), dir.filePath(u"7а.csv"_s), &written, &error), qPrintable(error));
    QStringList names;
    for (const QString &path : written)
        names << QFileInfo(path).fileName();
    QCOMPARE(names, (QStringList{u"7а-Опити.csv"_s, u"7а-Класът.csv"_s, u"7а-Оценки.csv"_s, u"7а-Въпроси.csv"_s,
                                 u"7а-Отговори.csv"_s, u"7а-Тестът.csv"_s}));

    const QByteArray attempts = ReadAll(dir.filePath(u"7а-Опити.csv"_s));
    QVERIFY(attempts.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(attempts.mid(3)).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 6); // heading, four attempts, and the empty rest after the last CR LF
    QCOMPARE(lines[0], u"Клас,№,Име,Дата и час,Процент,Оценка,\"Време, s\",Достигнати въпроси,Прекъснат,Файл,Дата на файла"_s);
    QCOMPARE(lines[2], u"7а,12,\"Мария Иванова, Георгиева\",2026-03-02 08:16:30,95.00,Отличен (6.00),540,20,не,"
                       "/media/usb/pc03/KT_VELO701.CSV,"_s);
    QCOMPARE(lines[3].section(u',', 0, 4), u"7б,5,\"Петър \"\"Пешо\"\" Колев\",2026-03-02 09:05:00,45.50"_s);
    QCOMPARE(lines[4].section(u',', 3, 8), u"2026-03-02 09:07:00,,,,4,да"_s);

    // An attempt without a registration line: no date of its own, its file's date apart.
    Report fileDated = fixture::SampleReport();
    fileDated.attempts[1].dateFromFile = true;
    QVERIFY2(WriteCsvTables(fileDated, dir.filePath(u"файл.csv"_s), &written, &error), qPrintable(error));
    const QStringList dated = QString::fromUtf8(ReadAll(dir.filePath(u"файл-Опити.csv"_s)).mid(3)).split(u"\r\n"_s);
    QCOMPARE(dated[2], u"7а,12,\"Мария Иванова, Георгиева\",,95.00,Отличен (6.00),540,20,не,"
                       "/media/usb/pc03/KT_VELO701.CSV,2026-03-02 08:16:30"_s);

    // An entry that a spreadsheet would take for a formula is written to be shown as typed.
    Report planted = fixture::SampleReport();
    planted.attempts[0].name = u"=HYPERLINK(\"http://x\")"_s;
    QVERIFY2(WriteCsvTables(planted, dir.filePath(u"планиран.csv"_s), &written, &error), qPrintable(error));
    const QString plantedLines = QString::fromUtf8(ReadAll(dir.filePath(u"планиран-Опити.csv"_s)).mid(3));
    QCOMPARE(plantedLines.section(u"\r\n"_s, 1, 1).section(u',', 2, 2), u"\"'=HYPERLINK(\"\"http://x\"\")\""_s);

    const QString items = QString::fromUtf8(ReadAll(dir.filePath(u"7а-Въпроси.csv"_s)).mid(3));
    QVERIFY2(items.contains(u"\r\n2,Кога велосипедистът дава знак с ръка?,2.00,3,0,0.33,-0.50,4,-0.20,48.0,45.0,5,"
                            "отрицателна дискриминация; грешен отговор 2 никой не е избрал\r\n"_s),
             qPrintable(items));
}

void TestResultsExport::csvTableToADevice()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(WriteCsvTable(fixture::SampleReport(), u"Оценки"_s, &buffer, &error));
    QCOMPARE(buffer.data(), QByteArray("\xEF\xBB\xBF"
                                       "Оценка,Брой,\"Дял, %\"\r\n"
                                       "Слаб (2.00),0,0.0\r\nСреден (3.00),1,33.3\r\nДобър (4.00),1,33.3\r\n"
                                       "Много добър (5.00),0,0.0\r\nОтличен (6.00),1,33.3\r\n"));
    QVERIFY(!WriteCsvTable(fixture::SampleReport(), u"Няма такава"_s, &buffer, &error));
    QVERIFY(error.contains(u"Няма такава"_s));
}

QTEST_MAIN(TestResultsExport)
#include "tst_results_export.moc"
