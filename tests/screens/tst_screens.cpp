// The real window, maximised on the screen this run was given: its controls keep their design
// proportions, stay inside the window and off each other except where the design lays them
// over each other, the option buttons stand beside their choices, the ribbons keep to their
// columns, and the shipped texts are shown whole at the shipped font sizes.
#include "screencheck.h"
#include "shippedwindow.h"

#include "assess/score.h"
#include "config/configfile.h"
#include "layout/layout.h"
#include "run/display.h"
#include "ui/paint/boxtext.h"
#include "ui/textbox.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

using Pair = QPair<QString, QString>;

// The smallest screen, in device-independent pixels, on which the option buttons are large
// enough for the style's round indicator. Below it (1024 x 768 and 1366 x 768 at 150 % or
// 200 %, 1920 x 1080 at 200 %) the buttons shrink with the window and the indicator does not.
constexpr QSize RoomyScreen(1024, 720);

// Pairs of the window's controls that the design lays over each other, each pair in slot order.
const QList<Pair> DesignedOverlaps = {
    // The hidden start instructions lie over the top of the time ribbon.
    {u"Text_Dru(5)"_s, u"Shape_Lenta(0)"_s},
    // The time label's lower left corner lies over the right end of the bottom ribbon.
    {u"Label1(0)"_s, u"Shape_Lenta(5)"_s},
    // Within each ribbon the bars meet over each other: time left and time used by 20 twips,
    // the wrong and right answer bars start on one rectangle, the done bar grows from inside
    // the left end of the remaining one.
    {u"Shape_Lenta(0)"_s, u"Shape_Lenta(1)"_s},
    {u"Shape_Lenta(2)"_s, u"Shape_Lenta(3)"_s},
    {u"Shape_Lenta(5)"_s, u"Shape_Lenta(6)"_s},
};

// With three choices the explanation box moves up into the hidden rows of choices 5 and 6.
const QList<Pair> ShippedTestOverlaps = {
    {u"Text_otg(5)"_s, u"Text_otg(7)"_s},
    {u"Text_otg(6)"_s, u"Text_otg(7)"_s},
};

// While a ribbon advances, rounding each bar's top and height to pixels on its own can make
// the answer ribbon's white bar and the bar that grows against it share a pixel row.
const QList<Pair> RibbonNeighbours = {
    {u"Shape_Lenta(2)"_s, u"Shape_Lenta(4)"_s},
    {u"Shape_Lenta(3)"_s, u"Shape_Lenta(4)"_s},
};

// The controls the layout places directly on the window, and those inside a container.
QStringList LaidOutControls(bool nested)
{
    QStringList names;
    for (const auto &slot : DesignSlots()) {
        if (slot && slot->container.isEmpty() != nested)
            names << slot->objectName();
    }
    return names;
}

// The design rectangle of a control for the shipped test: the explanation box takes the
// place of the hidden choice rows, and with 3 choices or fewer the question box the rows the
// explanation box leaves free.
QRectF ShippedDesignRect(int slot)
{
    return LaidOutRect(slot, BuiltinBank().choiceCount());
}

// The screen this run was started on, "1366x768@150" (native pixels and scaling in per cent);
// nothing when the run was started by hand.
struct AskedScreen
{
    QSize native;
    int percent = 100;
};

std::optional<AskedScreen> ScreenAskedFor()
{
    static const QRegularExpression form(u"^(\\d+)x(\\d+)@(\\d+)$"_s);
    const auto match = form.match(qEnvironmentVariable("DLT_SCREEN"));
    if (!match.hasMatch())
        return std::nullopt;
    return AskedScreen{QSize(match.captured(1).toInt(), match.captured(2).toInt()), match.captured(3).toInt()};
}

bool IsRoomy(const QWidget *window)
{
    const QSize size = window->screen()->availableGeometry().size();
    return size.width() >= RoomyScreen.width() && size.height() >= RoomyScreen.height();
}

QString Describe(const QList<Pair> &pairs)
{
    QStringList parts;
    for (const Pair &p : pairs)
        parts << p.first + u" / "_s + p.second;
    return parts.join(u", "_s);
}

// The window's client area in twips.
QSizeF ClientTwips(const ShippedWindow &w)
{
    return PixelsToTwips(w.surface()->size());
}

// The controls' fonts as designed.
struct DesignFont
{
    double points;
    bool bold = false;
    bool italic = false;
};

const std::map<QString, DesignFont> &DesignFonts()
{
    static const std::map<QString, DesignFont> fonts = [] {
        std::map<QString, DesignFont> f;
        f[u"Text_otg(0)"_s] = {12, true};
        for (int slot = 1; slot <= 6; ++slot)
            f[u"Text_otg(%1)"_s.arg(slot)] = {12};
        f[u"Text_otg(7)"_s] = {12, true, true};
        for (int i = 0; i <= 4; ++i)
            f[u"cmdTest(%1)"_s.arg(i)] = {12};
        f[u"cmdTest(5)"_s] = {24, true};
        for (int slot = 1; slot <= 6; ++slot)
            f[u"Otgowor(%1)"_s.arg(slot)] = {8.25};
        f[u"Label1(0)"_s] = {12};
        f[u"Label1(1)"_s] = {12};
        f[u"Text_Dru(0)"_s] = {11.25};
        for (int i = 1; i <= 5; ++i)
            f[u"Text_Dru(%1)"_s.arg(i)] = {12};
        f[u"klas(0)"_s] = {12};
        f[u"klas(1)"_s] = {12};
        return f;
    }();
    return fonts;
}

