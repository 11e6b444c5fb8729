// The files of the TEST folder on Windows. Every open names the place itself: a reparse point
// there (a symbolic link, a junction) is opened as it is, never followed, and refused, and so
// is a folder, a device or a second name of a file; what is checked is the open handle, so
// nothing can be swapped in between. Writing asks only for what it needs: the results take
// FILE_APPEND_DATA alone, which is all that the folder's rules give a student (docs/windows.md).
#include "assess/labfiles.h"
#include "assess/results.h"

#include <QDir>
#include <QFile>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

std::wstring Native(const QString &localPath)
{
    return QDir::toNativeSeparators(localPath).toStdWString();
}

QString SystemReason(const QString &localPath, DWORD code)
{
    return u"%1: %2"_s.arg(localPath, qt_error_string(int(code)));
}

QDateTime LocalTime(const FILETIME &time)
{
    // FILETIME counts 100 ns from 1601-01-01 UTC.
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return QDateTime::fromMSecsSinceEpoch((ticks - 116444736000000000LL) / 10000).toLocalTime();
}

// Opens the place without following a reparse point and checks the handle: a file on disk,
// no reparse point, no folder, with a single name when singleName. INVALID_HANDLE_VALUE (with
// a reason) for anything else.
HANDLE OpenPlace(const QString &localPath, DWORD access, DWORD share, DWORD disposition, bool singleName,
                 QString *error, BY_HANDLE_FILE_INFORMATION *opened = nullptr)
{
    const HANDLE handle = CreateFileW(Native(localPath).c_str(), access, share, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        if (error)
            *error = SystemReason(localPath, GetLastError());
        return handle;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool file = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)
                      && !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY
                                                    | FILE_ATTRIBUTE_DEVICE))
                      && (!singleName || info.nNumberOfLinks == 1);
    if (!file) {
        CloseHandle(handle);
        if (error)
            *error = u"%1 is not a file"_s.arg(localPath);
        return INVALID_HANDLE_VALUE;
    }
    if (opened)
        *opened = info;
    return handle;
}

qint64 SizeOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

qint64 WriteTicks(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (qint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
}

bool WriteAllTo(HANDLE handle, const QByteArray &bytes, DWORD *failure)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = DWORD(qMin<qsizetype>(bytes.size() - done, 1 << 20));
        if (!WriteFile(handle, bytes.constData() + done, chunk, &written, nullptr) || written == 0) {
            *failure = GetLastError();
            return false;
        }
        done += written;
    }
    return true;
}

// Removes the file behind an open handle (opened with DELETE), its read-only mark first.
bool DisposeOf(HANDLE handle, const BY_HANDLE_FILE_INFORMATION &info)
{
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = (info.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose) != 0;
}

} // namespace

// Windows has no set-group-id program: the folder's rules, which the installer sets, decide
// who may do what there.
namespace FolderGroup {

bool DropAtStart()
{
    return true;
}

bool Held()
{
    return false;
}

} // namespace FolderGroup

FolderAccess::FolderAccess() = default;
FolderAccess::~FolderAccess() = default;

FolderEntry InspectEntry(const QString &localPath)
{
    FolderEntry entry;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // The attributes of the place itself: a reparse point is not followed here.
    if (localPath.isEmpty() || !GetFileAttributesExW(Native(localPath).c_str(), GetFileExInfoStandard, &data))
        return entry;
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
        entry.kind = FolderEntry::Kind::Other;
        return entry;
    }
    entry.kind = FolderEntry::Kind::File;
    entry.size = (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.lastWrite = LocalTime(data.ftLastWriteTime);
    return entry;
}

std::optional<QByteArray> ReadRegularFile(const QString &localPath, QString *error)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = OpenPlace(localPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    OPEN_EXISTING, false, error, &info);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            if (error)
                *error = SystemReason(localPath, GetLastError());
            CloseHandle(handle);
            return std::nullopt;
        }
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    CloseHandle(handle);
    return bytes;
}

bool RemoveRegularFile(const QString &localPath)
{
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = OpenPlace(localPath, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                    false, nullptr, &info);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool removed = DisposeOf(handle, info);
    CloseHandle(handle);
    return removed;
}

RunMarker::~RunMarker()
{
    if (m_handle)
        CloseHandle(m_handle);
}

bool RunMarker::create(const QString &localPath)
{
    if (m_handle)
        return true;
    // Held with its writing to this program alone: a second copy cannot take it, and one that
    // asks whether it is held (MarkerInUse) finds it so.
    const HANDLE handle = OpenPlace(localPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS,
                                    true, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    if (!SetEndOfFile(handle)) { // the handle stands at 0: empty it
        CloseHandle(handle);
        return false;
    }
    m_handle = handle;
    m_fd = 0;
    m_path = localPath;
    return true;
}

void RunMarker::close()
{
    if (!m_handle)
        return;
    DWORD failure = 0;
    WriteAllTo(m_handle, " \r\n", &failure);
    FlushFileBuffers(m_handle);
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(m_handle, &info)) {
        m_size = SizeOf(info);
        m_changed = WriteTicks(info);
    }
    CloseHandle(m_handle);
    m_handle = nullptr;
    m_fd = -1;
}

bool RunMarker::removeOwn()
{
    if (m_path.isEmpty())
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const HANDLE handle = OpenPlace(m_path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                    true, nullptr, &info);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // Only that very file as this run closed it: not one put in its place since.
    const bool own = SizeOf(info) == m_size && WriteTicks(info) == m_changed;
    const bool removed = own && DisposeOf(handle, info);
    CloseHandle(handle);
    if (removed)
        m_path.clear();
    return removed;
}

bool MarkerInUse(const QString &localPath)
{
    // Opening it while refusing to share it with a writer fails only while a running program
    // holds it for writing.
    const HANDLE handle = CreateFileW(Native(localPath).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION && InspectEntry(localPath).kind == FolderEntry::Kind::File;
    CloseHandle(handle);
    return false;
}

bool AppendToFile(const QString &localPath, const QByteArray &bytes, QString *error)
{
    // Appending only (FILE_APPEND_DATA, no FILE_WRITE_DATA): every write lands at the end
    // whatever the position, and the folder's rules need to grant nothing more. A file that
    // another program holds without sharing its writing (a spreadsheet that has it open)
    // refuses the open with a sharing violation, and the caller asks the user (message 24).
    const HANDLE handle = OpenPlace(localPath, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_ALWAYS, true, error);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    DWORD failure = 0;
    const bool written = WriteAllTo(handle, bytes, &failure);
    if (!written && error)
        *error = SystemReason(localPath, failure);
    const bool closed = CloseHandle(handle) != 0;
    if (written && !closed && error)
        *error = SystemReason(localPath, GetLastError());
    return written && closed;
}

} // namespace dlt
