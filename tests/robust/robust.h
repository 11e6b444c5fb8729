// Helpers of the robustness tests: configuration records built byte by byte, the results
// file read back the way a spreadsheet reads it (Python's csv module) and the check that a
// file holds whole lines only.
#pragma once

#include "config/configfile.h"
#include "config/cp1251.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace dlt {

using namespace Qt::StringLiterals;

// One 48-byte record: Value as a little-endian double, Extra, three fill bytes, Text
// padded with blanks to 36 bytes.
inline QByteArray RawRecord(double value, const QByteArray &text = QByteArray(36, ' '), quint8 extra = 0,
                            const QByteArray &fill = QByteArray(3, '\0'))
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    bytes += char(extra);
    bytes += fill.leftJustified(3, '\0', true);
    bytes += text.leftJustified(36, ' ', true);
    return bytes;
}

// A grade field as the set-up tool stores it: leading bytes (blanks), one marker, then
// the row's Windows-1251 bytes xored with the key in reverse order. An empty marker
// leaves it out.
inline QByteArray RawGradeField(const QByteArray &plain1251, const QByteArray &marker = "*",
                                char lead = ' ')
{
    QByteArray scrambled;
    for (qsizetype i = plain1251.size() - 1; i >= 0; --i)
        scrambled += char(quint8(plain1251[i]) ^ ScrambleKey);
    const QByteArray tail = marker + scrambled;
    return QByteArray(qMax<qsizetype>(0, 36 - tail.size()), lead) + tail.left(36);
}

// The lines of a file in Windows-1251 ending in CR LF, split at CR LF; nullopt when the
// file does not end in CR LF, holds a CR or LF elsewhere, or a byte the code page lacks.
inline std::optional<QStringList> WholeLines(const QByteArray &bytes)
{
    QStringList lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf("\r\n", from);
        if (end < 0)
            return std::nullopt;
        const QByteArray body = bytes.mid(from, end - from);
        // 0x98 has no character in the code page: a strict reader stops at it.
        if (body.contains('\r') || body.contains('\n') || body.contains('\x98'))
            return std::nullopt;
        lines << DecodeCp1251(body);
        from = end + 2;
    }
    return lines;
}

// The results file as Python's csv module reads it: decoded strictly as cp1251, split with
// the given delimiter in the usual spreadsheet dialect (quotes honoured, strict). One
// Python process answers every request, so that a table of runs stays fast.
class PythonCsv
{
public:
    ~PythonCsv()
    {
        if (m_python.state() != QProcess::NotRunning) {
            m_python.closeWriteChannel();
            if (!m_python.waitForFinished(5000))
                m_python.kill();
        }
    }

    // False when python3 is not installed or does not start.
    bool start()
    {
        if (QStandardPaths::findExecutable(u"python3"_s).isEmpty())
            return false;
        static const char *script = R"(import csv, json, sys
while True:
    request = sys.stdin.readline()
    if not request:
        break
    delimiter, path = json.loads(request)
    try:
        with open(path, encoding="cp1251", errors="strict", newline="") as f:
            answer = {"rows": list(csv.reader(f, delimiter=delimiter, strict=True))}
    except Exception as e:
        answer = {"error": repr(e)}
    print(json.dumps(answer), flush=True)
)";
        m_python.start(u"python3"_s, {u"-c"_s, QString::fromLatin1(script)});
        return m_python.waitForStarted(30000);
    }

    // The rows of the file, or nullopt with Python's complaint in error.
    std::optional<QList<QStringList>> read(const QString &path, QChar delimiter, QString *error = nullptr)
    {
        const QJsonArray request{QString(delimiter), path};
        m_python.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        while (!m_python.canReadLine()) {
            if (!m_python.waitForReadyRead(30000)) {
                if (error)
                    *error = QString::fromUtf8(m_python.readAllStandardError());
                return std::nullopt;
            }
        }
        const QJsonObject answer = QJsonDocument::fromJson(m_python.readLine()).object();
        if (!answer.contains(u"rows"_s)) {
            if (error)
                *error = answer.value(u"error"_s).toString();
            return std::nullopt;
        }
        QList<QStringList> rows;
        for (const QJsonValue &row : answer.value(u"rows"_s).toArray()) {
            QStringList fields;
            for (const QJsonValue &field : row.toArray())
                fields << field.toString();
            rows << fields;
        }
        return rows;
    }

private:
    QProcess m_python;
};

} // namespace dlt
