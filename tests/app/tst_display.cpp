// What the window draws by itself and how its boxes take new texts: the arrows of the back
// and forward buttons, tall scroll bars drawn in bands, and a new text shown from its start.
#include "windowtest.h"

#include "ui/paint/bandedstyle.h"
#include "ui/paint/boxtext.h"
#include "ui/paint/glyphwarmup.h"
#include "ui/paint/keptframestyle.h"
#include "ui/paint/programstyle.h"
#include "ui/textbox.h"

#include <QComboBox>
#include <QIcon>
#include <memory>
#include <QImage>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextBlock>
#include <QTextLayout>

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
    void bandedScrollBarLooksAsTheStyleDrawsIt_data();
    void bandedScrollBarLooksAsTheStyleDrawsIt();
    void keptScrollBarFollowsItsState();
    void boxScrollBarsLookAsTheStyleDrawsThem();
    void framesLookAsTheStyleDrawsThem_data();
    void framesLookAsTheStyleDrawsThem();
    void buttonsLookAsTheStyleDrawsThem_data();
    void buttonsLookAsTheStyleDrawsThem();
    void warmUpLeavesTheWindowAsItWas();
    void panelsDrawnInTheWarmUpLookAsTheStyleDrawsThem();
    void extensionIconIsTheStylesOwn();
    void firstTextsAreLaidOutForTheShownBox_data();
    void firstTextsAreLaidOutForTheShownBox();
    void newTextLeavesTheBoxAsSetPlainTextDoes_data();
    void newTextLeavesTheBoxAsSetPlainTextDoes();
    void newTextLeavesNoTraceOnScreen_data();
    void newTextLeavesNoTraceOnScreen();
    void screenShowsWhatTheWindowDrawsAfterEachClick();
    void scrolledExplanationShowsTheNextTextFromItsTop();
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

namespace {

QString Lines(int count, const QString &word)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << word + u' ' + QString::number(i);
    return lines.join(u'\n');
}

// A read-only box as the window makes them, shown at a size that holds a few lines.
std::unique_ptr<QPlainTextEdit> MakeBox()
{
    auto box = std::make_unique<QPlainTextEdit>();
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->resize(300, 90);
    box->show();
    return box;
}

} // namespace

namespace {

struct BarState
{
    Qt::Orientation orientation = Qt::Vertical;
    QSize size;
    int maximum = 0;
    int value = 0;
    bool enabled = true;
    bool pressSlider = false;
    int pageStep = 10;
    QColor colour; // of the bar's palette (its window and button roles); none: the application's
};

// A scroll bar in the given state, drawn by the given style, as the window shows it.
QImage DrawnBar(const BarState &state, QStyle *style)
{
    // The bar lies in a window of its own, as in the program: shown as a window itself, it
    // would be widened to the least width Windows gives a window (104 pixels and more).
    QWidget host;
    host.resize(state.size + QSize(160, 40));
    QScrollBar bar(state.orientation, &host);
    if (style)
        bar.setStyle(style);
    bar.setRange(0, state.maximum);
    bar.setPageStep(state.pageStep);
    bar.setValue(state.value);
    bar.setEnabled(state.enabled);
    if (state.colour.isValid()) {
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Window, state.colour);
        palette.setColor(QPalette::Button, state.colour);
        bar.setPalette(palette);
    }
    bar.setGeometry(QRect(QPoint(0, 0), state.size));
    host.show();
    if (state.pressSlider) {
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = state.orientation;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.value();
        option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.upsideDown = false;
        const QRect slider = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        QTest::mousePress(&bar, Qt::LeftButton, {}, slider.center());
    }
    return bar.grab().toImage();
}

} // namespace

