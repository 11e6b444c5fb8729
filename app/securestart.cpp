#include "app/securestart.h"

#include "assess/labfiles.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <cstdlib>
#include <cstring>

#include <sys/auxv.h>
#include <sys/prctl.h>
#include <unistd.h>

extern char **environ;
#endif

namespace dlt {

namespace {

// Names of a display, a session bus, a session manager and a language: none of them names
// code to load or a file for the program to open with its group.
bool Kept(const std::string &name)
{
    static const char *const names[] = {
        "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE", "XAUTHORITY",
        "SESSION_MANAGER", "ICEAUTHORITY", "DBUS_SESSION_BUS_ADDRESS", "LANG", "LANGUAGE",
    };
    for (const char *kept : names) {
        if (name == kept)
            return true;
    }
    return name.rfind("LC_", 0) == 0;
}

} // namespace

std::vector<std::string> SafeEnvironment(const std::vector<std::string> &environment)
{
    std::vector<std::string> kept;
    std::string home;
    bool xauthority = false;
    bool iceauthority = false;
    for (const std::string &entry : environment) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        const std::string name = entry.substr(0, equals);
        if (name == "HOME")
            home = entry.substr(equals + 1);
        if (!Kept(name))
            continue;
        // One value per name: a second entry of the same name would be read by some code.
        bool seen = false;
        for (const std::string &k : kept)
            seen = seen || k.compare(0, equals + 1, entry, 0, equals + 1) == 0;
        if (seen)
            continue;
        xauthority = xauthority || name == "XAUTHORITY";
        iceauthority = iceauthority || name == "ICEAUTHORITY";
        kept.push_back(entry);
    }
    // The X server's and the session manager's keys, which the libraries look for in HOME.
    if (!home.empty() && home.front() == '/') {
        if (!xauthority)
            kept.push_back("XAUTHORITY=" + home + "/.Xauthority");
        if (!iceauthority)
            kept.push_back("ICEAUTHORITY=" + home + "/.ICEauthority");
    }
    return kept;
}

bool SecureStart(int &argc, char **argv)
{
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true; // no set-group-id installation on Windows
#else
    const bool secure = ::getauxval(AT_SECURE) != 0;
    if (!secure && ::getegid() == ::getgid() && ::geteuid() == ::getuid())
        return true;

    std::vector<std::string> environment;
    for (char **entry = environ; entry && *entry; ++entry)
        environment.emplace_back(*entry);
    static std::vector<std::string> safe; // putenv keeps pointers into these strings
    safe = SafeEnvironment(environment);
    if (::clearenv() != 0)
        return false;
    for (std::string &entry : safe) {
        if (::putenv(entry.data()) != 0)
            return false;
    }
    if (::setenv("PATH", "/usr/bin:/bin", 1) != 0)
        return false;
    // The program takes no arguments; Qt would take -platformpluginpath and the like.
    if (argc > 1) {
        argc = 1;
        argv[1] = nullptr;
    }

    // The program needs no other user: a set-user-id installation is given up for good.
    const uid_t user = ::getuid();
    if (::geteuid() != user && ::setresuid(user, user, user) != 0)
        return false;
    uid_t r = 0, e = 0, s = 0;
    if (::getresuid(&r, &e, &s) != 0 || r != user || e != user || s != user)
        return false;
    if (!FolderGroup::DropAtStart())
        return false;
    // No other program of the user may look into this one (ptrace, /proc/PID/fd, a core).
    return ::prctl(PR_SET_DUMPABLE, 0) == 0;
#endif
}

} // namespace dlt
