// What the main window does around its first showing, beyond showing itself.
#pragma once

#include <QObject>

class QWidget;

namespace dlt {

// Installed on a top-level window before it is first shown. A window shown maximised is
// laid out before the platform's maximised size reaches it, so it would be laid out (its
// fonts fitted, its texts broken into lines) once at its own size and once more at the
// maximised one. Where the platform already knows the maximised size when the window asks
// for that state (the offscreen platform does; an X server's window manager tells it only
// later), the window takes that size at once and is laid out once.
class FirstShow : public QObject
{
    Q_OBJECT

public:
    explicit FirstShow(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

} // namespace dlt
