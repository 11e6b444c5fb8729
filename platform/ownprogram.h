// The program's own executable, opened for reading: a test joined to a copy of the program
// is read from there at start.
#pragma once

#include <QFile>

namespace dlt {

// Opens the file this process was started from, once: on Linux the kernel's link to it
// (/proc/self/exe), which no rename, link or planted file can point elsewhere; on Windows the
// module's own path. False when it cannot be opened.
bool OpenOwnProgram(QFile &file);

} // namespace dlt
