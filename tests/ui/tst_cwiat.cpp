// The appearance dialog Cwiat, driven by objectName on the offscreen platform, and the
// arithmetic of its working copy.
#include "layout/appearance.h"
#include "layout/ribbons.h"
#include "ui/cwiat.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// The fixed rows followed by font names in the system's order (not alphabetical).
QStringList WithFonts(const QStringList &fonts)
{
    return DefaultAppearanceList() + fonts;
}

const QStringList SomeFonts = {u"Verdana"_s, u"arial"_s, u"Times New Roman"_s, u"Courier New"_s, u"Arial"_s};

QColor ColourOf(const QWidget *w, QPalette::ColorRole role)
{
    return w->palette().color(role);
}

// A shown dialog (not exec'd), so that the lists can be clicked.
struct Dialog
{
    Cwiat cwiat;

    explicit Dialog(const QStringList &list) : cwiat(list)
    {
        cwiat.show();
    }

    template<typename T>
    T *find(const QString &name) const
    {
        T *w = cwiat.findChild<T *>(name);
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    QSlider *slider(int i) const { return find<QSlider>(u"Slider1(%1)"_s.arg(i)); }
    QString sliderLabel(int i) const { return find<QLabel>(u"Label_ST(%1)"_s.arg(i))->text(); }
    QString caption() const { return find<QLabel>(u"Label_Cv(3)"_s)->text(); }
    QListWidget *fonts() const { return find<QListWidget>(u"List_font(0)"_s); }
    QListWidget *sizes() const { return find<QListWidget>(u"List_font(1)"_s); }

    bool chooseOption(int n) const
    {
        auto *option = find<QRadioButton>(u"Option1(%1)"_s.arg(n));
        if (!option || !option->isEnabled())
            return false;
        option->click();
        return option->isChecked();
    }

    // The user moves each slider to its value, as keys or clicks on the track do.
    void setSliders(int red, int green, int blue) const
    {
        slider(0)->setValue(red);
        slider(1)->setValue(green);
        slider(2)->setValue(blue);
    }

    // A mouse click on the row with this text.
    bool clickRow(QListWidget *list, const QString &text) const
    {
        const QList<QListWidgetItem *> items = list->findItems(text, Qt::MatchExactly);
        if (items.size() != 1)
            return false;
        list->scrollToItem(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
        return list->selectedItems() == items;
    }

    bool trigger(const QString &action)
    {
        QAction *a = find<QAction>(action);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    QStringList rows() const
    {
        return cwiat.appearanceList();
    }
};

QString SelectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.size() == 1 ? selected.first()->text() : QString();
}

QStringList Texts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestCwiat : public QObject
{
    Q_OBJECT

private slots:
    void colourCaption_data();
    void colourCaption();
    void loadReadsLeadingNumbers();

    void controlsAreNamedByIndex();
    void opensOnTheWindowColour();
    void buttonOptionMixesItsComponentsOverTheShippedColour();
    void draggingToBlackFollowsTheThumb();
    void eachElementShowsAndStoresItsColour_data();
    void eachElementShowsAndStoresItsColour();

    void fontListOffersRowsFrom19Sorted();
    void familyName_data();
    void familyName();
    void fontListNamesFamiliesWithoutFoundries();
    void saveStoresFontAndSize_data();
    void saveStoresFontAndSize();
    void cancelAndCloseDropTheCopy_data();
    void cancelAndCloseDropTheCopy();
};

void TestCwiat::colourCaption_data()
{
    QTest::addColumn<qint32>("colour");
    QTest::addColumn<QString>("caption");
    QTest::newRow("window grey") << MixColour(128, 128, 128) << u"Цвят в 10/16-тичен код = 8421504 /H808080"_s;
    QTest::newRow("black has one hex digit") << MixColour(0, 0, 0) << u"Цвят в 10/16-тичен код = 0 /H0"_s;
    QTest::newRow("pure red has no leading zeros") << MixColour(255, 0, 0) << u"Цвят в 10/16-тичен код = 255 /HFF"_s;
    QTest::newRow("blue is the high byte, upper case") << MixColour(0, 0xAB, 0xCD)
                                                       << u"Цвят в 10/16-тичен код = 13478656 /HCDAB00"_s;
}

void TestCwiat::colourCaption()
{
    QFETCH(qint32, colour);
    QFETCH(QString, caption);
    QCOMPARE(ColourCaption(colour), caption);
}

void TestCwiat::loadReadsLeadingNumbers()
{
    QStringList list = DefaultAppearanceList();
    list[2] = u"12.5"_s;     // rounds to the even 12
    list[4] = u" 77px"_s;
    list[8] = u"abc"_s;
    list.removeLast();       // row 18 missing
    const DialogValues values = LoadDialogValues(list);
    QCOMPARE(values.v[2], 12);
    QCOMPARE(values.v[3], 8421504);
    QCOMPARE(values.v[4], 77);
    QCOMPARE(values.v[8], 0);
    QCOMPARE(values.v[15], 13486794);
    QCOMPARE(values.v[17], 202);
    QCOMPARE(values.v[18], 0);
}

void TestCwiat::controlsAreNamedByIndex()
{
    const Dialog d(WithFonts(SomeFonts));
    QVERIFY(d.find<QWidget>(u"picColor"_s));
    for (int i = 0; i <= 8; ++i)
        QVERIFY2(d.find<QLabel>(u"Label_Cv(%1)"_s.arg(i)), qPrintable(QString::number(i)));
    for (int i = 0; i < 3; ++i) {
        QVERIFY(d.find<QSlider>(u"Slider1(%1)"_s.arg(i)));
        QVERIFY(d.find<QLabel>(u"Label_ST(%1)"_s.arg(i)));
    }
    for (int i = 0; i < 4; ++i)
        QVERIFY(d.find<QRadioButton>(u"Option1(%1)"_s.arg(i)));
    QVERIFY(d.find<QLineEdit>(u"Text_Cv(0)"_s)->isReadOnly());
    QVERIFY(d.fonts());
    QVERIFY(d.sizes());
    QCOMPARE(d.find<QAction>(u"mnu_zapis"_s)->text(), u"Запис"_s);
    QCOMPARE(d.find<QAction>(u"mnu_Otkaz"_s)->text(), u"Отказ"_s);
    // 5550 x 5115 twips below the menu bar, at 15 twips per pixel.
    QCOMPARE(d.find<QWidget>(u"surface"_s)->size(), QSize(370, 341));
}

void TestCwiat::opensOnTheWindowColour()
{
    const Dialog d(WithFonts(SomeFonts));
    QCOMPARE(d.cwiat.windowTitle(), u"Формиране на цвят/избор на шрифт"_s);
    QVERIFY(d.cwiat.isModal());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(d.slider(i)->value(), 128);
        QCOMPARE(d.slider(i)->maximum(), 255);
        QCOMPARE(d.sliderLabel(i), u"128"_s);
    }
    QCOMPARE(d.caption(), u"Цвят в 10/16-тичен код = 8421504 /H808080"_s);
    QVERIFY(d.find<QRadioButton>(u"Option1(0)"_s)->isChecked());
    QCOMPARE(ColourOf(d.find<QWidget>(u"picColor"_s), QPalette::Window), QColor(128, 128, 128));

    // The other elements show their colour entries, the button its shipped &HCDCACA.
    const auto *sample = d.find<QLineEdit>(u"Text_Cv(0)"_s);
    QCOMPARE(sample->text(), u"Шрифт"_s);
    QCOMPARE(ColourOf(sample, QPalette::Base), FromBgr(0xC8C8C8));
    QCOMPARE(ColourOf(sample, QPalette::Text), QColor(Qt::black));
    QCOMPARE(ColourOf(d.find<QLabel>(u"Label_Cv(8)"_s), QPalette::Window), FromBgr(0xCDCACA));

    // The size list starts on row 2's size, the font list on the dialog's own font.
    QCOMPARE(Texts(d.sizes()), QStringList({u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s}));
    QCOMPARE(SelectedText(d.sizes()), u"12"_s);
    QCOMPARE(sample->font().pointSize(), 12);
    QCOMPARE(SelectedText(d.fonts()), u"Times New Roman"_s);
    QCOMPARE(sample->font().family(), u"Times New Roman"_s);
}

void TestCwiat::buttonOptionMixesItsComponentsOverTheShippedColour()
{
    Dialog d(WithFonts(SomeFonts));
    QVERIFY(d.chooseOption(3));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(d.slider(i)->value(), 202);
        QCOMPARE(d.sliderLabel(i), u"202"_s);
    }
    QCOMPARE(d.caption(), u"Цвят в 10/16-тичен код = 13290186 /HCACACA"_s);
    QCOMPARE(ColourOf(d.find<QRadioButton>(u"Option1(3)"_s), QPalette::Window), FromBgr(0xCACACA));

