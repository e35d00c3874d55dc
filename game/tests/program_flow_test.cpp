// The game-over sequence at the end of a round: the codes scrolling through
// the line with the tune, Space and Esc during the wait, and the result
// handed to the score table.
#include <gmock/gmock.h>

#include "flow/game_run.h"
#include "flow/program_flow.h"
#include "flow_fixture.h"
#include "platform/keyboard.h"
#include "screen/graphics_start.h"

namespace {

// Plays the end of a round, a failed start-up and a reset of the game's state against a simulated
// clock and keyboard. The clock and the idle handlers move on through poll_key(), so a test either
// polls in a loop or lets end_round() or run_program() do so, with keys queued in advance for
// given ticks. SetUp() leaves a full line and no completed stacks; a test that wants the score
// table sets the stacks and score itself before end_round(). That call gives back nullopt to carry
// on or an Ending to leave the program.
class GameOver : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        start_round();
        // Set after start_round(), so that these are the tiles the tests see: all seven cells
        // taken, no two neighbours alike.
        set_line({kind(0), kind(1), kind(0), kind(1), kind(0), kind(1), kind(0)});
        round_state().stacks_done = 0;  // no score screen unless a test wants one
    }
    // Checks the cells and the count, which are kept apart: clearing just one of them does not
    // pass as an empty line.
    bool line_is_empty() const {
        for (std::uint16_t c : line())
            if (c != EMPTY_CELL) return false;
        return round_state().line_count == 0;
    }
};

TEST_F(GameOver, TheCodesScrollInFromTheRightOneCellEvery4Ticks) {
    sound_game_over();
    game_over() = {};
    add_idle_handler(&game_over_record());
    start_tune(shared_tune());
    const std::uint32_t start = now();
    // The history starts with the tile already in the last cell, so 12 entries mean 11 changes.
    std::vector<std::uint16_t> rightmost = {line()[6]};
    std::vector<std::uint32_t> at;
    // 11 changes at 4 ticks each take 44 ticks; 2 more leave room for the last one.
    while (now() < start + 4 * 11 + 2) {
        poll_key();
        // Only a change is noticed, so two equal codes in a row would count as one. The expected
        // codes have no such pair: 273 and 269 come back, but never next to themselves.
        if (rightmost.back() != line()[6]) {
            rightmost.push_back(line()[6]);
            at.push_back(now() - start);
        }
    }
    ASSERT_GE(rightmost.size(), 12u);
    const std::vector<std::uint16_t> expected = {kind(0), 269, 270, 271, 272, 273, 274, 275, 276, 277, 273, 269};
    EXPECT_EQ(std::vector<std::uint16_t>(rightmost.begin(), rightmost.begin() + 12), expected);
    // Measured from one change to the next, so the wait before the first change does not matter.
    EXPECT_EQ(at[1] - at[0], 4u);
    // The newest code is in cell 6 and the one j changes older in cell 6 - j, so cell 0 holds the
    // code from six changes ago.
    for (std::size_t j = 0; j < 7; ++j)
        EXPECT_EQ(line()[6 - j], rightmost[rightmost.size() - 1 - j]) << "the codes move on to the left";
    stop_tune(shared_tune());
}

TEST_F(GameOver, TheSequenceLastsThe396And82TickWaitsAndTheAnimationEndsWithTheTune) {
    const std::uint32_t start = now();
    EXPECT_EQ(end_round(), std::nullopt);
    const std::uint32_t took = now() - start;
    EXPECT_GE(took, 396u + 82u);
    // The waits add up to 478 ticks; the 30 on top allow for the steps around them, so 508 is
    // already too long.
    EXPECT_LT(took, 396u + 82u + 30u);
    EXPECT_EQ(idle_chain().count, 1) << "the game-over handler is gone, the tune player stays";
    EXPECT_EQ(demo_mode(), 0);
    EXPECT_FALSE(exists("result.srt")) << "no completed stack, no entry";
}

TEST_F(GameOver, SpaceEndsTheAnimationAtOnceAndClearsTheLine) {
    sound_game_over();
    add_idle_handler(&game_over_record());
    start_tune(shared_tune());
    for (int i = 0; i < 20; ++i) poll_key();
    // Without this the check for an empty line below could pass though Space had done nothing.
    ASSERT_FALSE(line_is_empty());
    host.push_key(KEY_SPACE, now());
    EXPECT_EQ(poll_key(), 0) << "the animation holds the key";
    EXPECT_TRUE(line_is_empty());
    EXPECT_EQ(game_over_record().finished, 1);
    stop_tune(shared_tune());
    remove_idle_handler(&game_over_record());
}

TEST_F(GameOver, EscCutsTheWaitShortWithoutLeaving) {
    type_keys({KEY_ESC}, 20);
    const std::uint32_t start = now();
    EXPECT_EQ(end_round(), std::nullopt);
    // Far below the 478 ticks of the full waits, so the key must have cut them short.
    EXPECT_LT(now() - start, 150u);
    EXPECT_FALSE(line_is_empty()) << "Esc does not reach the animation";
}

