// Any bytes as "result.srt" (after one byte that picks the settings group
// and the stacks of the round): loading gives at most ten records of the
// group, best first, each name ended; the score screen shows them; and a
// result that qualifies is written and found again under its name.
#include <cstring>
#include <string_view>

#include "files/score_table.h"
#include "flow/scores.h"
#include "game_files.h"
#include "game_fuzz_host.h"
#include "rules/play_loop.h"
#include "state/round_state.h"
#include "state/settings.h"

namespace {

constexpr std::uint16_t ROUND_SCORE = 40000;

void check_table(int n) {
    fuzz_require(n >= 0 && n <= SCORE_TABLE_SIZE);
    for (int i = 0; i < n; ++i) {
        const ScoreRecord& r = score_table().slots[i];
        fuzz_require(r.name[SCORE_NAME_LENGTH] == 0);
        fuzz_require(r.settings.n_objects == game_settings().n_objects &&
                     r.settings.n_stacks == game_settings().n_stacks);
        fuzz_require(i == 0 || score_table().slots[i - 1].score >= r.score);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HeadlessPlatform& host = fuzz_host();
    if (size < 1) return 0;
    // A tick every few reads of the clock: the screens' waits are short.
    host.read_step_us = 20000;
    // No key of an earlier input may reach this one.
    host.advance_us(60'000'000);
    host.flush();
    const std::uint8_t pick = data[0];
    fuzz_put_file(SCORE_FILE, data + 1, size - 1);
    game_settings() = GameSettings{};
    game_settings().n_objects = static_cast<std::int16_t>(4 + pick % 5);
    game_settings().n_stacks = static_cast<std::int16_t>(3 + (pick / 5) % 5);
    demo_mode() = 0;

    const int n = load_scores();
    check_table(n);
    // Keys from a later tick on, so that the screens' flush_keys leave them.
    host.push_key(' ', host.peek_ticks() + 4);
    fuzz_require(!show_scores(n, 0));

    const bool enters = pick < 200 && (n < SCORE_TABLE_SIZE || score_table().slots[n - 1].score < ROUND_SCORE);
    round_state().stacks_done = pick < 200 ? 1 + pick % 3 : 0;
    round_state().score = ROUND_SCORE;
    const std::uint32_t now = host.peek_ticks();
    for (std::uint32_t i = 0; const char c : std::string_view("Fuzz\r")) host.push_key(c, now + 4 + 2 * i++);
    fuzz_require(!record_result());
    fuzz_require(host.keys_waiting() == 0 || !enters);
    host.advance_us(60'000'000);
    host.flush();

    const int after = load_scores();
    check_table(after);
    if (!enters) return 0;
    fuzz_require(after == std::min(n + 1, SCORE_TABLE_SIZE));
    bool found = false;
    for (int i = 0; i < after; ++i) {
        const ScoreRecord& r = score_table().slots[i];
        if (r.new_entry == 1 && r.score == ROUND_SCORE && std::strcmp(r.name, "Fuzz") == 0) found = true;
    }
    fuzz_require(found);
    return 0;
}
