#include "platform/drive.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace dlt {

QString DriveRootOf(const QString &dir)
{
    const QString absolute = QFileInfo(dir).absoluteFilePath();
#ifdef Q_OS_WIN
    // "\" is the root of the path's drive, "C:/..." -> "C:/"; a UNC path keeps its share,
    // "//server/share/..." -> "//server/share/". Taken from the path, not from QStorageInfo,
    // whose root is that of a volume mounted in a folder, or empty when it cannot ask.
    if (absolute.size() >= 2 && absolute[1] == u':')
        return absolute.left(2) + u'/';
    const qsizetype share = absolute.startsWith(u"//"_s) ? absolute.indexOf(u'/', 2) : -1;
    const qsizetype end = share < 0 ? -1 : absolute.indexOf(u'/', share + 1);
    return end < 0 ? absolute + u'/' : absolute.left(end + 1);
#else
    const QStorageInfo storage(absolute);
    return storage.isValid() ? storage.rootPath() : u"/"_s;
#endif
}

quint8 DriveKindFromMount(const QString &fsType, const QString &device, bool removable)
{
    static const QStringList network = {u"nfs"_s, u"nfs4"_s, u"cifs"_s, u"smb3"_s, u"smbfs"_s,
                                        u"ncpfs"_s, u"afs"_s, u"9p"_s, u"fuse.sshfs"_s,
                                        u"sshfs"_s, u"davfs"_s, u"fuse.davfs"_s, u"glusterfs"_s,
                                        u"ceph"_s, u"fuse.rclone"_s};
    static const QStringList optical = {u"iso9660"_s, u"udf"_s};
    static const QStringList ram = {u"tmpfs"_s, u"ramfs"_s, u"devtmpfs"_s};
    // File systems that live on a local disk; overlay and similar stacks count as the disk under them.
    static const QStringList local = {u"ext2"_s, u"ext3"_s, u"ext4"_s, u"xfs"_s, u"btrfs"_s,
                                      u"zfs"_s, u"f2fs"_s, u"jfs"_s, u"reiserfs"_s, u"ntfs"_s,
                                      u"ntfs3"_s, u"fuseblk"_s, u"vfat"_s, u"exfat"_s, u"msdos"_s,
                                      u"hfsplus"_s, u"apfs"_s, u"bcachefs"_s, u"overlay"_s,
                                      u"aufs"_s, u"fuse-overlayfs"_s};
    const QString type = fsType.toLower();
    if (network.contains(type) || type.startsWith(u"nfs") || device.startsWith(u"//"))
        return DriveKind::Network;
    if (optical.contains(type) || device.startsWith(u"/dev/sr") || device.startsWith(u"/dev/cdrom"))
        return DriveKind::CdRom;
    if (ram.contains(type) || device.startsWith(u"/dev/ram") || device.startsWith(u"/dev/zram"))
        return DriveKind::RamDisk;
    if (local.contains(type))
        return removable ? DriveKind::Removable : DriveKind::Fixed;
    return DriveKind::Unknown;
}

#ifndef Q_OS_WIN
namespace {

// /sys/class/block/<name>/removable, looking at the whole disk when name is a partition.
bool BlockDeviceRemovable(const QString &device)
{
    if (!device.startsWith(u"/dev/"))
        return false;
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    QString sysPath = QFileInfo(u"/sys/class/block/"_s + name).canonicalFilePath();
    for (int up = 0; up < 2 && !sysPath.isEmpty(); ++up) {
        QFile flag(sysPath + u"/removable"_s);
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
        sysPath = QFileInfo(sysPath).path(); // a partition's parent is its disk
    }
    return false;
}

} // namespace
#endif

quint8 DriveTypeOf(const QString &dir)
{
    const QString absolute = QFileInfo(dir).absoluteFilePath();
#ifdef Q_OS_WIN
    // GetDriveTypeW wants the root with its trailing backslash (C:\ for C:/).
    const QString root = QDir::toNativeSeparators(DriveRootOf(absolute));
    switch (GetDriveTypeW(reinterpret_cast<const wchar_t *>(root.utf16()))) {
    case DRIVE_REMOVABLE: return DriveKind::Removable;
    case DRIVE_FIXED: return DriveKind::Fixed;
    case DRIVE_REMOTE: return DriveKind::Network;
    case DRIVE_CDROM: return DriveKind::CdRom;
    case DRIVE_RAMDISK: return DriveKind::RamDisk;
    default: return DriveKind::Unknown; // DRIVE_UNKNOWN, DRIVE_NO_ROOT_DIR
    }
#else
    const QStorageInfo storage(absolute);
    if (!storage.isValid())
        return DriveKind::Unknown;
    const QString device = QString::fromLocal8Bit(storage.device());
    return DriveKindFromMount(QString::fromLatin1(storage.fileSystemType()), device,
                              BlockDeviceRemovable(device));
#endif
}

} // namespace dlt