// The one-line boxes and the combo boxes, whose font may be a pixel or more smaller still
// where their text needs it.
bool FitsItsText(const QWidget *control)
{
    return qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control);
}

// How far the run has gone when a check looks at the window.
enum class Stage { StartScreen, FirstQuestion, AllWrong, AllRight };

// Answers every question (all with a wrong or all with the right choice), asks for the grade
// on each, lets 15 seconds pass on each (under the demo's 10 a question the penalty hold
// would cover the window in dots), runs the last question's clock out and ends the program
// through "Изход", which writes the report and fills the bottom ribbon.
bool AnswerEveryQuestion(ShippedWindow &w, bool right)
{
    const RunState &run = w.form->run();
    for (int position = 1; position <= run.QuestionCount; ++position) {
        if (run.counters.Position != position)
            return false;
        const int correct = run.CorrectChoice[run.counters.CurrentQuestion];
        const int slot = right ? correct : correct % run.ChoiceCount + 1;
        if (!w.choose(slot) || !w.click(u"cmdTest(1)"_s))
            return false;
        w.tick(position < run.QuestionCount ? 15 : run.LimitSeconds + 5);
        if (position < run.QuestionCount && !w.click(u"cmdTest(4)"_s))
            return false;
    }
    w.answer({true});
    return w.trigger(u"mnuKrajtest"_s) && w.platform.ended == 1;
}

bool BringTo(ShippedWindow &w, Stage stage)
{
    if (!w.open())
        return false;
    switch (stage) {
    case Stage::StartScreen:
        return true;
    case Stage::FirstQuestion:
        return w.registerStudent();
    case Stage::AllWrong:
    case Stage::AllRight:
        return w.registerStudent() && AnswerEveryQuestion(w, stage == Stage::AllRight);
    }
    return false;
}

void AddStageRows()
{
    QTest::addColumn<Stage>("stage");
    QTest::newRow("on the start screen") << Stage::StartScreen;
    QTest::newRow("with the first question") << Stage::FirstQuestion;
    QTest::newRow("after a run answered all wrong") << Stage::AllWrong;
    QTest::newRow("after a run answered all right") << Stage::AllRight;
}

// The shipped grade scale, from the demo configuration.
GradeScale ShippedGrades()
{
    QFile file(QStringLiteral(DLT_DEMO_CFG));
    ConfigData data;
    if (!file.open(QIODevice::ReadOnly) || ReadConfig(file, data) != ConfigStatus::Ok)
        return {};
    ResetGradeScale(data.grades);
    return data.grades;
}

Settings ShippedSettings()
{
    QFile file(QStringLiteral(DLT_DEMO_CFG));
    ConfigData data;
    if (!file.open(QIODevice::ReadOnly) || ReadConfig(file, data) != ConfigStatus::Ok)
        return {};
    return data.settings;
}

// The screens on which every question must be readable whole without scrolling: 1024 x 705
// device-independent pixels and larger, what a 768-pixel screen leaves a maximised window
// under a taskbar and a title bar.
constexpr QSize WholeQuestionScreen(1024, 705);

bool ShowsWholeQuestions(const QWidget *window)
{
    const QSize size = window->screen()->geometry().size();
    return size.width() >= WholeQuestionScreen.width() && size.height() >= WholeQuestionScreen.height();
}

// The banks whose questions the window is walked through: the one built in and the test banks.
const TestBank *BankNamed(const QString &name)
{
    static std::map<QString, std::optional<TestBank>> loaded;
    if (name.isEmpty())
        return &BuiltinBank();
    auto &bank = loaded[name];
    if (!bank)
        bank = TestBank::load(QStringLiteral(DLT_TEST_DATA "/../data/") + name);
    return bank ? &*bank : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Stage)

class ScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void runsOnTheScreenAskedFor();
    void designFontHasTheMetricsOfTimesNewRoman();
    void windowFillsTheScreen();
    void controlsKeepTheirDesignProportions_data();
    void controlsKeepTheirDesignProportions();
    void designedOverlapsAreThoseOfTheSlotTable();
    void controlsStayInsideTheWindow_data();
    void controlsStayInsideTheWindow();
    void onlyDesignedOverlaps_data();
    void onlyDesignedOverlaps();
    void optionButtonsBesideTheirChoices_data();
    void optionButtonsBesideTheirChoices();
    void ribbonsKeepToTheirColumns_data();
    void ribbonsKeepToTheirColumns();
    void measureAgreesWithTheBox_data();
    void measureAgreesWithTheBox();
    void shippedTextsFitTheirBoxes_data();
    void shippedTextsFitTheirBoxes();
    void everyQuestionIsShownWhole_data();
    void everyQuestionIsShownWhole();
    void fontsFollowTheWindow_data();
    void fontsFollowTheWindow();
    void chosenSizeIsScaledAndKept();

