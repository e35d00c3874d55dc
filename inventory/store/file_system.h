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

enum class IoStatus {
    ok,
    error,
    disk_full,     // no room left: a full disk, a quota or a file-size limit
    not_found,     // nothing bears the name
    exists,        // an exclusive create found the name taken
    in_use,        // another writer holds the file locked
    denied,        // no permission (or a read-only file system)
    is_directory,  // the name is a directory where a file was wanted
    changed,       // the file is no longer the one last read or written
    cancelled,     // a writer of content stopped on its own, having said why
};

// What tells one file, and one version of it, from another: the device and
// inode name the file, the size and the modification time (to the
// nanosecond) tell whether it was written since. Owner, group and mode are
// what a replacement of the file keeps.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;
    std::uint32_t mode = 0;  // file type and permission bits, as st_mode
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t links = 0;

    bool is_regular() const;
    bool is_directory() const;
    bool is_link() const;
    // The same file (device and inode), whatever was written to it.
    bool same_file(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    // The same file, not written since.
    bool same_version(const FileIdentity& other) const {
        return same_file(other) && size == other.size && modified_ns == other.modified_ns;
    }
};

enum class OpenMode {
    read,       // an existing file, for reading; other writers are kept out
    write,      // an existing file, for writing; other writers are kept out
    create,     // created or emptied, for writing
    directory,  // a directory, only to sync it
    // A new file, for writing: created only where no file, link or anything
    // else bears the name yet (never through a link), mode 0600, locked by
    // this writer at once. `exists` when the name is taken.
    create_new,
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
    virtual IoStatus write(Handle handle, const char* data, std::size_t count, std::size_t& written) = 0;
    virtual IoStatus seek(Handle handle, std::int64_t offset, Whence whence, std::int64_t& position) = 0;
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

    // The identity of an open file.
    virtual IoStatus identity(Handle handle, FileIdentity& identity) = 0;
    // The identity of whatever bears the name itself: a link at `path` is
    // described, not followed. not_found when nothing bears it.
    virtual IoStatus path_identity(const std::string& path, FileIdentity& identity) = 0;
    // Gives an open file the owner, group and permissions of `like`, owner and
    // group as far as the process may set them; with no `like`, the
    // permissions a new file gets (0666 less the umask).
    virtual IoStatus set_attributes(Handle handle, const FileIdentity* like) = 0;
    // Removes `path` when it is a regular file of one link that no writer
    // holds locked and that is not `keep`; in_use or error (and nothing
    // removed) otherwise. A link is never followed nor removed. For copies
    // left behind by a save that did not finish.
    virtual IoStatus remove_unused(const std::string& path, const FileIdentity& keep) = 0;
    // Locks the file at `path` until release() (or the end of the file
    // system): exclusive against every other reader and writer, or shared
    // (other readers may read, no writer writes); in_use when another holds
    // it so. This file system's own opens of that file are let through.
    virtual IoStatus hold(const std::string& path, bool exclusive) = 0;
    virtual void release() = 0;
};

// The real files, over POSIX.
class PosixFileSystem final : public FileSystem {
public:
    IoStatus open(const std::string& path, OpenMode mode, Handle& handle) override;
    IoStatus close(Handle handle) override;
    IoStatus read(Handle handle, char* buffer, std::size_t count, std::size_t& got) override;
    IoStatus write(Handle handle, const char* data, std::size_t count, std::size_t& written) override;
    IoStatus seek(Handle handle, std::int64_t offset, Whence whence, std::int64_t& position) override;
    IoStatus truncate(Handle handle, std::int64_t length) override;
    IoStatus sync(Handle handle) override;
    IoStatus size(Handle handle, std::int64_t& size) override;
    IoStatus rename(const std::string& from, const std::string& to) override;
    IoStatus remove(const std::string& path) override;
    IoStatus current_directory(std::string& path) override;
    IoStatus real_path(const std::string& path, std::string& real) override;
    IoStatus identity(Handle handle, FileIdentity& identity) override;
    IoStatus path_identity(const std::string& path, FileIdentity& identity) override;
    IoStatus set_attributes(Handle handle, const FileIdentity* like) override;
    IoStatus remove_unused(const std::string& path, const FileIdentity& keep) override;
    IoStatus hold(const std::string& path, bool exclusive) override;
    void release() override;

    PosixFileSystem() = default;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;
    ~PosixFileSystem() override;

private:
    int held_ = -1;  // the descriptor that holds the lock of hold()
    bool held_exclusive_ = false;
    FileIdentity held_identity_;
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
    // open, telling why it failed.
    IoStatus try_open(const std::string& path, OpenMode mode);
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
    IoStatus identity(FileIdentity& identity);
    IoStatus set_attributes(const FileIdentity* like);
    FileSystem& files() { return files_; }

private:
    FileSystem& files_;
    FileSystem::Handle handle_ = FileSystem::NO_HANDLE;
};

// The directory part of a path, without its last separator ("." when none).
std::string directory_of(std::string_view path);
// The path after its last separator.
std::string file_name_of(std::string_view path);

}  // namespace belvane
