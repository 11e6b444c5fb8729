/*
 * Keeps the test banks opened during this run and finds one by its test code. TakeQuestionBanks
 * strips the options from the arguments and hands each path to UseQuestionBank, which reads it and
 * files it in the shared map. QuestionBankFor looks there first and then at the built-in test, so
 * banks must be opened before the reports that need them are built.
 */
#include "tools/results/core/questionbanks.h"

#include "bank/joinedbank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <memory>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// By upper-case code. A joined bank's pictures point into its pack, so the whole JoinedBank
// is kept.
QMap<QString, std::shared_ptr<JoinedBank>> &Opened()
{
    // Lives until the program ends. A pointer given out by QuestionBankFor stays good until
    // another bank with the same code takes its place.
    static QMap<QString, std::shared_ptr<JoinedBank>> banks;
    return banks;
}

} // namespace

// error must not be null, since each failure writes to it. The map is touched only after a
// successful read, so a bad path leaves the opened banks as they were.
bool UseQuestionBank(const QString &path, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto held = std::make_shared<JoinedBank>();
    if (QFileInfo(path).isDir()) {
        QStringList faults;
        held->bank = TestBank::load(path, &faults);
        if (!held->bank) {
            *error = u"Тестът в %1 не може да бъде прочетен: %2"_s.arg(shown, faults.join(u' '));
            return false;
        }
    } else {
        QFile program(path);
        if (!program.open(QIODevice::ReadOnly)) {
            *error = u"Файлът %1 не може да бъде отворен: %2."_s.arg(shown, program.errorString());
            return false;
        }
        *held = ReadJoinedBank(program);
        if (held->state != JoinedBank::State::Good) {
            *error = held->state == JoinedBank::State::Damaged
                         ? u"Тестът в програмата %1 е повреден."_s.arg(shown)
                         : u"%1 не е папка с тест, нито програма с тест, направена с dlt-author."_s.arg(shown);
            return false;
        }
    }
    // The key is trimmed and upper-cased just as in QuestionBankFor; the two must change together
    // or lookups miss.
    Opened().insert(held->bank->metadataRow(3).trimmed().toUpper(), held);
    return true;
}

const TestBank *QuestionBankFor(const QString &testCode)
{
    const QString code = testCode.trimmed().toUpper();
    if (code.isEmpty())
        return nullptr;
    // Opened banks go first, so one with the built-in test's code is used in its place.
    if (const auto found = Opened().constFind(code); found != Opened().cend())
        return &*(*found)->bank;
    const TestBank &builtin = BuiltinBank();
    return builtin.metadataRow(3).trimmed().toUpper() == code ? &builtin : nullptr;
}

bool TakeQuestionBanks(QStringList &arguments, QTextStream &err)
{
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments[i] != u"--bank"_s) {
            ++i;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            err << u"dlt-results: след --bank дайте папка с тест или програма с тест.\n"_s;
            return false;
        }
        QString error;
        if (!UseQuestionBank(arguments[i + 1], &error)) {
            err << u"dlt-results: "_s << error << u'\n';
            return false;
        }
        // i stays put, because the next argument moves into this position: from "--bank", "x",
        // "report" only "report" is left, at index 0.
        arguments.remove(i, 2);
    }
    return true;
}

} // namespace dlt::results
