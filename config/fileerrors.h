// Why a file could not be opened for reading, or written, in Bulgarian words for the teacher:
// taken from the file's error and from what stands at its path, never from the system's own
// message, which most lab machines give in English.
#pragma once

#include <QFileDevice>
#include <QString>

namespace dlt {

QString ReadFailure(const QFileDevice &file);
QString WriteFailure(const QFileDevice &file);

} // namespace dlt
