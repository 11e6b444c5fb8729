// dlt-bankcheck FOLDER [--strict] [--summary FILE] [--pack FILE]: checks a test bank folder the
// way the program loads it. Prints every fault as "bank.json: ..." on stderr and exits 1, or
// prints a one-line summary on stdout (and into the summary FILE when given), then the warnings
// of the review (bank/bankreview.h), writes the packed bank (bank/bankpack.h) into the pack FILE
// when given, and exits 0. With --strict a warning fails the check as a fault does. The build
// runs it on the bank it embeds, so a faulty bank stops the build and a good one is embedded
// packed.
#include "bank/bankpack.h"
#include "bank/bankreview.h"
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

// "1 предупреждение", "2 предупреждения".
QString WarningCount(qsizetype count)
{
    return u"%1 %2"_s.arg(count).arg(count == 1 ? u"предупреждение"_s : u"предупреждения"_s);
}

int Check(const QStringList &arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString folder, summaryPath, packPath;
    bool strict = false;
    bool usage = arguments.size() < 2;
    for (qsizetype i = 1; !usage && i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == u"--strict"_s) {
            usage = strict;
            strict = true;
        } else if (argument == u"--summary"_s || argument == u"--pack"_s) {
            QString &target = argument == u"--summary"_s ? summaryPath : packPath;
            usage = !target.isEmpty() || i + 1 >= arguments.size();
            if (!usage)
                target = arguments[++i];
        } else {
            usage = !folder.isEmpty() || argument.startsWith(u"--"_s);
            folder = argument;
        }
    }
    if (usage || folder.isEmpty()) {
        err << "usage: dlt-bankcheck FOLDER [--strict] [--summary FILE] [--pack FILE]\n";
        return 2;
    }
    // Stale files must not stand for a failed check.
    for (const QString &path : {summaryPath, packPath})
        if (!path.isEmpty())
            QFile::remove(path);

    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(folder, &errors);
    if (!bank) {
        for (const QString &error : errors)
            err << "bank.json: " << error << '\n';
        return 1;
    }
    const QList<BankWarning> warnings = ReviewBank(*bank);
    if (strict && !warnings.isEmpty()) {
        for (const BankWarning &warning : warnings)
            err << "bank.json: предупреждение: " << warning.sentence << '\n';
        err << "bank.json: " << WarningCount(warnings.size()) << "; с --strict тестът не се приема, докато има предупреждения.\n";
        return 1;
    }
    const QString summary = Summary(*bank);
    out << summary << '\n';
    // A check that passes says everything on stdout, the summary first.
    for (const BankWarning &warning : warnings)
        out << "bank.json: предупреждение: " << warning.sentence << '\n';
    out.flush();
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
