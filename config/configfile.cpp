#include "config/configfile.h"

#include "bank/textnumber.h"
#include "config/cp1251.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

constexpr char Blank = ' ';
constexpr char Marker = '*';
constexpr int ValueOffset = 0;
constexpr int ExtraOffset = 8;
constexpr int TextOffset = 12;
constexpr int DriveFixed = 2;

} // namespace

ConfigRecord ParseRecord(QByteArrayView bytes)
{
    ConfigRecord record;
    if (bytes.size() < RecordSize)
        return record;
    quint64 bits = 0;
    std::memcpy(&bits, bytes.data() + ValueOffset, sizeof bits);
    record.Value = std::bit_cast<double>(qFromLittleEndian(bits));
    record.Extra = static_cast<quint8>(bytes[ExtraOffset]);
    record.Text = bytes.sliced(TextOffset, TextFieldSize).toByteArray();
    return record;
}

QByteArray RecordBytes(const ConfigRecord &record)
{
    // Fill bytes are zeros; a short Text is padded with blanks.
    QByteArray bytes(RecordSize, '\0');
    const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(record.Value));
    std::memcpy(bytes.data() + ValueOffset, &bits, sizeof bits);
    bytes[ExtraOffset] = static_cast<char>(record.Extra);
    QByteArray text = record.Text.left(TextFieldSize);
    text.append(TextFieldSize - text.size(), Blank);
    bytes.replace(TextOffset, TextFieldSize, text);
    return bytes;
}

ConfigStatus ReadRecords(QIODevice &file, QList<ConfigRecord> &records)
{
    const qint64 size = file.size();
    if (size % RecordSize != 0)
        return ConfigStatus::BadLength;
    if (!file.isReadable() || (!file.isSequential() && !file.seek(0)))
        return ConfigStatus::Unreadable;
    QList<ConfigRecord> read;
    read.reserve(size / RecordSize);
    for (qint64 i = 0; i < size / RecordSize; ++i) {
        const QByteArray bytes = file.read(RecordSize);
        if (bytes.size() != RecordSize)
            return ConfigStatus::Unreadable;
        read.append(ParseRecord(bytes));
    }
    records = std::move(read);
    return ConfigStatus::Ok;
}

QByteArray Fn_Decrypt(QByteArrayView text, quint8 key)
{
    QByteArray bytes = text.toByteArray();
    std::reverse(bytes.begin(), bytes.end());
    while (!bytes.isEmpty() && bytes.back() == Blank)
        bytes.chop(1);
    bytes.chop(1); // the marker
    for (char &b : bytes)
        b = static_cast<char>(static_cast<quint8>(b) ^ key);
    return bytes;
}

QString TrimTrailingBlanks(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.left(n);
}

QString DecodeGradeRow(QByteArrayView text, quint8 key)
{
    return TrimTrailingBlanks(DecodeCp1251(Fn_Decrypt(text, key)));
}

bool IsAcceptedGradeRow(const QString &row)
{
    return row.size() > 8 && !row.startsWith(u"   "_s);
}

quint8 GradeRowThreshold(const QString &row)
{
    // Two characters hold -9..99; the clamp into 0..255 only matters for "-n", which
    // the unsigned 8-bit threshold cannot hold and which is read as 0.
    const double value = RoundHalfEven(LeadingNumber(row.left(2)));
    return static_cast<quint8>(std::clamp(value, 0.0, 255.0));
}

QString GradeRowText(const QString &row)
{
    return row.mid(6);
}

ConfigStatus ReadConfig(QIODevice &file, ConfigData &out, quint8 key)
{
    QList<ConfigRecord> records;
    const ConfigStatus status = ReadRecords(file, records);
    if (status != ConfigStatus::Ok)
        return status;
    ConfigData data;
    int n = 1;
    for (int i = 1; i <= records.size(); ++i) {
        const ConfigRecord &record = records[i - 1];
        if (i <= SettingCount) {
            // A value outside 16 bits is clamped (NaN reads as 0) rather than refusing the
            // file: the set-up tool's check reports it.
            data.settings[i] = ToInt16(record.Value);
        } else if (i <= LastGradeRecord) {
            const QString row = DecodeGradeRow(record.Text, key);
            if (!IsAcceptedGradeRow(row))
                continue;
            data.grades.GradeThreshold[n] = GradeRowThreshold(row);
            data.grades.GradeText[n] = GradeRowText(row);
            data.grades.GradeCount = static_cast<quint8>(n);
            ++n;
        }
    }
    out = std::move(data);
    return ConfigStatus::Ok;
}

void ApplyCorrections(Settings &settings, quint8 driveType)
{
    if (settings[Setting::StartQuestion] < 1)
        settings[Setting::StartQuestion] = 1;
    if (driveType != DriveFixed)
        settings[Setting::ResultsFile] = 0;
}

quint8 ReportFileStatus(const QString &localPath)
{
    return !localPath.isEmpty() && QFileInfo(localPath).isFile() ? 0 : 1;
}

QByteArray ScrambleGradeRow(const QString &plainRow, quint8 key)
{
    QByteArray bytes = EncodeCp1251(plainRow).left(GradeRowCapacity);
    for (char &b : bytes)
        b = static_cast<char>(static_cast<quint8>(b) ^ key);
    std::reverse(bytes.begin(), bytes.end());
    bytes.prepend(Marker);
    bytes.prepend(TextFieldSize - bytes.size(), Blank);
    return bytes;
}

QByteArray WriteConfig(const Settings &settings, const QStringList &gradeRows, quint8 key)
{
    QByteArray file;
    file.reserve(LastGradeRecord * RecordSize);
    for (int k = 1; k <= SettingCount; ++k)
        file += RecordBytes(ConfigRecord{double(settings[k]), 0, QByteArray(TextFieldSize, Blank)});
    for (int g = 0; g < GradeRecordCount; ++g) {
        const QString row = g < gradeRows.size() ? gradeRows[g] : QString();
        file += RecordBytes(ConfigRecord{0, 0, ScrambleGradeRow(row, key)});
    }
    return file;
}

} // namespace dlt
