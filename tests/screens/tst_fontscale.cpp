// Fonts that shrink with a small window: the scale and the whole pixels it gives, and the
// proportional layout applying them to a few of the window's boxes, a one-line box or a
// combo box going a pixel smaller still where its text needs it.
#include "screencheck.h"

#include "layout/layout.h"
#include "ui/proportionallayout.h"

#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// 1024 x 600 pixels at 96 dpi.
const QSizeF Reference(15360, 9000);

QSizeF Pixels(int width, int height)
{
    return PixelsToTwips(QSize(width, height));
}

QFont TimesNewRoman(double points)
{
    QFont font(u"Times New Roman"_s);
    font.setPointSizeF(points);
    return font;
}

// A client area with some of the design's controls, named and sized as the main window
// makes them, shown inside a larger top-level window so that its resizes arrive at once.
struct SmallWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget *client = new QWidget(window.get());
    ProportionalLayout *layout = new ProportionalLayout(client);
    QPlainTextEdit *choice = new QPlainTextEdit(client);
    QPushButton *button = new QPushButton(u"Оцени"_s, client);
    QLineEdit *name = new QLineEdit(client);
    QLineEdit *percent = new QLineEdit(client);
    QComboBox *classes = new QComboBox(client);

    explicit SmallWindow(bool followFonts = true)
    {
        window->resize(2200, 1400);
        client->resize(TwipsToPixels(DesignClientWidth), TwipsToPixels(DesignClientHeight));
        choice->setObjectName(u"Text_otg(1)"_s);
        choice->setFont(TimesNewRoman(12));
        button->setObjectName(u"cmdTest(1)"_s);
        button->setFont(TimesNewRoman(12));
        name->setObjectName(u"Text_Dru(0)"_s);
        name->setFont(TimesNewRoman(11.25));
        percent->setObjectName(u"Text_Dru(2)"_s);
        percent->setFont(TimesNewRoman(12));
        percent->setReadOnly(true);
        percent->setAlignment(Qt::AlignCenter);
        classes->setObjectName(u"klas(1)"_s);
        classes->setFont(TimesNewRoman(12));
        classes->setEditable(true);
        classes->addItems({u" 9а"_s, u"10б"_s, u"12е"_s});
        layout->addNamedControls(client);
        layout->setRatios(SnapshotLayout(DesignClientWidth, DesignClientHeight, 6));
        if (followFonts)
            layout->setFontReference(Reference);
        window->show();
        QCoreApplication::sendPostedEvents();
    }

    // A resize, and the layout passes that the events it posted ask for.
    void resizeClient(int width, int height)
    {
        client->resize(width, height);
        QCoreApplication::sendPostedEvents();
    }
};

int PixelSize(const QWidget *w)
{
    return QFontInfo(w->font()).pixelSize();
}

// The box's font one pixel larger.
QFont PixelLarger(const QWidget *w)
{
    QFont font = w->font();
    font.setPointSizeF(PixelPoints(FontPixels(font.pointSizeF()) + 1));
    return font;
}

bool ShowsWithin(const QFont &font, const QString &text, const QRect &area)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(text) <= area.width() && metrics.height() <= area.height();
}

} // namespace

class FontScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SetScreenResolution(96); }
    void scale_data();
    void scale();
    void wholePixels_data();
    void wholePixels();
    void withoutReferenceFontsStay();
    void fontsFollowTheClient_data();
    void fontsFollowTheClient();
    void readOnlyBoxFitsEachText_data();
    void readOnlyBoxFitsEachText();
    void typedTextScrolls();
    void comboFitsItsWidestEntry_data();
    void comboFitsItsWidestEntry();
    void chosenSizeIsShownScaled();
    void marksSurviveAResize();
};

void FontScaleTest::scale_data()
{
    QTest::addColumn<QSizeF>("client");
    QTest::addColumn<QSizeF>("reference");
    QTest::addColumn<double>("scale");
    QTest::newRow("a client as large as the reference keeps the set size") << Pixels(1024, 600) << Reference << 1.0;
    QTest::newRow("a larger client never makes a font larger") << Pixels(2048, 1200) << Reference << 1.0;
    QTest::newRow("a client of half the width scales by the width") << Pixels(512, 900) << Reference << 0.5;
    QTest::newRow("a client of half the height scales by the height") << Pixels(1500, 300) << Reference << 0.5;
    QTest::newRow("the smaller of the two factors decides") << Pixels(768, 540) << Reference << 0.75;
    QTest::newRow("a client not yet laid out keeps the set size") << QSizeF() << Reference << 1.0;
    QTest::newRow("no reference keeps the set size") << Pixels(512, 300) << QSizeF() << 1.0;
}

void FontScaleTest::scale()
{
    QFETCH(QSizeF, client);
    QFETCH(QSizeF, reference);
    QFETCH(double, scale);
    QCOMPARE(FontScale(client, reference), scale);
}