void TestDisplay::bandedScrollBarLooksAsTheStyleDrawsIt_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("pressSlider");
    QTest::addColumn<int>("pageStep");

    const int rows = BandedScrollBarStyle::BandRows;
    const int vertical = Qt::Vertical;
    QTest::newRow("a bar shorter than a band") << vertical << QSize(16, rows - 7) << 5 << 2 << true << false << 10;
    QTest::newRow("a bar of exactly one band") << vertical << QSize(16, rows) << 5 << 0 << true << false << 10;
    QTest::newRow("a bar one row longer than a band") << vertical << QSize(16, rows + 1) << 5 << 5 << true << false << 10;
    QTest::newRow("a tall bar at its top") << vertical << QSize(16, 300) << 40 << 0 << true << false << 10;
    QTest::newRow("a tall bar half way") << vertical << QSize(16, 300) << 40 << 20 << true << false << 10;
    QTest::newRow("a tall bar at its end") << vertical << QSize(16, 301) << 40 << 40 << true << false << 10;
    QTest::newRow("a tall bar with nothing to scroll") << vertical << QSize(16, 250) << 0 << 0 << true << false << 10;
    QTest::newRow("a bar with nothing to scroll, a little taller than its ends")
        << vertical << QSize(16, 59) << 0 << 0 << true << false << 10;
    QTest::newRow("a disabled bar with nothing to scroll") << vertical << QSize(16, 251) << 0 << 0 << false << false << 10;
    QTest::newRow("a wide bar with nothing to scroll") << vertical << QSize(31, 400) << 0 << 0 << true << false << 10;
    // A text box's page step is the number of lines it shows: a bar kept from the row above
    // stands for these.
    QTest::newRow("nothing to scroll, a page of one line") << vertical << QSize(16, 250) << 0 << 0 << true << false << 1;
    QTest::newRow("nothing to scroll, a page of 23 lines") << vertical << QSize(16, 250) << 0 << 0 << true << false << 23;
    QTest::newRow("something to scroll, a page of one line") << vertical << QSize(16, 250) << 3 << 0 << true << false << 1;
    QTest::newRow("something to scroll, a page of 23 lines") << vertical << QSize(16, 250) << 3 << 0 << true << false << 23;
    QTest::newRow("a tall disabled bar") << vertical << QSize(16, 250) << 40 << 10 << false << false << 10;
    QTest::newRow("a tall bar while its slider is pressed") << vertical << QSize(16, 400) << 40 << 10 << true << true << 10;
    QTest::newRow("a wide horizontal bar") << int(Qt::Horizontal) << QSize(600, 16) << 40 << 30 << true << false << 10;
}

void TestDisplay::bandedScrollBarLooksAsTheStyleDrawsIt()
{
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(bool, pressSlider);
    QFETCH(int, pageStep);
    const BarState state{Qt::Orientation(orientation), size, maximum, value, enabled, pressSlider, pageStep, QColor()};
    // One style for every row, as in the window: a bar kept from an earlier row must not stand
    // for this one.
    static BandedScrollBarStyle banded(QStyleFactory::create(QApplication::style()->name()));

    const QImage expected = DrawnBar(state, nullptr);
    const QImage drawn = DrawnBar(state, &banded);
    const QImage again = DrawnBar(state, &banded);

    QCOMPARE(drawn.size(), size);
    QCOMPARE(drawn, expected);
    QCOMPARE(again, expected);
}

// A kept bar is shown again only in its own state: each change of value, range or enabling
// is drawn anew.
void TestDisplay::keptScrollBarFollowsItsState()
{
    BandedScrollBarStyle banded(QStyleFactory::create(QApplication::style()->name()));
    const QList<BarState> states = {
        {Qt::Vertical, QSize(16, 200), 0, 0, true, false, 10, QColor()},  {Qt::Vertical, QSize(16, 200), 30, 0, true, false, 10, QColor()},
        {Qt::Vertical, QSize(16, 200), 30, 29, true, false, 10, QColor()}, {Qt::Vertical, QSize(16, 200), 30, 29, false, false, 10, QColor()},
        {Qt::Vertical, QSize(16, 201), 30, 29, false, false, 10, QColor()}, {Qt::Vertical, QSize(16, 200), 0, 0, true, false, 10, QColor()},
        // Each bar resolves a palette of its own; other colours are another bar.
        {Qt::Vertical, QSize(16, 200), 0, 0, true, false, 10, QColor(0x30, 0x60, 0x90)},
        {Qt::Vertical, QSize(16, 200), 0, 0, true, false, 10, QColor(0x90, 0x60, 0x30)},
        {Qt::Vertical, QSize(16, 200), 0, 0, true, false, 10, QColor()},
    };
    // Windows' own style draws its bars from the system's theme, which ignores the palette's
    // colours and (Wine's) draws a disabled bar as an enabled one: there the states need not
    // look different, only as the style draws them.
    const bool themed = ProgramStyle::Key(QApplication::style()).compare(u"windowsvista"_s, Qt::CaseInsensitive) == 0;
    QImage previous;
    for (const BarState &state : states) {
        const QImage drawn = DrawnBar(state, &banded);
        QCOMPARE(drawn, DrawnBar(state, nullptr));
        if (!themed)
            QVERIFY(drawn != previous);
        previous = drawn;
    }
}

