// The packed bank the build embeds: every text and picture comes back as the folder gave it,
// pictures of every kind a bank may hold, read in place where the bytes allow, and a damaged
// pack is refused rather than read past its end.
#include "bank/bankpack.h"
#include "bank/testbank.h"

#include <QResource>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QString DataDir = QStringLiteral(DLT_TEST_DATA "/../data");

// Compares everything a bank holds, picture formats and colour tables included.
void CompareBanks(const TestBank &actual, const TestBank &expected)
{
    QCOMPARE(actual.metadata, expected.metadata);
    QCOMPARE(actual.expectedResults, expected.expectedResults);
    QCOMPARE(actual.directions, expected.directions);
    QCOMPARE(actual.textbooks, expected.textbooks);
    QCOMPARE(actual.questions.size(), expected.questions.size());
    QList<std::pair<QImage, QImage>> pictures{{actual.openingPicture, expected.openingPicture}};
    for (qsizetype i = 0; i < expected.questions.size(); ++i) {
        const TestBank::Question &a = actual.questions[i];
        const TestBank::Question &e = expected.questions[i];
        QCOMPARE(a.text, e.text);
        QCOMPARE(a.hint, e.hint);
        QCOMPARE(a.choices, e.choices);
        QCOMPARE(a.correct, e.correct);
        QCOMPARE(a.weight, e.weight);
        QCOMPARE(a.explanation, e.explanation);
        QCOMPARE(a.auxiliary, e.auxiliary);
        pictures << std::pair{a.picture, e.picture} << std::pair{a.explanationPicture, e.explanationPicture};
    }
    for (const auto &[a, e] : pictures) {
        QCOMPARE(a.isNull(), e.isNull());
        QCOMPARE(a.format(), e.format());
        QCOMPARE(a.size(), e.size());
        QCOMPARE(a.colorTable(), e.colorTable());
        QCOMPARE(a.dotsPerMeterX(), e.dotsPerMeterX());
        QCOMPARE(a, e);
    }
}

// A bank of one question whose question picture is the given one.
TestBank OnePictureBank(const QImage &picture)
{
    TestBank bank;
    bank.metadata = {u"Проба - "_s, u"Тема"_s, u"Автор"_s, u"KT_PACK"_s, u"1"_s, u"2"_s};
    TestBank::Question question;
    question.text = u"Въпрос"_s;
    question.choices = {u"да"_s, u"не"_s};
    question.correct = u"1"_s;
    question.weight = u"1"_s;
    question.picture = picture;
    bank.questions << question;
    return bank;
}

// Whether the image's pixels lie inside the bytes.
bool ReadsInPlace(const QImage &image, const QByteArray &bytes)
{
    const char *bits = reinterpret_cast<const char *>(image.constBits());
    return bits >= bytes.constData() && bits < bytes.constData() + bytes.size();
}

} // namespace

class TestBankPack : public QObject
{
    Q_OBJECT

private slots:
    void foldersComeBackWhole_data();
    void foldersComeBackWhole();
    void builtinBankIsThePackedFolder();
    void picturesOfEveryKind_data();
    void picturesOfEveryKind();
    void picturesAreReadInPlaceWhereAligned();
    void damagedPackIsRefused_data();
    void damagedPackIsRefused();
    void everyShortenedPackIsRefused();
};

void TestBankPack::foldersComeBackWhole_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("the shipped test, a JPEG opening picture") << QStringLiteral(DLT_SHIPPED_BANK_DIR);
    QTest::newRow("six choices, PNG and JPEG pictures of both sets") << DataDir + u"/bank-six"_s;
    QTest::newRow("five choices and no opening picture") << DataDir + u"/bank-five"_s;
}

void TestBankPack::foldersComeBackWhole()
{
    QFETCH(QString, folder);
    QStringList errors;
    const std::optional<TestBank> loaded = TestBank::load(folder, &errors);
    QVERIFY2(loaded, qPrintable(errors.join(u' ')));

    const QByteArray pack = PackBank(*loaded);
    const std::optional<TestBank> unpacked = UnpackBank(pack);

    QVERIFY(unpacked);
    CompareBanks(*unpacked, *loaded);
    // Packing what was unpacked gives the same bytes: nothing is lost or added on the way.
    QCOMPARE(PackBank(*unpacked), pack);
}

// The program reads the pack the build made of DLT_BANK_DIR, uncompressed.
void TestBankPack::builtinBankIsThePackedFolder()
{
    const QResource resource(u":/builtin/bank.pack"_s);
    QVERIFY2(resource.isValid(), "the packed bank is not linked into the executable");
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
    const std::optional<TestBank> folder = TestBank::load(QStringLiteral(DLT_BANK_DIR));
    QVERIFY(folder);
    CompareBanks(BuiltinBank(), *folder);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QCOMPARE(bytes, PackBank(*folder));
    // The start screen's picture is the resource's own pixels: nothing decoded or copied.
    if (!folder->openingPicture.isNull())
        QVERIFY(ReadsInPlace(BuiltinBank().openingPicture, bytes));
}