void FontScaleTest::wholePixels_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("shown");
    QTest::addColumn<int>("pixels");
    QTest::newRow("12 pt at full scale stay 12 pt, 16 pixels") << 96.0 << 12.0 << 1.0 << 12.0 << 16;
    QTest::newRow("a scale above 1 does not enlarge") << 96.0 << 12.0 << 1.5 << 12.0 << 16;
    QTest::newRow("12 pt at half are 8 pixels") << 96.0 << 12.0 << 0.5 << 6.0 << 8;
    QTest::newRow("10.67 pixels round down to 10") << 96.0 << 12.0 << 683.0 / 1024 << 7.5 << 10;
    QTest::newRow("15 pixels exactly lose none to rounding") << 96.0 << 12.0 << 0.9375 << 11.25 << 15;
    QTest::newRow("8 pt at full scale stay 8 pt, though not whole pixels") << 96.0 << 8.0 << 1.0 << 8.0 << 10;
    QTest::newRow("8 pt just below full scale are 10 pixels") << 96.0 << 8.0 << 0.99 << 7.5 << 10;
    QTest::newRow("the name box's 11.25 pt at 0.8 are 12 pixels") << 96.0 << 11.25 << 0.8 << 9.0 << 12;
    QTest::newRow("a tiny scale still gives one pixel") << 96.0 << 12.0 << 0.01 << 0.75 << 1;
    // At 120 dpi a pixel is 12 twips, a point 20: 12 pt are 20 pixels.
    QTest::newRow("at 120 dpi 12 pt at half are 10 pixels") << 120.0 << 12.0 << 0.5 << 6.0 << 10;
    QTest::newRow("at 120 dpi 13.2 pixels round down to 13") << 120.0 << 12.0 << 0.66 << 7.8 << 13;
}

void FontScaleTest::wholePixels()
{
    QFETCH(double, dpi);
    QFETCH(double, points);
    QFETCH(double, scale);
    QFETCH(double, shown);
    QFETCH(int, pixels);
    SetScreenResolution(dpi);
    const double scaled = ScaledPoints(points, scale);
    QCOMPARE(scaled, shown);
    QCOMPARE(FontPixels(scaled), pixels);
    QCOMPARE(PixelPoints(pixels), scale >= 1 ? PixelPoints(FontPixels(points)) : shown);
}

void FontScaleTest::withoutReferenceFontsStay()
{
    SmallWindow w(false);
    w.resizeClient(512, 300);
    QCOMPARE(w.layout->fontScale(), 1.0);
    QCOMPARE(w.choice->font().pointSizeF(), 12.0);
    QCOMPARE(w.name->font().pointSizeF(), 11.25);
    // The controls were placed all the same.
    QCOMPARE(w.choice->geometry(), TwipsToPixels(PlaceSlot(w.layout->ratios(), 1, 512 * 15, 300 * 15)));
}

void FontScaleTest::fontsFollowTheClient_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("pixels"); // of the 12 pt boxes
    QTest::addColumn<int>("namePixels"); // of the 11.25 pt name box
    QTest::newRow("at the reference the set sizes") << QSize(1024, 600) << 16 << 15;
    QTest::newRow("at twice the reference the set sizes") << QSize(2048, 1200) << 16 << 15;
    QTest::newRow("at two thirds of the width two thirds, rounded down") << QSize(683, 700) << 10 << 10;
    QTest::newRow("at half the height half") << QSize(1300, 300) << 8 << 7;
    QTest::newRow("at the screen of 768 at 200 % by the height") << QSize(683, 361) << 9 << 9;
}

void FontScaleTest::fontsFollowTheClient()
{
    QFETCH(QSize, client);
    QFETCH(int, pixels);
    QFETCH(int, namePixels);
    SmallWindow w;
    // Smaller first, then the size of the row: the fonts follow either way.
    w.resizeClient(400, 250);
    QVERIFY(PixelSize(w.choice) < pixels);
    w.resizeClient(client.width(), client.height());
    QCOMPARE(PixelSize(w.choice), pixels);
    QCOMPARE(PixelSize(w.button), pixels);
    QCOMPARE(PixelSize(w.name), namePixels);
    // A set size is shown exactly, not as its pixels.
    if (pixels == 16) {
        QCOMPARE(w.name->font().pointSizeF(), 11.25);
        QCOMPARE(w.layout->fontScale(), 1.0);
    }
    // The set sizes stay what they were.
    QCOMPARE(w.layout->fontPoints(w.choice), 12.0);
    QCOMPARE(w.layout->fontPoints(w.name), 11.25);
}

void FontScaleTest::readOnlyBoxFitsEachText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("a short text at the scaled size") << u" 5%"_s << false;
    QTest::newRow("a text wider than the box in a smaller font") << u" 100% и още малко"_s << true;
    QTest::newRow("an empty box at the scaled size") << QString() << false;
}

