/*
 * Builds a modal dialog in which sliders mix a colour for one of four interface elements and two
 * lists choose a font and size, with the result previewed on the dialog's own controls. The
 * working copy is m_values: loading fills it, and each slider, option or list change writes into
 * it at once. Update is the centre of the colour path: it reads the sliders, repaints the element
 * whose option button is checked, and records mix and components under that element's entries.
 * StoreDialogValues is called just from Save; the cancel action rejects without it.
 */
#include "ui/cwiat.h"

#include "bank/textnumber.h"
#include "layout/layout.h"
#include "layout/ribbons.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace dlt {

using namespace Qt::StringLiterals;

namespace {

// The dialog's own font; the font list starts on it when it offers it.
const QString DialogFontName = u"Times New Roman"_s;
constexpr double DialogFontSize = 12;
constexpr double SmallFontSize = 9.75;
constexpr quint32 DialogBackColour = 0x808080;
// The letters and values of the sliders, &HBBGGRR.
constexpr quint32 ComponentColours[3] = {0x0000C0, 0x00C000, 0xC00000};

// Builds control-array style object names: "Slider1" with index 2 gives "Slider1(2)".
QString Indexed(const QString &name, int index)
{
    return u"%1(%2)"_s.arg(name).arg(index);
}

// Names a control and puts it at a rectangle in twips relative to its parent. Returning the same
// typed pointer lets creation, placing and assignment to a member stand in one expression;
// ownership stays with the parent given to the constructor.
template<typename T>
T *Place(T *widget, const QString &objectName, const QRectF &twips, const QString &toolTip = {})
{
    widget->setObjectName(objectName);
    widget->setGeometry(TwipsToPixels(twips));
    widget->setToolTip(toolTip);
    return widget;
}

// Changes one role in a copy of the palette and sets it back, so colours set earlier for other
// roles survive. The Window role shows on a plain widget only if it fills its background, which
// this function does not switch on.
void SetColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette p = widget->palette();
    p.setColor(role, colour);
    widget->setPalette(p);
}

void SetBackColour(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    SetColour(widget, QPalette::Window, colour);
}

// Entries are signed 32-bit numbers, while FromBgr works on the unsigned pattern with red in the
// lowest byte: 0x0000C0 is a dark red.
QColor EntryColour(qint32 value)
{
    return FromBgr(quint32(value));
}

// The size must be above zero, since QFont rejects anything else; Load tests the stored size
// before passing it on.
void SetPointSize(QWidget *widget, double points)
{
    QFont f = widget->font();
    f.setPointSizeF(points);
    widget->setFont(f);
}

QLabel *CentredLabel(QWidget *parent, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    SetPointSize(label, SmallFontSize);
    return label;
}

} // namespace

