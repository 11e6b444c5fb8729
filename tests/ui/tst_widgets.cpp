// The proportional layout on a small window and the picture viewer's scroll bars and view.
#include "uitests.h"

#include "layout/layout.h"
#include "ui/pictureviewer.h"
#include "ui/proportionallayout.h"
#include "ui/ribbonshape.h"

#include <QComboBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// A client area with a few of the design's controls, named as the main window names them,
// shown inside a larger top-level window so that its resizes arrive at once.
struct SmallWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *client = new QWidget(window.get());
    ProportionalLayout *layout = new ProportionalLayout(client);

    SmallWindow()
    {
        window->resize(1200, 900);
        client->resize(TwipsToPixels(DesignClientWidth), TwipsToPixels(DesignClientHeight));
        (new QPlainTextEdit(client))->setObjectName(u"Text_otg(1)"_s);
        (new QComboBox(client))->setObjectName(u"klas(0)"_s);
        auto *frame = new QFrame(client);
        frame->setObjectName(u"Frame1"_s);
        (new QRadioButton(frame))->setObjectName(u"Otgowor(1)"_s);
        new PictureViewer(client);
        RibbonShape::CreateRibbon(3, client);
        window->show();
    }

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return client->findChild<T *>(name);
    }

    // A resize, and the layout passes that the events it posted ask for.
    void resizeClient(int width, int height)
    {
        client->resize(width, height);
        QCoreApplication::sendPostedEvents();
    }
};

QImage Gradient(int width, int height)
{
    // Every pixel has its own colour: red counts columns, green counts rows.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    }
    return image;
}

} // namespace

class WidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsStayWithoutRatios();
    void layoutAtOnePointThree();
    void shownShapeKeepsItsPlaceUntilResize();
    void pictureScrollRanges();
    void pictureViewShowsTheScrolledPart();
    void tileCopiesARectangle();
};

void WidgetTest::controlsStayWithoutRatios()
{
    SmallWindow window;
    QCOMPARE(window.layout->addNamedControls(window.client), 8);
    QWidget *text = window.find(u"Text_otg(1)"_s);
    text->setGeometry(5, 6, 70, 80);
    window.resizeClient(1030, 720);
    QCOMPARE(text->geometry(), QRect(5, 6, 70, 80));
}

void WidgetTest::layoutAtOnePointThree()
{
    SmallWindow window;
    window.layout->addNamedControls(window.client);
    window.layout->setRatios(SnapshotLayout(DesignClientWidth, DesignClientHeight, 6));
    auto *combo = window.find<QComboBox>(u"klas(0)"_s);
    const int comboHeight = combo->sizeHint().height();

    // 1030 x 720 pixels is 15450 x 10800 twips, 1.3005 x 1.2996 of the design.
    window.resizeClient(1030, 720);
    QCOMPARE(window.find(u"Text_otg(1)"_s)->geometry(), QRect(130, 69, 850, 52));
    QCOMPARE(combo->geometry(), QRect(694, 611, 78, comboHeight));
    QCOMPARE(window.find(u"Frame1"_s)->geometry(), QRect(87, 69, 42, 329));
    // Inside borderless Frame1, relative to it.
    QCOMPARE(window.find(u"Otgowor(1)"_s)->geometry(), QRect(17, 13, 17, 22));
    QCOMPARE(window.find(u"Picture_T"_s)->geometry(), QRect(13, 405, 295, 290));
    // Inside the picture box's one-pixel border.
    QCOMPARE(window.find(u"HScroll_T"_s)->geometry(), QRect(14, 1, 282, 13));
    QCOMPARE(window.find(u"VScroll_T"_s)->geometry(), QRect(1, 10, 13, 282));
    // Hidden controls are placed too.
    QWidget *shape = window.find(u"Shape_Lenta(3)"_s);
    QVERIFY(shape->isHidden());
    QCOMPARE(shape->geometry(), QRect(997, 555, 22, 2));

    // Back at the snapshot size every control is on its design rectangle.
    window.resizeClient(792, 554);
    QCOMPARE(window.find(u"Text_otg(1)"_s)->geometry(), TwipsToPixels(QRectF(1500, 800, 9800, 600)));
    QCOMPARE(window.find(u"Otgowor(1)"_s)->geometry(), TwipsToPixels(QRectF(200, 150, 200, 250)));
    QCOMPARE(combo->height(), comboHeight);

    // A bigger font gives the combo box its own new height, at the same size of the window.
    QFont font = combo->font();
    font.setPointSize(font.pointSize() * 3);
    combo->setFont(font);
    QCoreApplication::sendPostedEvents();
    QVERIFY(combo->sizeHint().height() > comboHeight);
    QCOMPARE(combo->height(), combo->sizeHint().height());
}

