/*
 * Appends a packed bank to a program's bytes and finds it again from the end of the file. The
 * reader takes the fixed-size trailer first, steps back by the length it holds, and unpacks the
 * pack only once its digest matches. Without a trailer, the ELF section table decides between a
 * plain program and a cut one.
 */
#include "bank/joinedbank.h"

#include "bank/bankpack.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace dlt {

namespace {

constexpr char Magic[8] = {'D', 'L', 'T', 'J', 'O', 'I', 'N', '\0'};
constexpr qsizetype DigestSize = 32;

QByteArray Digest(QByteArrayView pack)
{
    return QCryptographicHash::hash(pack, QCryptographicHash::Sha256);
}

} // namespace

QByteArray JoinedPart(QByteArrayView pack)
{
    QByteArray part(pack.data(), pack.size());
    part.append(Magic, sizeof Magic);
    char length[8];
    qToLittleEndian(quint64(pack.size()), length);
    part.append(length, sizeof length);
    part.append(Digest(pack));
    return part;
}

qint64 ExecutableEnd(QIODevice &program)
{
    // ELF64, little-endian: e_shoff at 0x28 (8 bytes), e_shentsize at 0x3A and e_shnum at
    // 0x3C (2 bytes each).
    if (!program.seek(0))
        return -1;
    const QByteArray header = program.read(64);
    // Bytes 4 and 5 mark 64-bit and little-endian. The literal is split because "\x7fE" would be
    // read as one longer hex escape.
    if (header.size() < 64 || !header.startsWith("\x7f" "ELF") || header[4] != 2 || header[5] != 1)
        return -1;
    const quint64 sections = qFromLittleEndian<quint64>(header.constData() + 0x28);
    const quint16 entrySize = qFromLittleEndian<quint16>(header.constData() + 0x3A);
    const quint16 count = qFromLittleEndian<quint16>(header.constData() + 0x3C);
    if (sections == 0 || count == 0)
        return -1;
    // With a table at 10000 and 30 entries of 64 bytes, the end is 11920.
    return qint64(sections + quint64(entrySize) * count);
}

JoinedBank ReadJoinedBank(QIODevice &program)
{
    JoinedBank joined;
    const qint64 size = program.size();
    joined.programSize = size;
    if (size < JoinedTrailerSize || !program.seek(size - JoinedTrailerSize))
        return joined;
    const QByteArray trailer = program.read(JoinedTrailerSize);
    if (trailer.size() != JoinedTrailerSize || std::memcmp(trailer.constData(), Magic, sizeof Magic) != 0) {
        const qint64 end = ExecutableEnd(program);
        if (end >= 0 && end < size)
            joined.state = JoinedBank::State::Damaged;
        return joined;
    }

    // From here on the file says it carries a test: anything wrong with it is damage.
    joined.state = JoinedBank::State::Damaged;
    const quint64 length = qFromLittleEndian<quint64>(trailer.constData() + sizeof Magic);
    // Compared unsigned before the cast below, so a huge length cannot turn negative and move the
    // start past the trailer.
    if (length == 0 || length > quint64(size - JoinedTrailerSize))
        return joined;
    // For a file of 1000 bytes and a pack of 100, the trailer starts at 952 and the pack at 852.
    const qint64 start = size - JoinedTrailerSize - qint64(length);
    if (!program.seek(start))
        return joined;
    QByteArray pack = program.read(qint64(length));
    if (pack.size() != qsizetype(length) || Digest(pack) != trailer.right(DigestSize))
        return joined;
    std::optional<TestBank> bank = UnpackBank(pack);
    if (!bank)
        return joined;
    joined.state = JoinedBank::State::Good;
    joined.programSize = start;
    // Moving the array keeps its heap buffer, so bank pictures that point into the pack stay
    // valid; a changed or freed pack would break them.
    joined.pack = std::move(pack);
    joined.bank = std::move(bank);
    return joined;
}

JoinedBank ReadJoinedBank(QByteArrayView file)
{
    QByteArray bytes = QByteArray::fromRawData(file.data(), file.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    JoinedBank joined = ReadJoinedBank(buffer);
    // The pack read from the buffer is a copy, so the bank does not point into the caller's bytes.
    return joined;
}

} // namespace dlt