// The order matters here: controls are created first, the first option is checked, Load fills
// them, and only then are the signals connected. Connecting earlier would run the handlers while
// values are still being loaded.
Cwiat::Cwiat(const QStringList &appearanceList, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_list(appearanceList)
    , m_surface(new QWidget(this))
{
    setObjectName(u"Cwiat"_s);
    setWindowTitle(u"Формиране на цвят/избор на шрифт"_s);
    setModal(true);
    QFont dialogFont(DialogFontName);
    dialogFont.setPointSizeF(DialogFontSize);
    setFont(dialogFont);

    auto *bar = new QMenuBar(this);
    bar->setObjectName(u"menuBar"_s);
    mnu_zapis = new QAction(u"Запис"_s, this);
    mnu_zapis->setObjectName(u"mnu_zapis"_s);
    mnu_Otkaz = new QAction(u"Отказ"_s, this);
    mnu_Otkaz->setObjectName(u"mnu_Otkaz"_s);
    bar->addAction(mnu_zapis);
    bar->addAction(mnu_Otkaz);

    // The controls' places are twips in the client area below the menu bar, which has the
    // dialog's design size; the dialog keeps that size.
    m_surface->setObjectName(u"surface"_s);
    m_surface->setFixedSize(TwipsToPixels(5550.0), TwipsToPixels(5115.0));
    SetBackColour(m_surface, FromBgr(DialogBackColour));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(m_surface);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QWidget *s = m_surface;
    picColor = Place(new QLabel(s), u"picColor"_s, {240, 120, 5055, 915}, u"Получен изходен цвят"_s);
    picColor->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Needed because later changes to this swatch go through SetColour alone, which sets the
    // palette but does not turn background filling on.
    picColor->setAutoFillBackground(true);

    // Label_Cv is filled out of order: 0 to 2 are the slider letters, 3 this caption, 4 the
    // heading of the size list, and 5 to 8 the names of the four elements.
    Label_Cv[3] = Place(CentredLabel(s, u"Цвят"_s), Indexed(u"Label_Cv"_s, 3), {795, 1095, 4020, 255},
                        u"Показва цифровата стойност на формирания цвят в 16-ична бройна система "_s);

    static const QString letters[3] = {u"Ч"_s, u"З"_s, u"С"_s};
    static const QString sliderTips[3] = {u"Промяна на стойн остта на червената съставка "_s,
                                          u"Промяна на стойн остта на зелената съставка "_s,
                                          u"Промяна на стойн остта на синята съставка "_s};
    static const QString valueCaptions[3] = {u"R"_s, u"G"_s, u"B"_s};
    static const QString valueTips[3] = {u"Цифрова стойност на червения цвят в обхвата [0 - 255] "_s,
                                         u"Цифрова стойност на зеления цвят в обхвата [0 - 255] "_s,
                                         u"Цифрова стойност на синия цвят в обхвата [0 - 255] "_s};
    // Rows are 480 twips apart, so the sliders lie at 1560, 2040 and 2520. The option buttons
    // below use the same formula, which lines the first three up with the sliders and puts the
    // fourth at 3000, level with the sample text.
    for (int i = 0; i < 3; ++i) {
        const double top = 1560 + 480 * i;
        Label_Cv[i] = Place(new QLabel(letters[i], s), Indexed(u"Label_Cv"_s, i), {120, top, 320, 315});
        SetColour(Label_Cv[i], QPalette::WindowText, FromBgr(ComponentColours[i]));

        Slider1[i] = Place(new QSlider(Qt::Horizontal, s), Indexed(u"Slider1"_s, i), {440, top, 3000, 315},
                           sliderTips[i]);
        // The range also guards the entries: a stored component of 300 would be held at 255 by the
        // slider, and Update would then write 255 back.
        Slider1[i]->setRange(0, 255);
        Slider1[i]->setPageStep(10);
        Slider1[i]->setSingleStep(1);
        // With tracking the value, and so the colour, follows the thumb while it is dragged.
        Slider1[i]->setTracking(true);

        Label_ST[i] = Place(new QLabel(valueCaptions[i], s), Indexed(u"Label_ST"_s, i), {3440, top, 315, 315},
                            valueTips[i]);
        SetColour(Label_ST[i], QPalette::WindowText, FromBgr(ComponentColours[i]));
    }

    static const QString optionTips[AppearanceElementCount] = {
        u" За настройване цвета на фона на формата "_s, u" За настройване цвета на фона в текстовите полета "_s,
        u" За настройване цвета на текста в текстовите полета "_s, u" За настройване цвета на фона на бутоните "_s};
    static const QString elementNames[AppearanceElementCount] = {u"Цвят форма"_s, u"Фон текст"_s,
                                                                 u"Цвят текст"_s, u"Цвят бутон"_s};
    for (int n = 0; n < AppearanceElementCount; ++n) {
        const double top = 1560 + 480 * n;
        Option1[n] = Place(new QRadioButton(s), Indexed(u"Option1"_s, n), {3960, top, 220, 285}, optionTips[n]);
        // The names of the window and the text background carry their tips without the
        // leading blank.
        const QString nameTip = n < 2 ? optionTips[n].mid(1) : optionTips[n];
        Label_Cv[5 + n] = Place(CentredLabel(s, elementNames[n]), Indexed(u"Label_Cv"_s, 5 + n),
                                {4180, top, 1155, 285}, nameTip);
    }
    // Must come before Load, whose Update call asks selectedOption which element the sliders
    // belong to; it has to agree with the ElementOf(0) used there.
    Option1[0]->setChecked(true);

    Text_Cv0 = Place(new QLineEdit(u"Шрифт"_s, s), u"Text_Cv(0)"_s, {960, 3000, 1575, 405},
                     u"Полето илюстрира шрифт, размер на букви, цвят и фон на букви "_s);
    Text_Cv0->setReadOnly(true);
    Text_Cv0->setAlignment(Qt::AlignCenter);

    List_font0 = Place(new QListWidget(s), u"List_font(0)"_s, {240, 3480, 3135, 1485}, u" Определя избрания шрифт "_s);
    List_font0->setSelectionMode(QAbstractItemView::SingleSelection);

    Label_Cv[4] = Place(CentredLabel(s, u"Размер на шрифта"_s), u"Label_Cv(4)"_s, {3650, 3600, 1695, 375},
                        u"Показва размера на буквите във формирания текст "_s);

    List_font1 = Place(new QListWidget(s), u"List_font(1)"_s, {4080, 4200, 735, 630}, u" Определя размера на буквите "_s);
    List_font1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int size = 8; size <= 14; ++size)
        List_font1->addItem(QString::number(size));

    Load();

    // A list's Click is a change of its selection, by the user or by the program; focusing a
    // list moves its current row without selecting and so is no Click.
    connect(List_font0, &QListWidget::itemSelectionChanged, this, &Cwiat::FontListClick);
    connect(List_font1, &QListWidget::itemSelectionChanged, this, &Cwiat::SizeListClick);
    for (int n = 0; n < AppearanceElementCount; ++n)
        connect(Option1[n], &QRadioButton::toggled, this, [this, n](bool checked) {
            // Choosing a button also makes the previously checked one emit toggled, with false.
            // Only the newly checked one may load the sliders.
            if (checked)
                OptionClick(n);
        });
    for (QSlider *slider : Slider1)
        connect(slider, &QSlider::valueChanged, this, &Cwiat::Update);
    connect(mnu_zapis, &QAction::triggered, this, &Cwiat::Save);
    connect(mnu_Otkaz, &QAction::triggered, this, &Cwiat::reject);

    // Centred on the screen rather than on the main window.
    adjustSize();
    // The size must be settled by adjustSize first, because half of it is subtracted from the
    // screen's centre. With a parent, the parent's screen is used; without any screen the position
    // is left alone.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Fills m_values and brings the controls into line with it. It relies on every control existing
// already and on the first option being checked.
void Cwiat::Load()
{
    m_values = LoadDialogValues(m_list);

    // The list Clicks that loading runs are called here, as the handlers are connected after.
    FillDialogFontList();

    const qint32 size = m_values.v[AppearanceFontSizeRow];
    if (size > 0)
        SetPointSize(Text_Cv0, size);
    // The list holds 8 to 14, so a stored 11 selects row 3. A size outside that range selects
    // nothing and its entry stays as loaded, though the sample text still takes any positive size.
    for (int row = 0; row < List_font1->count(); ++row) {
        if (LeadingNumber(List_font1->item(row)->text()) == size) {
            List_font1->setCurrentRow(row);
            SizeListClick();
            break;
        }
    }

    SetColour(picColor, QPalette::Window, EntryColour(m_values.v[3]));
    SetColour(Text_Cv0, QPalette::Base, EntryColour(m_values.v[7]));
    SetColour(Text_Cv0, QPalette::Text, EntryColour(m_values.v[11]));
    SetBackColour(Label_Cv[8], EntryColour(m_values.v[15]));

    // The closing Update recomputes the first element's colour from its three components, so the
    // mix replaces both the swatch colour set above and that element's loaded colour entry.
    const Element window = ElementOf(0);
    setSliders(window.red, window.green, window.blue);
    Update();
}

// Sorting has to precede the search for DialogFontName, because the index found is used as the
// list row. If the name is not offered, no row is selected and entry 1 keeps its loaded value.
void Cwiat::FillDialogFontList()
{
    const QSignalBlocker blocker(List_font0);
    List_font0->clear();
    // The families by the names people know them by, without the foundries' tags.
    QStringList names = OfferedFontNames(m_list);
    // Alphabetical as a sorted list box orders them: letter case aside, ties in code order.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    List_font0->addItems(names);
    const int own = names.indexOf(DialogFontName);
    if (own >= 0) {
        List_font0->setCurrentRow(own);
        FontListClick();
    }
}

// Runs on every slider movement and after setSliders. It treats the slider values as those of the
// checked option, so the sliders must already hold that element's components when it is called.
void Cwiat::Update()
{
    const int red = Slider1[0]->value(), green = Slider1[1]->value(), blue = Slider1[2]->value();
    for (int i = 0; i < 3; ++i) {
        QLabel *label = Label_ST[i];
        label->setText(QString::number(Slider1[i]->value()));
        // Three digits may be wider than the design place in a wide substitute font; the
        // label then grows to the right, into the gap before the option buttons.
        label->resize(qMax(TwipsToPixels(315.0), label->sizeHint().width()), label->height());
    }

    m_values.mixed = MixColour(red, green, blue);
    const QColor colour = EntryColour(m_values.mixed);
    const int option = selectedOption();
    showElementColour(option, colour);
    SetColour(picColor, QPalette::Window, colour);

    // Mixed colour and components are written together so that the two forms of the element's
    // colour stay in step. Dragging red to 200 with option 1 checked changes only element 1's
    // entries, besides m_values.mixed.
    const Element e = ElementOf(option);
    m_values.v[e.colourEntry] = m_values.mixed;
    m_values.v[e.red] = red;
    m_values.v[e.green] = green;
    m_values.v[e.blue] = blue;

    Label_Cv[3]->setText(ColourCaption(m_values.mixed));
}

// The new option is already checked when this runs, so its stored components must reach the
// sliders before Update; otherwise Update would record the previous element's colour under the new
// one.
void Cwiat::OptionClick(int index)
{
    const Element e = ElementOf(index);
    setSliders(e.red, e.green, e.blue);
    Update();
}

// The selection can become empty, for instance by a Ctrl-click on the selected row; the sample and
// the entry then keep the last choice. Entry 1 receives the row in the sorted list, not the family
// name, which Save passes separately.
void Cwiat::FontListClick()
{
    const QList<QListWidgetItem *> selected = List_font0->selectedItems();
    if (selected.isEmpty())
        return;
    QFont f = Text_Cv0->font();
    f.setFamily(selected.first()->text());
    Text_Cv0->setFont(f);
    m_values.v[1] = List_font0->row(selected.first());
}

void Cwiat::SizeListClick()
{
    const QList<QListWidgetItem *> selected = List_font1->selectedItems();
    if (selected.isEmpty())
        return;
    SetPointSize(Text_Cv0, LeadingNumber(selected.first()->text()));
    // The entry holds the size in points, read back from the sample's font and rounded to a whole
    // number, not the row in the list: choosing the first row stores 8.
    m_values.v[AppearanceFontSizeRow] = qint32(RoundHalfEven(Text_Cv0->font().pointSizeF()));
}

// With no font selected an empty name is passed along with the values. The saved flag is set
// before accept, so it already holds when the dialog reports that it has finished.
void Cwiat::Save()
{
    const QList<QListWidgetItem *> selected = List_font0->selectedItems();
    StoreDialogValues(m_list, m_values, selected.isEmpty() ? QString() : selected.first()->text());
    m_saved = true;
    accept();
}

int Cwiat::selectedOption() const
{
    for (int n = 0; n < AppearanceElementCount; ++n)
        if (Option1[n]->isChecked())
            return n;
    return 0;
}

// Previews the colour on the dialog itself: option 0 tints the whole surface, 1 and 2 the sample's
// background and text, and the last the button element's name and its option button. The surface
// needs only SetColour, as the constructor already switched its filling on.
void Cwiat::showElementColour(int option, const QColor &colour)
{
    switch (option) {
    case 0:
        SetColour(m_surface, QPalette::Window, colour);
        break;
    case 1:
        SetColour(Text_Cv0, QPalette::Base, colour);
        break;
    case 2:
        SetColour(Text_Cv0, QPalette::Text, colour);
        break;
    default:
        SetBackColour(Label_Cv[8], colour);
        SetBackColour(Option1[3], colour);
        break;
    }
}

void Cwiat::setSliders(int redEntry, int greenEntry, int blueEntry)
{
    // Setting the sliders is no Scroll: the caller runs Update once all three are set.
    const int entries[3] = {redEntry, greenEntry, blueEntry};
    for (int i = 0; i < 3; ++i) {
        // Without the blocker, setting red would run Update at once, which would store the old
        // green and blue positions over the entries this loop has yet to read.
        const QSignalBlocker blocker(Slider1[i]);
        Slider1[i]->setValue(m_values.v[entries[i]]);
    }
}

} // namespace dlt
