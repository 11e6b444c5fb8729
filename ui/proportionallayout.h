// Places the main window's controls at the same proportions of its client area as in the
// design, from the ratios of the layout snapshot.
#pragma once

#include "ui/layout.h"

#include <QLayout>
#include <QList>
#include <QPointer>

namespace dlt {

// Installed on the window's central widget, whose size is the client area. A control is
// registered with its slot; a control inside a container (the option buttons in Frame1, the
// scroll bars in Picture_T) is placed relative to its container's client area, by the same
// ratios against the window's client size. Placement happens when the client area changes
// size, not when a child is shown or hidden, so that shapes the window moves on its own
// (the ribbons) stay where it put them until the next resize.
class ProportionalLayout : public QLayout
{
    Q_OBJECT

public:
    explicit ProportionalLayout(QWidget *parent = nullptr);
    ~ProportionalLayout() override;

    void addControl(QWidget *w, int slot);
    // Registers every control of the design table found under root by its objectName;
    // returns how many were found.
    int addNamedControls(QWidget *root);

    // Until ratios are set, the controls stay where they are. Setting them places every
    // control at the next layout pass.
    void setRatios(const LayoutRatios &ratios);
    bool hasRatios() const { return m_hasRatios; }
    const LayoutRatios &ratios() const { return m_ratios; }

    // The control registered for a slot, or nullptr.
    QWidget *control(int slot) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;

private:
    struct DirectControl
    {
        QLayoutItem *item;
        int slot; // -1 for an item added without a slot: never placed
    };
    struct NestedControl
    {
        QPointer<QWidget> widget;
        int slot;
    };

    void place(QWidget *w, int slot, const QPoint &origin, float clientWidth, float clientHeight) const;
    void keepComboHeights() const;

    QList<DirectControl> m_direct;
    QList<NestedControl> m_nested;
    LayoutRatios m_ratios;
    bool m_hasRatios = false;
    bool m_placed = false;
    QRect m_placedRect;
};

} // namespace dlt
