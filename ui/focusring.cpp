#include "ui/focusring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace dlt {

namespace {

constexpr int RingWidth = 3;

} // namespace

FocusRing::FocusRing(QWidget *area)
    : QWidget(area)
{
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusRing::follow(QWidget *focused)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = focused && parentWidget()->isAncestorOf(focused) && focused != this ? focused : nullptr;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    if (!m_target || !m_target->isVisibleTo(parentWidget())) {
        hide();
        return;
    }
    const QRect inner(m_target->mapTo(parentWidget(), QPoint(0, 0)), m_target->size());
    const QRect outer = inner.adjusted(-RingWidth, -RingWidth, RingWidth, RingWidth);
    setGeometry(outer);
    // Only the band is the ring's: the control inside it is neither covered nor repainted.
    const QRect band(QPoint(0, 0), outer.size());
    setMask(QRegion(band).subtracted(QRegion(band.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth))));
    raise();
    show();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect band = rect();
    painter.fillRect(band, QColor(0x00, 0x2b, 0x8c));
    // A gold line one pixel wide round the outer edge, filled as four rectangles: a stroked
    // rectangle has its outline built and filled, which costs more than the rest of the ring.
    const QColor gold(0xff, 0xd7, 0x00);
    const int w = band.width(), h = band.height();
    painter.fillRect(QRect(0, 0, w, 1), gold);
    painter.fillRect(QRect(0, h - 1, w, 1), gold);
    painter.fillRect(QRect(0, 1, 1, h - 2), gold);
    painter.fillRect(QRect(w - 1, 1, 1, h - 2), gold);
}

} // namespace dlt
