// A fresh round on the headless back end: the settings, tables and board of
// a new run, a sprite table big enough for every board tile (sprite k a
// solid colour, so the page shows what the grid holds), the tune player
// registered as at start-up, and helpers that fill the board directly.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "flow/game_run.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "rules/autoplay.h"
#include "rules/moves.h"
#include "rules/play_loop.h"
#include "rules/round_setup.h"
#include "screen/board.h"
#include "screen/sprite_sheet.h"
#include "screen/tile_grid.h"
#include "sound/speaker.h"
#include "sound/tunes.h"
#include "state/round_state.h"
#include "timing/idle_handlers.h"
#include "timing/keys.h"
#include "timing/timing.h"

inline constexpr int TEST_SPRITES = 300;
inline constexpr std::size_t SPRITE_RECORD = 326;

class RoundTest : public ::testing::Test {
protected:
    HeadlessPlatform host;
    IdleHandler& player = tune_player_record();

    void SetUp() override {
        reset_game_run();
        host.install();
        host.display.graphics_mode = true;
        delay_calibration() = 1000;  // no calibration run inside a move's sound
        load_test_sprites();
        add_idle_handler(&player);
    }
    void TearDown() override {
        reset_game_run();
        set_platform({});
    }

    static void load_test_sprites() {
        SpriteTable& t = sprite_table();
        t = SpriteTable{};
        t.count = TEST_SPRITES;
        t.record_size = SPRITE_RECORD;
        t.entries = std::make_unique<SpriteEntry[]>(TEST_SPRITES + 1);
        for (int k = 1; k <= TEST_SPRITES; ++k) {
            auto block = std::make_unique<std::uint8_t[]>(SPRITE_RECORD);
            std::memset(block.get(), 0, SPRITE_RECORD);
            block[0] = 25;
            block[2] = 19;
            const int colour = k % 15 + 1;
            for (std::size_t row = 0; row < 20; ++row)
                for (std::size_t slice = 0; slice < 4; ++slice) {
                    const std::size_t plane = 3 - slice;
                    const std::uint8_t bits = (colour >> plane) & 1 ? 0xFF : 0x00;
                    for (std::size_t b = 0; b < 4; ++b) block[4 + row * 16 + slice * 4 + b] = bits;
                }
            t.entry(k).block = std::move(block);
            t.entry(k).mode = COPY_PUT;
        }
    }

    // A round started from a fixed time of day, so that the kinds are known.
    void start_round(int second = 7) {
        host.date_time.second = second;
        setup_round(1);
    }

    std::uint16_t kind(int i) const { return round_state().kind_code[i]; }

    // Puts the objects on stack s, open end first, with the marker of the
    // kind at the closed end (the kind that began the stack).
    void set_stack(int s, std::initializer_list<std::uint16_t> objects) {
        RoundState& r = round_state();
        const int H = game_settings().stack_height;
        const std::vector<std::uint16_t> v(objects);
        const int n = static_cast<int>(v.size());
        const std::uint16_t marker = n > 0 ? r.kind_marker[find_kind(v.back())] : EMPTY_CELL;
        for (int c = 0; c < H; ++c) stack_cell(s, c) = c < n ? v[static_cast<std::size_t>(c)] : marker;
        r.stack_count[s] = static_cast<std::int16_t>(n);
        r.stack_marker[s] = marker;
    }
    // The buffer's occupied cells from the line side to the stack side.
    void set_buffer(std::initializer_list<std::uint16_t> objects) {
        RoundState& r = round_state();
        const int B = game_settings().buffer_size;
        const std::vector<std::uint16_t> v(objects);
        for (int i = 0; i < B; ++i) r.buffer[i] = EMPTY_CELL;
        std::copy(v.begin(), v.end(), r.buffer + B - static_cast<int>(v.size()));
        r.buffer_count = static_cast<std::int16_t>(v.size());
    }
    // The line's objects from the newest to the oldest (rightmost).
    void set_line(std::initializer_list<std::uint16_t> objects) {
        RoundState& r = round_state();
        const int L = game_settings().line_length;
        const std::vector<std::uint16_t> v(objects);
        for (int i = 0; i < L; ++i) r.line[i] = EMPTY_CELL;
        std::copy(v.begin(), v.end(), r.line + L - static_cast<int>(v.size()));
        r.line_count = static_cast<std::int16_t>(v.size());
    }
    std::vector<std::uint16_t> stack(int s) const {
        std::vector<std::uint16_t> out;
        for (int c = 0; c < game_settings().stack_height; ++c) out.push_back(stack_cell(s, c));
        return out;
    }
    std::vector<std::uint16_t> buffer() const {
        return {round_state().buffer, round_state().buffer + game_settings().buffer_size};
    }
    std::vector<std::uint16_t> line() const {
        return {round_state().line, round_state().line + game_settings().line_length};
    }

    std::uint16_t cached(int col, int row) const { return grid_cache().cells[row][col]; }

    // Frequencies the speaker was switched to, in order (silence left out).
    std::vector<double> tones() const {
        std::vector<double> out;
        for (const SpeakerEvent& e : host.speaker_log)
            if (e.frequency_hz > 0) out.push_back(e.frequency_hz);
        return out;
    }
    bool heard(unsigned frequency) const {
        for (double f : tones())
            if (f == tone_frequency(frequency)) return true;
        return false;
    }

    std::uint32_t now() const { return host.peek_ticks(); }
    // Polls (running the animations) until the tick is reached.
    void poll_until(std::uint32_t tick) {
        while (host.ticks() < tick) poll_key();
    }
};
