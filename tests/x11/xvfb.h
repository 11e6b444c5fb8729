// A private X server for the tests that need a real one: Xvfb on a display it picks itself,
// started before the application connects and stopped with this object.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTest>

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

// Why the tests under the private server cannot run; empty when they can.
QString &NoXServer();

// The main() of a test under a private server of this size: the server starts before the
// application connects to it; without one the test class runs on the offscreen platform,
// with the reason in NoXServer() for its initTestCase() to skip with.
template<typename Test>
int RunOnXvfb(int argc, char *argv[], int width, int height)
{
    Xvfb server;
    if (server.start(width, height)) {
        qputenv("DISPLAY", server.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        NoXServer() = server.error();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace dlt
