/*
 * Serves reads of files opened for reading from 64 KiB blocks held per handle. Opening registers a
 * reader; seeking only moves that reader's own position, and reading turns the position into a
 * block number and fetches the block from the inner file system if it is absent. Handles without a
 * reader, such as those opened for writing, go straight to the inner file system. With
 * keep_closed, closing parks the blocks under the path, and a later open for reading takes them
 * over if the size still matches.
 */
#include "store/read_cache.h"

#include <algorithm>
#include <cstring>

namespace belvane {

ReadCache::Reader* ReadCache::reader_of(Handle handle) {
    if (handle == last_handle_ && last_reader_) return last_reader_;
    auto it = readers_.find(handle);
    if (it == readers_.end()) return nullptr;
    last_handle_ = handle;
    last_reader_ = &it->second;
    return last_reader_;
}

IoStatus ReadCache::open(const std::string& path, OpenMode mode, Handle& handle) {
    const IoStatus status = inner_.open(path, mode, handle);
    if (status != IoStatus::ok) return status;
    if (mode != OpenMode::read) {
        // Every path is forgotten, not just this one, because entries are keyed by the path as
        // spelled and another spelling may name the same file.
        kept_.clear();  // opened to be written: what was kept may go stale
        return status;
    }
    Reader& reader = readers_[handle] = Reader{};
    if (handle == last_handle_) last_reader_ = nullptr;
    if (!keep_closed_) return status;
    reader.path = path;
    if (inner_.size(handle, reader.size) != IoStatus::ok) reader.size = -1;
    if (auto it = kept_.find(path); it != kept_.end()) {
        if (reader.size >= 0 && it->second.size == reader.size) reader.blocks = std::move(it->second.blocks);
        kept_.erase(it);
    }
    return status;
}

IoStatus ReadCache::close(Handle handle) {
    if (auto it = readers_.find(handle); it != readers_.end()) {
        if (keep_closed_ && it->second.size >= 0)
            kept_[it->second.path] = Kept{it->second.size, std::move(it->second.blocks)};
        readers_.erase(it);
    }
    // The remembered pointer led into the map entry just erased. The same handle value may be
    // given out again, so the next lookup must go through the map.
    if (handle == last_handle_) last_reader_ = nullptr;
    return inner_.close(handle);
}

IoStatus ReadCache::block(Handle handle, Reader& reader, std::int64_t number, const Block*& found) {
    // Block numbers are never negative, so the initial -1 matches nothing.
    if (number == reader.last_number) {
        found = reader.last_block;
        return IoStatus::ok;
    }
    if (auto it = reader.blocks.find(number); it != reader.blocks.end()) {
        found = &it->second;
        reader.last_number = number;
        reader.last_block = found;
        return IoStatus::ok;
    }
    if (reader.blocks.size() >= MAX_BLOCKS) {
        reader.blocks.clear();
        // The clear destroyed the block last_block points to; -1 keeps the shortcut above from
        // returning it later if the fetch below fails.
        reader.last_number = -1;
    }
    std::int64_t at = 0;
    const std::int64_t start = number * static_cast<std::int64_t>(BLOCK_SIZE);
    if (IoStatus s = inner_.seek(handle, start, Whence::begin, at); s != IoStatus::ok) return s;
    Block fresh;
    fresh.bytes.resize(BLOCK_SIZE);
    std::size_t filled = 0;
    // A read may return less than asked, so only a count of 0 is taken as the end of the file.
    // Stopping sooner would leave a short block, which read() treats as the last one.
    while (filled < BLOCK_SIZE) {
        std::size_t got = 0;
        IoStatus s = inner_.read(handle, fresh.bytes.data() + filled, BLOCK_SIZE - filled, got);
        if (s != IoStatus::ok) return s;
        if (got == 0) break;
        filled += got;
    }
    fresh.bytes.resize(filled);
    found = &reader.blocks.emplace(number, std::move(fresh)).first->second;
    reader.last_number = number;
    reader.last_block = found;
    return IoStatus::ok;
}

IoStatus ReadCache::read(Handle handle, char* buffer, std::size_t count, std::size_t& got) {
    got = 0;
    Reader* reader = reader_of(handle);
    if (!reader) return inner_.read(handle, buffer, count, got);
    while (got < count) {
        // Position 70000, for example, is byte 4464 of block 1, which starts at 65536.
        const std::int64_t number = reader->position / static_cast<std::int64_t>(BLOCK_SIZE);
        const std::size_t within = static_cast<std::size_t>(reader->position % static_cast<std::int64_t>(BLOCK_SIZE));
        const Block* found = nullptr;
        // On failure, got and the position still cover what earlier blocks delivered.
        if (IoStatus s = block(handle, *reader, number, found); s != IoStatus::ok) return s;
        if (within >= found->bytes.size()) break;  // the end of the file
        const std::size_t take = std::min(count - got, found->bytes.size() - within);
        std::memcpy(buffer + got, found->bytes.data() + within, take);
        got += take;
        reader->position += static_cast<std::int64_t>(take);
        if (found->bytes.size() < BLOCK_SIZE) break;  // a short block is the last
    }
    return IoStatus::ok;
}

IoStatus ReadCache::seek(Handle handle, std::int64_t offset, Whence whence, std::int64_t& position) {
    Reader* reader = reader_of(handle);
    if (!reader) return inner_.seek(handle, offset, whence, position);
    std::int64_t base = 0;
    if (whence == Whence::current) {
        base = reader->position;
    } else if (whence == Whence::end) {
        // Asked of the inner file system each time, since reader.size stays -1 without
        // keep_closed.
        if (IoStatus s = inner_.size(handle, base); s != IoStatus::ok) return s;
    }
    // A target before the start leaves the position as it was; one past the end is accepted here
    // and has its effect only at the next read.
    if (base + offset < 0) return IoStatus::error;
    reader->position = base + offset;
    position = reader->position;
    return IoStatus::ok;
}

IoStatus ReadCache::write(Handle handle, const char* data, std::size_t count, std::size_t& written) {
    kept_.clear();
    return inner_.write(handle, data, count, written);
}
IoStatus ReadCache::truncate(Handle handle, std::int64_t length) {
    kept_.clear();
    return inner_.truncate(handle, length);
}
IoStatus ReadCache::sync(Handle handle) { return inner_.sync(handle); }
IoStatus ReadCache::size(Handle handle, std::int64_t& size) { return inner_.size(handle, size); }
IoStatus ReadCache::rename(const std::string& from, const std::string& to) {
    kept_.clear();
    return inner_.rename(from, to);
}
IoStatus ReadCache::remove(const std::string& path) {
    kept_.clear();
    return inner_.remove(path);
}
IoStatus ReadCache::current_directory(std::string& path) { return inner_.current_directory(path); }
IoStatus ReadCache::real_path(const std::string& path, std::string& real) { return inner_.real_path(path, real); }

}  // namespace belvane
