// The one door through which the inventory reaches files.
//
// Every data file primitive opens, uses and closes its files through a
// FileSystem, so a test can put a FaultyFileSystem in front of the real one
// and make the Nth call of a kind fail with a given result (an error, a short
// read, a full disk) and then check what the primitive left on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace belvane {

enum class IoStatus { ok, error, disk_full, not_found };

enum class OpenMode {
    read,       // an existing file, for reading; other writers are kept out
    write,      // an existing file, for writing; other writers are kept out
    create,     // created or emptied, for writing
    directory,  // a directory, only to sync it
};

enum class Whence { begin, current, end };

class FileSystem {
public:
    using Handle = int;
    static constexpr Handle NO_HANDLE = -1;

    virtual ~FileSystem() = default;

    virtual IoStatus open(const std::string& path, OpenMode mode, Handle& handle) = 0;
    // Releases the handle even when it reports a failure.
    virtual IoStatus close(Handle handle) = 0;
    // May deliver fewer bytes than asked; 0 bytes with ok is the end of the file.
    virtual IoStatus read(Handle handle, char* buffer, std::size_t count, std::size_t& got) = 0;
    // Writes all bytes or fails; `written` tells how many reached the file.
    virtual IoStatus write(Handle handle, const char* data, std::size_t count,
                           std::size_t& written) = 0;
    virtual IoStatus seek(Handle handle, std::int64_t offset, Whence whence,
                          std::int64_t& position) = 0;
    virtual IoStatus truncate(Handle handle, std::int64_t length) = 0;
    virtual IoStatus sync(Handle handle) = 0;
    virtual IoStatus size(Handle handle, std::int64_t& size) = 0;
    // Replaces `to` in one step when it exists, keeping its permissions.
    virtual IoStatus rename(const std::string& from, const std::string& to) = 0;
    virtual IoStatus remove(const std::string& path) = 0;
    virtual IoStatus current_directory(std::string& path) = 0;
    // The path with every link and "." or ".." resolved, so that a write
    // through it reaches the file the user means. A name that does not exist
    // yet is resolved through its directory and kept as it is.
    virtual IoStatus real_path(const std::string& path, std::string& real) = 0;
};

// The real files, over POSIX.
class PosixFileSystem final : public FileSystem {
public:
    IoStatus open(const std::string& path, OpenMode mode, Handle& handle) override;
    IoStatus close(Handle handle) override;
    IoStatus read(Handle handle, char* buffer, std::size_t count, std::size_t& got) override;
    IoStatus write(Handle handle, const char* data, std::size_t count,
                   std::size_t& written) override;
    IoStatus seek(Handle handle, std::int64_t offset, Whence whence,
                  std::int64_t& position) override;
    IoStatus truncate(Handle handle, std::int64_t length) override;
    IoStatus sync(Handle handle) override;
    IoStatus size(Handle handle, std::int64_t& size) override;
    IoStatus rename(const std::string& from, const std::string& to) override;
    IoStatus remove(const std::string& path) override;
    IoStatus current_directory(std::string& path) override;
    IoStatus real_path(const std::string& path, std::string& real) override;
};

// An open file that closes itself when it goes out of scope, so that no
// handle outlives the operation that opened it. Operations that must know
// whether the close worked call close() themselves.
class File {
public:
    explicit File(FileSystem& files) : files_(files) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool open(const std::string& path, OpenMode mode);
    bool is_open() const { return handle_ != FileSystem::NO_HANDLE; }
    bool close();

    // Reads until `count` bytes or the end of the file; false on an error.
    bool read_fully(char* buffer, std::size_t count, std::size_t& got);
    bool write_all(std::string_view data);
    bool write_all(std::string_view data, IoStatus& status);
    bool seek_to(std::int64_t position);
    bool seek_end(std::int64_t& position);
    bool tell(std::int64_t& position);
    bool truncate(std::int64_t length);
    bool sync();
    bool size(std::int64_t& size);

private:
    FileSystem& files_;
    FileSystem::Handle handle_ = FileSystem::NO_HANDLE;
};

// The directory part of a path, without its last separator ("." when none).
std::string directory_of(std::string_view path);
// The path after its last separator.
std::string file_name_of(std::string_view path);

}  // namespace belvane
