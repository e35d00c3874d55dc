// A FileSystem that keeps what it reads, for the passes of selection and
// sorting that position the data file at every record in turn and read it a
// line at a time.
//
// Files opened for reading are read from the files below in large aligned
// blocks, and later seeks and reads inside a block are served from memory;
// every other call is passed straight on. The data file does not change
// while a pass runs (nothing else is done meanwhile), so what a pass reads is
// what the files below hold. Read failures still show at the record whose
// bytes were being read, since a block is fetched only when first needed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/file_system.h"

namespace belvane {

class ReadCache final : public FileSystem {
public:
    static constexpr std::size_t BLOCK_SIZE = 64 * 1024;
    // Blocks kept per open file; past that the cache starts afresh.
    static constexpr std::size_t MAX_BLOCKS = 256;

    // With `keep_closed`, what was read of a file outlives its close and
    // serves the next open of the same path while the file keeps the size it
    // had: for a command that opens one unchanged file several times (check,
    // header, index, records) and so reads it once. Any write, truncation,
    // rename or removal through the cache forgets what was kept.
    explicit ReadCache(FileSystem& inner, bool keep_closed = false) : inner_(inner), keep_closed_(keep_closed) {}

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
    IoStatus identity(Handle handle, FileIdentity& identity) override { return inner_.identity(handle, identity); }
    IoStatus path_identity(const std::string& path, FileIdentity& identity) override {
        return inner_.path_identity(path, identity);
    }
    IoStatus set_attributes(Handle handle, const FileIdentity* like) override {
        return inner_.set_attributes(handle, like);
    }
    IoStatus remove_unused(const std::string& path, const FileIdentity& keep) override {
        return inner_.remove_unused(path, keep);
    }
    IoStatus hold(const std::string& path, bool exclusive) override { return inner_.hold(path, exclusive); }
    void release() override { inner_.release(); }

private:
    struct Block {
        std::vector<char> bytes;  // shorter than BLOCK_SIZE only at the end of the file
    };
    struct Reader {
        std::int64_t position = 0;
        std::map<std::int64_t, Block> blocks;  // by block number
        // The block used last: line reads mostly stay within it.
        std::int64_t last_number = -1;
        const Block* last_block = nullptr;
        std::string path;  // kept only with keep_closed
        std::int64_t size = -1;
    };
    struct Kept {
        std::int64_t size = -1;
        std::map<std::int64_t, Block> blocks;
    };

    Reader* reader_of(Handle handle);
    // The block holding `number`, read from the files below when missing.
    IoStatus block(Handle handle, Reader& reader, std::int64_t number, const Block*& found);

    FileSystem& inner_;
    const bool keep_closed_;
    std::map<std::string, Kept> kept_;
    std::map<Handle, Reader> readers_;
    Handle last_handle_ = NO_HANDLE;  // the reader found last, found again first
    Reader* last_reader_ = nullptr;
};

}  // namespace belvane
