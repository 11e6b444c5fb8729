#include "platform/ownprogram.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <vector>
#endif

using namespace Qt::StringLiterals;

namespace dlt {

bool OpenOwnProgram(QFile &file)
{
#ifdef Q_OS_WIN
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return false;
        if (length < path.size()) {
            file.setFileName(QString::fromWCharArray(path.data(), int(length)));
            break;
        }
        path.resize(path.size() * 2);
    }
#else
    file.setFileName(u"/proc/self/exe"_s);
#endif
    return file.open(QIODevice::ReadOnly);
}

} // namespace dlt
