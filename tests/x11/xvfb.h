// A private X server for the tests that need a real one: Xvfb on a display it picks itself,
// started before the application connects and stopped with this object.
#pragma once

#include <QByteArray>
#include <QString>

namespace dlt {

class Xvfb
{
public:
    Xvfb() = default;
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;
    ~Xvfb();

    // Starts the server with one screen of this size; false, with the reason in error(), when
    // there is no Xvfb or it does not come up within a few seconds.
    bool start(int width, int height);
    // ":N" once started.
    QString display() const { return m_display; }
    QString error() const { return m_error; }

private:
    qint64 m_pid = 0;
    QString m_display;
    QString m_error;
};

} // namespace dlt
