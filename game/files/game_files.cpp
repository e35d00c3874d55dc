#include "files/game_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

PosixGameFiles real_files;
GameFiles* installed = nullptr;

// Keeps an opened file only when it is a regular file. It was opened
// without blocking, so that a FIFO with no writer (or no reader) could not
// hold up the open; from here on it blocks as usual.
bool keep_if_regular(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

bool PosixGameFiles::open(const std::string& path, GameFileMode mode, Handle& handle) {
    handle = NO_HANDLE;
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case GameFileMode::read: flags |= O_RDONLY; break;
    case GameFileMode::update: flags |= O_RDWR | O_CREAT; break;
    case GameFileMode::create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    if (!keep_if_regular(fd)) {
        ::close(fd);
        return false;
    }
    handle = fd;
    return true;
}

void PosixGameFiles::close(Handle handle) { ::close(handle); }

bool PosixGameFiles::size(Handle handle, std::int64_t& size) {
    struct stat st {};
    if (::fstat(handle, &st) != 0) return false;
    size = st.st_size;
    return true;
}

bool PosixGameFiles::read_at(Handle handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    ssize_t n;
    do {
        n = ::pread(handle, buffer, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    got = static_cast<std::size_t>(n);
    return true;
}

bool PosixGameFiles::write_at(Handle handle, std::int64_t offset, const void* data, std::size_t count,
                              std::size_t& written) {
    written = 0;
    ssize_t n;
    do {
        n = ::pwrite(handle, data, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    written = static_cast<std::size_t>(n);
    return written == count;
}

bool PosixGameFiles::truncate(Handle handle, std::int64_t length) {
    int r;
    do {
        r = ::ftruncate(handle, static_cast<off_t>(length));
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

GameFiles& game_files() { return installed ? *installed : real_files; }

void set_game_files(GameFiles* files) { installed = files; }

bool GameFile::open(const std::string& path, GameFileMode mode) {
    close();
    return files_.open(path, mode, handle_);
}

void GameFile::close() {
    if (!is_open()) return;
    files_.close(handle_);
    handle_ = GameFiles::NO_HANDLE;
}

bool GameFile::read_fully_at(std::int64_t offset, void* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (got < count) {
        std::size_t n = 0;
        if (!files_.read_at(handle_, offset + static_cast<std::int64_t>(got), bytes + got, count - got, n))
            return false;
        if (n == 0) break;
        got += n;
    }
    return true;
}

bool GameFile::read_start(std::size_t limit, std::string& text) {
    text.clear();
    std::int64_t length = 0;
    if (!size(length)) return false;
    // The size bounds the buffer; the read itself stops at the end, so a file
    // that grew or shrank since gives what is there, up to the limit.
    text.resize(std::min<std::size_t>(limit, static_cast<std::size_t>(std::max<std::int64_t>(length, 0))));
    std::size_t got = 0;
    const bool ok = read_fully_at(0, text.data(), text.size(), got);
    text.resize(got);
    return ok;
}