    QVERIFY(d.trigger(u"mnu_zapis"_s));
    QCOMPARE(d.rows().value(15), u"13290186"_s);
    QCOMPARE(d.rows().value(3), u"8421504"_s);
}

void TestCwiat::draggingToBlackFollowsTheThumb()
{
    const Dialog d(WithFonts(SomeFonts));
    for (int i = 0; i < 3; ++i) {
        QSlider *slider = d.slider(i);
        slider->setSliderDown(true);
        slider->setSliderPosition(0);
        // Before the thumb is let go.
        QCOMPARE(d.sliderLabel(i), u"0"_s);
        slider->setSliderDown(false);
    }
    QCOMPARE(d.caption(), u"Цвят в 10/16-тичен код = 0 /H0"_s);
    QCOMPARE(ColourOf(d.find<QWidget>(u"picColor"_s), QPalette::Window), QColor(Qt::black));
    QCOMPARE(d.cwiat.dialogValues().v[3], 0);
}

void TestCwiat::eachElementShowsAndStoresItsColour_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("firstRow");
    QTest::newRow("window: the dialog's back colour") << 0 << u"surface"_s << int(QPalette::Window) << 3;
    QTest::newRow("text background: the sample's base") << 1 << u"Text_Cv(0)"_s << int(QPalette::Base) << 7;
    QTest::newRow("text colour: the sample's text") << 2 << u"Text_Cv(0)"_s << int(QPalette::Text) << 11;
    QTest::newRow("button: the button name's back colour") << 3 << u"Label_Cv(8)"_s << int(QPalette::Window) << 15;
}