private:
    // The checks only look at the window: each stage's window is built once and shared.
    ShippedWindow *windowAt(Stage stage);

    std::map<Stage, std::unique_ptr<ShippedWindow>> m_windows;
};

ShippedWindow *ScreenTest::windowAt(Stage stage)
{
    auto &window = m_windows[stage];
    if (!window) {
        window = std::make_unique<ShippedWindow>();
        if (!BringTo(*window, stage)) {
            window.reset();
            return nullptr;
        }
    }
    return window.get();
}

void ScreenTest::runsOnTheScreenAskedFor()
{
    const auto asked = ScreenAskedFor();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!asked)
        QSKIP("started without DLT_SCREEN: the checks run on the platform's own screen");
    // Qt takes the scaling from the logical dots per inch and works in device-independent
    // pixels of 1/96 inch, so the fonts' points keep their size in pixels.
    const double scale = asked->percent / 100.0;
    QCOMPARE(screen->devicePixelRatio(), scale);
    QCOMPARE(screen->logicalDotsPerInch(), 96.0);
    QCOMPARE(screen->geometry().width(), qRound(asked->native.width() / scale));
    QCOMPARE(screen->geometry().height(), qRound(asked->native.height() / scale));
}

void ScreenTest::designFontHasTheMetricsOfTimesNewRoman()
{
    // The boxes were sized for Times New Roman; a substitute of other widths (DejaVu Serif is
    // a sixth wider) cuts the grade and percentage off on a 1024 x 768 screen. Liberation
    // Serif (Debian's fonts-liberation2) and Tinos share its metrics.
    ShippedWindow *window = windowAt(Stage::StartScreen);
    QVERIFY(window);
    const QString family = QFontInfo(window->find<QWidget>(u"Text_otg(1)"_s)->font()).family();
    const QStringList sameMetrics = {u"Times New Roman"_s, u"Liberation Serif"_s, u"Tinos"_s};
    QVERIFY2(sameMetrics.contains(family), qPrintable(u"Times New Roman is drawn with "_s + family));
}

void ScreenTest::windowFillsTheScreen()
{
    ShippedWindow *window = windowAt(Stage::StartScreen);
    QVERIFY(window);
    ShippedWindow &w = *window;
    const QRect screen = w.form->screen()->availableGeometry();
    // A fractional scaling leaves the window a device-independent pixel short of the screen.
    const QRect frame = w.form->frameGeometry();
    QVERIFY2(screen.contains(frame),
             qPrintable(u"%1 on a screen of %2"_s.arg(QDebug::toString(frame), QDebug::toString(screen))));
    QVERIFY(frame.width() >= screen.width() - 1);
    QVERIFY(frame.height() >= screen.height() - 1);
    // The client area is the window less its menu bar.
    QCOMPARE(w.surface()->width(), w.form->width());
    QVERIFY(w.surface()->height() < w.form->height());
}

void ScreenTest::controlsKeepTheirDesignProportions_data()
{
    QTest::addColumn<int>("slot");
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        if (const auto &control = DesignSlots()[slot])
            QTest::newRow(qPrintable(control->objectName() + u" keeps its design proportion"_s)) << slot;
    }
}

void ScreenTest::controlsKeepTheirDesignProportions()
{
    QFETCH(int, slot);
    ShippedWindow *window = windowAt(Stage::StartScreen);
    QVERIFY(window);
    ShippedWindow &w = *window;
    const DesignControl &design = *DesignSlots()[slot];
    auto *control = w.find<QWidget>(design.objectName());
    QVERIFY(control);

    // Design twips to this client area's pixels, independent of any twips-per-pixel: every
    // coordinate within a pixel of its proportional place, relative to its container.
    const double sx = w.surface()->width() / double(DesignClientWidth);
    const double sy = w.surface()->height() / double(DesignClientHeight);
    const QRectF expected = ShippedDesignRect(slot);
    QPoint origin;
    if (!design.container.isEmpty())
        origin = w.find<QWidget>(design.container)->contentsRect().topLeft();
    const QRect actual = control->geometry().translated(-origin);
    const auto near = [](double a, double b) { return qAbs(a - b) <= 1.0; };
    const QString where = u"%1 at %2, expected %3 %4 %5 x %6"_s.arg(design.objectName(), QDebug::toString(actual))
                              .arg(expected.left() * sx).arg(expected.top() * sy).arg(expected.width() * sx)
                              .arg(expected.height() * sy);
    QVERIFY2(near(actual.x(), expected.left() * sx), qPrintable(where));
    QVERIFY2(near(actual.y(), expected.top() * sy), qPrintable(where));
    QVERIFY2(near(actual.width(), expected.width() * sx), qPrintable(where));
    // A combo box keeps the height its font gives it.
    if (std::find(std::begin(ComboSlots), std::end(ComboSlots), slot) != std::end(ComboSlots))
        QCOMPARE(actual.height(), control->sizeHint().height());
    else
        QVERIFY2(near(actual.height(), expected.height() * sy), qPrintable(where));
}

