// CSV per table for programs that read text: UTF-8 with a byte order mark (so that a
// spreadsheet sees the Cyrillic), comma-separated, CR LF, RFC 4180 quoting, numbers with a
// decimal point.
#include "tools/results/export/csvtables.h"
#include "tools/results/export/reporttables.h"
#include "assess/results.h"
#include "config/fileerrors.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

QString Field(const QVariant &value, const TableColumn &column)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QString text;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        text = QString::number(value.toLongLong());
        break;
    case QMetaType::Double: {
        // As many decimals as the column shows, and never "-0".
        const double rounded = std::round(value.toDouble() * std::pow(10, column.decimals)) / std::pow(10, column.decimals);
        text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', column.decimals);
        break;
    }
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        break;
    default:
        // A name such as "=HYPERLINK(...)" must not run as a formula in the teacher's spreadsheet.
        text = SpreadsheetSafe(value.toString());
    }
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r')
        || text.startsWith(u' ') || text.endsWith(u' ')) {
        text.replace(u"\""_s, u"\"\""_s);
        text = u'"' + text + u'"';
    }
    return text;
}

QByteArray TableText(const ReportTable &table)
{
    QString text;
    QStringList fields;
    for (const TableColumn &column : table.columns)
        fields << Field(column.title, column);
    text += fields.join(u',') + u"\r\n"_s;
    for (const QVariantList &row : table.rows) {
        fields.clear();
        for (int c = 0; c < table.columns.size(); ++c)
            fields << Field(c < row.size() ? row[c] : QVariant(), table.columns[c]);
        text += fields.join(u',') + u"\r\n"_s;
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Why a write to the device failed, in Bulgarian words; a file says what stands in its way.
QString DeviceFailure(QIODevice *device)
{
    if (const auto *file = qobject_cast<QFileDevice *>(device))
        return dlt::WriteFailure(*file);
    return u"грешка при записа."_s;
}

bool WriteCsvTable(const Report &report, const QString &key, QIODevice *device, QString *error)
{
    for (const ReportTable &table : ReportTables(report)) {
        if (table.key != key)
            continue;
        const QByteArray bytes = TableText(table);
        if (device->write(bytes) != bytes.size())
            return Fail(error, u"Таблицата „%1“ не е записана: %2."_s.arg(key, DeviceFailure(device)));
        return true;
    }
    return Fail(error, u"Няма таблица „%1“."_s.arg(key));
}

bool WriteCsvTables(const Report &report, const QString &path, QStringList *written, QString *error)
{
    const QFileInfo info(path);
    QString stem = info.fileName();
    if (stem.endsWith(u".csv"_s, Qt::CaseInsensitive))
        stem.chop(4);
    for (const ReportTable &table : ReportTables(report)) {
        const QString target = info.dir().filePath(u"%1-%2.csv"_s.arg(stem, table.key));
        QSaveFile file(target);
        const QByteArray bytes = TableText(table);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return Fail(error, u"Файлът %1 не е записан: %2."_s.arg(target, dlt::WriteFailure(file)));
        if (written)
            written->append(target);
    }
    return true;
}

} // namespace dlt::results