// The window's boxes draw their tall scroll bars as the application's style draws them.
void TestDisplay::boxScrollBarsLookAsTheStyleDrawsThem()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    w.form->resize(1600, 1000);
    QVERIFY(w.trigger(u"mnu_help_Odobr_uchebn"_s));
    QCoreApplication::processEvents();
    for (const QString &name : {u"Text_otg(0)"_s, u"Text_otg(1)"_s, u"Text_otg(7)"_s}) {
        QScrollBar *bar = w.find<QPlainTextEdit>(name)->verticalScrollBar();
        QStyle *windowStyle = bar->style();
        QVERIFY2(windowStyle != QApplication::style(), qPrintable(name));
        const QImage drawn = bar->grab().toImage();
        bar->setStyle(QApplication::style());
        const QImage expected = bar->grab().toImage();
        bar->setStyle(windowStyle);
        QCOMPARE(drawn, expected);
    }
    QVERIFY(w.find<QPlainTextEdit>(u"Text_otg(7)"_s)->verticalScrollBar()->height() > BandedScrollBarStyle::BandRows);
}

void TestDisplay::framesLookAsTheStyleDrawsThem_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<QSize>>("sizes");
    const QList<QSize> textBoxSizes{QSize(300, 120), QSize(301, 57), QSize(1500, 33)};
    const QList<QSize> lineEditSizes{QSize(300, 40), QSize(301, 27), QSize(1200, 33), QSize(34, 27), QSize(35, 40)};
    for (const QString &box : {u"Text_otg(0)"_s, u"Text_otg(3)"_s, u"Text_otg(7)"_s, u"Text_Dru(5)"_s, u"Text_Dru(0)"_s,
                               u"Text_Dru(1)"_s, u"Text_Dru(4)"_s}) {
        const QList<QSize> sizes = box.startsWith(u"Text_otg") || box == u"Text_Dru(5)" ? textBoxSizes : lineEditSizes;
        QTest::newRow(qPrintable(box)) << box << false << true << sizes;
        QTest::newRow(qPrintable(box + u" with the focus"_s)) << box << true << true << sizes;
        QTest::newRow(qPrintable(box + u" disabled"_s)) << box << false << false << sizes;
    }
}

// The window's text boxes draw their frames, and its line edits their panels over what lies
// beneath them, with the pixels the application's style draws, in each state, at each size
// and again from what they kept.
void TestDisplay::framesLookAsTheStyleDrawsThem()
{
    QFETCH(QString, box);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(QList<QSize>, sizes);
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    auto *edit = w.find<QWidget>(box);
    QVERIFY(edit);
    QStyle *windowStyle = edit->style();
    QVERIFY(dynamic_cast<KeptFrameStyle *>(windowStyle));
    QWidget *surface = edit->parentWidget();
    surface->window()->show();
    edit->show();
    if (focused)
        edit->setFocus();
    edit->setEnabled(enabled);
    for (const QSize size : sizes) {
        edit->resize(size);
        QCoreApplication::processEvents();
        const QRect place = edit->geometry();
        QCOMPARE(place.size(), size);
        const QImage drawn = surface->grab(place).toImage();
        const QImage again = surface->grab(place).toImage();
        edit->setStyle(QApplication::style());
        const QImage expected = surface->grab(place).toImage();
        edit->setStyle(windowStyle);
        QCOMPARE(drawn, expected);
        QCOMPARE(again, expected);
    }
}