void TestCwiat::eachElementShowsAndStoresItsColour()
{
    QFETCH(int, option);
    QFETCH(QString, place);
    QFETCH(int, role);
    QFETCH(int, firstRow);

    Dialog d(WithFonts(SomeFonts));
    if (option != 0)
        QVERIFY(d.chooseOption(option));
    d.setSliders(10, 20, 30);
    const QColor mixed(10, 20, 30);
    QCOMPARE(ColourOf(d.find<QWidget>(place), QPalette::ColorRole(role)), mixed);
    QCOMPARE(ColourOf(d.find<QWidget>(u"picColor"_s), QPalette::Window), mixed);
    QCOMPARE(d.cwiat.dialogValues().mixed, 1971210);

    // Back on the window, its own components return to the sliders and nothing of the
    // element just mixed leaks into it.
    if (option != 0) {
        QVERIFY(d.chooseOption(0));
        QCOMPARE(d.slider(0)->value(), 128);
        QCOMPARE(d.caption(), u"Цвят в 10/16-тичен код = 8421504 /H808080"_s);
    }

    QVERIFY(d.trigger(u"mnu_zapis"_s));
    QStringList expected = DefaultAppearanceList() + SomeFonts;
    expected[1] = u"Times New Roman"_s;
    expected[firstRow] = u"1971210"_s;
    expected[firstRow + 1] = u"10"_s;
    expected[firstRow + 2] = u"20"_s;
    expected[firstRow + 3] = u"30"_s;
    QCOMPARE(d.rows(), expected);
}

void TestCwiat::fontListOffersRowsFrom19Sorted()
{
    const Dialog d(WithFonts(SomeFonts));
    // Row 0 names a font too, but only rows 19 on are offered; case does not order them.
    QCOMPARE(Texts(d.fonts()), QStringList({u"arial"_s, u"Arial"_s, u"Courier New"_s, u"Times New Roman"_s,
                                            u"Verdana"_s}));

    const Dialog none(DefaultAppearanceList());
    QCOMPARE(none.fonts()->count(), 0);
}

void TestCwiat::familyName_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("family");
    QTest::newRow("a foundry's tag goes") << u"Nimbus Roman [UKWN]"_s << u"Nimbus Roman"_s;
    QTest::newRow("a foundry with blanks in its name") << u"Noto Sans [Monotype Imaging]"_s << u"Noto Sans"_s;
    QTest::newRow("a name without a tag stays") << u"Liberation Serif"_s << u"Liberation Serif"_s;
    QTest::newRow("brackets inside a name stay") << u"Fira [Code] Sans"_s << u"Fira [Code] Sans"_s;
    QTest::newRow("only brackets is no family to cut") << u"[UKWN]"_s << u"[UKWN]"_s;
    QTest::newRow("an empty name stays empty") << QString() << QString();
}

void TestCwiat::familyName()
{
    QFETCH(QString, system);
    QFETCH(QString, family);
    QCOMPARE(FamilyName(system), family);
}

