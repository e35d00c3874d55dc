// A FileSystem for tests: passes every call on to another one (normally the
// real files in a scratch directory) and makes chosen calls fail.
//
// A fault is "the Nth call of this kind from now on" (or the Nth call of any
// kind), with the result it gives: an error, a short read (half the bytes
// asked, and the read still succeeds) or a full disk (half the bytes written,
// then the failure). Counting every call of a run and then failing call
// 1, 2, 3 ... in turn reaches every failure point of an operation.
#pragma once

#include <array>
#include <vector>

#include "store/file_system.h"

namespace belvane {

enum class FileOp {
    open,
    close,
    read,
    write,
    seek,
    truncate,
    sync,
    size,
    rename,
    remove,
    current_directory,
    real_path,
    identity,
    path_identity,
    set_attributes,
    remove_unused,
    hold,
    any
};
inline constexpr std::size_t FILE_OP_COUNT = static_cast<std::size_t>(FileOp::any);

enum class Fault { error, short_read, disk_full };

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // The `nth` call (1 = the next) of `op` from now fails with `fault`.
    void fail(FileOp op, int nth, Fault fault = Fault::error);
    // Every call of `op` from the `nth` on fails (a disk that stays full).
    void fail_from(FileOp op, int nth, Fault fault = Fault::error);
    void clear_faults();

    // Calls made since the start or the last reset_counts (every kind for `any`).
    int calls(FileOp op) const;
    int faults_fired() const { return fired_; }
    // Handles opened and not yet closed: 0 after every primitive.
    int open_handles() const { return open_handles_; }
    void reset_counts();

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
    void release() override { inner_.release(); }

private:
    struct Rule {
        FileOp op;
        int at;  // the call count (of op, or of all calls) that fails
        bool onwards;
        Fault fault;
    };

    // Counts the call and tells whether, and how, it must fail.
    bool count_call(FileOp op, Fault& fault);

    FileSystem& inner_;
    std::vector<Rule> rules_;
    std::array<int, FILE_OP_COUNT> counts_{};
    int total_ = 0;
    int fired_ = 0;
    int open_handles_ = 0;
};

}  // namespace belvane
