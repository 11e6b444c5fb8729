#include "ui/proportionallayout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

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
