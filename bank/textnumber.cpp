#include "bank/textnumber.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace dlt {

double LeadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0.0;
}

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

qint16 ToInt16(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = RoundHalfEven(value);
    if (r <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    if (r >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    return static_cast<qint16>(r);
}

QString BlankSigned(double value)
{
    QString digits = QString::number(std::fabs(value), 'g', 15);
    if (digits.startsWith(u"0."))
        digits.remove(0, 1);
    return (value < 0 ? u"-"_s : u" "_s) + digits;
}

} // namespace dlt