void FontScaleTest::readOnlyBoxFitsEachText()
{
    QFETCH(QString, text);
    QFETCH(bool, smaller);
    SmallWindow w;
    // The percentage box is 600 twips wide: 41 pixels on a client of 812.
    w.resizeClient(812, 500);
    const int scaled = FontPixels(ScaledPoints(12, w.layout->fontScale()));
    QCOMPARE(PixelSize(w.percent), scaled);
    w.percent->setText(text);
    QCOMPARE(PixelSize(w.percent) < scaled, smaller);
    QVERIFY(LineEditShows(w.percent, text));
    if (smaller)
        QVERIFY(!ShowsWithin(PixelLarger(w.percent), text, LineEditTextRect(w.percent)));
    // A short text again: back to the scaled size.
    w.percent->setText(u"%"_s);
    QCOMPARE(PixelSize(w.percent), scaled);
    // A resize fits the text again at the new scale.
    w.percent->setText(text);
    w.resizeClient(1000, 600);
    QVERIFY(LineEditShows(w.percent, text));
    QVERIFY(PixelSize(w.percent) <= FontPixels(ScaledPoints(12, w.layout->fontScale())));
}

void FontScaleTest::typedTextScrolls()
{
    SmallWindow w;
    w.resizeClient(812, 500);
    const int scaled = FontPixels(ScaledPoints(11.25, w.layout->fontScale()));
    // The name box is editable: what the student types scrolls in it, at the scaled size.
    w.name->setText(u"Иван Петров Иванов "_s.repeated(5));
    QVERIFY(!LineEditShows(w.name, w.name->text()));
    QCOMPARE(PixelSize(w.name), scaled);
    // Its font's height must fit though: with wide margins above and below its text it goes
    // smaller still, as far as they leave room.
    w.name->setTextMargins(0, 7, 0, 7);
    w.resizeClient(812, 501);
    QVERIFY(PixelSize(w.name) < FontPixels(ScaledPoints(11.25, w.layout->fontScale())));
    QVERIFY(QFontMetricsF(w.name->font()).height() <= LineEditTextRect(w.name).height());
    QVERIFY(QFontMetricsF(PixelLarger(w.name)).height() > LineEditTextRect(w.name).height());
}

void FontScaleTest::comboFitsItsWidestEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("with the classes the scaled size") << u"11в"_s << false;
    QTest::newRow("with an entry wider than its field a smaller font") << u"Подготвителен клас"_s << true;
}

void FontScaleTest::comboFitsItsWidestEntry()
{
    QFETCH(QString, entry);
    QFETCH(bool, smaller);
    SmallWindow w;
    w.classes->addItem(entry);
    w.resizeClient(1000, 700);
    const int scaled = FontPixels(ScaledPoints(12, w.layout->fontScale()));
    QCOMPARE(PixelSize(w.classes) < scaled, smaller);
    const QRect area = LineEditTextRect(w.classes->lineEdit());
    for (int i = 0; i < w.classes->count(); ++i)
        QVERIFY2(ShowsWithin(w.classes->font(), w.classes->itemText(i), area), qPrintable(w.classes->itemText(i)));
    if (smaller)
        QVERIFY(!ShowsWithin(PixelLarger(w.classes), entry, area));
    // Its height is the one its font gives it.
    QCOMPARE(w.classes->height(), w.classes->sizeHint().height());
}

void FontScaleTest::chosenSizeIsShownScaled()
{
    SmallWindow w;
    w.resizeClient(683, 700);
    // 14 pt are 18.67 pixels: two thirds are 12.
    w.layout->setFontPoints(w.choice, 14);
    QCOMPARE(w.layout->fontPoints(w.choice), 14.0);
    QCOMPARE(PixelSize(w.choice), 12);
    QCOMPARE(PixelSize(w.button), 10);
    // On a client at least as large as the reference, the size chosen exactly.
    w.resizeClient(1100, 650);
    QCOMPARE(w.choice->font().pointSizeF(), 14.0);
    w.resizeClient(512, 700);
    QCOMPARE(PixelSize(w.choice), 9);
    // A control the layout does not place is left as it is.
    QPlainTextEdit stranger;
    stranger.setFont(TimesNewRoman(12));
    w.layout->setFontPoints(&stranger, 8);
    QCOMPARE(stranger.font().pointSizeF(), 12.0);
    QCOMPARE(w.layout->fontPoints(&stranger), 0.0);
}

void FontScaleTest::marksSurviveAResize()
{
    SmallWindow w;
    w.resizeClient(900, 600);
    // The run marks a choice bold and underlined in the font the box has.
    QFont marked = w.choice->font();
    marked.setBold(true);
    marked.setUnderline(true);
    w.choice->setFont(marked);
    w.resizeClient(600, 400);
    QVERIFY(w.choice->font().bold());
    QVERIFY(w.choice->font().underline());
    QCOMPARE(w.choice->font().pointSizeF(), ScaledPoints(12, 600 / 1024.0));
    QCOMPARE(w.choice->font().family(), TimesNewRoman(12).family());
}

QTEST_MAIN(FontScaleTest)
#include "tst_fontscale.moc"
