/*
 * Each file operation first goes through count_call, which advances the counters and looks for a
 * rule that matches the new count. Without a match the call goes to the inner files unchanged;
 * with one, the operation itself turns the fault into its result. Rules hold absolute counts, so
 * counters and rules belong together.
 */
#include "files/faulty_game_files.h"

void FaultyGameFiles::fail(GameFileOp op, int nth, GameFault fault) {
    // Turns "from now" into an absolute count: after 4 calls, an nth of 2 fails call 6.
    rules_.push_back({op, calls(op) + nth, false, fault});
}

void FaultyGameFiles::fail_from(GameFileOp op, int nth, GameFault fault) {
    rules_.push_back({op, calls(op) + nth, true, fault});
}

int FaultyGameFiles::calls(GameFileOp op) const {
    // counts_ has no slot for any, which is why the total is kept separately.
    return op == GameFileOp::any ? total_ : counts_[static_cast<std::size_t>(op)];
}

// The rules go with the counters, since a rule already passed would otherwise come due again.
// open_handles_ stays, as those handles are still open.
void FaultyGameFiles::reset() {
    counts_.fill(0);
    total_ = 0;
    fired_ = 0;
    rules_.clear();
}

bool FaultyGameFiles::count_call(GameFileOp op, GameFault& fault) {
    int& of_kind = counts_[static_cast<std::size_t>(op)];
    ++of_kind;
    ++total_;
    for (const Rule& rule : rules_) {
        // -1 marks a rule for another kind of operation.
        const int count = rule.op == GameFileOp::any ? total_ : rule.op == op ? of_kind : -1;
        if (count < 0) continue;
        // The first matching rule in the order added decides the fault.
        if (count == rule.at || (rule.onwards && count > rule.at)) {
            fault = rule.fault;
            ++fired_;
            return true;
        }
    }
    return false;
}

bool FaultyGameFiles::open(const std::string& path, GameFileMode mode, Handle& handle) {
    GameFault fault;
    if (count_call(GameFileOp::open, fault)) {
        handle = NO_HANDLE;
        return false;
    }
    const bool opened = inner_.open(path, mode, handle);
    if (opened) ++open_handles_;
    return opened;
}

void FaultyGameFiles::close(Handle handle) {
    GameFault fault;
    count_call(GameFileOp::close, fault);  // a close always releases the handle
    inner_.close(handle);
    --open_handles_;
}

bool FaultyGameFiles::size(Handle handle, std::int64_t& size) {
    GameFault fault;
    if (count_call(GameFileOp::size, fault)) return false;
    return inner_.size(handle, size);
}

bool FaultyGameFiles::read_at(Handle handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& got) {
    GameFault fault;
    got = 0;
    if (count_call(GameFileOp::read, fault)) {
        if (fault != GameFault::short_read) return false;
        // A read of 100 bytes asks for 50, and the inner result is returned.
        return inner_.read_at(handle, offset, buffer, count / 2, got);
    }
    return inner_.read_at(handle, offset, buffer, count, got);
}

bool FaultyGameFiles::write_at(Handle handle, std::int64_t offset, const void* data, std::size_t count,
                               std::size_t& written) {
    GameFault fault;
    written = 0;
    if (count_call(GameFileOp::write, fault)) {
        // The half that went in is reported in written although the call fails; other faults write
        // nothing.
        if (fault == GameFault::disk_full) inner_.write_at(handle, offset, data, count / 2, written);
        return false;
    }
    return inner_.write_at(handle, offset, data, count, written);
}

bool FaultyGameFiles::truncate(Handle handle, std::int64_t length) {
    GameFault fault;
    if (count_call(GameFileOp::truncate, fault)) return false;
    return inner_.truncate(handle, length);
}
