// The one door through which the game reaches its files: the settings, the
// tuning tables, the score table, the pictures and the sprites.
//
// Every reader and writer opens, reads and writes through game_files(), so
// a test can put a FaultyGameFiles (files/faulty_game_files.h) in front of
// the real files and make the Nth call of a kind fail, then check what the
// game did and what it left on disk.
//
// Only a regular file (reached directly or through a link) is ever opened:
// a directory, a FIFO, a device or a socket is, to every caller, a file
// that does not exist. No call blocks on such a file, and no call throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class GameFileMode {
    read,    // an existing file, for reading
    update,  // for reading and writing; created when missing
    create,  // created or emptied, for writing
};

class GameFiles {
public:
    using Handle = int;
    static constexpr Handle NO_HANDLE = -1;

    virtual ~GameFiles() = default;

    // False, with no handle, when the file is missing, is not a regular file
    // or cannot be opened.
    virtual bool open(const std::string& path, GameFileMode mode, Handle& handle) = 0;
    virtual void close(Handle handle) = 0;
    virtual bool size(Handle handle, std::int64_t& size) = 0;
    // One read at `offset`: may deliver fewer bytes than asked; 0 bytes with
    // true is the end of the file.
    virtual bool read_at(Handle handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& got) = 0;
    // One write at `offset`; `written` tells how many bytes reached the file
    // (fewer on a full disk or past the file-size limit). True only when all did.
    virtual bool write_at(Handle handle, std::int64_t offset, const void* data, std::size_t count,
                          std::size_t& written) = 0;
    virtual bool truncate(Handle handle, std::int64_t length) = 0;
};

// The real files, over POSIX.
class PosixGameFiles final : public GameFiles {
public:
    bool open(const std::string& path, GameFileMode mode, Handle& handle) override;
    void close(Handle handle) override;
    bool size(Handle handle, std::int64_t& size) override;
    bool read_at(Handle handle, std::int64_t offset, void* buffer, std::size_t count, std::size_t& got) override;
    bool write_at(Handle handle, std::int64_t offset, const void* data, std::size_t count,
                  std::size_t& written) override;
    bool truncate(Handle handle, std::int64_t length) override;
};

// The files the game uses: the real ones unless a test installed others.
GameFiles& game_files();
// Installs `files` (null: the real files again); it must outlive its use.
void set_game_files(GameFiles* files);

// An open file that closes itself when it goes out of scope.
class GameFile {
public:
    GameFile() : files_(game_files()) {}
    explicit GameFile(GameFiles& files) : files_(files) {}
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;
    ~GameFile() { close(); }

    bool open(const std::string& path, GameFileMode mode);
    bool is_open() const { return handle_ != GameFiles::NO_HANDLE; }
    void close();

    bool size(std::int64_t& size) { return files_.size(handle_, size); }
    // Reads until `count` bytes or the end of the file; false on an error.
    bool read_fully_at(std::int64_t offset, void* buffer, std::size_t count, std::size_t& got);
    // The file's first bytes, at most `limit` of them: a longer file is read
    // only that far. False on an error.
    bool read_start(std::size_t limit, std::string& text);
    bool write_at(std::int64_t offset, const void* data, std::size_t count, std::size_t& written) {
        return files_.write_at(handle_, offset, data, count, written);
    }
    bool truncate(std::int64_t length) { return files_.truncate(handle_, length); }

private:
    GameFiles& files_;
    GameFiles::Handle handle_ = GameFiles::NO_HANDLE;
};
