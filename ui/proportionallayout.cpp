#include "ui/proportionallayout.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <utility>

namespace dlt {

namespace {

bool IsComboSlot(int slot)
{
    return std::find(std::begin(ComboSlots), std::end(ComboSlots), slot) != std::end(ComboSlots);
}

QSize DesignClientPixels()
{
    return {TwipsToPixels(DesignClientWidth), TwipsToPixels(DesignClientHeight)};
}

// The part of a one-line box its text is drawn in, as the box paints it: the style's
// contents rectangle less the text margins and the two pixels the box keeps either side.
QRect LineTextArea(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).adjusted(2, 0, -2, 0);
}

// The same for a combo box's edit field, from the combo box's own rectangle: its line edit
// may not have followed yet (a hidden widget takes its new size only when shown).
QRect ComboTextArea(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return field.adjusted(2, 0, -2, 0);
}

// The controls whose font is made smaller still when their text does not fit.
bool FitsItsText(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w);
}

// Whether a one-line box or a combo box shows its text whole in this font: a read-only
// box its text, an editable one (whose typed text scrolls) a line of the font's height,
// a combo box each of its entries.
bool ShowsText(const QWidget *w, const QFont &font)
{
    const QFontMetricsF metrics(font, w);
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        const double width = ComboTextArea(combo).width();
        for (int i = 0; i < combo->count(); ++i) {
            if (metrics.horizontalAdvance(combo->itemText(i)) > width)
                return false;
        }
        return true;
    }
    if (const auto *line = qobject_cast<const QLineEdit *>(w)) {
        const QRect area = LineTextArea(line);
        if (metrics.height() > area.height())
            return false;
        return !line->isReadOnly() || metrics.horizontalAdvance(line->text()) <= area.width();
    }
    return true;
}

} // namespace

ProportionalLayout::ProportionalLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

ProportionalLayout::~ProportionalLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ProportionalLayout::addControl(QWidget *w, int slot)
{
    if (!w)
        return;
    QWidget *owner = parentWidget();
    QWidget *container = w->parentWidget();
    if (owner && container && container != owner) {
        // Inside a container: the container keeps it as its child.
        m_nested.append({w, slot});
    } else {
        addChildWidget(w);
        m_direct.append({new QWidgetItem(w), slot});
    }
    registerFont(w);
    m_placed = false;
    invalidate();
}

int ProportionalLayout::addNamedControls(QWidget *root)
{
    if (!root)
        return 0;
    int found = 0;
    const auto &table = DesignSlots();
    for (int slot = 0; slot < LayoutSlotCount; ++slot) {
        if (!table[slot])
            continue;
        if (QWidget *w = root->findChild<QWidget *>(table[slot]->objectName())) {
            addControl(w, slot);
            ++found;
        }
    }
    return found;
}

void ProportionalLayout::setRatios(const LayoutRatios &ratios)
{
    m_ratios = ratios;
    m_hasRatios = true;
    m_placed = false;
    invalidate();
}

void ProportionalLayout::registerFont(QWidget *w)
{
    for (const FontControl &c : m_fonts) {
        if (c.widget == w)
            return;
    }
    // A font sized in pixels has no point size to scale (0): it is left alone.
    m_fonts.append({w, qMax(0.0, w->font().pointSizeF())});
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
        connect(line, &QLineEdit::textChanged, this, [this, line] {
            if (!fontsFollow())
                return;
            for (const FontControl &c : std::as_const(m_fonts)) {
                if (c.widget == line)
                    applyFont(c);
            }
        });
    }
}

void ProportionalLayout::setFontReference(const QSizeF &twips)
{
    m_fontReference = twips;
    m_hasReference = !twips.isEmpty();
    if (!m_hasReference) {
        // Back to the set sizes.
        m_fontScale = 1;
        for (const FontControl &c : std::as_const(m_fonts))
            applyFont(c);
    }
    m_placed = false;
    invalidate();
}

void ProportionalLayout::setFontPoints(QWidget *w, double points)
{
    for (FontControl &c : m_fonts) {
        if (c.widget != w)
            continue;
        c.points = points;
        if (fontsFollow()) {
            applyFont(c);
        } else {
            QFont font = w->font();
            font.setPointSizeF(points);
            w->setFont(font);
        }
    }
}

