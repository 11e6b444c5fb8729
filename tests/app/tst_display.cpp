// What the window draws by itself: the arrows of the back and forward buttons.
#include "windowtest.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

bool IsWhite(const QColor &c)
{
    return c.red() > 220 && c.green() > 220 && c.blue() > 220;
}

// The mean column of the arrow's white pixels, as a share of the width: an arrow's head
// weighs more than its tail, so an arrow to the left lies left of the middle.
double WhiteCentre(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && IsWhite(c)) {
                sum += x + 0.5;
                ++count;
            }
        }
    return count ? sum / count / image.width() : -1;
}

// The mean colour of the opaque pixels that are not the arrow's white, in the quarter of the
// image at (column, row) 0 or 1.
QColor MeanColour(const QImage &image, int column, int row)
{
    double r = 0, g = 0, b = 0;
    int count = 0;
    const int half = image.width() / 2;
    for (int y = row * half; y < (row + 1) * half; ++y)
        for (int x = column * half; x < (column + 1) * half; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 250 || IsWhite(c))
                continue;
            r += c.redF();
            g += c.greenF();
            b += c.blueF();
            ++count;
        }
    return count ? QColor::fromRgbF(float(r / count), float(g / count), float(b / count)) : QColor();
}

} // namespace

class TestDisplay : public QObject
{
    Q_OBJECT

private slots:
    void arrowsPointTheirWay_data();
    void arrowsPointTheirWay();
};

void TestDisplay::arrowsPointTheirWay_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("left");

    QTest::newRow("back at 16 pixels points left") << u"cmdTest(3)"_s << 16 << true;
    QTest::newRow("back at 32 pixels points left") << u"cmdTest(3)"_s << 32 << true;
    QTest::newRow("forward at 16 pixels points right") << u"cmdTest(4)"_s << 16 << false;
    QTest::newRow("forward at 48 pixels points right") << u"cmdTest(4)"_s << 48 << false;
}

void TestDisplay::arrowsPointTheirWay()
{
    QFETCH(QString, button);
    QFETCH(int, pixels);
    QFETCH(bool, left);
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    auto *arrow = w.find<QPushButton>(button);
    QVERIFY(arrow);
    QVERIFY(arrow->text().isEmpty());

    const QImage normal = arrow->icon().pixmap(QSize(pixels, pixels)).toImage();
    QCOMPARE(normal.size(), QSize(pixels, pixels));
    const double centre = WhiteCentre(normal);
    QVERIFY2(centre > 0, "the arrow is not drawn in white");
    QVERIFY2(left ? centre < 0.5 : centre > 0.5, qPrintable(u"white pixels centred at %1"_s.arg(centre)));
    // On a green disc, lit from the top left; the corners stay clear.
    const QColor lit = MeanColour(normal, 0, 0);
    const QColor shaded = MeanColour(normal, 1, 1);
    QVERIFY(lit.isValid() && shaded.isValid());
    QVERIFY(lit.green() > 1.3 * lit.red() && lit.green() > 2 * lit.blue());
    QVERIFY(shaded.green() > 1.3 * shaded.red() && shaded.green() > 2 * shaded.blue());
    QVERIFY(lit.lightness() > shaded.lightness());
    QCOMPARE(normal.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(normal.pixelColor(pixels - 1, pixels - 1).alpha(), 0);

    // A disabled arrow is greyed as the style greys its own icons.
    const QImage disabled = arrow->icon().pixmap(QSize(pixels, pixels), QIcon::Disabled).toImage();
    const QColor grey = MeanColour(disabled, 1, 1);
    QVERIFY(grey.isValid());
    QVERIFY2(grey.hsvSaturation() < shaded.hsvSaturation() / 3, "the disabled arrow keeps its colour");
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
