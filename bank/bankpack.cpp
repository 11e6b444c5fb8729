/*
 * Turns a bank into one block of bytes and back. PackBank writes the texts and picture
 * descriptions through a QDataStream while gathering the pixels in a second array, then joins
 * header, texts and pixels with zero padding between them. UnpackBank hands the bytes to a
 * PackReader, whose read() checks the header, streams the fields in the same order and lets
 * picture() place each image. Writer and reader share no description of the fields, so a change to
 * the order or type on one side must be matched on the other.
 */
#include "bank/bankpack.h"

#include <QDataStream>
#include <QIODevice>
#include <QList>

#include <cstring>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

constexpr char Magic[8] = {'D', 'L', 'T', 'B', 'A', 'N', 'K', '\0'};
constexpr quint32 Version = 1;
constexpr qsizetype HeaderSize = 16;
// Far beyond any picture box; a larger size in a pack is damage, not a picture.
constexpr int MaxPictureSide = 32767;

// Rounds up to the next multiple of PackAlignment and leaves a multiple as it is: 100 gives (100 +
// 15) / 16 * 16 = 112, and 112 stays 112.
qsizetype Aligned(qsizetype offset)
{
    return (offset + PackAlignment - 1) / PackAlignment * PackAlignment;
}

// The pictures in the order the pack keeps them: the opening picture, then each question's
// picture and explanation picture.
QList<QImage *> PictureSlots(TestBank &bank)
{
    // These pointers lead into the bank's own question list, so they hold only while the bank
    // lives and that list is neither resized nor reassigned.
    QList<QImage *> places{&bank.openingPicture};
    for (TestBank::Question &question : bank.questions)
        places << &question.picture << &question.explanationPicture;
    return places;
}

void WriteTexts(QDataStream &out, const QStringList &texts)
{
    out << quint32(texts.size());
    for (const QString &text : texts)
        out << text;
}

class PackReader
{
public:
    explicit PackReader(QByteArrayView pack) : m_pack(pack) {}

    std::optional<TestBank> read()
    {
        // The size is tested first, so that the comparison and both number() calls, the last of
        // which ends at byte 15, stay inside the pack.
        if (m_pack.size() < HeaderSize || std::memcmp(m_pack.data(), Magic, sizeof Magic) != 0)
            return std::nullopt;
        if (number(8) != Version)
            return std::nullopt;
        const qsizetype textBytes = number(12);
        if (textBytes > m_pack.size() - HeaderSize)
            return std::nullopt;
        // With 100 bytes of text the pixels begin at Aligned(116) = 128. A pack without pictures
        // ends right there, which is why m_end starts at the same value.
        m_pixels = Aligned(HeaderSize + textBytes);
        m_end = m_pixels;

        // No copy is made: the array only refers to the pack's bytes, and its length keeps the
        // stream from running on into the padding or pixels.
        const QByteArray texts = QByteArray::fromRawData(m_pack.data() + HeaderSize, textBytes);
        QDataStream in(texts);
        in.setVersion(QDataStream::Qt_6_4);
        in.setByteOrder(QDataStream::LittleEndian);
        m_in = &in;

        TestBank bank;
        bank.metadata = textList();
        in >> bank.expectedResults >> bank.directions;
        bank.textbooks = textList();
        quint32 questions = 0;
        in >> questions;
        // The count is checked before the resize, so a damaged number cannot ask for a huge list.
        if (in.status() != QDataStream::Ok || questions > quint32(MaxQuestions))
            return std::nullopt;
        bank.questions.resize(questions);
        for (TestBank::Question &question : bank.questions) {
            in >> question.text >> question.hint;
            question.choices = textList();
            in >> question.correct >> question.weight >> question.explanation >> question.auxiliary;
        }
        for (QImage *slot : PictureSlots(bank))
            if (!picture(*slot))
                return std::nullopt;
        // The pack ends where its last pixels do.
        if (in.status() != QDataStream::Ok || !in.atEnd() || m_pack.size() != m_end)
            return std::nullopt;
        return bank;
    }

private:
    // Puts the number together from its highest byte down, whatever the machine's byte order. The
    // cast to quint8 keeps a byte of 0x80 or more from being sign-extended over the others.
    quint32 number(qsizetype at) const
    {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | quint8(m_pack[at + i]);
        return value;
    }

    QStringList textList()
    {
        quint32 count = 0;
        *m_in >> count;
        // Every text takes at least its four bytes of length.
        if (m_in->status() != QDataStream::Ok || count > quint32(m_pack.size() / 4)) {
            // The empty list alone would look like a valid one; the status stays set, and read()
            // turns it into a failure.
            m_in->setStatus(QDataStream::ReadCorruptData);
            return {};
        }
        QStringList texts;
        texts.reserve(count);
        for (quint32 i = 0; i < count && m_in->status() == QDataStream::Ok; ++i) {
            QString text;
            *m_in >> text;
            texts << text;
        }
        return texts;
    }

