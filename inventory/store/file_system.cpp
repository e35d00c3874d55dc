#include "store/file_system.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace belvane {

namespace {

IoStatus status_of_errno() {
    switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return IoStatus::disk_full;
    case ENOENT:
    case ENOTDIR: return IoStatus::not_found;
    case EEXIST: return IoStatus::exists;
    case EWOULDBLOCK: return IoStatus::in_use;
    case EACCES:
    case EPERM:
    case EROFS: return IoStatus::denied;
    case EISDIR: return IoStatus::is_directory;
    default: return IoStatus::error;
    }
}

// Keeps an opened file only when it is a regular file (reached directly or
// through a link): a FIFO, a device or a socket could block every read or
// never end. The file was opened without blocking so that a FIFO with no
// writer could not hold up the open itself; from here on it blocks as usual.
bool keep_if_regular(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

FileIdentity identity_of(const struct stat& st) {
    FileIdentity id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.mode = static_cast<std::uint32_t>(st.st_mode);
    id.owner = static_cast<std::uint32_t>(st.st_uid);
    id.group = static_cast<std::uint32_t>(st.st_gid);
    id.links = static_cast<std::uint64_t>(st.st_nlink);
    return id;
}

// Whether `path` still names the file open at `fd`.
bool name_is(const std::string& path, int fd) {
    struct stat by_name {
    }, by_fd{};
    return ::lstat(path.c_str(), &by_name) == 0 && ::fstat(fd, &by_fd) == 0 && by_name.st_dev == by_fd.st_dev &&
           by_name.st_ino == by_fd.st_ino;
}

// The process's umask, read without changing it (umask() would, for a
// moment, for every thread).
mode_t current_umask() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        }
        std::fclose(status);
    }
    return mask;
}

}  // namespace

IoStatus PosixFileSystem::open(const std::string& path, OpenMode mode, Handle& handle) {
    handle = NO_HANDLE;
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read: flags |= O_RDONLY; break;
    case OpenMode::write: flags |= O_WRONLY; break;
    case OpenMode::create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::directory: flags |= O_RDONLY | O_DIRECTORY; break;
    case OpenMode::create_new: flags |= O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    }
    if (mode != OpenMode::directory) flags |= O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode == OpenMode::create_new ? 0600 : 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return status_of_errno();
    // Anything but a regular file is, to every caller, no file.
    if (mode != OpenMode::directory && !keep_if_regular(fd)) {
        ::close(fd);
        return IoStatus::not_found;
    }
    if (mode != OpenMode::directory) {
        // Readers share the file, a writer has it alone: no other belvane
        // writes a file while one of its operations is reading or writing it.
        // The file this file system holds (hold()) is already its own.
        bool own = false;
        if (held_ >= 0) {
            struct stat st {};
            own = ::fstat(fd, &st) == 0 && identity_of(st).same_file(held_identity_) &&
                  (held_exclusive_ || mode == OpenMode::read);
        }
        int lock = mode == OpenMode::read ? LOCK_SH : LOCK_EX;
        // A file system without locks (ENOLCK) still serves the file.
        if (!own && ::flock(fd, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            // A new file locked by another at once is being removed as left
            // over: the name is as good as taken.
            return mode == OpenMode::create_new ? IoStatus::exists : IoStatus::in_use;
        }
    }
    // Between the create and the lock another save may have removed the new
    // file as left over and made its own under the name: then it is not ours.
    if (mode == OpenMode::create_new && !name_is(path, fd)) {
        ::close(fd);
        return IoStatus::exists;
    }
    handle = fd;
    return IoStatus::ok;
}

IoStatus PosixFileSystem::close(Handle handle) {
    return ::close(handle) == 0 || errno == EINTR ? IoStatus::ok : status_of_errno();
}