double ProportionalLayout::fontPoints(const QWidget *w) const
{
    for (const FontControl &c : m_fonts) {
        if (c.widget == w)
            return c.points;
    }
    return 0;
}

void ProportionalLayout::applyFont(const FontControl &c) const
{
    QWidget *w = c.widget;
    if (!w || c.points <= 0)
        return;
    // The control's own font, its family, weight and style as they are now, at the size.
    QFont font = w->font();
    const double points = ScaledPoints(c.points, m_fontScale);
    font.setPointSizeF(points);
    if (m_hasReference && FitsItsText(w)) {
        // Text widths do not scale exactly with the font (hinting, the box's fixed margins).
        for (int pixels = FontPixels(points); pixels >= 1 && !ShowsText(w, font); --pixels)
            font.setPointSizeF(PixelPoints(pixels));
    }
    if (font != w->font())
        w->setFont(font);
    if (qobject_cast<QComboBox *>(w))
        w->resize(w->width(), w->sizeHint().height());
}

QWidget *ProportionalLayout::control(int slot) const
{
    for (const DirectControl &c : m_direct) {
        if (c.slot == slot)
            return c.item->widget();
    }
    for (const NestedControl &c : m_nested) {
        if (c.slot == slot)
            return c.widget;
    }
    return nullptr;
}

void ProportionalLayout::addItem(QLayoutItem *item)
{
    m_direct.append({item, -1});
}

QLayoutItem *ProportionalLayout::itemAt(int index) const
{
    return index >= 0 && index < m_direct.size() ? m_direct[index].item : nullptr;
}

QLayoutItem *ProportionalLayout::takeAt(int index)
{
    if (index < 0 || index >= m_direct.size())
        return nullptr;
    return m_direct.takeAt(index).item;
}

int ProportionalLayout::count() const
{
    return int(m_direct.size());
}

void ProportionalLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (!m_hasRatios)
        return;
    // A layout pass at the same size (a child shown or hidden, a font changed) moves nothing
    // but lets the combo boxes follow their fonts.
    if (m_placed && rect == m_placedRect) {
        keepComboHeights();
        return;
    }

    const auto clientWidth = float(PixelsToTwips(rect.width()));
    const auto clientHeight = float(PixelsToTwips(rect.height()));
    for (const DirectControl &c : m_direct) {
        if (c.slot >= 0 && c.item->widget())
            place(c.item->widget(), c.slot, rect.topLeft(), clientWidth, clientHeight);
    }
    for (const NestedControl &c : m_nested) {
        if (c.widget && c.widget->parentWidget())
            place(c.widget, c.slot, c.widget->parentWidget()->contentsRect().topLeft(), clientWidth,
                  clientHeight);
    }
    m_placed = true;
    m_placedRect = rect;

    // Fonts after the places: whether a text fits depends on its box's size.
    if (m_hasReference) {
        m_fontScale = FontScale(QSizeF(clientWidth, clientHeight), m_fontReference);
        for (const FontControl &c : std::as_const(m_fonts))
            applyFont(c);
    }
}

void ProportionalLayout::place(QWidget *w, int slot, const QPoint &origin, float clientWidth,
                               float clientHeight) const
{
    const QRectF twips = PlaceSlot(m_ratios, slot, clientWidth, clientHeight);
    if (twips.isNull())
        return;
    QRect pixels = TwipsToPixels(twips).translated(origin);
    // A combo box takes only left, top and width; its font gives its height.
    if (IsComboSlot(slot))
        pixels.setHeight(w->sizeHint().height());
    w->setGeometry(pixels);
}

void ProportionalLayout::keepComboHeights() const
{
    for (int slot : ComboSlots) {
        if (QWidget *w = control(slot))
            w->resize(w->width(), w->sizeHint().height());
    }
}

QSize ProportionalLayout::sizeHint() const
{
    return DesignClientPixels();
}

QSize ProportionalLayout::minimumSize() const
{
    return {0, 0};
}

Qt::Orientations ProportionalLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

} // namespace dlt
