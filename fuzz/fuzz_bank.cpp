// Fuzz target: the bytes of a bank.json, loaded with every check the build applies to a
// bank. The folder it is read from also holds the pictures of the shipped and the test
// banks and a file "broken.png" that is no picture, so picture names in the input can
// resolve and be decoded or refused. A bank that loads must keep the promises the program
// relies on (counts in range, every question complete, a positive finite weight), and the
// review of the bank check must name a question of it in every warning; a broken one
// aborts, so libFuzzer reports it like a crash.
#include "bank/bankreview.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

void Require(bool promise)
{
    if (!promise)
        std::abort();
}

// The application lives as long as the process: destroyed at exit it would outlive
// Qt's own globals.
QCoreApplication *Application = nullptr;
std::unique_ptr<QTemporaryDir> Folder;

void CheckLoaded(const TestBank &bank)
{
    const int questions = bank.questionCount();
    const int choices = bank.choiceCount();
    Require(questions >= 1 && questions <= MaxQuestions && questions == bank.questions.size());
    Require(choices >= 1 && choices <= MaxChoices);
    Require(!bank.metadataRow(3).trimmed().isEmpty());
    for (int q = 1; q <= questions; ++q) {
        Require(!bank.questionText(q).trimmed().isEmpty());
        const QStringList rows = bank.answerList(q);
        Require(rows.size() == choices + 1);
        for (int row = 1; row <= choices; ++row)
            Require(!bank.answerRow(q, row).trimmed().isEmpty());
        const double correct = LeadingNumber(bank.correctAnswerRow(q));
        Require(correct >= 1 && correct <= choices && correct == std::floor(correct));
        // The score adds the weights up and divides by the total.
        const double weight = LeadingNumber(bank.weightRow(q));
        Require(std::isfinite(weight) && weight > 0);
        for (const PictureSet set : {PictureSet::Question, PictureSet::Explanation})
            Require(bank.hasPicture(set, q) == !bank.picture(set, q).isNull());
    }
    // Rows beyond the bank are empty rather than out of range.
    for (const int q : {-1, questions + 1, MaxQuestions + 1}) {
        Require(bank.questionText(q).isEmpty() && bank.explanation(q).isEmpty());
        Require(bank.answerList(q).isEmpty() && bank.answerRow(q, 1).isEmpty());
        Require(bank.correctAnswerRow(q).isEmpty() && bank.weightRow(q).isEmpty());
        Require(bank.picture(PictureSet::Question, q).isNull() && !bank.hasPicture(PictureSet::Explanation, q));
    }
    Require(bank.hasPicture(PictureSet::Question, 0) == !bank.openingPicture.isNull());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Application = new QCoreApplication(*argc, *argv);
    Folder = std::make_unique<QTemporaryDir>();
    Require(Folder->isValid());
    // Registered after Qt's globals are in use, so it runs before they go.
    std::atexit([] { Folder.reset(); });
    QFile broken(Folder->filePath(u"broken.png"_s));
    Require(broken.open(QIODevice::WriteOnly) && broken.write("not a picture") > 0);
    for (const QString &source : QString::fromUtf8(DLT_FUZZ_PICTURE_DIRS).split(u'|')) {
        const QDir dir(source);
        for (const QFileInfo &picture : dir.entryInfoList({u"*.png"_s, u"*.jpg"_s}, QDir::Files))
            QFile::copy(picture.filePath(), Folder->filePath(picture.fileName()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    {
        QFile file(Folder->filePath(u"bank.json"_s));
        Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        Require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(Folder->path(), &errors);
    Require(bank.has_value() == errors.isEmpty());
    for (const QString &sentence : errors)
        Require(!sentence.isEmpty());
    if (bank) {
        CheckLoaded(*bank);
        for (const BankWarning &warning : ReviewBank(*bank))
            Require(warning.question >= 1 && warning.question <= bank->questionCount()
                    && warning.sentence.startsWith(u"Въпрос %1: "_s.arg(warning.question)));
    }
    return 0;
}