void TestDisplay::buttonsLookAsTheStyleDrawsThem_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption"); // "" keeps the button's own
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("checked");
    // A caption, an icon, the bold "?", a caption changed in the run, and an answer's button.
    for (const QString &button : {u"cmdTest(1)"_s, u"cmdTest(4)"_s, u"cmdTest(5)"_s, u"Otgowor(2)"_s}) {
        QTest::newRow(qPrintable(button)) << button << QString() << false << true << false << false;
        QTest::newRow(qPrintable(button + u" with the focus"_s)) << button << QString() << true << true << false << false;
        QTest::newRow(qPrintable(button + u" disabled"_s)) << button << QString() << false << false << false << false;
        QTest::newRow(qPrintable(button + u" pressed"_s)) << button << QString() << true << true << true << false;
    }
    QTest::newRow("cmdTest(0) as \"Помощ\"") << u"cmdTest(0)"_s << u"Помощ"_s << true << true << false << false;
    QTest::newRow("Otgowor(2) chosen") << u"Otgowor(2)"_s << QString() << true << true << false << true;
    QTest::newRow("Otgowor(2) chosen and locked") << u"Otgowor(2)"_s << QString() << false << false << false << true;
}

// The window's buttons and answers, kept whole for each state, show the pixels the
// application's style draws, at each size, and again from what they kept.
void TestDisplay::buttonsLookAsTheStyleDrawsThem()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(bool, down);
    QFETCH(bool, checked);
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    auto *control = w.find<QAbstractButton>(button);
    QVERIFY(control);
    QStyle *windowStyle = control->style();
    QVERIFY(dynamic_cast<KeptFrameStyle *>(windowStyle));
    QWidget *surface = control->parentWidget();
    surface->window()->show();
    control->show();
    if (!caption.isEmpty())
        control->setText(caption);
    control->setEnabled(true);
    if (checked) {
        control->setCheckable(true);
        control->setChecked(true);
    }
    if (focused)
        control->setFocus();
    control->setDown(down);
    control->setEnabled(enabled);
    const QSize designSize = control->size();
    for (const QSize size : {designSize, designSize + QSize(31, 7), designSize * 2}) {
        control->resize(size);
        QCoreApplication::processEvents();
        const QRect place = control->geometry();
        const QImage drawn = surface->grab(place).toImage();
        const QImage again = surface->grab(place).toImage();
        control->setStyle(QApplication::style());
        const QImage expected = surface->grab(place).toImage();
        control->setStyle(windowStyle);
        QCOMPARE(drawn, expected);
        QCOMPARE(again, expected);
    }
}

// The texts drawn off screen once the student starts to register change nothing the
// window shows, and the work comes to its end.
void TestDisplay::warmUpLeavesTheWindowAsItWas()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    auto *warmUp = w.form->findChild<GlyphWarmUp *>();
    QVERIFY(warmUp);
    QCoreApplication::processEvents();
    const QImage before = w.form->grab().toImage();
    QVERIFY(!warmUp->finished());
    w.enterName(u"Иван"_s);
    QTRY_VERIFY(warmUp->finished());
    w.enterName(QString());
    QCoreApplication::processEvents();
    QCOMPARE(w.form->grab().toImage(), before);
    QCOMPARE(w.text(u"Text_otg(0)"_s), u"Тук се изписва текстът на задавания въпрос\n"_s);
}

// The panels the warm-up drew off screen for the states the buttons, line edits and combo
// boxes were not in are the style's own: each control shown in such a state looks as the
// style draws it afresh.
void TestDisplay::panelsDrawnInTheWarmUpLookAsTheStyleDrawsThem()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    w.form->show();
    auto *warmUp = w.form->findChild<GlyphWarmUp *>();
    QVERIFY(warmUp);
    QCoreApplication::processEvents();
    w.enterName(u"Иван"_s);
    QTRY_VERIFY(warmUp->finished());
    QList<QWidget *> controls;
    for (QPushButton *button : w.form->findChildren<QPushButton *>())
        controls << button;
    for (QLineEdit *line : w.form->findChildren<QLineEdit *>())
        controls << line;
    for (QComboBox *combo : w.form->findChildren<QComboBox *>())
        controls << combo;
    int checked = 0;
    for (QWidget *control : controls) {
        if (!control->isVisible() || !control->parentWidget())
            continue;
        const bool wasEnabled = control->isEnabled();
        control->setEnabled(!wasEnabled);
        QCoreApplication::processEvents();
        const QRect place = control->geometry();
        const QImage drawn = control->parentWidget()->grab(place).toImage();
        QStyle *own = control->style();
        QPixmapCache::clear();
        control->setStyle(QApplication::style());
        const QImage expected = control->parentWidget()->grab(place).toImage();
        control->setStyle(own == QApplication::style() ? nullptr : own);
        control->setEnabled(wasEnabled);
        QVERIFY2(drawn == expected, qPrintable(control->objectName()));
        ++checked;
    }
    QVERIFY(checked >= 12);
}

