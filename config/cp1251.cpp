#include "config/cp1251.h"

#include <array>

namespace dlt {

namespace {

// Bytes 0x80..0xBF; 0xC0..0xFF are А..я in alphabetical order (U+0410..U+044F).
constexpr std::array<char16_t, 64> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

} // namespace

QString DecodeCp1251(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto code = static_cast<quint8>(b);
        if (code < 0x80)
            text += QChar(code);
        else if (code < 0xC0)
            text += QChar(UpperHalf[code - 0x80]);
        else
            text += QChar(char16_t(0x0410 + (code - 0xC0)));
    }
    return text;
}

int Cp1251Code(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80)
        return u;
    if (u >= 0x0410 && u <= 0x044F)
        return 0xC0 + (u - 0x0410);
    if (u == 0xFFFD)
        return -1;
    for (int i = 0; i < int(UpperHalf.size()); ++i)
        if (UpperHalf[i] == u)
            return 0x80 + i;
    return -1;
}

QByteArray EncodeCp1251(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const int code = Cp1251Code(ch);
        bytes += code < 0 ? '?' : static_cast<char>(code);
    }
    return bytes;
}

qsizetype FirstNonCp1251(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (Cp1251Code(text[i]) < 0)
            return i;
    return -1;
}

} // namespace dlt
