// Stars that twinkle on the black parts of the screen: an idle handler that
// starts at most 15, each through four frames, drawing only on plain black
// and ending silently where anything else has been drawn since.
#pragma once

#include <cstdint>
#include <memory>

#include "timing/idle_handlers.h"
#include "timing/timing.h"

inline constexpr int MAX_SPARKLES = 15;
inline constexpr int SPARKLE_SIZE = 8;
inline constexpr int SPARKLE_FRAMES = 4;
inline constexpr int SPARKLE_ENDED = -1;
// Start cells: grid columns 0..22 and rows 0..15.
inline constexpr int SPARKLE_COLUMNS = 23;
inline constexpr int SPARKLE_ROWS = 16;
inline constexpr int SPARKLE_TRIES = 4;
// The key that ends the sparkles for good.
inline constexpr int SPARKLE_STOP_KEY = 255;

struct Sparkle {
    std::int16_t frame = 0;  // 1..4, or SPARKLE_ENDED
    TickTimer timer{};
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct SparkleState {
    Sparkle sparkles[MAX_SPARKLES];
    int count = 0;
    // The 8 x 8 block a step reads the screen into. Allocated on the first
    // step and kept: a sparkle step never allocates while the menu waits.
    std::unique_ptr<std::uint8_t[]> work_block;
};
// The stars of the run (in ScreenRun).
SparkleState& sparkle_state();

// The idle handler: 0 does one step; any other key ends every star.
int sparkle_handler(SparkleState& sparkles, int key);
// The run's record over sparkle_state(), registered first at start-up;
// filtered to the stop key.
IdleHandler& sparkle_record();

// The 38-byte image block of frame 1..4, or of the blank block for 0.
const std::uint8_t* sparkle_image(int frame);
