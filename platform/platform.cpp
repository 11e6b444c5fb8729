#include "platform/platform.h"

#include <QDir>
#include <QElapsedTimer>

namespace dlt {

qint64 Platform::MonotonicMs() const
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

QString Platform::LocalPath(const QString &drivePath) const
{
    QString relative = drivePath;
    relative.replace(u'\\', u'/');
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return QDir(DriveRoot()).filePath(relative);
}

} // namespace dlt
