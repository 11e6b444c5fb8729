// The ways the system ends the program, as one signal: SIGTERM, SIGHUP and SIGINT (their
// handler only writes to a pipe, so that the end runs in the event loop), the session
// manager's request to save before logout or shutdown, and a quit of the application that
// the program did not ask for.
#pragma once

#include <QObject>

class QGuiApplication;
class QSocketNotifier;

namespace dlt {

class SystemEnd : public QObject
{
    Q_OBJECT

public:
    // One per process, made once the application exists.
    explicit SystemEnd(QGuiApplication &app);
    ~SystemEnd() override;

signals:
    // Emitted once, at the first of them.
    void ended();

private:
    void announce();

    QSocketNotifier *m_notifier = nullptr;
    bool m_announced = false;
};

} // namespace dlt
