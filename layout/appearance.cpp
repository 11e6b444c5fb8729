/*
 * Converts between the list of text rows that holds the appearance and the numbers the dialog
 * works on. Loading parses the fixed rows into entries of the same index, the element and colour
 * helpers address and combine those entries, and storing writes them back as decimal text.
 */
#include "layout/appearance.h"

#include "bank/textnumber.h"

#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// Limits are checked before the cast, because casting a double outside the target range is
// undefined. 2.5 gives 2, and 3000000000 gives 2147483647.
qint32 ToInt32(double value)
{
    const double r = RoundHalfEven(value);
    if (r <= std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (r >= std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(r);
}

} // namespace

QStringList DefaultAppearanceList()
{
    return {u"Times New Roman"_s, QString(), u"12"_s,
            u"8421504"_s, u"128"_s, u"128"_s, u"128"_s,
            u"13158600"_s, u"200"_s, u"200"_s, u"200"_s,
            u"0"_s, u"0"_s, u"0"_s, u"0"_s,
            u"13486794"_s, u"202"_s, u"202"_s, u"202"_s};
}

DialogValues LoadDialogValues(const QStringList &appearanceList)
{
    DialogValues values;
    // Starts at row 2 because row 1 holds a font name; value() yields an empty string for a row
    // past the end.
    for (int row = AppearanceFontSizeRow; row < AppearanceFixedRows; ++row)
        values.v[row] = ToInt32(LeadingNumber(appearanceList.value(row)));
    return values;
}

// Components are expected in 0..255; a larger one would carry into the next colour's byte. 200,
// 200, 200 gives 200 + 51200 + 13107200 = 13158600.
qint32 MixColour(int red, int green, int blue)
{
    return qint32(red) + 256 * qint32(green) + 65536 * qint32(blue);
}

QString FamilyName(const QString &fontName)
{
    // Only the last bracketed part goes, and something must stand before it: a name that is all
    // brackets comes back unchanged.
    static const QRegularExpression foundry(QStringLiteral("^(.*\\S)\\s*\\[[^\\[\\]]*\\]$"));
    const QRegularExpressionMatch match = foundry.match(fontName);
    return match.hasMatch() ? match.captured(1) : fontName;
}

QStringList OfferedFontNames(const QStringList &appearanceList)
{
    QStringList names;
    for (const QString &row : appearanceList.mid(AppearanceFixedRows))
        names << FamilyName(row);
    // Duplicates can appear only once the foundries are stripped, so this comes after the loop;
    // the first occurrence stays.
    names.removeDuplicates();
    return names;
}

QString ColourCaption(qint32 colour)
{
    // The hexadecimal form is the colour's 32 bits, so a negative number shows as &HFFFF....
    return u"Цвят в 10/16-тичен код ="_s + BlankSigned(colour) + u" /H"_s
        + QString::number(quint32(colour), 16).toUpper();
}

Element ElementOf(int option)
{
    // Each element takes four consecutive entries from 3 on: option 3 gives 15..18. Clamping the
    // option keeps the indexes inside the array.
    const int first = 3 + 4 * qBound(0, option, AppearanceElementCount - 1);
    return {first, first + 1, first + 2, first + 3};
}

void StoreDialogValues(QStringList &appearanceList, const DialogValues &values, const QString &fontName)
{
    // Padding comes first, since the assignments below index rows that must already exist. Row 0
    // and the rows from 19 on keep their contents.
    while (appearanceList.size() < AppearanceFixedRows)
        appearanceList << QString();
    appearanceList[AppearanceFontNameRow] = fontName;
    for (int row = AppearanceFontSizeRow; row < AppearanceFixedRows; ++row)
        appearanceList[row] = QString::number(values.v[row]);
}

} // namespace dlt
