// The files of the TEST folder on Linux and other POSIX systems.
#include "assess/labfiles.h"
#include "assess/results.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

gid_t g_realGroup = 0;
gid_t g_folderGroup = 0;
bool g_held = false;
thread_local int t_accessDepth = 0;

// Every open of the folder: a link in the place is refused (O_NOFOLLOW), a named pipe
// neither holds the program nor is opened for long (O_NONBLOCK), no terminal is taken on.
constexpr int OpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

QString Reason(const QString &localPath, int error)
{
    if (error == ELOOP)
        return u"%1 is a link, which is not followed"_s.arg(localPath);
    return u"%1: %2"_s.arg(localPath, QString::fromLocal8Bit(std::strerror(error)));
}

QString NotAFile(const QString &localPath)
{
    return u"%1 is not a file"_s.arg(localPath);
}

// Opens the place without following a link and checks what was opened, not the path: a
// regular file, with a single name when singleName (a hard link would make the writes land in
// another file too). Blocking again once opened.
int OpenRegular(const QString &localPath, int flags, bool singleName, QString *error, bool *created = nullptr,
                struct stat *opened = nullptr)
{
    const QByteArray path = QFile::encodeName(localPath);
    if (created)
        *created = false;
    int fd = ::open(path.constData(), (flags & ~O_CREAT) | OpenFlags);
    for (int attempt = 0; fd < 0 && errno == ENOENT && (flags & O_CREAT) && attempt < 2; ++attempt) {
        // Made here, so that the program knows the file is its own; one made by another
        // program between the two opens is opened as it is.
        fd = ::open(path.constData(), flags | O_EXCL | OpenFlags, 0666);
        if (fd >= 0 && created)
            *created = true;
        else if (fd < 0 && errno == EEXIST)
            fd = ::open(path.constData(), (flags & ~O_CREAT) | OpenFlags);
    }
    if (fd < 0) {
        if (error)
            *error = Reason(localPath, errno);
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (singleName && st.st_nlink != 1)) {
        ::close(fd);
        if (error)
            *error = NotAFile(localPath);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        if (error)
            *error = Reason(localPath, errno);
        ::close(fd);
        return -1;
    }
    if (opened)
        *opened = st;
    return fd;
}

// A file the program made is open to the folder's group, whatever the user's umask: the next
// student's program appends to it, the teacher reads it. Changed on the descriptor only.
void OpenToGroup(int fd)
{
    if (FolderGroup::Held())
        ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP);
}

} // namespace

namespace FolderGroup {

bool DropAtStart()
{
    const gid_t real = ::getgid();
    const gid_t effective = ::getegid();
    if (real == effective)
        return true;
    // The program's group stays only as the saved group.
    if (::setresgid(real, real, effective) != 0)
        return false;
    gid_t r = 0, e = 0, s = 0;
    if (::getresgid(&r, &e, &s) != 0 || r != real || e != real || s != effective)
        return false;
    g_realGroup = real;
    g_folderGroup = effective;
    g_held = true;
    return true;
}

bool Held()
{
    return g_held;
}

} // namespace FolderGroup

FolderAccess::FolderAccess()
{
    // setfsgid acts on the calling thread only, and on its file access only.
    if (g_held && t_accessDepth++ == 0)
        ::setfsgid(g_folderGroup);
}

FolderAccess::~FolderAccess()
{
    if (g_held && --t_accessDepth == 0)
        ::setfsgid(g_realGroup);
}

FolderEntry InspectEntry(const QString &localPath)
{
    FolderAccess access;
    FolderEntry entry;
    struct stat st{};
    if (localPath.isEmpty() || ::lstat(QFile::encodeName(localPath).constData(), &st) != 0)
        return entry;
    if (!S_ISREG(st.st_mode)) {
        entry.kind = FolderEntry::Kind::Other;
        return entry;
    }
    entry.kind = FolderEntry::Kind::File;
    entry.size = st.st_size;
    entry.lastWrite = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    return entry;
}

