// A clearly visible frame round the control that has the keyboard focus, drawn by the window
// itself so that it shows the same in every style and at every scale: a dark band with a
// light edge, three pixels wide, just outside the control.
#pragma once

#include <QPointer>
#include <QWidget>

namespace dlt {

class FocusRing : public QWidget
{
    Q_OBJECT

public:
    // Follows the focus among the descendants of `area`, over which it is drawn.
    explicit FocusRing(QWidget *area);

    // The control the ring is round; null when it shows none.
    QWidget *target() const { return m_target; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow(QWidget *focused);
    void place();

    QPointer<QWidget> m_target;
};

} // namespace dlt
