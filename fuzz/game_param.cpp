// Any bytes as "param.srt": every setting read ends inside its range, and
// what write_settings writes reads back as the same settings.
#include <cstring>

#include "files/settings_file.h"
#include "game_files.h"
#include "state/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_put_file(SETTINGS_FILE, data, size);
    game_settings() = GameSettings{};
    fuzz_require(read_settings_file(path));
    const GameSettings& s = game_settings();
    fuzz_require(s.level >= 0 && s.level <= 8);
    fuzz_require(s.line_length >= 1 && s.line_length <= 7);
    fuzz_require(s.buffer_size == 5);
    fuzz_require(s.stack_height >= 4 && s.stack_height <= 7);
    fuzz_require(s.n_objects >= 4 && s.n_objects <= 8);
    fuzz_require(s.n_stacks >= 3 && s.n_stacks <= 7);

    const GameSettings read = game_settings();
    write_settings();
    game_settings() = GameSettings{};
    fuzz_require(read_settings_file(path));
    fuzz_require(std::memcmp(&read, &game_settings(), sizeof read) == 0);
    return 0;
}
