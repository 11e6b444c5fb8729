// Whole files read and written by the tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace dlt::test {

// A file's bytes; a text no file of the tests holds when it cannot be read, so that an
// unreadable file never passes for an empty or an expected one.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace dlt::test
