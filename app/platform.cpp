#include "app/platform.h"

#include <QDir>

namespace dlt {

QString Platform::LocalPath(const QString &drivePath) const
{
    QString relative = drivePath;
    relative.replace(u'\\', u'/');
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return QDir(DriveRoot()).filePath(relative);
}

} // namespace dlt
