// The configuration file: 48-byte records, 1..70 the settings, 71..83 the scrambled grade
// rows. The program reads it once at start-up; the set-up tool writes it.
#pragma once

#include "config/settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace dlt {

inline constexpr int RecordSize = 48;
inline constexpr quint8 ScrambleKey = DLT_SCRAMBLE_KEY;

inline constexpr int FirstGradeRecord = 71;
inline constexpr int LastGradeRecord = 83;
inline constexpr int GradeRecordCount = LastGradeRecord - FirstGradeRecord + 1;
inline constexpr int TextFieldSize = 36;
// The writer puts one marker character in front of the scrambled row, so a row holds
// at most 35 characters.
inline constexpr int GradeRowCapacity = TextFieldSize - 1;

// Byte layout: Value at 0 (IEEE double, little-endian), Extra at 8, three fill bytes,
// Text at 12.
struct ConfigRecord
{
    double Value = 0;
    quint8 Extra = 0;
    QByteArray Text; // the 36 raw bytes
};

struct ConfigData
{
    Settings settings;
    GradeScale grades;
};

enum class ConfigStatus { Ok, BadLength, Unreadable };

// Reads every record of an open device (record count = size / 48); BadLength when the
// size is not a multiple of 48 (nothing read), Unreadable on a read error; out is left
// untouched unless Ok. Settings are rounded half to even and clamped to 16 bits; grade
// rows go through Fn_Decrypt, TrimTrailingBlanks and the acceptance test. No corrections.
ConfigStatus ReadConfig(QIODevice &file, ConfigData &out, quint8 key = ScrambleKey);

// The raw records of an open device, from its start, in file order.
ConfigStatus ReadRecords(QIODevice &file, QList<ConfigRecord> &records);
ConfigRecord ParseRecord(QByteArrayView bytes); // the 48 bytes of one record
QByteArray RecordBytes(const ConfigRecord &record);

// The reader's unscrambling of the 36 raw bytes of a record's Text: reverse, strip
// trailing blanks, drop the marker, xor with the key. Returns raw Windows-1251 bytes.
QByteArray Fn_Decrypt(QByteArrayView text, quint8 key = ScrambleKey);
QString TrimTrailingBlanks(const QString &text);

// A grade record's Text as the reader sees it: unscrambled, decoded, trailing blanks gone.
QString DecodeGradeRow(QByteArrayView text, quint8 key = ScrambleKey);
// The reader keeps a row that does not start with three blanks and is longer than 8.
bool IsAcceptedGradeRow(const QString &row);
// The leading number of the row's first two characters, clamped into 0..255.
quint8 GradeRowThreshold(const QString &row);
QString GradeRowText(const QString &row); // from the 7th character on

// Corrections after reading: Setting 31 < 1 becomes 1; Setting 37 = 0 when driveType is not 2.
void ApplyCorrections(Settings &settings, quint8 driveType);

// 0 when a regular file exists at the local path, 1 otherwise (a folder does not count).
quint8 ReportFileStatus(const QString &localPath);

// The 36-byte Text field of a grade row: blanks, the marker, then the row's
// Windows-1251 bytes xored with the key in reverse order. A row longer than 35
// characters is cut; characters outside the code page become "?".
QByteArray ScrambleGradeRow(const QString &plainRow, quint8 key = ScrambleKey);

// 83 records: the 70 settings, then up to 13 grade rows (more are left out); unused
// grade records hold an empty scrambled row, which the reader skips.
QByteArray WriteConfig(const Settings &settings, const QStringList &gradeRows,
                       quint8 key = ScrambleKey);

} // namespace dlt
