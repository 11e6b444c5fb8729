// dlt-bankcheck FOLDER [--summary FILE] [--pack FILE]: checks a test bank folder the way the
// program loads it. Prints every fault as "bank.json: ..." on stderr and exits 1, or prints a
// one-line summary on stdout (and into the summary FILE when given), writes the packed bank
// (bank/bankpack.h) into the pack FILE when given, and exits 0. The build runs it on the bank
// it embeds, so a faulty bank stops the build and a good one is embedded packed.
#include "bank/bankpack.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Writes a file whole, or says why not on stderr.
bool WriteFile(const QString &path, const QByteArray &bytes, QTextStream &err)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        err << "dlt-bankcheck: cannot write " << path << ": " << file.errorString() << '\n';
        return false;
    }
    return true;
}

int Check(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString summaryPath, packPath;
    bool usage = arguments.size() < 2 || arguments.size() % 2 != 0;
    for (qsizetype i = 2; !usage && i + 1 < arguments.size(); i += 2) {
        QString &target = arguments[i] == u"--summary"_s ? summaryPath : packPath;
        usage = (arguments[i] != u"--summary"_s && arguments[i] != u"--pack"_s) || !target.isEmpty();
        target = arguments[i + 1];
    }
    if (usage) {
        err << "usage: dlt-bankcheck FOLDER [--summary FILE] [--pack FILE]\n";
        return 2;
    }
    // Stale files must not stand for a failed check.
    for (const QString &path : {summaryPath, packPath})
        if (!path.isEmpty())
            QFile::remove(path);

    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(arguments[1], &errors);
    if (!bank) {
        for (const QString &error : errors)
            err << "bank.json: " << error << '\n';
        return 1;
    }
    const QString summary = Summary(*bank);
    out << summary << '\n';
    if (!packPath.isEmpty()) {
        QDir().mkpath(QFileInfo(packPath).absolutePath());
        if (!WriteFile(packPath, PackBank(*bank), err))
            return 1;
    }
    if (!summaryPath.isEmpty() && !WriteFile(summaryPath, summary.toUtf8() + '\n', err))
        return 1;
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
