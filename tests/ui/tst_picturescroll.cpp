// Scroll ranges for a picture and the tiles of a reveal.
#include "uitests.h"

#include "layout/picturescroll.h"

#include <QTest>

using namespace dlt;

class PictureScrollTest : public QObject
{
    Q_OBJECT

private slots:
    void scrollRange_data();
    void scrollRange();
    void revealTile_data();
    void revealTile();
};

void PictureScrollTest::scrollRange_data()
{
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("client");
    QTest::addColumn<int>("hMaximum");
    QTest::addColumn<int>("hStep");
    QTest::addColumn<int>("vMaximum");
    QTest::addColumn<int>("vStep");
    const QSizeF box(3370, 3320);
    QTest::newRow("3000 wider, 1500 taller") << QSizeF(6370, 4820) << box << 3000 << 300 << 1500 << 150;
    QTest::newRow("steps truncate") << QSizeF(3389, 3339) << box << 19 << 1 << 19 << 1;
    QTest::newRow("10 larger is no excess") << QSizeF(3380, 3330) << box << 10 << 1 << 10 << 1;
    QTest::newRow("11 larger scrolls by 11") << QSizeF(3381, 3331) << box << 11 << 1 << 11 << 1;
    QTest::newRow("smaller than the box") << QSizeF(1500, 900) << box << 10 << 1 << 10 << 1;
    // The height is taken to whole twips before it is compared, the width is not.
    QTest::newRow("only the height is rounded first")
        << QSizeF(3330.6, 3330.6) << QSizeF(3320.4, 3320.4) << 10 << 1 << 11 << 1;
    QTest::newRow("an excess beyond 16 bits stops at 32767")
        << QSizeF(40000, 33000) << QSizeF(1000, 1000) << 32767 << 3276 << 31767 << 3176;
}

void PictureScrollTest::scrollRange()
{
    QFETCH(QSizeF, picture);
    QFETCH(QSizeF, client);
    QFETCH(int, hMaximum);
    QFETCH(int, hStep);
    QFETCH(int, vMaximum);
    QFETCH(int, vStep);
    const PictureScroll scroll = SetupPictureScroll(picture, client);
    QCOMPARE(scroll.horizontal, (ScrollRange{qint16(hMaximum), qint16(hStep), qint16(hStep)}));
    QCOMPARE(scroll.vertical, (ScrollRange{qint16(vMaximum), qint16(vStep), qint16(vStep)}));
}

void PictureScrollTest::revealTile_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QPointF>("target");
    const QSizeF box(3400, 3350);
    QTest::newRow("first tile of a small picture")
        << box << QSizeF(2000, 1500) << 0 << QRectF(0, 0, 200, 150) << QPointF(150, 150);
    QTest::newRow("tile 23 is column 3, row 2")
        << box << QSizeF(2000, 1500) << 23 << QRectF(600, 300, 200, 150) << QPointF(750, 450);
    QTest::newRow("last tile ends at the small picture's edge")
        << box << QSizeF(2000, 1500) << 99 << QRectF(1800, 1350, 200, 150) << QPointF(1950, 1500);
    QTest::newRow("a large picture is cut to the box")
        << box << QSizeF(6000, 5000) << 57 << QRectF(2380, 1675, 340, 335) << QPointF(2530, 1825);
    QTest::newRow("tile sides truncate")
        << QSizeF(3399, 3359) << QSizeF(6000, 5000) << 11 << QRectF(339, 335, 339, 335) << QPointF(489, 485);
}

void PictureScrollTest::revealTile()
{
    QFETCH(QSizeF, box);
    QFETCH(QSizeF, picture);
    QFETCH(int, tile);
    QFETCH(QRectF, source);
    QFETCH(QPointF, target);
    const RevealTile t = RevealTileGeometry(box, picture, QPointF(150, 150), tile);
    COMPARE_RECT(t.source, source);
    QCOMPARE(t.target, target);
}

int RunPictureScrollTests(int argc, char **argv)
{
    PictureScrollTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturescroll.moc"
