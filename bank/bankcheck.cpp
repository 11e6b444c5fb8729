// dlt-bankcheck FOLDER [--summary FILE]: checks a test bank folder the way the program
// loads it. Prints every fault as "bank.json: ..." on stderr and exits 1, or prints a
// one-line summary on stdout (and into FILE when given) and exits 0. The build runs it on
// the bank it embeds, so a faulty bank stops the build.
#include "bank/testbank.h"
#include "bank/textnumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace dlt {
namespace {

QString Summary(const TestBank &bank)
{
    double totalWeight = 0;
    int questionPictures = 0;
    int explanationPictures = 0;
    for (int q = 1; q <= bank.questionCount(); ++q) {
        totalWeight += LeadingNumber(bank.weightRow(q));
        questionPictures += bank.hasPicture(PictureSet::Question, q) ? 1 : 0;
        explanationPictures += bank.hasPicture(PictureSet::Explanation, q) ? 1 : 0;
    }
    const QImage opening = bank.picture(PictureSet::Question, 0);
    return u"bank.json: test %1, %2 questions with %3 choices, total weight %4, %5 question and %6 explanation "
           "pictures, %7."_s.arg(bank.metadataRow(3).toUpper())
        .arg(bank.questionCount())
        .arg(bank.choiceCount())
        .arg(QString::number(totalWeight, 'f', QLocale::FloatingPointShortest))
        .arg(questionPictures)
        .arg(explanationPictures)
        .arg(opening.isNull() ? u"no opening picture"_s
                              : u"opening picture %1x%2"_s.arg(opening.width()).arg(opening.height()));
}

int Check(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool withSummaryFile = arguments.size() == 4 && arguments[2] == u"--summary"_s;
    if (arguments.size() != 2 && !withSummaryFile) {
        err << "usage: dlt-bankcheck FOLDER [--summary FILE]\n";
        return 2;
    }
    QFile summaryFile(withSummaryFile ? arguments[3] : QString());
    if (withSummaryFile)
        summaryFile.remove(); // a stale summary must not stand for a failed check

    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(arguments[1], &errors);
    if (!bank) {
        for (const QString &error : errors)
            err << "bank.json: " << error << '\n';
        return 1;
    }
    const QString summary = Summary(*bank);
    out << summary << '\n';
    if (withSummaryFile) {
        if (!summaryFile.open(QIODevice::WriteOnly | QIODevice::Text)) {
            err << "dlt-bankcheck: cannot write " << summaryFile.fileName() << ": " << summaryFile.errorString()
                << '\n';
            return 1;
        }
        summaryFile.write(summary.toUtf8() + '\n');
    }
    return 0;
}

} // namespace
} // namespace dlt

int main(int argc, char *argv[])
{
    // The image readers (JPEG is a plugin) need the application's library paths.
    QCoreApplication app(argc, argv);
    return dlt::Check(app.arguments());
}