void TestCwiat::fontListNamesFamiliesWithoutFoundries()
{
    // A family offered by two foundries is listed once, by its name; choosing it stores that.
    const QStringList system = {u"Nimbus Roman [UKWN]"_s, u"DejaVu Sans"_s, u"Nimbus Roman [URW]"_s,
                                u"Liberation Serif [1ASC]"_s, u"Times New Roman"_s};
    Dialog d(WithFonts(system));
    QCOMPARE(Texts(d.fonts()), QStringList({u"DejaVu Sans"_s, u"Liberation Serif"_s, u"Nimbus Roman"_s,
                                            u"Times New Roman"_s}));
    QVERIFY(d.clickRow(d.fonts(), u"Liberation Serif"_s));
    const QFont sample = d.find<QLineEdit>(u"Text_Cv(0)"_s)->font();
    QCOMPARE(sample.family(), u"Liberation Serif"_s);
    // The name finds the installed family (Debian's fonts-liberation2, a dependency).
    QCOMPARE(QFontInfo(sample).family(), u"Liberation Serif"_s);
    QCOMPARE(d.cwiat.dialogValues().v[1], 1);
    QVERIFY(d.trigger(u"mnu_zapis"_s));
    QCOMPARE(d.rows().value(1), u"Liberation Serif"_s);
    // The list itself keeps the system's names.
    QCOMPARE(d.rows().mid(19), system);
}

void TestCwiat::saveStoresFontAndSize_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("row1");
    QTest::addColumn<QString>("row2");
    QTest::addColumn<int>("fontIndex");

    QStringList bigSize = WithFonts(SomeFonts);
    bigSize[2] = u"20"_s;
    QTest::newRow("chosen font and size") << WithFonts(SomeFonts) << u"Courier New"_s << u"9"_s
                                          << u"Courier New"_s << u"9"_s << 2;
    QTest::newRow("own font is chosen at opening") << WithFonts(SomeFonts) << QString() << u"14"_s
                                                   << u"Times New Roman"_s << u"14"_s << 3;
    QTest::newRow("no font chosen stores an empty name") << WithFonts({u"Arial"_s}) << QString() << QString()
                                                         << QString() << u"12"_s << 0;
    QTest::newRow("a size the list lacks is kept") << bigSize << u"Verdana"_s << QString() << u"Verdana"_s
                                                   << u"20"_s << 4;
}

void TestCwiat::saveStoresFontAndSize()
{
    QFETCH(QStringList, list);
    QFETCH(QString, font);
    QFETCH(QString, size);
    QFETCH(QString, row1);
    QFETCH(QString, row2);
    QFETCH(int, fontIndex);

    Dialog d(list);
    if (!font.isEmpty())
        QVERIFY(d.clickRow(d.fonts(), font));
    if (!size.isEmpty())
        QVERIFY(d.clickRow(d.sizes(), size));
    const auto *sample = d.find<QLineEdit>(u"Text_Cv(0)"_s);
    if (!row1.isEmpty())
        QCOMPARE(sample->font().family(), row1);
    QCOMPARE(sample->font().pointSize(), row2.toInt());
    QCOMPARE(d.cwiat.dialogValues().v[1], fontIndex);

    QVERIFY(d.trigger(u"mnu_zapis"_s));
    QVERIFY(d.cwiat.saved());
    QCOMPARE(d.cwiat.result(), int(QDialog::Accepted));
    QCOMPARE(d.rows().value(1), row1);
    QCOMPARE(d.rows().value(2), row2);
    // The unselected button keeps its shipped colour.
    QCOMPARE(d.rows().value(15), u"13486794"_s);
    QCOMPARE(d.rows().mid(19), list.mid(19));
}

void TestCwiat::cancelAndCloseDropTheCopy_data()
{
    QTest::addColumn<bool>("byCloseButton");
    QTest::newRow("Отказ") << false;
    QTest::newRow("close button") << true;
}

void TestCwiat::cancelAndCloseDropTheCopy()
{
    QFETCH(bool, byCloseButton);
    const QStringList list = WithFonts(SomeFonts);
    Dialog d(list);
    QVERIFY(d.chooseOption(1));
    d.setSliders(1, 2, 3);
    QVERIFY(d.clickRow(d.fonts(), u"Verdana"_s));
    QVERIFY(d.clickRow(d.sizes(), u"8"_s));
    if (byCloseButton)
        QVERIFY(d.cwiat.close());
    else
        QVERIFY(d.trigger(u"mnu_Otkaz"_s));
    QVERIFY(!d.cwiat.isVisible());
    QVERIFY(!d.cwiat.saved());
    QCOMPARE(d.cwiat.result(), int(QDialog::Rejected));
    QCOMPARE(d.rows(), list);
}

QTEST_MAIN(TestCwiat)
#include "tst_cwiat.moc"
