#include "platform/console.h"

#include <QtGlobal> // Q_OS_WIN

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#endif

namespace dlt {

#ifdef Q_OS_WIN
namespace {

UINT g_outputPage = 0;

void RestoreConsole()
{
    if (g_outputPage != 0)
        SetConsoleOutputCP(g_outputPage);
}

} // namespace

void UseUtf8Console()
{
    // Without a console (output into a file or a pipe) there is nothing to set: the bytes go
    // out as UTF-8 either way.
    const UINT page = GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8))
        return;
    g_outputPage = page;
    std::atexit(RestoreConsole);
}

void WriteOutputAsIs()
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
#else
void UseUtf8Console()
{
}

void WriteOutputAsIs()
{
}
#endif

} // namespace dlt
