/*
 * Funnels three sources of an ending into one emission of ended. Signals arrive by way of a pipe
 * and its notifier, while the session manager's request and aboutToQuit call announce directly.
 */
#include "app/systemend.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace dlt {

#ifndef Q_OS_WIN
namespace {

int g_pipe[2] = {-1, -1};
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

void OnSignal(int)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace
#endif

SystemEnd::SystemEnd(QGuiApplication &app)
    : QObject(&app)
{
#ifndef Q_OS_WIN
    // Non-blocking at both ends: a full pipe cannot hang the handler, and the draining read below
    // returns -1 once empty.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            char buffer[16];
            while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
            }
            announce();
        });
        struct sigaction action{};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int s : Signals)
            ::sigaction(s, &action, nullptr);
    }
#endif
#ifndef QT_NO_SESSIONMANAGER
    // Logout or shutdown: the data are saved by ending the run now.
    connect(&app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { announce(); });
#endif
    connect(&app, &QCoreApplication::aboutToQuit, this, &SystemEnd::announce);
}

SystemEnd::~SystemEnd()
{
#ifndef Q_OS_WIN
    // No notifier means this object installed no handlers.
    if (!m_notifier)
        return;
    for (const int s : Signals)
        ::signal(s, SIG_DFL);
#endif
}

void SystemEnd::announce()
{
    if (m_announced)
        return;
    // Set before emitting, so a slot that re-enters announce, say by quitting, emits nothing more.
    m_announced = true;
    emit ended();
}

} // namespace dlt
