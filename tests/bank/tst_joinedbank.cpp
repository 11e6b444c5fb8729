// A test joined to a copy of the program: the copy reads back exactly the pack that was
// joined; any change to the joined part, its trailer or its length makes it damaged, never
// read as another test or as no test; a file without a trailer is the program as built.
#include "bank/bankpack.h"
#include "bank/joinedbank.h"
#include "bank/testbank.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QString DataDir = QStringLiteral(DLT_TEST_DATA "/../data");

// A small ELF64 image: its header names a section table of two 64-byte entries at 128,
// so the file's own bytes end at 256.
QByteArray TinyElf()
{
    QByteArray elf(256, '\0');
    elf.replace(0, 4, "\x7f" "ELF");
    elf[4] = 2; // 64-bit
    elf[5] = 1; // little-endian
    elf[0x28] = char(128);
    elf[0x3A] = 64;
    elf[0x3C] = 2;
    return elf;
}

QByteArray FivePack()
{
    const std::optional<TestBank> bank = TestBank::load(DataDir + u"/bank-five"_s);
    return bank ? PackBank(*bank) : QByteArray();
}

} // namespace

class TestJoinedBank : public QObject
{
    Q_OBJECT

private slots:
    void joinedPackComesBack();
    void noTrailerIsTheBuiltProgram_data();
    void noTrailerIsTheBuiltProgram();
    void changedJoinedPartIsDamaged_data();
    void changedJoinedPartIsDamaged();
};

void TestJoinedBank::joinedPackComesBack()
{
    const QByteArray pack = FivePack();
    QVERIFY(!pack.isEmpty());
    const QByteArray program = TinyElf();
    const QByteArray part = JoinedPart(pack);
    QCOMPARE(part.size(), pack.size() + JoinedTrailerSize);
    QVERIFY(part.startsWith(pack));
    const JoinedBank joined = ReadJoinedBank(program + part);
    QCOMPARE(joined.state, JoinedBank::State::Good);
    QCOMPARE(joined.pack, pack);
    QCOMPARE(joined.programSize, program.size());
    QVERIFY(joined.bank);
    QCOMPARE(joined.bank->metadataRow(3), u"KT_FIVE"_s);
    QCOMPARE(joined.bank->questionCount(), 5);
    QVERIFY(!joined.bank->picture(PictureSet::Question, 3).isNull());
}

void TestJoinedBank::noTrailerIsTheBuiltProgram_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("an ELF program as linked") << TinyElf();
    QTest::newRow("a file shorter than a trailer") << QByteArray("MZ");
    QTest::newRow("a program of another format with bytes of its own at its end") << QByteArray(300, 'x');
}

void TestJoinedBank::noTrailerIsTheBuiltProgram()
{
    QFETCH(QByteArray, file);
    const JoinedBank joined = ReadJoinedBank(file);
    QCOMPARE(joined.state, JoinedBank::State::None);
    QCOMPARE(joined.programSize, file.size());
    QVERIFY(!joined.bank);
}

void TestJoinedBank::changedJoinedPartIsDamaged_data()
{
    const QByteArray pack = FivePack();
    const QByteArray good = TinyElf() + JoinedPart(pack);
    const qsizetype packStart = TinyElf().size();
    const qsizetype trailer = good.size() - JoinedTrailerSize;
    auto flipped = [&good](qsizetype at) {
        QByteArray bytes = good;
        bytes[at] = char(bytes[at] ^ 0x01);
        return bytes;
    };
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("one byte of a question text's part") << flipped(packStart + pack.size() / 3);
    QTest::newRow("the pack's first byte") << flipped(packStart);
    QTest::newRow("the pack's last byte") << flipped(trailer - 1);
    QTest::newRow("a byte of the digest") << flipped(good.size() - 1);
    QTest::newRow("the length changed") << flipped(trailer + 8);
    QTest::newRow("the length beyond the file") << [&] {
        QByteArray bytes = good;
        bytes[trailer + 15] = char(0x7f);
        return bytes;
    }();
    QTest::newRow("the last byte cut off") << good.chopped(1);
    QTest::newRow("the trailer cut off") << good.chopped(JoinedTrailerSize);
    // Digest and length made to fit bytes that are not a pack: still not a test.
    QTest::newRow("a checksummed part that is no pack") << TinyElf() + JoinedPart("not a bank at all");
}

void TestJoinedBank::changedJoinedPartIsDamaged()
{
    QFETCH(QByteArray, file);
    const JoinedBank joined = ReadJoinedBank(file);
    QCOMPARE(joined.state, JoinedBank::State::Damaged);
    QVERIFY(!joined.bank);
}

QTEST_GUILESS_MAIN(TestJoinedBank)
#include "tst_joinedbank.moc"
