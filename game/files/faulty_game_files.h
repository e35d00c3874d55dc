// GameFiles for tests: passes every call on to another one (normally the
// real files in a scratch directory) and makes chosen calls fail.
//
// A fault is "the Nth call of this kind from now on" (or the Nth call of any
// kind), with the result it gives: an error, a short read (half the bytes
// asked, and the read still succeeds) or a full disk (half the bytes
// written, then the failure). Counting every call of a run and then failing
// call 1, 2, 3 ... in turn reaches every failure point of a reader or writer.
#pragma once

#include <array>
#include <vector>

#include "files/game_files.h"

enum class GameFileOp { open, close, size, read, write, truncate, any };
inline constexpr std::size_t GAME_FILE_OP_COUNT = static_cast<std::size_t>(GameFileOp::any);

enum class GameFault { error, short_read, disk_full };

class FaultyGameFiles final : public GameFiles {
public:
    explicit FaultyGameFiles(GameFiles& inner) : inner_(inner) {}

    // The `nth` call (1 = the next) of `op` from now fails with `fault`.
    void fail(GameFileOp op, int nth, GameFault fault = GameFault::error);
    // Every call of `op` from the `nth` on fails.
    void fail_from(GameFileOp op, int nth, GameFault fault = GameFault::error);
    void clear_faults() { rules_.clear(); }

    // Calls made since the start or the last reset (every kind for `any`).
    int calls(GameFileOp op) const;
    int faults_fired() const { return fired_; }
    // Handles opened and not yet closed.
    int open_handles() const { return open_handles_; }
    void reset();

    bool open(const std::string& path, GameFileMode mode, Handle& handle) override;
    void close(Handle handle) override;
    bool size(Handle handle, std::int64_t& size) override;
    bool read_at(Handle handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& got) override;
    bool write_at(Handle handle, std::int64_t offset, const void* data, std::size_t count,
                  std::size_t& written) override;
    bool truncate(Handle handle, std::int64_t length) override;

private:
    struct Rule {
        GameFileOp op;
        int at;  // the call count (of op, or of all calls) that fails
        bool onwards;
        GameFault fault;
    };

    // Counts the call and tells whether, and how, it must fail.
    bool count_call(GameFileOp op, GameFault& fault);

    GameFiles& inner_;
    std::vector<Rule> rules_;
    std::array<int, GAME_FILE_OP_COUNT> counts_{};
    int total_ = 0;
    int fired_ = 0;
    int open_handles_ = 0;
};