IoStatus PosixFileSystem::read(Handle handle, char* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    ssize_t n;
    do {
        n = ::read(handle, buffer, count);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return status_of_errno();
    got = static_cast<std::size_t>(n);
    return IoStatus::ok;
}

IoStatus PosixFileSystem::write(Handle handle, const char* data, std::size_t count, std::size_t& written) {
    written = 0;
    while (written < count) {
        ssize_t n = ::write(handle, data + written, count - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return status_of_errno();
        }
        if (n == 0) return IoStatus::disk_full;
        written += static_cast<std::size_t>(n);
    }
    return IoStatus::ok;
}

IoStatus PosixFileSystem::seek(Handle handle, std::int64_t offset, Whence whence, std::int64_t& position) {
    int how = whence == Whence::begin ? SEEK_SET : whence == Whence::current ? SEEK_CUR : SEEK_END;
    off_t at = ::lseek(handle, static_cast<off_t>(offset), how);
    if (at < 0) return status_of_errno();
    position = at;
    return IoStatus::ok;
}

IoStatus PosixFileSystem::truncate(Handle handle, std::int64_t length) {
    int r;
    do {
        r = ::ftruncate(handle, static_cast<off_t>(length));
    } while (r != 0 && errno == EINTR);
    return r == 0 ? IoStatus::ok : status_of_errno();
}

IoStatus PosixFileSystem::sync(Handle handle) {
    int r;
    do {
        r = ::fsync(handle);
    } while (r != 0 && errno == EINTR);
    // Some file systems cannot sync a directory; that costs durability only.
    if (r != 0 && (errno == EINVAL || errno == EROFS)) return IoStatus::ok;
    return r == 0 ? IoStatus::ok : status_of_errno();
}

IoStatus PosixFileSystem::size(Handle handle, std::int64_t& size) {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return status_of_errno();
    size = st.st_size;
    return IoStatus::ok;
}

IoStatus PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? IoStatus::ok : status_of_errno();
}

IoStatus PosixFileSystem::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? IoStatus::ok : status_of_errno();
}

IoStatus PosixFileSystem::current_directory(std::string& path) {
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return status_of_errno();
    path = buffer;
    return IoStatus::ok;
}

IoStatus PosixFileSystem::real_path(const std::string& path, std::string& real) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) != nullptr) {
        real = buffer;
        return IoStatus::ok;
    }
    if (errno != ENOENT) return status_of_errno();
    // A new name: its directory must exist and be resolved.
    const std::string name = file_name_of(path);
    if (name.empty() || name == "." || name == "..") return IoStatus::not_found;
    if (::realpath(directory_of(path).c_str(), buffer) == nullptr) return status_of_errno();
    real = buffer;
    if (real.back() != '/') real += '/';
    real += name;
    return IoStatus::ok;
}

IoStatus PosixFileSystem::identity(Handle handle, FileIdentity& identity) {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return status_of_errno();
    identity = identity_of(st);
    return IoStatus::ok;
}

IoStatus PosixFileSystem::path_identity(const std::string& path, FileIdentity& identity) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return status_of_errno();
    identity = identity_of(st);
    return IoStatus::ok;
}

IoStatus PosixFileSystem::set_attributes(Handle handle, const FileIdentity* like) {
    if (like == nullptr) {
        return ::fchmod(handle, 0666 & ~current_umask()) == 0 ? IoStatus::ok : status_of_errno();
    }
    struct stat st {};
    if (::fstat(handle, &st) != 0) return status_of_errno();
    const uid_t owner = static_cast<uid_t>(like->owner);
    const gid_t group = static_cast<gid_t>(like->group);
    if (st.st_uid != owner || st.st_gid != group) {
        // Only a privileged process may give a file away; a member of the
        // file's group may still give the copy that group. What cannot be
        // set stays the writer's, and the save goes on.
        if (::fchown(handle, owner, group) != 0) {
            if (errno != EPERM) return status_of_errno();
            if (st.st_gid != group && ::fchown(handle, static_cast<uid_t>(-1), group) != 0 && errno != EPERM)
                return status_of_errno();
        }
    }
    // After the owner: changing it clears the set-id bits.
    return ::fchmod(handle, static_cast<mode_t>(like->mode & 07777)) == 0 ? IoStatus::ok : status_of_errno();
}