void WidgetTest::shownShapeKeepsItsPlaceUntilResize()
{
    SmallWindow window;
    window.layout->addNamedControls(window.client);
    window.layout->setRatios(SnapshotLayout(DesignClientWidth, DesignClientHeight, 6));
    window.resizeClient(1030, 720);

    // The answer ribbon moves its shape and shows it: no layout pass may undo that.
    QWidget *shape = window.find(u"Shape_Lenta(3)"_s);
    shape->setGeometry(997, 400, 22, 40);
    shape->show();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(shape->geometry(), QRect(997, 400, 22, 40));

    window.resizeClient(1000, 700);
    QCOMPARE(shape->geometry(),
             TwipsToPixels(PlaceSlot(window.layout->ratios(), FindDesignSlot(u"Shape_Lenta(3)"), 15000, 10500)));
}

void WidgetTest::pictureScrollRanges()
{
    PictureViewer viewer;
    viewer.resize(229, 225); // client area 227 x 223 pixels: 3405 x 3345 twips
    QCOMPARE(viewer.clientSizeTwips(), QSizeF(3405, 3345));
    QScrollBar *h = viewer.HScroll_T();
    QScrollBar *v = viewer.VScroll_T();

    // 427 x 323 pixels: 3000 and 1500 twips beyond the client area.
    viewer.setPicture(Gradient(427, 323));
    QCOMPARE(h->minimum(), 0);
    QCOMPARE(h->maximum(), 3000);
    QCOMPARE(h->pageStep(), 300);
    QCOMPARE(h->singleStep(), 300);
    QCOMPARE(v->maximum(), 1500);
    QCOMPARE(v->pageStep(), 150);
    h->setValue(2000);
    v->setValue(90);

    // A small picture: the values are limited to the new maxima.
    viewer.setPicture(Gradient(100, 60));
    QCOMPARE(h->maximum(), 10);
    QCOMPARE(h->pageStep(), 1);
    QCOMPARE(v->maximum(), 10);
    QCOMPARE(h->value(), 10);
    QCOMPARE(v->value(), 10);

    // The values are kept for the next picture.
    viewer.setPicture(Gradient(427, 323));
    QCOMPARE(h->value(), 10);
    QCOMPARE(v->value(), 10);
}

void WidgetTest::pictureViewShowsTheScrolledPart()
{
    PictureViewer viewer;
    viewer.resize(229, 225);
    const QImage picture = Gradient(427, 323);
    viewer.setPicture(picture);
    const QPoint origin(viewer.VScroll_T()->width(), viewer.HScroll_T()->height());
    QCOMPARE(viewer.viewOriginTwips(), QPointF(origin) * 15);

    viewer.paintPictureView();
    QCOMPARE(viewer.paintedLayer().pixel(origin), picture.pixel(0, 0));
    QCOMPARE(viewer.paintedLayer().pixel(origin + QPoint(50, 40)), picture.pixel(50, 40));

    // A scroll change repaints at the new offset: 300 twips is 20 pixels, 150 twips 10.
    viewer.HScroll_T()->setValue(300);
    viewer.VScroll_T()->setValue(150);
    QCOMPARE(viewer.sourceOffsetTwips(), QPointF(300, 150));
    QCOMPARE(viewer.paintedLayer().pixel(origin), picture.pixel(20, 10));
    QCOMPARE(viewer.paintedLayer().pixel(origin + QPoint(50, 40)), picture.pixel(70, 50));
    // Left of and above the origin nothing is painted.
    QCOMPARE(qAlpha(viewer.paintedLayer().pixel(origin - QPoint(1, 1))), 0);

    // Growing the box (as the window's layout does) fills the larger view again.
    viewer.show();
    viewer.resize(329, 285);
    const QPoint corner(viewer.contentsRect().width() - 1, viewer.contentsRect().height() - 1);
    QCOMPARE(viewer.paintedLayer().pixel(corner), picture.pixel(corner - origin + QPoint(20, 10)));

    // Without a picture the view paints nothing.
    viewer.clearPicture();
    viewer.paintPictureView();
    QCOMPARE(qAlpha(viewer.paintedLayer().pixel(origin)), 0);
}

void WidgetTest::tileCopiesARectangle()
{
    PictureViewer viewer;
    viewer.resize(229, 225);
    const QImage picture = Gradient(100, 60);
    viewer.clearPicture();
    // Tile 23 of a 1500 x 900 twip picture: 150 x 90 twips from (450, 180), behind the origin.
    viewer.paintTile(picture, QRectF(450, 180, 150, 90), QPointF(150 + 450, 150 + 180));
    const QImage &layer = viewer.paintedLayer();
    QCOMPARE(layer.pixel(40, 22), picture.pixel(30, 12));
    QCOMPARE(layer.pixel(49, 27), picture.pixel(39, 17));
    QCOMPARE(qAlpha(layer.pixel(50, 22)), 0);
    QCOMPARE(qAlpha(layer.pixel(40, 28)), 0);
    QCOMPARE(qAlpha(layer.pixel(39, 22)), 0);
}

int RunWidgetTests(int argc, char **argv)
{
    WidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgets.moc"
