// The files of the TEST folder, opened so that nothing planted there redirects them: a link
// in a file's place is never followed, what is opened is checked on the open descriptor (a
// regular file, for a write one with a single name), and permissions are never changed
// through a path. When the program is installed set-group-id to the group that owns the
// folder, that group is held only while one of these functions reaches into the folder.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

class QFile;

namespace dlt {

// The program's own group (the group of the TEST folder when installed set-group-id).
namespace FolderGroup {

// Called first in main, before anything else runs: when the program runs set-group-id, its
// effective group becomes the user's real group, and the program's group is kept only as the
// saved group, which the functions below take on for the calling thread's file access alone.
// False when the group cannot be dropped; the program must then end.
bool DropAtStart();

// Whether the program holds a group of its own (installed set-group-id).
bool Held();

} // namespace FolderGroup

// While alive, the calling thread reaches the TEST folder with the program's group (nothing
// without a group of its own). Nests.
class FolderAccess
{
public:
    FolderAccess();
    ~FolderAccess();
    FolderAccess(const FolderAccess &) = delete;
    FolderAccess &operator=(const FolderAccess &) = delete;
};

// What stands in a place of the folder, the place itself, never what a link points at.
struct FolderEntry
{
    enum class Kind { Missing, File, Other }; // Other: a folder, a link, a pipe, a device
    Kind kind = Kind::Missing;
    qint64 size = 0;
    QDateTime lastWrite; // local time; invalid unless a file
};

FolderEntry InspectEntry(const QString &localPath);

// The whole content of a regular file; nullopt (with a reason) when anything else stands
// there or it cannot be read.
std::optional<QByteArray> ReadRegularFile(const QString &localPath, QString *error = nullptr);

// Removes a regular file; anything else in its place is left as it is. True when a file was
// removed.
bool RemoveRegularFile(const QString &localPath);

// Opens a regular file of one name for appending, created when missing (readable and
// writable by the folder's group when the program has one); -1 (with a reason) for anything
// else. The descriptor is the caller's to close; size, when given, receives the file's length
// as it was opened (from the check of the open descriptor).
// POSIX systems only.
int OpenForAppend(const QString &localPath, QString *error = nullptr, qint64 *size = nullptr);

// The run marker: made empty at the start, held open and locked while the run is in
// progress (so that another program of this machine sees that it is in use), closed with
// its one line.
class RunMarker
{
public:
    RunMarker() = default;
    ~RunMarker();
    RunMarker(const RunMarker &) = delete;
    RunMarker &operator=(const RunMarker &) = delete;

    // Makes the marker empty and holds it; false when something other than a regular file
    // of one name stands in its place (left as it is) or it cannot be made.
    bool create(const QString &localPath);
    bool isOpen() const { return m_fd >= 0; }
    // Writes the marker's one line (a blank and CR LF) and closes it.
    void close();
    // Removes the marker this run made and closed, when that very file is still in its place
    // as it was closed.
    bool removeOwn();

private:
    int m_fd = -1; // on Windows 0 while m_handle is open
    void *m_handle = nullptr; // Windows: the open marker's handle
    QString m_path;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = -1;
    qint64 m_changed = 0; // the last write, in nanoseconds (in 100 ns on Windows)
};

// Whether a program of this machine holds the run marker at that place (a run in progress
// here): false for a marker that nobody holds, and for anything but a regular file.
bool MarkerInUse(const QString &localPath);

} // namespace dlt