IoStatus PosixFileSystem::remove_unused(const std::string& path, const FileIdentity& keep) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == ELOOP ? IoStatus::error : status_of_errno();
    struct stat st {};
    IoStatus status = IoStatus::error;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && !identity_of(st).same_file(keep)) {
        // A save at work holds its copy locked until it is renamed away.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            status = errno == EWOULDBLOCK ? IoStatus::in_use : status_of_errno();
        } else if (name_is(path, fd)) {
            status = ::unlink(path.c_str()) == 0 ? IoStatus::ok : status_of_errno();
        }
    }
    ::close(fd);
    return status;
}

IoStatus PosixFileSystem::hold(const std::string& path, bool exclusive) {
    release();
    // A save of another program may rename a new file over the name between
    // the open and the lock: then the lock is on a file nobody will read
    // again, and the one the name now gives is taken anew.
    constexpr int ATTEMPTS = 100;
    for (int attempt = 0;; ++attempt) {
        int fd;
        do {
            fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return status_of_errno();
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            IoStatus status = status_of_errno();
            ::close(fd);
            return status;
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return S_ISDIR(st.st_mode) ? IoStatus::is_directory : IoStatus::not_found;
        }
        if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            return IoStatus::in_use;
        }
        struct stat now {};
        const bool still_named = ::stat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
        if (!still_named) {
            ::close(fd);
            if (attempt + 1 < ATTEMPTS) continue;
            return IoStatus::in_use;
        }
        held_ = fd;
        held_exclusive_ = exclusive;
        held_identity_ = identity_of(st);
        return IoStatus::ok;
    }
}

void PosixFileSystem::release() {
    if (held_ >= 0) ::close(held_);
    held_ = -1;
}

PosixFileSystem::~PosixFileSystem() { release(); }

bool FileIdentity::is_regular() const { return S_ISREG(static_cast<mode_t>(mode)); }
bool FileIdentity::is_directory() const { return S_ISDIR(static_cast<mode_t>(mode)); }
bool FileIdentity::is_link() const { return S_ISLNK(static_cast<mode_t>(mode)); }

File::~File() {
    if (is_open()) files_.close(handle_);
}

bool File::open(const std::string& path, OpenMode mode) { return try_open(path, mode) == IoStatus::ok; }

IoStatus File::try_open(const std::string& path, OpenMode mode) {
    if (is_open()) close();
    return files_.open(path, mode, handle_);
}

IoStatus File::identity(FileIdentity& identity) { return files_.identity(handle_, identity); }

IoStatus File::set_attributes(const FileIdentity* like) { return files_.set_attributes(handle_, like); }

bool File::close() {
    if (!is_open()) return true;
    FileSystem::Handle handle = handle_;
    handle_ = FileSystem::NO_HANDLE;
    return files_.close(handle) == IoStatus::ok;
}

bool File::read_fully(char* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    while (got < count) {
        std::size_t n = 0;
        if (files_.read(handle_, buffer + got, count - got, n) != IoStatus::ok) return false;
        if (n == 0) break;
        got += n;
    }
    return true;
}

bool File::write_all(std::string_view data) {
    IoStatus status;
    return write_all(data, status);
}

bool File::write_all(std::string_view data, IoStatus& status) {
    std::size_t written = 0;
    status = files_.write(handle_, data.data(), data.size(), written);
    return status == IoStatus::ok;
}

bool File::seek_to(std::int64_t position) {
    std::int64_t at = 0;
    return files_.seek(handle_, position, Whence::begin, at) == IoStatus::ok && at == position;
}

bool File::seek_end(std::int64_t& position) { return files_.seek(handle_, 0, Whence::end, position) == IoStatus::ok; }

bool File::tell(std::int64_t& position) { return files_.seek(handle_, 0, Whence::current, position) == IoStatus::ok; }

bool File::truncate(std::int64_t length) { return files_.truncate(handle_, length) == IoStatus::ok; }

bool File::sync() { return files_.sync(handle_) == IoStatus::ok; }

bool File::size(std::int64_t& size) { return files_.size(handle_, size) == IoStatus::ok; }

std::string directory_of(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string file_name_of(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace belvane