void ScreenTest::designedOverlapsAreThoseOfTheSlotTable()
{
    // Every pair of the window's own controls whose design rectangles share an area.
    QList<Pair> table;
    const auto &design = DesignSlots();
    for (int a = 0; a < LayoutSlotCount; ++a) {
        for (int b = a + 1; b < LayoutSlotCount; ++b) {
            if (design[a] && design[b] && design[a]->container.isEmpty() && design[b]->container.isEmpty()
                    && design[a]->rect.intersects(design[b]->rect))
                table.append({design[a]->objectName(), design[b]->objectName()});
        }
    }
    const auto sorted = [](QList<Pair> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    QCOMPARE(sorted(table), sorted(DesignedOverlaps));

    // The shipped test's controls where they are laid out (the explanation box moved up, with
    // three choices the question box grown and the choices moved down) meet as designed, and
    // the explanation box meets only the hidden choice rows.
    const int choices = BuiltinBank().choiceCount();
    const auto hiddenRow = [&](int slot) { return slot > choices && slot <= 6; };
    QList<Pair> moved;
    for (int a = 0; a < LayoutSlotCount; ++a) {
        for (int b = a + 1; b < LayoutSlotCount; ++b) {
            if (!design[a] || !design[b] || !design[a]->container.isEmpty() || !design[b]->container.isEmpty()
                || !ShippedDesignRect(a).intersects(ShippedDesignRect(b)))
                continue;
            const Pair pair{design[a]->objectName(), design[b]->objectName()};
            if (!DesignedOverlaps.contains(pair) && (b == ExplanationSlot || !(hiddenRow(a) || hiddenRow(b))))
                moved.append(pair);
        }
    }
    QCOMPARE(sorted(moved), sorted(ShippedTestOverlaps));
}

void ScreenTest::controlsStayInsideTheWindow_data()
{
    AddStageRows();
}

void ScreenTest::controlsStayInsideTheWindow()
{
    QFETCH(Stage, stage);
    ShippedWindow *window = windowAt(stage);
    QVERIFY(window);
    ShippedWindow &w = *window;
    QStringList outside;
    for (QWidget *control : VisibleControls(w.surface(), LaidOutControls(false))) {
        if (!w.surface()->rect().contains(control->geometry()))
            outside << control->objectName() + u" "_s + QDebug::toString(control->geometry());
    }
    // The option buttons within their frame, the scroll bars within the picture box. A
    // container's design coordinates start at its client area but span its outer size: each
    // scroll bar ends where the box does in the design, so its far end may lie over the box's
    // border and under its edge by that border's width, and by a pixel where its offset and
    // its length round up.
    for (QWidget *control : VisibleControls(w.surface(), LaidOutControls(true))) {
        const QWidget *container = control->parentWidget();
        const QRect designSpace(container->contentsRect().topLeft(), container->size() + QSize(1, 1));
        if (!designSpace.contains(control->geometry()))
            outside << control->objectName() + u" "_s + QDebug::toString(control->geometry());
    }
    QVERIFY2(outside.isEmpty(), qPrintable(u"outside the client area "_s + QDebug::toString(w.surface()->rect())
                                           + u": "_s + outside.join(u", "_s)));
}

void ScreenTest::onlyDesignedOverlaps_data()
{
    AddStageRows();
}

void ScreenTest::onlyDesignedOverlaps()
{
    QFETCH(Stage, stage);
    ShippedWindow *window = windowAt(stage);
    QVERIFY(window);
    ShippedWindow &w = *window;
    QList<Pair> allowed = DesignedOverlaps + ShippedTestOverlaps + RibbonNeighbours;
    QList<Pair> unexpected;
    for (const Pair &pair : Overlaps(w.surface(), LaidOutControls(false))) {
        if (allowed.contains(pair))
            continue;
        // A combo box keeps its font's height: on a window smaller than the design it may
        // reach down into the control below it. Its proportional height must not.
        const int combo = pair.first.startsWith(u"klas") ? 0 : pair.second.startsWith(u"klas") ? 1 : -1;
        if (combo >= 0) {
            auto *box = w.find<QWidget>(combo == 0 ? pair.first : pair.second);
            auto *other = w.find<QWidget>(combo == 0 ? pair.second : pair.first);
            QRect proportional = box->geometry();
            const double designHeight = DesignSlots()[FindDesignSlot(box->objectName())]->rect.height();
            proportional.setHeight(qRound(designHeight * w.surface()->height() / double(DesignClientHeight)));
            if (box->height() > proportional.height() && !proportional.intersects(other->geometry()))
                continue;
        }
        unexpected << pair;
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(Describe(unexpected)));
}

void ScreenTest::optionButtonsBesideTheirChoices_data()
{
    QTest::addColumn<int>("slot");
    for (int slot = 1; slot <= BuiltinBank().choiceCount(); ++slot)
        QTest::newRow(qPrintable(u"option %1 beside choice %1"_s.arg(slot))) << slot;
}

void ScreenTest::optionButtonsBesideTheirChoices()
{
    QFETCH(int, slot);
    ShippedWindow *window = windowAt(Stage::FirstQuestion);
    QVERIFY(window);
    ShippedWindow &w = *window;
    auto *option = w.find<QRadioButton>(u"Otgowor(%1)"_s.arg(slot));
    auto *choice = w.find<QWidget>(u"Text_otg(%1)"_s.arg(slot));
    QVERIFY(option && option->isVisible() && choice->isVisible());
    const QRect button = RectIn(option, w.surface());
    const QRect box = choice->geometry();
    const QString where = QDebug::toString(button) + u" beside "_s + QDebug::toString(box);
    // Left of its box, by no more than the design's 100 twips (and a pixel of rounding).
    QVERIFY2(button.right() < box.left(), qPrintable(where));
    QVERIFY2(box.left() - button.right() - 1 <= qCeil(100 * w.surface()->width() / double(DesignClientWidth)) + 1,
             qPrintable(where));
    // Its middle on its own box's rows, and it does not reach the neighbouring boxes.
    QVERIFY2(button.center().y() >= box.top() && button.center().y() <= box.bottom(), qPrintable(where));
    for (int other : {slot - 1, slot + 1}) {
        auto *neighbour = w.find<QWidget>(u"Text_otg(%1)"_s.arg(other));
        if (other >= 0 && neighbour && neighbour->isVisible()) {
            const QRect rows(0, neighbour->y(), w.surface()->width(), neighbour->height());
            QVERIFY2(!rows.intersects(button), qPrintable(where + u" reaches "_s + neighbour->objectName()));
        }
    }
    // Where the texts fit, the button is large enough for its round indicator.
    if (IsRoomy(w.form.get())) {
        const QStyle *style = option->style();
        const QSize indicator(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option),
                              style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, option));
        QVERIFY2(button.width() >= indicator.width() && button.height() >= indicator.height(),
                 qPrintable(where + u" holds no indicator of "_s + QDebug::toString(indicator)));
    }
}