void TestBankPack::picturesOfEveryKind_data()
{
    QTest::addColumn<QImage>("picture");
    auto painted = [](int width, int height, QImage::Format format) {
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgba(x * 40 % 256, y * 70 % 256, (x + y) * 30 % 256, 255 - x * 20 % 200));
        return image.convertToFormat(format);
    };
    QTest::newRow("opaque colours, as a JPEG gives them") << painted(7, 5, QImage::Format_RGB32);
    QTest::newRow("colours with alpha, as a PNG gives them") << painted(6, 4, QImage::Format_ARGB32);
    QTest::newRow("premultiplied alpha") << painted(5, 3, QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("three bytes a pixel, lines padded to four") << painted(5, 3, QImage::Format_RGB888);
    QTest::newRow("grey levels, an odd width") << painted(3, 4, QImage::Format_Grayscale8);
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 128, 0), qRgba(0, 0, 255, 100)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            indexed.setPixel(x, y, uint((x + y) % 3));
    QTest::newRow("a palette of three colours") << indexed;
    QImage mono(13, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(12, 2, 1);
    QTest::newRow("one bit a pixel, the last pixel in a part byte") << mono;
    QImage printed = painted(4, 4, QImage::Format_RGB32);
    printed.setDotsPerMeterX(11811);
    printed.setDotsPerMeterY(5906);
    QTest::newRow("a resolution other than the screen's") << printed;
}

void TestBankPack::picturesOfEveryKind()
{
    QFETCH(QImage, picture);
    const TestBank bank = OnePictureBank(picture);

    const QByteArray pack = PackBank(bank);
    const std::optional<TestBank> unpacked = UnpackBank(pack);

    QVERIFY(unpacked);
    CompareBanks(*unpacked, bank);
    QCOMPARE(unpacked->picture(PictureSet::Question, 1).pixel(picture.width() - 1, picture.height() - 1),
             picture.pixel(picture.width() - 1, picture.height() - 1));
}

void TestBankPack::picturesAreReadInPlaceWhereAligned()
{
    QImage picture(9, 7, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    picture.setPixel(8, 6, qRgb(1, 2, 3));
    const QByteArray pack = PackBank(OnePictureBank(picture));
    // The same pack at an address on a 32-bit boundary and at one a byte past it.
    QByteArray buffer(pack.size() + 8, '\0');
    const qsizetype aligned = (4 - qsizetype(reinterpret_cast<quintptr>(buffer.constData()) % 4)) % 4;
    std::memcpy(buffer.data() + aligned, pack.constData(), size_t(pack.size()));
    QByteArray shifted(pack.size() + 8, '\0');
    std::memcpy(shifted.data() + aligned + 1, pack.constData(), size_t(pack.size()));

    const std::optional<TestBank> inPlace = UnpackBank(QByteArrayView(buffer).sliced(aligned, pack.size()));
    const std::optional<TestBank> copied = UnpackBank(QByteArrayView(shifted).sliced(aligned + 1, pack.size()));

    QVERIFY(inPlace && copied);
    const QImage direct = inPlace->picture(PictureSet::Question, 1);
    const QImage copy = copied->picture(PictureSet::Question, 1);
    QVERIFY(ReadsInPlace(direct, buffer));
    QVERIFY(!ReadsInPlace(copy, shifted));
    QCOMPARE(direct, picture);
    QCOMPARE(copy, picture);
    // A change to the picture is the program's own: the pack stays as it was.
    QImage changed = direct;
    changed.setPixel(0, 0, qRgb(0, 0, 0));
    QCOMPARE(UnpackBank(QByteArrayView(buffer).sliced(aligned, pack.size()))->picture(PictureSet::Question, 1), picture);
}

void TestBankPack::damagedPackIsRefused_data()
{
    QTest::addColumn<int>("at");   // offset of the damaged byte; -1: past the end of the pack
    QTest::addColumn<int>("value"); // the byte written there (-1: one byte appended)

    QTest::newRow("another file's first bytes") << 0 << int('P');
    QTest::newRow("a later version of the format") << 8 << 2;
    QTest::newRow("a text part longer than the pack") << 14 << 0x7f;
    QTest::newRow("a byte beyond the pack's end") << -1 << 0;
}

void TestBankPack::damagedPackIsRefused()
{
    QFETCH(int, at);
    QFETCH(int, value);
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray pack = PackBank(OnePictureBank(picture));
    QVERIFY(UnpackBank(pack));

    if (at < 0)
        pack.append(char(value));
    else
        pack[at] = char(value);

    QVERIFY(!UnpackBank(pack));
}

// A pack cut short anywhere, in its texts or its pixels, is refused: nothing is read past
// its end.
void TestBankPack::everyShortenedPackIsRefused()
{
    QStringList errors;
    const std::optional<TestBank> folder = TestBank::load(DataDir + u"/bank-six"_s, &errors);
    QVERIFY(folder);
    const QByteArray pack = PackBank(*folder);
    QVERIFY(UnpackBank(pack));
    // Every length across the header and texts, then every 997th byte of the pixels.
    for (qsizetype length = 0; length < pack.size(); length += length < 4096 ? 1 : 997) {
        // A copy of exactly that length, so that a read past it would meet unowned memory.
        const QByteArray cut = pack.left(length);
        QVERIFY2(!UnpackBank(cut), qPrintable(u"read a pack cut to %1 of %2 bytes"_s.arg(length).arg(pack.size())));
    }
}

QTEST_MAIN(TestBankPack)
#include "tst_bankpack.moc"