// The menu bar's extension icon, fetched only when it is used, is the style's own at every
// size, and the application's style draws as the style it stands for.
void TestDisplay::extensionIconIsTheStylesOwn()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    auto *program = dynamic_cast<ProgramStyle *>(QApplication::style());
    QVERIFY(program);
    std::unique_ptr<QStyle> own(QStyleFactory::create(ProgramStyle::Key(program)));
    QVERIFY(own);
    QCOMPARE(own->name().toLower(), ProgramStyle::Key(program).toLower());
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon deferred = program->standardIcon(which, nullptr, w.form.get());
        const QIcon expected = own->standardIcon(which);
        QVERIFY(!deferred.isNull());
        QCOMPARE(deferred.availableSizes(), expected.availableSizes());
        for (const QSize size : {QSize(8, 16), QSize(16, 32), QSize(24, 24)}) {
            QCOMPARE(deferred.actualSize(size), expected.actualSize(size));
            QCOMPARE(deferred.pixmap(size).toImage(), expected.pixmap(size).toImage());
            QCOMPARE(deferred.pixmap(size, QIcon::Disabled).toImage(), expected.pixmap(size, QIcon::Disabled).toImage());
        }
    }
    QCOMPARE(program->standardPalette(), own->standardPalette());
    QCOMPARE(program->pixelMetric(QStyle::PM_ScrollBarExtent), own->pixelMetric(QStyle::PM_ScrollBarExtent));
}

namespace {

// Where each line of each block of a box's text starts, as the box has laid it out.
QList<QList<int>> LineStarts(const QPlainTextEdit *box)
{
    QList<QList<int>> starts;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        QList<int> lines;
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines << layout->lineAt(i).textStart();
        starts << lines;
    }
    return starts;
}

} // namespace

void TestDisplay::firstTextsAreLaidOutForTheShownBox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<double>("scale"); // of the window's design size
    for (double scale : {1.0, 1.6}) {
        const QString size = scale == 1.0 ? u"at its design size"_s : u"larger than designed"_s;
        for (const QString &box : {u"Text_otg(0)"_s, u"Text_otg(1)"_s, u"Text_otg(3)"_s, u"Text_otg(7)"_s})
            QTest::newRow(qPrintable(box + u" of a window "_s + size)) << box << scale;
    }
}

// The start screen's texts go into their boxes before the window has its shown size; shown,
// each box has its text broken into lines for its own width and shows it from the start, as
// a text the toolkit is given at that size.
void TestDisplay::firstTextsAreLaidOutForTheShownBox()
{
    QFETCH(QString, box);
    QFETCH(double, scale);
    WindowFixture w;
    w.writeConfig(Settings());
    w.form = std::make_unique<MainForm>(w.platform, w.bank);
    QVERIFY(w.form->Load());
    w.form->resize((QSizeF(w.form->size()) * scale).toSize());
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QCoreApplication::processEvents();
    auto *shown = w.find<TextBox>(box);
    QVERIFY(shown);
    QVERIFY(shown->isVisible());

    QPlainTextEdit reference;
    reference.setAttribute(Qt::WA_DontShowOnScreen);
    reference.setReadOnly(true);
    reference.setVerticalScrollBarPolicy(shown->verticalScrollBarPolicy());
    reference.setHorizontalScrollBarPolicy(shown->horizontalScrollBarPolicy());
    reference.setFont(shown->shownFont());
    reference.resize(shown->size());
    reference.show();
    reference.setPlainText(shown->toPlainText());
    QCoreApplication::processEvents();
    QCOMPARE(reference.viewport()->width(), shown->viewport()->width());

    QCOMPARE(LineStarts(shown), LineStarts(&reference));
    QVERIFY2(LineStarts(shown).size() > 1, "the box has no text to break into lines");
    QCOMPARE(shown->textCursor().position(), 0);
    QCOMPARE(shown->textCursor().hasSelection(), false);
    QCOMPARE(shown->verticalScrollBar()->value(), 0);
    QCOMPARE(shown->verticalScrollBar()->maximum(), reference.verticalScrollBar()->maximum());
    QCOMPARE(shown->document()->isUndoAvailable(), false);
    QCOMPARE(shown->document()->isModified(), false);

    // A text given later comes in at the start too.
    QVERIFY(w.trigger(u"mnu_help_Ochakw_rez"_s));
    QCOMPARE(w.find<QPlainTextEdit>(u"Text_otg(7)"_s)->textCursor().position(), 0);
}