    // Reads one slot and returns false on damage. An empty slot is a success and leaves the image
    // null.
    bool picture(QImage &image)
    {
        QDataStream &in = *m_in;
        bool present = false;
        in >> present;
        if (in.status() != QDataStream::Ok)
            return false;
        if (!present)
            return true;
        qint32 width = 0, height = 0, format = 0, dotsX = 0, dotsY = 0;
        quint64 bytesPerLine = 0, offset = 0, length = 0;
        quint32 colours = 0;
        in >> width >> height >> format >> bytesPerLine >> dotsX >> dotsY >> colours;
        if (in.status() != QDataStream::Ok || colours > 256)
            return false;
        QList<QRgb> table(colours);
        for (QRgb &colour : table)
            in >> colour;
        in >> offset >> length;
        // The format must be in range before it is cast and used to look up its bits per pixel.
        if (in.status() != QDataStream::Ok || format <= QImage::Format_Invalid || format >= QImage::NImageFormats
            || width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
            return false;
        const auto imageFormat = QImage::Format(format);
        // The fewest whole bytes a line can take: 10 pixels of 24 bits need (240 + 7) / 8 = 30, so
        // the stored line must have at least 32, the next multiple of 4.
        const quint64 minimumLine = (quint64(width) * QImage::toPixelFormat(imageFormat).bitsPerPixel() + 7) / 8;
        // The order matters: once m_pixels is known to lie within the pack, the subtractions
        // cannot go below zero, and comparing length with what is left after offset avoids a sum
        // that could overflow.
        if (bytesPerLine < minimumLine || bytesPerLine % 4 != 0 || length != bytesPerLine * quint64(height)
            || offset % PackAlignment != 0 || quint64(m_pixels) > quint64(m_pack.size())
            || offset > quint64(m_pack.size() - m_pixels) || length > quint64(m_pack.size() - m_pixels) - offset)
            return false;

        // The furthest end is kept, whatever order the pixels lie in, for read() to compare with
        // the size of the pack.
        m_end = qMax(m_end, m_pixels + qsizetype(offset + length));
        const uchar *pixels = reinterpret_cast<const uchar *>(m_pack.data() + m_pixels + qsizetype(offset));
        // A QImage over foreign memory needs its lines on 32-bit boundaries.
        if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0) {
            image = QImage(pixels, width, height, qsizetype(bytesPerLine), imageFormat);
        } else {
            image = QImage(width, height, imageFormat);
            if (image.isNull())
                return false;
            // Copied line by line, because the new image chooses its own line length, which may
            // differ from the stored one.
            for (int y = 0; y < height; ++y)
                std::memcpy(image.scanLine(y), pixels + qsizetype(bytesPerLine) * y, size_t(minimumLine));
        }
        if (image.isNull())
            return false;
        if (!table.isEmpty())
            image.setColorTable(table);
        image.setDotsPerMeterX(dotsX);
        image.setDotsPerMeterY(dotsY);
        return true;
    }

    QByteArrayView m_pack;
    qsizetype m_pixels = 0; // where the pixels begin
    qsizetype m_end = 0;    // where the last pixels read end
    // Points to a stream local to read(), so textList() and picture() may be called only while
    // read() runs.
    QDataStream *m_in = nullptr;
};

} // namespace

QByteArray PackBank(const TestBank &bank)
{
    // PictureSlots needs a bank it may change; the copy gives it one and must outlive the pointers
    // in places.
    TestBank copy = bank;
    const QList<QImage *> places = PictureSlots(copy);

    QByteArray texts;
    QByteArray pixels;
    {
        QDataStream out(&texts, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out.setByteOrder(QDataStream::LittleEndian);
        WriteTexts(out, bank.metadata);
        out << bank.expectedResults << bank.directions;
        WriteTexts(out, bank.textbooks);
        out << quint32(bank.questions.size());
        for (const TestBank::Question &question : bank.questions) {
            out << question.text << question.hint;
            WriteTexts(out, question.choices);
            out << question.correct << question.weight << question.explanation << question.auxiliary;
        }
        for (const QImage *image : places) {
            out << !image->isNull();
            if (image->isNull())
                continue;
            const QList<QRgb> table = image->colorTable();
            out << qint32(image->width()) << qint32(image->height()) << qint32(image->format())
                << quint64(image->bytesPerLine()) << qint32(image->dotsPerMeterX())
                << qint32(image->dotsPerMeterY()) << quint32(table.size());
            for (const QRgb colour : table)
                out << colour;
            // Padding goes in before the offset is written: after a first picture of 100 bytes the
            // second is recorded at 112.
            pixels.resize(Aligned(pixels.size()), '\0');
            out << quint64(pixels.size()) << quint64(image->sizeInBytes());
            pixels.append(reinterpret_cast<const char *>(image->constBits()), image->sizeInBytes());
        }
    }

    QByteArray pack(Magic, sizeof Magic);
    // Low byte first, as number() reads them: version 1 becomes 1, 0, 0, 0.
    for (const quint32 value : {Version, quint32(texts.size())})
        for (int i = 0; i < 4; ++i)
            pack.append(char(value >> (8 * i)));
    pack += texts;
    // Pads even when there are no pixels, since read() expects the pack to reach this boundary. It
    // also makes offsets aligned within the pixels aligned within the whole pack.
    pack.resize(Aligned(pack.size()), '\0');
    return pack + pixels;
}

std::optional<TestBank> UnpackBank(QByteArrayView pack)
{
    return PackReader(pack).read();
}

} // namespace dlt