void ScreenTest::ribbonsKeepToTheirColumns_data()
{
    AddStageRows();
}

void ScreenTest::ribbonsKeepToTheirColumns()
{
    QFETCH(Stage, stage);
    ShippedWindow *window = windowAt(stage);
    QVERIFY(window);
    ShippedWindow &w = *window;
    // Each ribbon's column in design twips: the rectangles its shapes start on, with room
    // above the time ribbon for the time-used bar, which starts 20 twips below the column's
    // top and rises by whole steps of the time left until that is used up.
    const QRectF designColumns[] = {QRectF(QPointF(300, 480), QPointF(500, 4600)),
                                    QRectF(QPointF(11500, 400), QPointF(11750, 6420)),
                                    QRectF(QPointF(3720, 7950), QPointF(10320, 8150))};
    const double sx = w.surface()->width() / double(DesignClientWidth);
    const double sy = w.surface()->height() / double(DesignClientHeight);
    const auto inPixels = [&](const QRectF &twips) {
        // A pixel of rounding on every side.
        return QRectF(twips.left() * sx, twips.top() * sy, twips.width() * sx, twips.height() * sy)
            .toAlignedRect()
            .adjusted(-1, -1, 1, 1);
    };
    const QRect timeColumn = inPixels(designColumns[0]);
    const QRect answerColumn = inPixels(designColumns[1]);
    const QRect bottomBand = inPixels(designColumns[2]);
    const QRect columns[] = {timeColumn,   timeColumn, answerColumn, answerColumn,
                             answerColumn, bottomBand, bottomBand};
    QStringList strays;
    int shown = 0;
    for (int i = 0; i < 7; ++i) {
        QWidget *shape = w.find<QWidget>(u"Shape_Lenta(%1)"_s.arg(i));
        shown += shape->isVisible() ? 1 : 0;
        if (!columns[i].contains(shape->geometry()))
            strays << shape->objectName() + u" "_s + QDebug::toString(shape->geometry()) + u" outside "_s
                          + QDebug::toString(columns[i]);
    }
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(u"; "_s)));
    // After a whole run every ribbon has been drawn.
    if (stage == Stage::AllWrong || stage == Stage::AllRight)
        QCOMPARE(shown, 7);
}

void ScreenTest::measureAgreesWithTheBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("whole");
    QTest::newRow("two short lines are shown whole") << u"p^\n^p"_s << true;
    QTest::newRow("three short lines are not") << u"p^\n^p\n@p"_s << false;
    QTest::newRow("a line half as wide again as the box wraps to two and is shown whole") << u"1.5"_s << true;
    QTest::newRow("a line two and a half times the box's width wraps to three and is not") << u"2.5"_s << false;
}

