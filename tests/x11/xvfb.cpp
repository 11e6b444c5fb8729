#include "xvfb.h"

#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dlt {

QString &NoXServer()
{
    static QString reason;
    return reason;
}

bool Xvfb::start(int width, int height)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed (scripts/install-deps.sh installs it)");
        return false;
    }
    int ready[2];
    if (pipe(ready) != 0) {
        m_error = QStringLiteral("no pipe for Xvfb's display number");
        return false;
    }
    const QByteArray path = program.toLocal8Bit();
    const QByteArray fd = QByteArray::number(ready[1]);
    const QByteArray screen = QByteArray::number(width) + 'x' + QByteArray::number(height) + "x24";
    const pid_t pid = fork();
    if (pid == 0) {
        // The server writes the display it found free to the pipe once it takes connections.
        // It ends with the test, however the test ends, and keeps none of the test's output
        // open (a runner waits for that output to close).
        close(ready[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int quiet = open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            dup2(quiet, STDIN_FILENO);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execl(path.constData(), "Xvfb", "-displayfd", fd.constData(), "-nolisten", "tcp", "-noreset",
              "-screen", "0", screen.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        m_error = QStringLiteral("Xvfb could not be started");
        return false;
    }
    m_pid = pid;
    QByteArray number;
    pollfd wait{ready[0], POLLIN, 0};
    while (!number.endsWith('\n') && poll(&wait, 1, 10000) > 0) {
        char c;
        if (read(ready[0], &c, 1) != 1)
            break;
        number += c;
    }
    close(ready[0]);
    bool ok = false;
    number.trimmed().toInt(&ok);
    if (!ok) {
        m_error = QStringLiteral("Xvfb did not come up (no display number within 10 seconds)");
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

Xvfb::~Xvfb()
{
    if (m_pid <= 0)
        return;
    kill(pid_t(m_pid), SIGTERM);
    int status = 0;
    while (waitpid(pid_t(m_pid), &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace dlt

// Qt's X11 platform talks to D-Bus, and libdbus keeps a buffer of its own to the end of the
// process: not the program's leak. (Read only under LeakSanitizer.)
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
