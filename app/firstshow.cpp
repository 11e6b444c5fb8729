#include "app/firstshow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace dlt {

FirstShow::FirstShow(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

bool FirstShow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange && !m_window->isVisible()
        && (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The platform window exists by now; its geometry is the one the platform chose.
        if (const QWindow *handle = m_window->windowHandle()) {
            const QSize chosen = handle->geometry().size();
            if (chosen.isValid() && chosen != m_window->size())
                m_window->resize(chosen);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dlt