void ScreenTest::measureAgreesWithTheBox()
{
    QFETCH(QString, text);
    QFETCH(bool, whole);
    // A choice box as the window makes it, two and a half lines high, so that neither
    // verdict sits on a pixel's edge.
    QPlainTextEdit box;
    QFont font(u"Times New Roman"_s);
    font.setPointSize(12);
    box.setFont(font);
    box.setReadOnly(true);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const double margin = box.document()->documentMargin();
    const double line = MeasurePlainText(&box, u"p"_s).lineHeight;
    QVERIFY(line > 0);
    box.resize(400, qRound(2 * box.frameWidth() + 2 * margin + 2.5 * line));
    box.show();
    if (text == u"1.5" || text == u"2.5") {
        const double widths = text.toDouble();
        const QFontMetricsF metrics(box.font());
        text.clear();
        const double lineWidth = box.viewport()->width() - 2 * margin;
        while (metrics.horizontalAdvance(text + u"указател"_s) < widths * lineWidth)
            text += u"указател "_s;
        text += u"указател"_s;
    }
    const PlainTextFit fit = MeasurePlainText(&box, text);
    QCOMPARE(ShowsWhole(fit), whole);
    // The box itself agrees: it offers a scroll range exactly when it cannot show every line.
    box.setPlainText(text);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(box.verticalScrollBar()->maximum() == 0, whole);
}

void ScreenTest::shippedTextsFitTheirBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("texts");

    const TestBank &bank = BuiltinBank();
    const Settings settings = ShippedSettings();
    const int questions = bank.questionCount();
    // The question box: each question after the widest position number, which has as many
    // digits as the number of questions.
    QStringList asked;
    for (int q = 1; q <= questions; ++q)
        asked << QuestionBoxText(questions, bank.questionText(q));
    QTest::newRow("the question box wraps every question within its width and shows two whole lines")
        << u"Text_otg(0)"_s << asked;
    // A choice box may show any choice of any question, after its slot's numbering.
    for (int slot = 1; slot <= bank.choiceCount(); ++slot) {
        QStringList choices;
        for (int q = 1; q <= questions; ++q) {
            for (int row = 1; row <= bank.choiceCount(); ++row)
                choices << ChoicePrefix(settings[41], slot) + bank.answerRow(q, row);
        }
        QTest::newRow(qPrintable(u"choice box %1 shows every choice whole"_s.arg(slot)))
            << u"Text_otg(%1)"_s.arg(slot) << choices;
    }
    QStringList counters;
    for (int maxPosition = 1; maxPosition <= questions; ++maxPosition) {
        for (int position = 1; position <= maxPosition; ++position)
            counters << CounterText(position, maxPosition, questions);
    }
    QTest::newRow("the counter box shows every counter whole") << u"Text_Dru(1)"_s << counters;
    QStringList percents, grades;
    const GradeScale scale = ShippedGrades();
    for (qint16 percent = 0; percent <= 100; ++percent) {
        percents << PercentText(percent);
        if (!grades.contains(GradeFor(scale, percent)))
            grades << GradeFor(scale, percent);
    }
    QTest::newRow("the percentage box shows every percentage whole") << u"Text_Dru(2)"_s << percents;
    QTest::newRow("the grade box shows every grade of the shipped scale whole") << u"Text_Dru(3)"_s << grades;
    // The combo boxes: their entries are what the student picks from.
    QStringList numbers, classes;
    for (int number = 1; number <= 30; ++number)
        numbers << (number < 10 ? u" "_s : QString()) + QString::number(number);
    for (int grade : {9, 10, 11, 12}) {
        for (const QString &letter : {u"а"_s, u"б"_s, u"в"_s, u"г"_s, u"д"_s, u"е"_s})
            classes << (grade < 10 ? u" "_s : QString()) + QString::number(grade) + letter;
    }
    QTest::newRow("the number in class box shows every number whole") << u"klas(0)"_s << numbers;
    QTest::newRow("the class box shows every class whole") << u"klas(1)"_s << classes;
}

