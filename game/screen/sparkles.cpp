/*
 * Animates the stars one small step per handler call: stars whose timers have run out are aged
 * first, then one more may start in a random cell. The screen itself decides what may be touched,
 * as a star's block is read back and compared with its last frame before it is drawn over. Ageing
 * and starting share one work block, which must be allocated before either runs.
 */
#include "screen/sparkles.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/graphics.h"
#include "state/round_state.h"

namespace {

constexpr std::size_t BLOCK_SIZE = 38;  // imagesize(0, 0, 7, 7)
constexpr std::size_t PIXEL_BYTES = 32;
constexpr std::size_t PIXELS_AT = 4;

// Colour indices of each pixel row, left pixel first, as hexadecimal digits.
constexpr const char* FRAME_ROWS[SPARKLE_FRAMES][SPARKLE_SIZE] = {
    {"00000000", "00000000", "0000d000", "000aea00", "00deeed0", "000aea00", "0000d000", "00000000"},
    {"00000000", "0000d000", "0000e000", "000ded00", "0deeeeed", "000ded00", "0000e000", "0000d000"},
    {"00000000", "0000e000", "000aea00", "00aeeea0", "0eee7eee", "00aeeea0", "000aea00", "0000e000"},
    {"00000000", "0ed0e0d0", "0de7e7ed", "007eee70", "deeeeeee", "007eee70", "0de7e7ed", "0ed0e0de"},
};
constexpr int FRAME_TICKS[SPARKLE_FRAMES + 1] = {0, 10, 5, 3, 2};
constexpr int FIRST_FRAME_TICKS = 10;
constexpr int FIRST_FRAME_SPREAD = 35;  // frame 1 lasts 10 + rand mod 35 ticks

using Block = std::array<std::uint8_t, BLOCK_SIZE>;

int hex_digit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// The image block format of the graphics layer: width - 1, height - 1 as
// 16-bit words, then per row the planes 3, 2, 1, 0, one byte each.
Block make_block(const char* const* rows) {
    Block b{};
    // Only the low bytes of the two little-endian words are set; b[1] and b[3] stay zero. With
    // null rows nothing more is filled in, which gives the blank image.
    b[0] = SPARKLE_SIZE - 1;
    b[2] = SPARKLE_SIZE - 1;
    for (int row = 0; rows && row < SPARKLE_SIZE; ++row)
        for (int x = 0; x < SPARKLE_SIZE; ++x) {
            const int colour = hex_digit(rows[row][x]);
            // Bit 3 of the colour goes to the row's first byte. In row 3 of frame 1 the pixel at x
            // = 4 is e (1110), so mask 0x08 is set in bytes 16, 17 and 18 but not in 19.
            for (int slice = 0; slice < 4; ++slice)
                if ((colour >> (3 - slice)) & 1)
                    b[PIXELS_AT + static_cast<std::size_t>(row * 4 + slice)] |= static_cast<std::uint8_t>(0x80 >> x);
        }
    return b;
}

const std::array<Block, SPARKLE_FRAMES + 1>& images() {
    // Built on the first call and kept, so pointers from sparkle_image stay valid. Frame n sits at
    // index n, made from FRAME_ROWS[n - 1].
    static const std::array<Block, SPARKLE_FRAMES + 1> all = {make_block(nullptr), make_block(FRAME_ROWS[0]),
                                                              make_block(FRAME_ROWS[1]), make_block(FRAME_ROWS[2]),
                                                              make_block(FRAME_ROWS[3])};
    return all;
}

bool screen_shows(SparkleState& st, int x, int y, int frame) {
    getimage(x, y, x + SPARKLE_SIZE - 1, y + SPARKLE_SIZE - 1, st.work_block.get());
    // The size header is skipped; a single differing pixel among the 64 counts as overdrawn.
    return std::memcmp(st.work_block.get() + PIXELS_AT, sparkle_image(frame) + PIXELS_AT, PIXEL_BYTES) == 0;
}

void draw(int x, int y, int frame) { putimage(x, y, sparkle_image(frame), COPY_PUT); }

void advance(SparkleState& st) {
    for (int i = 0; i < st.count; ++i) {
        Sparkle& s = st.sparkles[i];
        if (s.frame == SPARKLE_ENDED || !timer_expired(s.timer)) continue;
        const bool intact = screen_shows(st, s.x, s.y, s.frame);
        if (s.frame < SPARKLE_FRAMES && intact) {
            ++s.frame;
            start_timer(s.timer, FRAME_TICKS[s.frame]);
            draw(s.x, s.y, 0);
            draw(s.x, s.y, s.frame);
            continue;
        }
        // A star ends either after its last frame, wiped to black, or because its block was
        // overdrawn, and then the newer pixels are left alone.
        if (s.frame == SPARKLE_FRAMES && intact) draw(s.x, s.y, 0);
        s.frame = SPARKLE_ENDED;
    }
    // Compacts in place: kept never passes i, so no unread star is overwritten. If the middle one
    // of three ended, the third moves to slot 1 and count becomes 2.
    int kept = 0;
    for (int i = 0; i < st.count; ++i)
        if (st.sparkles[i].frame != SPARKLE_ENDED) st.sparkles[kept++] = st.sparkles[i];
    st.count = kept;
}

void try_start(SparkleState& st) {
    if (st.count >= MAX_SPARKLES) return;
    for (int attempt = 0; attempt < SPARKLE_TRIES; ++attempt) {
        const int x = 26 * (game_rand() % SPARKLE_COLUMNS);
        const int y = 20 * (game_rand() % SPARKLE_ROWS);
        // Only an all-black block will do, so a cell still showing a star is refused as well.
        if (!screen_shows(st, x, y, 0)) continue;
        Sparkle& s = st.sparkles[st.count++];
        s.frame = 1;
        s.x = static_cast<std::int16_t>(x);
        s.y = static_cast<std::int16_t>(y);
        start_timer(s.timer, FIRST_FRAME_TICKS + game_rand() % FIRST_FRAME_SPREAD);
        draw(x, y, 1);
        return;
    }
    // A fifth cell is picked and read but never tested: the two draws keep
    // the random sequence, which the demonstration round depends on.
    const int x = 26 * (game_rand() % SPARKLE_COLUMNS);
    const int y = 20 * (game_rand() % SPARKLE_ROWS);
    getimage(x, y, x + SPARKLE_SIZE - 1, y + SPARKLE_SIZE - 1, st.work_block.get());
}

void end_all(SparkleState& st) {
    for (int i = 0; i < st.count; ++i) {
        const Sparkle& s = st.sparkles[i];
        if (s.frame >= 1 && st.work_block && screen_shows(st, s.x, s.y, s.frame)) draw(s.x, s.y, 0);
    }
    st.count = 0;
}

}  // namespace

const std::uint8_t* sparkle_image(int frame) {
    return images()[static_cast<std::size_t>(frame < 0 || frame > SPARKLE_FRAMES ? 0 : frame)].data();
}

int sparkle_handler(SparkleState& st, int key) {
    if (key != 0) {
        end_all(st);
        return 1;
    }
    if (!st.work_block) {
        st.work_block.reset(new (std::nothrow) std::uint8_t[imagesize(0, 0, SPARKLE_SIZE - 1, SPARKLE_SIZE - 1)]);
        if (!st.work_block) {
            std::printf("\n ERROR: Memory allocation failed!");
            return 1;
        }
    }
    // Ageing comes first, so a slot freed by an ended star can be reused in the same step.
    if (st.count > 0) advance(st);
    try_start(st);
    return 0;
}
