// Fuzz target: the bytes of a configuration file, read the way start-up reads it, then the
// values that start-up and registration derive from its settings and grade rows. A broken
// promise of the reader (a grade count beyond the thirteen grade records, a setting or a
// grade row that does not survive the set-up tool's writer and a second read, an order
// that asks a question outside the bank) aborts, so libFuzzer reports it like a crash.
#include "assess/results.h"
#include "assess/score.h"
#include "config/configfile.h"
#include "config/cp1251.h"
#include "platform/random.h"
#include "run/order.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

void Require(bool promise)
{
    if (!promise)
        std::abort();
}

// A fixed sequence in [0, 1), so a finding replays exactly (splitmix64, top 53 bits).
class FixedRandom : public Random
{
public:
    void Randomize() override { m_state = 0x2545F4914F6CDD1DULL; }
    double Rnd() override
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-53;
    }

private:
    quint64 m_state = 0;
};

ConfigStatus Read(const QByteArray &bytes, ConfigData &data)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadConfig(buffer, data);
}

// The settings are whole 16-bit values once read, and a grade row holds at most 35
// characters of the code page, so the set-up tool's writer must carry every setting and
// every grade row (accepted or skipped) unchanged: what it writes reads back the same.
void CheckRoundTrip(const Settings &settings, const QByteArray &file, const ConfigData &read)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QList<ConfigRecord> records;
    Require(ReadRecords(buffer, records) == ConfigStatus::Ok);
    QStringList rows;
    for (int i = FirstGradeRecord; i <= std::min<int>(LastGradeRecord, records.size()); ++i) {
        rows << DecodeGradeRow(records[i - 1].Text);
        Require(rows.back().size() <= GradeRowCapacity && FirstNonCp1251(rows.back()) == -1);
    }
    ConfigData again;
    Require(Read(WriteConfig(settings, rows), again) == ConfigStatus::Ok);
    Require(again.settings.value == settings.value);
    Require(again.grades.GradeCount == read.grades.GradeCount);
    for (int k = 1; k <= read.grades.GradeCount; ++k) {
        Require(again.grades.GradeThreshold[k] == read.grades.GradeThreshold[k]);
        Require(again.grades.GradeText[k] == read.grades.GradeText[k]);
    }
}

void CheckGrades(const GradeScale &scale)
{
    Require(scale.GradeCount <= GradeRecordCount);
    for (int k = 1; k <= scale.GradeCount; ++k) {
        Require(scale.GradeThreshold[k] <= 99); // two characters of digits at most
        Require(scale.GradeText[k].size() >= 3 && scale.GradeText[k].size() <= GradeRowCapacity - 6);
    }
    // Registration writes the built-in entry 0; every percentage then earns one of the
    // scale's texts.
    GradeScale run = scale;
    ResetGradeScale(run);
    Require(!run.GradeText[0].isEmpty());
    for (const qint16 percent : {qint16(-32768), qint16(-1), qint16(0), qint16(49), qint16(50), qint16(100),
                                 qint16(101), qint16(32767)}) {
        const QString grade = GradeFor(run, percent);
        bool known = false;
        for (int k = 0; k <= run.GradeCount; ++k)
            known = known || grade == run.GradeText[k];
        Require(known);
    }
}

void CheckResultsFile(const Settings &s)
{
    const QString name = BuildResultsFileName(u"KT_VELO7"_s, s[33], s[37]);
    Require(name.startsWith(u"\\TEST\\KT_VELO7"_s));
    Require(name.endsWith(u".CSV"_s) || name.endsWith(u".TXT"_s));
    const QChar separator = FieldSeparator(s[37]);
    Require(separator == u',' || separator == u'\t');
    const qint32 interval = MinimumInterval(s[39]);
    Require(interval >= 0 && interval <= 24 * 3600);
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    Require(!RepeatTooEarly(now.addSecs(-interval), now, s[39]));
    Require(!RepeatTooEarly(QDateTime(), now, s[39]));
}

// Registration with banks of a few shapes: the first question and the choice order drawn.
void CheckOrders(const Settings &s)
{
    static constexpr std::array<std::pair<quint8, quint8>, 5> Shapes{{{69, 6}, {30, 4}, {6, 6}, {5, 5}, {1, 1}}};
    for (const auto &[questions, choices] : Shapes) {
        const quint8 required = RequiredCountFor(s, questions);
        Require(required >= 1 && required <= std::max<quint8>(questions, 5));
        FixedRandom random;
        const OrderDraw draw = BuildQuestionOrder(random, s, questions, choices);
        Require(draw.OrderStep >= 1);
        const QString digits = u"123456789"_s.left(choices);
        Require(draw.ChoiceOrder.size() == choices);
        for (const QChar digit : digits)
            Require(draw.ChoiceOrder.count(digit) == 1);
        for (int position = 1; position <= 70; ++position) {
            const int q = QuestionOrder(draw.OrderStep, draw.OrderOffset, questions, position);
            Require(q >= 1 && q <= questions);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    ConfigData config;
    const ConfigStatus status = Read(bytes, config);
    if (size % RecordSize != 0) {
        Require(status == ConfigStatus::BadLength);
        return 0;
    }
    Require(status == ConfigStatus::Ok);

    CheckGrades(config.grades);
    // Start-up corrects the settings by the kind of drive it runs from: a fixed disk (2)
    // keeps the results files, any other kind turns them off.
    for (const quint8 driveType : {quint8(2), quint8(3)}) {
        Settings settings = config.settings;
        ApplyCorrections(settings, driveType);
        Require(settings[31] >= 1);
        Require(driveType == 2 || settings[37] == 0);
        CheckRoundTrip(settings, bytes, config);
        CheckResultsFile(settings);
        CheckOrders(settings);
    }
    return 0;
}
