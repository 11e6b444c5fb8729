// What a teacher waits for when saving a report: the PDF (tables and charts), the workbook
// and the CSV files of a report of N attempts in a number of classes and 20 questions. Run
// by hand: build/bench/results/dlt-results-export-bench [--attempts N] [--classes N]
#include "tools/results/core/exports.h"
#include "tools/results/export/csvtables.h"

#include <QGuiApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

Report MakeReport(int attempts, int classes)
{
    Report r;
    r.filter.testCode = u"KT_VELO7"_s;
    const int perClass = (attempts + classes - 1) / classes;
    for (int i = 0; i < attempts; ++i) {
        AttemptRow a;
        a.className = u"%1%2"_s.arg(5 + i / perClass / 4).arg(QChar(u'а' + (i / perClass) % 4));
        a.numberInClass = QString::number(1 + i % 28);
        a.name = u"Ученик %1 Фамилия%2"_s.arg(i % 700).arg(i % 13);
        a.started = QDateTime(QDate(2026, 3, 2), QTime(8, 0).addSecs(60 * (i % 400)));
        a.percent = (i * 37) % 101;
        a.grade = u"Добър (4.00)"_s;
        a.totalSeconds = 540 + i % 300;
        a.questionsReached = 20;
        a.sourceFile = u"/media/usb/pc%1/KT_VELO701.CSV"_s.arg(i % 25);
        r.attempts << a;
    }
    r.summary.count = attempts;
    r.summary.distribution = {{u"Слаб (2.00)"_s, attempts / 5}, {u"Среден (3.00)"_s, attempts / 5},
                              {u"Добър (4.00)"_s, attempts / 5}, {u"Много добър (5.00)"_s, attempts / 5},
                              {u"Отличен (6.00)"_s, attempts / 5}};
    for (int q = 1; q <= 20; ++q) {
        ItemStats item;
        item.bankNumber = q;
        item.text = u"Въпрос %1 от банката на теста, с текста си"_s.arg(q);
        item.seen = attempts;
        item.facility = 0.3 + q * 0.03;
        item.discrimination = 0.5 - q * 0.04;
        item.itemRestCorrelation = 0.3;
        item.choices = {{1, true, attempts / 2}, {2, false, attempts / 4}, {3, false, attempts / 4}};
        item.meanSeconds = 20 + q;
        item.medianSeconds = 18 + q;
        if (q % 7 == 0)
            item.flags << u"отрицателна дискриминация"_s;
        r.items << item;
    }
    r.test.method = u"KR-20"_s;
    r.test.reliability = 0.8;
    r.test.standardError = 5;
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"attempts"_s, u"attempts in the report (default 200)"_s, u"N"_s, u"200"_s});
    parser.addOption({u"classes"_s, u"classes they belong to (default 8)"_s, u"N"_s, u"8"_s});
    parser.process(app);
    const int attempts = std::max(1, parser.value(u"attempts"_s).toInt());
    const int classes = std::clamp(parser.value(u"classes"_s).toInt(), 1, attempts);

    const Report report = MakeReport(attempts, classes);
    QTemporaryDir dir;
    QString error;
    QElapsedTimer timer;
    timer.start();
    const bool pdf = WritePdfReport(report, dir.filePath(u"r.pdf"_s), &error);
    const qint64 pdfMs = timer.restart();
    const bool xlsx = WriteXlsxReport(report, dir.filePath(u"r.xlsx"_s), &error);
    const qint64 xlsxMs = timer.restart();
    const bool csv = WriteCsvTables(report, dir.filePath(u"r.csv"_s), nullptr, &error);
    const qint64 csvMs = timer.restart();
    if (!pdf || !xlsx || !csv) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d attempts in %d classes: PDF %lld ms, workbook %lld ms, CSV %lld ms\n", attempts, classes,
                pdfMs, xlsxMs, csvMs);
    return 0;
}