std::optional<QByteArray> ReadRegularFile(const QString &localPath, QString *error)
{
    FolderAccess access;
    const int fd = OpenRegular(localPath, O_RDONLY, false, error);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (error)
                *error = Reason(localPath, errno);
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

bool RemoveRegularFile(const QString &localPath)
{
    FolderAccess access;
    const QByteArray path = QFile::encodeName(localPath);
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // unlink removes the name, never what a link points at.
    return ::unlink(path.constData()) == 0;
}

int OpenForAppend(const QString &localPath, QString *error, qint64 *size)
{
    FolderAccess access;
    bool created = false;
    struct stat st{};
    const int fd = OpenRegular(localPath, O_WRONLY | O_APPEND | O_CREAT, true, error, &created, &st);
    if (fd >= 0 && created)
        OpenToGroup(fd);
    if (fd >= 0 && size)
        *size = st.st_size;
    return fd;
}

RunMarker::~RunMarker()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RunMarker::create(const QString &localPath)
{
    if (m_fd >= 0)
        return true;
    FolderAccess access;
    bool created = false;
    // Emptied only once it is known to be a file of one name of its own.
    const int fd = OpenRegular(localPath, O_WRONLY | O_CREAT, true, nullptr, &created);
    if (fd < 0)
        return false;
    if (created)
        OpenToGroup(fd);
    // Truncated only when it holds something: on ext4 a truncation, even of an empty file,
    // makes the close that follows write the file's blocks out at once, and the removal at
    // the end of the run then waits for that write.
    struct stat st{};
    if (::fstat(fd, &st) != 0 || (st.st_size != 0 && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return false;
    }
    // Held while the run is in progress; another marker holder of this machine fails here.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = localPath;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    return true;
}

void RunMarker::close()
{
    if (m_fd < 0)
        return;
    static const char line[] = " \r\n";
    qsizetype done = 0;
    while (done < qsizetype(sizeof line - 1)) {
        const ssize_t n = ::write(m_fd, line + done, sizeof line - 1 - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // What the file is once closed, so that removeOwn knows it again.
    struct stat st{};
    if (::fstat(m_fd, &st) == 0) {
        m_size = st.st_size;
        m_changed = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    ::close(m_fd);
    m_fd = -1;
}

bool RunMarker::removeOwn()
{
    if (m_path.isEmpty())
        return false;
    FolderAccess access;
    const QByteArray path = QFile::encodeName(m_path);
    struct stat st{};
    // The same file (a number of a removed file may be given to a new one at once), as this
    // run left it.
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != m_device
        || st.st_ino != m_inode || st.st_size != m_size
        || qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec != m_changed)
        return false;
    m_path.clear();
    return ::unlink(path.constData()) == 0;
}

bool MarkerInUse(const QString &localPath)
{
    FolderAccess access;
    const int fd = OpenRegular(localPath, O_RDONLY, false, nullptr);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}



bool AppendToFile(const QString &localPath, const QByteArray &bytes, QString *error)
{
    // Only a regular file of one name takes the lines: a link in its place is not followed
    // (it could lead to any file the program may write), a named pipe would hold the program
    // until something read it, a device would swallow them. What is checked is the opened
    // file, so nothing can be swapped in between.
    qint64 start = -1; // where the lines begin, from the check of the opened file
    const int fd = OpenForAppend(localPath, error, &start);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = n < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : u"%1: nothing written"_s.arg(localPath);
            // A write cut short (a full disk) is taken back: the file keeps whole lines only,
            // and a retry does not follow half a line.
            if (done > 0 && start >= 0) {
                [[maybe_unused]] const int kept = ::ftruncate(fd, off_t(start));
            }
            ::close(fd);
            return false;
        }
        done += n;
    }
    if (::close(fd) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace dlt