void ScreenTest::shippedTextsFitTheirBoxes()
{
    QFETCH(QString, box);
    QFETCH(QStringList, texts);
    ShippedWindow *window = windowAt(Stage::StartScreen);
    QVERIFY(window);
    ShippedWindow &w = *window;
    QVERIFY(!texts.isEmpty());
    QStringList cut;
    if (auto *combo = w.find<QComboBox>(box)) {
        // Every entry the student may pick, in the combo box's edit field.
        QCOMPARE(combo->count(), texts.size());
        QVERIFY(combo->isVisible());
        const QLineEdit *edit = combo->lineEdit();
        QCOMPARE(edit->font(), combo->font());
        const QFontMetricsF metrics(edit->font());
        for (int i = 0; i < combo->count(); ++i) {
            QCOMPARE(combo->itemText(i), texts[i]);
            if (metrics.horizontalAdvance(texts[i]) > LineEditTextRect(edit).width()
                || metrics.height() > LineEditTextRect(edit).height())
                cut << u"%1 (%2 px in %3)"_s.arg(texts[i]).arg(metrics.horizontalAdvance(texts[i]))
                           .arg(QDebug::toString(LineEditTextRect(edit)));
        }
    } else if (auto *edit = w.find<QPlainTextEdit>(box)) {
        // The question box scrolls: its text may run below, but no line may be wider than the
        // box, and two whole lines, the question's number and its first words, show at once.
        // A choice has no such allowance: the student reads it without scrolling.
        const bool scrolls = box == u"Text_otg(0)";
        for (const QString &text : texts) {
            const PlainTextFit fit = MeasurePlainText(edit, text);
            if (scrolls ? !ShowsLinesWithin(fit, 2) : !ShowsWhole(fit))
                cut << u"%1 (%2 lines, %3 px high, widest %4 px, in %5 x %6)"_s.arg(text).arg(fit.lines)
                           .arg(fit.textHeight).arg(fit.widestLine).arg(fit.width).arg(fit.height);
        }
    } else {
        // Each text as the run puts it into the box, in the font the box then takes.
        auto *line = w.find<QLineEdit>(box);
        QVERIFY(line);
        const QString before = line->text();
        for (const QString &text : texts) {
            line->setText(text);
            if (!LineEditShows(line, text))
                cut << u"%1 (%2 px in %3, %4 pt)"_s.arg(text).arg(QFontMetricsF(line->font()).horizontalAdvance(text))
                           .arg(QDebug::toString(LineEditTextRect(line))).arg(line->font().pointSizeF());
        }
        line->setText(before);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(u"%1 of %2 cut off: "_s.arg(cut.size()).arg(texts.size())
                                       + cut.mid(0, 5).join(u"; "_s)));
}

void ScreenTest::everyQuestionIsShownWhole_data()
{
    QTest::addColumn<QString>("bank");
    QTest::newRow("every question of the built-in test") << QString();
    QTest::newRow("every question of the test bank with five choices") << u"bank-five"_s;
    QTest::newRow("every question of the test bank with six choices") << u"bank-six"_s;
}

void ScreenTest::everyQuestionIsShownWhole()
{
    // The student reads each question in the question box without scrolling: at every
    // position of a run, and after the widest position number. A long question is shown
    // smaller, but in no less than three quarters of the box's font.
    QFETCH(QString, bank);
    const TestBank *questions = BankNamed(bank);
    QVERIFY(questions);
    ShippedWindow w(*questions);
    QVERIFY(w.open());
    QVERIFY(w.registerStudent());
    auto *box = w.find<TextBox>(u"Text_otg(0)"_s);
    QVERIFY(box && box->isVisible());
    const bool whole = ShowsWholeQuestions(w.form.get());
    const double smallest = PixelPoints(FontPixels(box->font().pointSizeF() * QuestionFontShare));
    const RunState &run = w.form->run();
    QStringList cut;
    QSet<int> seen;
    const auto check = [&](const QString &text) {
        QCoreApplication::sendPostedEvents();
        QCOMPARE(box->toPlainText(), text);
        const PlainTextFit fit = MeasurePlainText(box, text);
        const double points = box->shownFont().pointSizeF();
        const bool scrolls = box->verticalScrollBar()->maximum() > 0;
        // Where a question cannot be whole, its number and first words still show.
        const bool shown = whole ? ShowsWhole(fit) && !scrolls : ShowsLinesWithin(fit, 2);
        if (!shown || points < smallest || points > box->font().pointSizeF())
            cut << u"%1 (%2 pt, %3 lines, %4 px high in %5 x %6%7)"_s.arg(text.left(60)).arg(points).arg(fit.lines)
                       .arg(fit.textHeight).arg(fit.width).arg(fit.height).arg(scrolls ? u", scrolls"_s : QString());
    };
    for (int position = 1; position <= run.QuestionCount; ++position) {
        QCOMPARE(run.counters.Position, qint16(position));
        const int q = run.counters.CurrentQuestion;
        seen << q;
        check(box->toPlainText());
        if (QTest::currentTestFailed())
            return;
        // The same question after the widest number of the run.
        const QString widest = QuestionBoxText(run.QuestionCount, questions->questionText(q));
        SetBoxText(box, widest);
        check(widest);
        if (QTest::currentTestFailed())
            return;
        w.tick(15);
        if (position < run.QuestionCount)
            QVERIFY(w.click(u"cmdTest(4)"_s));
    }
    QCOMPARE(seen.size(), int(run.QuestionCount));
    QVERIFY2(cut.isEmpty(), qPrintable(u"%1 of %2 questions not shown whole on a client of %3 x %4: "_s.arg(cut.size())
                                       .arg(2 * run.QuestionCount).arg(w.surface()->width()).arg(w.surface()->height())
                                       + cut.join(u"; "_s)));
}

void ScreenTest::fontsFollowTheWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Stage>("stage");
    for (const auto &[name, font] : DesignFonts()) {
        QTest::newRow(qPrintable(name + u" on the start screen"_s)) << name << Stage::StartScreen;
        QTest::newRow(qPrintable(name + u" after a whole run"_s)) << name << Stage::AllRight;
    }
}

