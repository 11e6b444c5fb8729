// Twips at the screen's resolution: the conversion itself, the proportional layout and the
// picture box at a screen of 120 dots per inch, where a pixel is 12 twips.
#include "layout/layout.h"
#include "ui/pictureviewer.h"
#include "ui/proportionallayout.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;

class ResolutionTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetScreenResolution(96); }
    void conversion_data();
    void conversion();
    void layoutPlacesAtTheScreensTwips();
    void pictureBoxCountsTheScreensTwips();
};

void ResolutionTest::conversion_data()
{
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("then");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QRect>("choiceBox"); // Text_otg(1), (1500, 800, 9800 x 600) twips

    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("96 dpi gives the design's 15 twips a pixel") << 96.0 << 96.0 << 15.0 << QRect(100, 53, 653, 40);
    QTest::newRow("120 dpi gives 12 twips a pixel") << 96.0 << 120.0 << 12.0 << QRect(125, 67, 817, 50);
    QTest::newRow("144 dpi gives 10 twips a pixel") << 96.0 << 144.0 << 10.0 << QRect(150, 80, 980, 60);
    // 1500 / 20 = 75; 800 / 20 = 40; 9800 / 20 = 490; 600 / 20 = 30.
    QTest::newRow("72 dpi gives 20 twips a pixel") << 96.0 << 72.0 << 20.0 << QRect(75, 40, 490, 30);
    QTest::newRow("a resolution of 0 keeps the one set before") << 120.0 << 0.0 << 12.0 << QRect(125, 67, 817, 50);
    QTest::newRow("a negative resolution keeps the one set before")
        << 144.0 << -96.0 << 10.0 << QRect(150, 80, 980, 60);
    QTest::newRow("no number keeps the one set before") << 120.0 << nan << 12.0 << QRect(125, 67, 817, 50);
}

void ResolutionTest::conversion()
{
    QFETCH(double, first);
    QFETCH(double, then);
    QFETCH(double, twipsPerPixel);
    QFETCH(QRect, choiceBox);
    SetScreenResolution(first);
    SetScreenResolution(then);
    QCOMPARE(ScreenTwipsPerPixel(), twipsPerPixel);
    QCOMPARE(TwipsToPixels(QRectF(1500, 800, 9800, 600)), choiceBox);
    QCOMPARE(PixelsToTwips(7.0), 7 * twipsPerPixel);
    QCOMPARE(PixelsToTwips(QSize(3, 5)), QSizeF(3 * twipsPerPixel, 5 * twipsPerPixel));
    // Halves go to even: at 12 twips a pixel 30 twips are 2.5 pixels, 42 are 3.5.
    if (twipsPerPixel == 12.0) {
        QCOMPARE(TwipsToPixels(30.0), 2);
        QCOMPARE(TwipsToPixels(42.0), 4);
    }
}

void ResolutionTest::layoutPlacesAtTheScreensTwips()
{
    SetScreenResolution(120);
    QWidget window;
    window.resize(1400, 1000);
    auto *client = new QWidget(&window);
    auto *layout = new ProportionalLayout(client);
    auto *choice = new QPlainTextEdit(client);
    choice->setObjectName(u"Text_otg(1)"_s);
    layout->addNamedControls(client);
    // The design's client area of 11880 x 8310 twips is 990 x 692.5 pixels at 12 twips a pixel.
    QCOMPARE(layout->sizeHint(), QSize(990, 692));
    layout->setRatios(SnapshotLayout(DesignClientWidth, DesignClientHeight, 6));
    window.show();

    client->resize(990, 692);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(choice->geometry(), QRect(125, 67, 817, 50));

    // Twice the design's width and height: twice the pixels, whatever a pixel's twips.
    client->resize(1980, 1385);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(choice->geometry(), QRect(250, 133, 1633, 100));
}

void ResolutionTest::pictureBoxCountsTheScreensTwips()
{
    SetScreenResolution(120);
    PictureViewer viewer;
    viewer.resize(229, 225); // client area 227 x 223 pixels: 2724 x 2676 twips
    QCOMPARE(viewer.clientSizeTwips(), QSizeF(2724, 2676));
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, x / 256));
    }
    viewer.setPicture(picture);
    // 400 x 300 pixels are 4800 x 3600 twips: the excess over the client area, a tenth a step.
    QCOMPARE(viewer.HScroll_T()->maximum(), 4800 - 2724);
    QCOMPARE(viewer.VScroll_T()->maximum(), 3600 - 2676);
    QCOMPARE(viewer.HScroll_T()->pageStep(), (4800 - 2724) / 10);
    const QPointF origin = viewer.viewOriginTwips();
    QCOMPARE(origin, QPointF(viewer.VScroll_T()->width() * 12.0, viewer.HScroll_T()->height() * 12.0));

    // An offset of 1200 twips is 100 pixels: the view starts at the picture's column 100.
    viewer.HScroll_T()->setValue(1200);
    viewer.VScroll_T()->setValue(240);
    viewer.paintPictureView();
    const QPoint view(viewer.VScroll_T()->width(), viewer.HScroll_T()->height());
    QCOMPARE(viewer.paintedLayer().pixel(view), picture.pixel(100, 20));
    QCOMPARE(viewer.paintedLayer().pixel(view + QPoint(5, 7)), picture.pixel(105, 27));
}

QTEST_MAIN(ResolutionTest)
#include "tst_resolution.moc"
