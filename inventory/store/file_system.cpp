#include "store/file_system.h"

#include <cerrno>
#include <climits>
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
    case ENOENT: return IoStatus::not_found;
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

}  // namespace

IoStatus PosixFileSystem::open(const std::string& path, OpenMode mode, Handle& handle) {
    handle = NO_HANDLE;
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::read: flags |= O_RDONLY; break;
    case OpenMode::write: flags |= O_WRONLY; break;
    case OpenMode::create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case OpenMode::directory: flags |= O_RDONLY | O_DIRECTORY; break;
    }
    if (mode != OpenMode::directory) flags |= O_NONBLOCK;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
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
        int lock = mode == OpenMode::read ? LOCK_SH : LOCK_EX;
        // A file system without locks (ENOLCK) still serves the file.
        if (::flock(fd, lock | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            return IoStatus::error;
        }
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

IoStatus PosixFileSystem::write(Handle handle, const char* data, std::size_t count,
                                std::size_t& written) {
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

IoStatus PosixFileSystem::seek(Handle handle, std::int64_t offset, Whence whence,
                               std::int64_t& position) {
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
    // The file that takes the place of `to` gets its permissions, so that a
    // file its owner keeps private stays private after it is replaced.
    struct stat target {};
    if (::stat(to.c_str(), &target) == 0 && S_ISREG(target.st_mode))
        ::chmod(from.c_str(), target.st_mode & 07777);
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

File::~File() {
    if (is_open()) files_.close(handle_);
}

bool File::open(const std::string& path, OpenMode mode) {
    if (is_open()) close();
    return files_.open(path, mode, handle_) == IoStatus::ok;
}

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

bool File::seek_end(std::int64_t& position) {
    return files_.seek(handle_, 0, Whence::end, position) == IoStatus::ok;
}

bool File::tell(std::int64_t& position) {
    return files_.seek(handle_, 0, Whence::current, position) == IoStatus::ok;
}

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