void ScreenTest::fontsFollowTheWindow()
{
    QFETCH(QString, control);
    QFETCH(Stage, stage);
    ShippedWindow *window = windowAt(stage);
    QVERIFY(window);
    ShippedWindow &w = *window;
    const QWidget *widget = w.find<QWidget>(control);
    QVERIFY(widget);
    const DesignFont design = DesignFonts().at(control);
    const QFont font = widget->font();
    // Marks on the choices (bold for the right one, underlined for the student's) come and go
    // with the run; the design's bold and italic stay.
    if (!control.startsWith(u"Text_otg(") || control == u"Text_otg(0)" || control == u"Text_otg(7)")
        QCOMPARE(font.bold(), design.bold);
    QCOMPARE(font.italic(), design.italic);

    const double scale = FontScale(ClientTwips(w), QSizeF(FontReferenceWidth, FontReferenceHeight));
    const bool roomy = ClientTwips(w).width() >= FontReferenceWidth && ClientTwips(w).height() >= FontReferenceHeight;
    QCOMPARE(scale == 1, roomy);
    const QString where = u"%1 at %2 pt on a client of %3 x %4 (scale %5)"_s.arg(control).arg(font.pointSizeF())
                              .arg(w.surface()->width()).arg(w.surface()->height()).arg(scale);
    if (roomy) {
        // On a client at least as large as the reference nothing changes.
        QVERIFY2(font.pointSizeF() == design.points, qPrintable(where));
        return;
    }
    // Smaller, in whole pixels: the set size times the scale, rounded down; a one-line box
    // or a combo box as much smaller still as its text needs.
    const double scaled = ScaledPoints(design.points, scale);
    QVERIFY2(scaled < design.points, qPrintable(where));
    QCOMPARE(QFontInfo(font).pixelSize(), FontPixels(font.pointSizeF()));
    if (FitsItsText(widget))
        QVERIFY2(font.pointSizeF() <= scaled && font.pointSizeF() > 0, qPrintable(where));
    else
        QVERIFY2(font.pointSizeF() == scaled, qPrintable(where));
}

void ScreenTest::chosenSizeIsScaledAndKept()
{
    ShippedWindow w;
    QVERIFY(w.open());
    const Settings settingsBefore = w.form->settings();
    // The size list offers 8 to 14 points: 14 is chosen and kept with "Запис".
    bool saved = false;
    QTimer::singleShot(0, w.form.get(), [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *sizes = dialog ? dialog->findChild<QListWidget *>(u"List_font(1)"_s) : nullptr;
        auto *save = dialog ? dialog->findChild<QAction *>(u"mnu_zapis"_s) : nullptr;
        if (!sizes || !save)
            return;
        const auto fourteen = sizes->findItems(u"14"_s, Qt::MatchExactly);
        if (fourteen.size() != 1)
            return;
        sizes->setCurrentItem(fourteen.first());
        save->trigger();
        saved = true;
    });
    QVERIFY(w.trigger(u"mnu_cwiat_fint"_s));
    QVERIFY(saved);
    QCOMPARE(w.form->appearanceList().value(2), u"14"_s);

    const QSizeF reference(FontReferenceWidth, FontReferenceHeight);
    // Every text box at the size chosen, scaled to this window; the rest at their own.
    const auto checkFonts = [&](const QString &when) {
        const double scale = FontScale(ClientTwips(w), reference);
        for (int i = 0; i <= 7; ++i) {
            const QFont font = w.find<QWidget>(u"Text_otg(%1)"_s.arg(i))->font();
            QVERIFY2(font.pointSizeF() == ScaledPoints(14, scale),
                     qPrintable(u"Text_otg(%1) at %2 pt %3"_s.arg(i).arg(font.pointSizeF()).arg(when)));
        }
        QCOMPARE(w.find<QWidget>(u"Text_otg(0)"_s)->font().bold(), true);
        QCOMPARE(w.find<QWidget>(u"Text_otg(7)"_s)->font().italic(), true);
        QCOMPARE(w.find<QWidget>(u"cmdTest(0)"_s)->font().pointSizeF(), ScaledPoints(12, scale));
        // The list and the settings are what the user and the configuration made them.
        QCOMPARE(w.form->appearanceList().value(2), u"14"_s);
        QVERIFY(w.form->settings().value == settingsBefore.value);
    };
    checkFonts(u"maximised"_s);
    if (QTest::currentTestFailed())
        return;

    // A client of half the reference: smaller fonts, from the size chosen.
    const QSize full = w.form->size();
    const QSize client = w.surface()->size();
    const int menu = w.form->height() - w.surface()->height();
    w.form->showNormal();
    w.form->resize(TwipsToPixels(FontReferenceWidth / 2), TwipsToPixels(FontReferenceHeight / 2) + menu);
    QCoreApplication::sendPostedEvents();
    QVERIFY(FontScale(ClientTwips(w), reference) <= 0.5);
    checkFonts(u"at half the reference"_s);
    if (QTest::currentTestFailed())
        return;
    // Back to the whole screen: the fonts as they were.
    w.form->resize(full);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.surface()->size(), client);
    checkFonts(u"on the whole screen again"_s);
}

QTEST_MAIN(ScreenTest)
#include "tst_screens.moc"
