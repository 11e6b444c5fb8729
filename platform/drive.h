// Where "\" of the current drive lies, and what kind of drive holds the current directory.
#pragma once

#include <QString>
#include <QtGlobal>

namespace dlt {

// The root of the drive (Windows) or of the mounted file system (elsewhere) that holds dir.
QString DriveRootOf(const QString &dir);

// The kind of that drive (DriveKind in platform/platform.h): a local fixed disk gives Fixed.
quint8 DriveTypeOf(const QString &dir);

// The kind a mounted file system of type fsType on device has, on systems with /proc
// and /sys; removable tells whether the block device reports removable media.
quint8 DriveKindFromMount(const QString &fsType, const QString &device, bool removable);

} // namespace dlt
