/*
 * Forwards file operations to an inner file system and makes chosen ones fail by count. Each
 * counted call goes first through count_call, which raises the counters and looks for a matching
 * rule; a hit is turned into a status by status_of, otherwise the inner call's result is returned.
 * Most faults return before the inner call, so the real file stays untouched; close, short reads
 * and disk-full writes still do real work. The counters and rules are shared by every operation,
 * so the order of calls decides which one fails.
 */
#include "store/faulty_file_system.h"

namespace belvane {

namespace {

// A short_read fault on anything but a read ends up here and gives a plain error.
IoStatus status_of(Fault fault) { return fault == Fault::disk_full ? IoStatus::disk_full : IoStatus::error; }

}  // namespace

// The relative nth becomes an absolute count: with 3 opens already made, nth 1 stores 4. The rule
// stays in the list after it fires, but cannot match again because the counts only grow until
// reset_counts.
void FaultyFileSystem::fail(FileOp op, int nth, Fault fault) { rules_.push_back({op, calls(op) + nth, false, fault}); }

void FaultyFileSystem::fail_from(FileOp op, int nth, Fault fault) {
    rules_.push_back({op, calls(op) + nth, true, fault});
}

void FaultyFileSystem::clear_faults() { rules_.clear(); }

int FaultyFileSystem::calls(FileOp op) const {
    return op == FileOp::any ? total_ : counts_[static_cast<std::size_t>(op)];
}

// The rules must go with the counts, since their stored positions refer to the old counting and
// would fire at the wrong calls. open_handles_ is kept, because handles still open will be closed
// later and would take a zeroed count below 0.
void FaultyFileSystem::reset_counts() {
    counts_.fill(0);
    total_ = 0;
    fired_ = 0;
    rules_.clear();
}

// The call is counted before the rules are tried, so failed calls count too. The first matching
// rule in order of adding decides the fault. When the result is false, fault is left unset and
// must not be read. op must be a real kind, as FileOp::any would index past the end of counts_.
bool FaultyFileSystem::count_call(FileOp op, Fault& fault) {
    int& of_kind = counts_[static_cast<std::size_t>(op)];
    ++of_kind;
    ++total_;
    for (const Rule& rule : rules_) {
        // A rule for any call is compared with the total, a rule for this kind with its own count;
        // -1 marks a rule for another kind. After two reads and one write, the next read has count
        // 3 for a read rule and 4 for an any rule.
        int count = rule.op == FileOp::any ? total_ : rule.op == op ? of_kind : -1;
        if (count < 0) continue;
        if (count == rule.at || (rule.onwards && count > rule.at)) {
            fault = rule.fault;
            ++fired_;
            return true;
        }
    }
    return false;
}

IoStatus FaultyFileSystem::open(const std::string& path, OpenMode mode, Handle& handle) {
    Fault fault;
    if (count_call(FileOp::open, fault)) {
        handle = NO_HANDLE;
        return status_of(fault);
    }
    IoStatus status = inner_.open(path, mode, handle);
    // Only a successful open is counted, so a caller must not close after a failed one or
    // open_handles_ goes wrong.
    if (status == IoStatus::ok) ++open_handles_;
    return status;
}

IoStatus FaultyFileSystem::close(Handle handle) {
    Fault fault;
    // The fault is only noted here, because the inner close must still run; returning early would
    // leak the real handle.
    bool failing = count_call(FileOp::close, fault);
    IoStatus status = inner_.close(handle);  // the handle goes either way
    --open_handles_;
    return failing ? status_of(fault) : status;
}

IoStatus FaultyFileSystem::read(Handle handle, char* buffer, std::size_t count, std::size_t& got) {
    Fault fault;
    if (count_call(FileOp::read, fault)) {
        // Rounding up keeps a one-byte request at one byte; a request cut to 0 would look like the
        // end of the file. A request for 5 asks for 3.
        if (fault == Fault::short_read) return inner_.read(handle, buffer, (count + 1) / 2, got);
        got = 0;
        return status_of(fault);
    }
    return inner_.read(handle, buffer, count, got);
}

IoStatus FaultyFileSystem::write(Handle handle, const char* data, std::size_t count, std::size_t& written) {
    Fault fault;
    if (count_call(FileOp::write, fault)) {
        written = 0;
        // A 9-byte write puts 4 bytes in the file and reports written as 4 along with the failure.
        // With a count of 0 or 1 nothing is written.
        if (fault == Fault::disk_full && count > 1) {
            // Part of the data reaches the file before the disk is full.
            IoStatus partial = inner_.write(handle, data, count / 2, written);
            // A real failure of the inner write takes precedence over the simulated one.
            if (partial != IoStatus::ok) return partial;
        }
        return status_of(fault);
    }
    return inner_.write(handle, data, count, written);
}

IoStatus FaultyFileSystem::seek(Handle handle, std::int64_t offset, Whence whence, std::int64_t& position) {
    Fault fault;
    // On a fault the position is neither moved nor reported, so the caller's output variable keeps
    // its old value.
    if (count_call(FileOp::seek, fault)) return status_of(fault);
    return inner_.seek(handle, offset, whence, position);
}

IoStatus FaultyFileSystem::truncate(Handle handle, std::int64_t length) {
    Fault fault;
    if (count_call(FileOp::truncate, fault)) return status_of(fault);
    return inner_.truncate(handle, length);
}

IoStatus FaultyFileSystem::sync(Handle handle) {
    Fault fault;
    if (count_call(FileOp::sync, fault)) return status_of(fault);
    return inner_.sync(handle);
}

IoStatus FaultyFileSystem::size(Handle handle, std::int64_t& size) {
    Fault fault;
    if (count_call(FileOp::size, fault)) return status_of(fault);
    return inner_.size(handle, size);
}

IoStatus FaultyFileSystem::rename(const std::string& from, const std::string& to) {
    Fault fault;
    // The fault comes before the inner rename, so both names stay as they were.
    if (count_call(FileOp::rename, fault)) return status_of(fault);
    return inner_.rename(from, to);
}

IoStatus FaultyFileSystem::remove(const std::string& path) {
    Fault fault;
    if (count_call(FileOp::remove, fault)) return status_of(fault);
    return inner_.remove(path);
}

IoStatus FaultyFileSystem::current_directory(std::string& path) {
    Fault fault;
    if (count_call(FileOp::current_directory, fault)) return status_of(fault);
    return inner_.current_directory(path);
}

IoStatus FaultyFileSystem::real_path(const std::string& path, std::string& real) {
    Fault fault;
    if (count_call(FileOp::real_path, fault)) return status_of(fault);
    return inner_.real_path(path, real);
}

IoStatus FaultyFileSystem::identity(Handle handle, FileIdentity& identity) {
    Fault fault;
    if (count_call(FileOp::identity, fault)) return status_of(fault);
    return inner_.identity(handle, identity);
}

IoStatus FaultyFileSystem::path_identity(const std::string& path, FileIdentity& identity) {
    Fault fault;
    if (count_call(FileOp::path_identity, fault)) return status_of(fault);
    return inner_.path_identity(path, identity);
}

IoStatus FaultyFileSystem::set_attributes(Handle handle, const FileIdentity* like) {
    Fault fault;
    if (count_call(FileOp::set_attributes, fault)) return status_of(fault);
    return inner_.set_attributes(handle, like);
}

IoStatus FaultyFileSystem::remove_unused(const std::string& path, const FileIdentity& keep) {
    Fault fault;
    if (count_call(FileOp::remove_unused, fault)) return status_of(fault);
    return inner_.remove_unused(path, keep);
}

IoStatus FaultyFileSystem::hold(const std::string& path, bool exclusive) {
    Fault fault;
    // A failed hold never reaches the inner file system, so no new hold is taken there.
    if (count_call(FileOp::hold, fault)) return status_of(fault);
    return inner_.hold(path, exclusive);
}

}  // namespace belvane
