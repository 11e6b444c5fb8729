#include "config/cp1251.h"

#include <QHash>
#include <QStringDecoder>

namespace dlt {

namespace {

// The code page as Qt's converter decodes it, byte by byte, and the way back. Encoding goes
// through this table rather than through the encoder itself, because the encoder writes the
// control character SUB for a character the code page lacks, where a "?" is wanted.
struct CodePage
{
    QString characters; // 256 characters, one per byte
    QHash<char16_t, quint8> codes;
};

const CodePage &Cp1251()
{
    static const CodePage page = [] {
        CodePage p;
        QByteArray bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[b] = char(b);
        QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
        p.characters = decoder.decode(bytes);
        Q_ASSERT_X(decoder.isValid() && p.characters.size() == 256, "Cp1251",
                   "Qt's converters lack the Windows-1251 code page");
        for (int b = 0; b < p.characters.size(); ++b)
            p.codes.insert(p.characters[b].unicode(), quint8(b));
        return p;
    }();
    return page;
}

} // namespace

QString DecodeCp1251(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

int Cp1251Code(QChar ch)
{
    const auto &codes = Cp1251().codes;
    const auto found = codes.constFind(ch.unicode());
    return found == codes.constEnd() ? -1 : int(*found);
}

QByteArray EncodeCp1251(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the 16-bit range is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int code = c.isSurrogate() ? -1 : Cp1251Code(c);
        bytes += code < 0 ? '?' : char(code);
    }
    return bytes;
}

qsizetype FirstNonCp1251(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isSurrogate() || Cp1251Code(text[i]) < 0)
            return i;
    return -1;
}

} // namespace dlt