void TestDisplay::newTextLeavesTheBoxAsSetPlainTextDoes_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("gesture"); // on the old text: see below, or "" for none

    const QString longText = Lines(40, u"ред"_s);
    QTest::newRow("a box scrolled by its bar shows the new text from the top")
        << longText << Lines(30, u"нов"_s) << u"scroll bar"_s;
    QTest::newRow("a long text scrolled to its end gives way to one shown from the top")
        << longText << Lines(30, u"нов"_s) << u"cursor to the end"_s;
    QTest::newRow("a short text replaces a scrolled long one") << longText << u"кратък текст"_s << u"scroll bar"_s;
    QTest::newRow("an empty text clears a scrolled box") << longText << QString() << u"scroll bar"_s;
    QTest::newRow("a cursor inside the old text comes back to the start")
        << longText << u"един ред"_s << u"cursor inside"_s;
    QTest::newRow("a selection of the old text is dropped") << longText << Lines(3, u"избор"_s) << u"select"_s;
    QTest::newRow("an edit of the old text cannot be undone") << u"стар"_s << u"нов"_s << u"edit"_s;
    QTest::newRow("lines after a single line") << u"въпрос"_s << u"първи\nвтори\n"_s << QString();
    QTest::newRow("a text after an empty box, ending with a line break")
        << QString() << u"въпрос\n"_s << QString();
    QTest::newRow("the same text again") << u"същият"_s << u"същият"_s << QString();
}

void TestDisplay::newTextLeavesTheBoxAsSetPlainTextDoes()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, gesture);
    // The toolkit's way on one box, the window's on its twin.
    auto reference = MakeBox();
    auto box = MakeBox();
    for (QPlainTextEdit *b : {reference.get(), box.get()}) {
        b->setPlainText(before);
        QTextCursor cursor = b->textCursor();
        if (gesture == u"scroll bar") {
            b->verticalScrollBar()->setValue(b->verticalScrollBar()->maximum());
            QVERIFY(b->verticalScrollBar()->value() > 0);
        } else if (gesture == u"cursor to the end") {
            cursor.movePosition(QTextCursor::End);
            b->setTextCursor(cursor);
            QVERIFY(b->verticalScrollBar()->value() > 0);
        } else if (gesture == u"cursor inside") {
            cursor.setPosition(int(before.size() / 2));
            b->setTextCursor(cursor);
        } else if (gesture == u"select") {
            cursor.select(QTextCursor::Document);
            b->setTextCursor(cursor);
        } else if (gesture == u"edit") {
            cursor.insertText(u"правка"_s);
            QVERIFY(b->document()->isUndoAvailable());
        }
    }

    reference->setPlainText(after);
    SetBoxText(box.get(), after);
    QCoreApplication::processEvents();

    QCOMPARE(box->toPlainText(), after);
    QCOMPARE(box->blockCount(), reference->blockCount());
    QCOMPARE(box->textCursor().position(), 0);
    QCOMPARE(box->textCursor().hasSelection(), false);
    QCOMPARE(box->verticalScrollBar()->value(), reference->verticalScrollBar()->value());
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    QCOMPARE(box->verticalScrollBar()->maximum(), reference->verticalScrollBar()->maximum());
    QCOMPARE(box->document()->isUndoAvailable(), false);
    QCOMPARE(box->document()->isRedoAvailable(), false);
    QCOMPARE(box->document()->isModified(), reference->document()->isModified());
    QCOMPARE(box->document()->isUndoRedoEnabled(), reference->document()->isUndoRedoEnabled());
    // The same pixels, and again in a new font (a marked choice's): the glyphs the box keeps
    // with its lines are shaped anew.
    QCOMPARE(box->grab().toImage(), reference->grab().toImage());
    for (QPlainTextEdit *b : {reference.get(), box.get()}) {
        QFont font = b->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 3);
        b->setFont(font);
    }
    QCoreApplication::processEvents();
    QCOMPARE(box->grab().toImage(), reference->grab().toImage());
}

