// Places the main window's controls at the same proportions of its client area as in the
// design, from the ratios of the layout snapshot, and shows their fonts smaller on a client
// area too small for them.
#pragma once

#include "layout/layout.h"

#include <QLayout>
#include <QList>
#include <QPointer>
#include <QSizeF>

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

    // Fonts follow the client area once a reference size (twips) is given: each control's
    // font is shown at its set size times FontScale(client, reference), in whole pixels,
    // never above the set size. A one-line box (a read-only one for its text, an editable
    // one for the height of its font) and a combo box (for its widest entry) that still
    // cannot show its text is given a font a pixel smaller, and again, until it can; a
    // read-only box is checked again whenever its text changes. Without a reference the
    // layout leaves the fonts alone.
    void setFontReference(const QSizeF &twips);
    // The size in points a control's font is set to: taken from its font when it is added,
    // changed here (the appearance the user chose). The control shows it at once, scaled.
    void setFontPoints(QWidget *w, double points);
    // The set size of a control, 0 for one not registered.
    double fontPoints(const QWidget *w) const;
    // The factor of the last placement; 1 before it and without a reference.
    double fontScale() const { return m_fontScale; }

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

    struct FontControl
    {
        QPointer<QWidget> widget;
        double points; // the set size
    };

    void place(QWidget *w, int slot, const QPoint &origin, float clientWidth, float clientHeight) const;
    void keepComboHeights() const;
    void registerFont(QWidget *w);
    // Shows a control's font at the current scale, a smaller one where its text needs it.
    void applyFont(const FontControl &c) const;
    bool fontsFollow() const { return m_hasReference && m_placed; }

    QList<DirectControl> m_direct;
    QList<NestedControl> m_nested;
    QList<FontControl> m_fonts;
    QSizeF m_fontReference;
    bool m_hasReference = false;
    double m_fontScale = 1;
    LayoutRatios m_ratios;
    bool m_hasRatios = false;
    bool m_placed = false;
    QRect m_placedRect;
};

} // namespace dlt