TEST_F(GameOver, AQualifyingResultGoesToTheScoreTable) {
    round_state().stacks_done = 3;
    round_state().score = 777;
    demo_mode() = 0;
    // 498 ticks from now, 20 past the two waits, so that the name is not read as keys pressed
    // during them.
    const std::uint32_t entry_at = now() + 396 + 82 + 20;
    for (const char* c = "Ed\r"; *c; ++c) host.push_key(*c, entry_at + static_cast<std::uint32_t>(c - "Ed\r") * 5);
    EXPECT_EQ(end_round(), std::nullopt);
    ASSERT_EQ(load_scores(), 1);
    EXPECT_STREQ(score_table().slots[0].name, "Ed");
    // The unary + hands the macro a promoted copy instead of a reference to the record's field.
    EXPECT_EQ(+score_table().slots[0].score, 777u);
    EXPECT_EQ(+score_table().slots[0].stacks, 3);
}

TEST_F(GameOver, EscInTheNameEntryEndsTheRoundsAndTheProgram) {
    round_state().stacks_done = 3;
    round_state().score = 777;
    const std::uint32_t entry_at = now() + 396 + 82 + 20;
    host.push_key('E', entry_at);
    host.push_key(KEY_ESC, entry_at + 5);
    const Ending end = end_round();
    // Has to stop the test on failure, as the next line dereferences the result.
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exit_code, 0);
    EXPECT_FALSE(exists("result.srt"));
}

// A start-up step that cannot go on ends the program through the flow: its
// message, the graphics closed, its exit code, and nothing after it runs.
class StartUpEnd : public FlowTest {};

TEST_F(StartUpEnd, AGraphicsFailureEndsWithCode1) {
    host.video_fails = true;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(), GRAPHICS_FAILED_EXIT);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::StartsWith("\nGraphic error: "));
    EXPECT_EQ(idle_chain().count, 1) << "no idle handlers added after it";
}

TEST_F(StartUpEnd, AMissingSpriteSheetEndsWithCode0AndClosesTheGraphics) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run_program(), SHEET_MISSING_EXIT);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nCan't find file particle.bin");
    EXPECT_FALSE(host.video_open);
    EXPECT_FALSE(host.display.graphics_mode);
    // Had the title wait run, the clock would stand at PAUSE_TICKS or later.
    EXPECT_LT(now(), static_cast<std::uint32_t>(PAUSE_TICKS)) << "no title wait after it";
}

// Every fixture starts from reset_game_run(): each layer's part as at
// program start, in the same place, its idle records over its own state.
TEST(GameRun, AResetGivesAFreshRunInThePlaceOfTheOld) {
    // Kept to show below that the reset rebuilds the state at the same address, so pointers to it
    // stay good.
    RoundState* const round = &round_state();
    // Each part gets a value unlike its starting one; a part left out here would pass the checks
    // below even if the reset missed it.
    game_settings().level = 5;
    round_state().score = 900;
    score_table().memory_count = 4;
    stack_tune_cycle() = 3;
    demo_mode() = 1;
    autoplay().delay = 1;
    menu_state().current = OPTION_SAVE;
    game_over().index = 6;
    board().cursor_marker = 2;
    grid_cache().cells[3][4] = 77;
    delay_calibration() = 500;
    add_idle_handler(&sparkle_record());
    start_tune(shared_tune());

    reset_game_run();
    EXPECT_EQ(&round_state(), round);
    EXPECT_EQ(game_settings().level, 0);
    EXPECT_EQ(round_state().score, 0);
    EXPECT_EQ(score_table().memory_count, 0);
    EXPECT_EQ(stack_tune_cycle(), 0);
    EXPECT_EQ(demo_mode(), 0);
    EXPECT_EQ(autoplay().delay, AUTOPLAY_START_DELAY);
    EXPECT_EQ(menu_state().current, OPTION_PLAY);
    EXPECT_EQ(game_over().index, 0);
    // The starting value is -1, not 0, so filling the state with zeros would not be a reset.
    EXPECT_EQ(board().cursor_marker, -1);
    EXPECT_EQ(grid_cache().cells[3][4], 0);
    EXPECT_EQ(delay_calibration(), 0);
    EXPECT_EQ(idle_chain().count, 0);
    EXPECT_EQ(tune_list().count, 0);
    // Compares addresses, not tiles: the board must point into the round's own line.
    EXPECT_EQ(board().line.tiles, round_state().line) << "the board shows the round";
    // The same for each idle record: a context left null or pointing elsewhere would have its
    // handler work on the wrong state.
    EXPECT_EQ(sparkle_record().context, &sparkle_state());
    EXPECT_EQ(tune_player_record().context, &tune_list());
    EXPECT_EQ(stack_clear_record().context, &stack_clear());
    EXPECT_EQ(board_clear_record().context, &board_clear());
    EXPECT_EQ(game_over_record().context, &game_over());
}

}  // namespace
