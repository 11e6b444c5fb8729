#include "config/fileerrors.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dlt {

QString ReadFailure(const QFileDevice &file)
{
    const QFileInfo place(file.fileName());
    if (!place.exists())
        return place.isSymLink() ? u"това е връзка към файл, който не съществува."_s : u"няма такъв файл."_s;
    if (place.isDir())
        return u"това е папка, а не файл."_s;
    if (!place.isReadable())
        return u"нямате право да четете този файл."_s;
    if (file.error() == QFileDevice::ResourceError)
        return u"системата не може да отвори повече файлове; затворете други програми и опитайте отново."_s;
    return u"системата не разреши файлът да бъде прочетен (зает ли е от друга програма?)."_s;
}

QString WriteFailure(const QFileDevice &file)
{
    const QFileInfo place(file.fileName());
    const QFileInfo folder(place.absolutePath());
    if (file.error() == QFileDevice::ResourceError)
        return u"на диска няма достатъчно място."_s;
    if (!folder.exists())
        return u"папката %1 не съществува."_s.arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isDir())
        return u"%1 не е папка."_s.arg(QDir::toNativeSeparators(folder.filePath()));
    if (place.isDir())
        return u"на това място има папка."_s;
    if (place.exists() && !place.isWritable())
        return u"нямате право да променяте този файл."_s;
    // The file is written beside itself first and then put in its place.
    if (!folder.isWritable())
        return u"нямате право да записвате в папката %1."_s.arg(QDir::toNativeSeparators(folder.filePath()));
    if (file.error() == QFileDevice::WriteError)
        return u"грешка при записа на диска."_s;
    return u"системата не разреши файлът да бъде записан."_s;
}

} // namespace dlt