void TestDisplay::newTextLeavesNoTraceOnScreen_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("scrolled"); // the old text scrolled to its end
    const QString tall = Lines(40, u"ред"_s);
    QTest::newRow("many lines give way to one") << Lines(6, u"стар"_s) << u"нов"_s << false;
    QTest::newRow("one line gives way to many") << u"стар"_s << Lines(6, u"нов"_s) << false;
    QTest::newRow("a text fills an empty box") << QString() << Lines(3, u"нов"_s) << false;
    QTest::newRow("a text leaves the box empty") << Lines(3, u"стар"_s) << QString() << false;
    QTest::newRow("a long line, broken, gives way to a short one")
        << QString(u"дълъг ред "_s).repeated(30) << u"кратък"_s << false;
    QTest::newRow("a scrolled text gives way to a short one") << tall << u"кратък"_s << true;
    QTest::newRow("a text too tall for the box gives way to another") << tall << Lines(30, u"нов"_s) << false;
}

// A new text draws again only the band of the box its lines or the old ones cover: what the
// screen shows then is what the box draws afresh, with no trace of the old text.
void TestDisplay::newTextLeavesNoTraceOnScreen()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, scrolled);
    auto box = MakeBox();
    box->resize(300, 200);
    SetBoxText(box.get(), before);
    if (scrolled)
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    SetBoxText(box.get(), after);
    QCoreApplication::processEvents();
    const QImage onScreen = box->screen()->grabWindow(box->winId()).toImage();
    const QImage fresh = box->grab().toImage();
    QVERIFY(!onScreen.isNull());
    QCOMPARE(onScreen.convertToFormat(fresh.format()), fresh);
}

// Through a run clicked with the mouse, the screen shows after each click what the window
// draws afresh: the boxes that draw only the band of their new lines, the kept buttons and
// panels, the kept scroll bars leave nothing of an earlier state behind.
void TestDisplay::screenShowsWhatTheWindowDrawsAfterEachClick()
{
    WindowFixture w;
    QString differs;
    const int clicked = ClickThroughARun(w, [&w, &differs](const QString &name) {
        const QImage onScreen = w.form->screen()->grabWindow(w.form->winId()).toImage();
        const QImage fresh = w.form->grab().toImage();
        if (onScreen.convertToFormat(fresh.format()) != fresh)
            differs = name;
        return differs.isEmpty();
    });
    QVERIFY2(differs.isEmpty(), qPrintable(u"after "_s + differs));
    QVERIFY(clicked >= 9);
}

// The explanation box takes every help text from its first line, however far the previous
// one was scrolled.
void TestDisplay::scrolledExplanationShowsTheNextTextFromItsTop()
{
    WindowFixture w;
    w.writeConfig(Settings());
    QVERIFY(w.start());
    auto *box = w.find<QPlainTextEdit>(u"Text_otg(7)"_s);
    QVERIFY(box);
    QVERIFY(w.trigger(u"mnu_help_Odobr_uchebn"_s));
    QCOMPARE(box->toPlainText(), w.bank.answerList(0).join(u'\n') + u'\n');
    QScrollBar *bar = box->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the textbook list fits the box: the test cannot scroll it");
    bar->setValue(bar->maximum());

    QVERIFY(w.trigger(u"mnu_help_Ochakw_rez"_s));

    QCOMPARE(box->toPlainText(), w.bank.questionText(0));
    QCOMPARE(bar->value(), 0);
    QCOMPARE(box->textCursor().position(), 0);
}

QTEST_MAIN(TestDisplay)
#include "tst_display.moc"
