// The four moves, their points, the completion of a stack and the two
// clearing animations that follow it.
#include <algorithm>
#include <set>
#include <tuple>

#include "round_fixture.h"

namespace {

using Cells = std::vector<std::uint16_t>;

// Calls the move functions directly on boards laid out by hand and checks the cells, score, tones
// and drawn tiles they leave. The set-up starts a round, then empties the line and the speaker log
// so that exact comparisons have a known start. Completion tests fill the cursor's stack but for
// one object, call put_on_stack and then drive the animations through poll_key while
// round_state().busy is set. An object left on another stack keeps the board from counting as
// cleared; without one, a parade follows the stack's departure.
class Moves : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        start_round();
        set_line({});
        round_state().move_value = compute_move_value();
        host.speaker_log.clear();
    }
    // Joins line, buffer and stacks in a fixed order with their empty cells, so comparing two
    // results catches an object that only changed place. Counts and exit tiles are not part of it.
    Cells board_cells() const {
        Cells all = line();
        for (auto c : buffer()) all.push_back(c);
        for (int s = 0; s < game_settings().n_stacks; ++s)
            for (auto c : stack(s)) all.push_back(c);
        return all;
    }
    // Polls until the animations are over; the ticks it took.
    int poll_while_busy(int limit = 2000) {
        // The limit turns an animation that does not end into a count of about 2000 instead of an
        // endless loop. Keys returned by poll_key are dropped, so queue none that a test still
        // needs.
        const std::uint32_t from = host.ticks();
        while (round_state().busy && host.ticks() < from + static_cast<std::uint32_t>(limit)) poll_key();
        return static_cast<int>(host.ticks() - from);
    }
    bool exit_path_clear() const {
        const Board& b = board();
        // exit_path holds indices into exit_tiles, so only the tiles on the current path are
        // looked at.
        for (int i = 0; i < b.exit_path_count; ++i)
            if (b.exit_tiles[b.exit_path[i]] != EMPTY_CELL) return false;
        return true;
    }
    // A stack one short of full of kind 0 on the cursor, its last object in the buffer.
    void one_move_from_completion() {
        const std::uint16_t k = kind(0);
        // Six of the seven cells are filled; put_on_stack brings the seventh from the buffer and
        // so completes the stack.
        set_stack(round_state().cursor, {k, k, k, k, k, k});
        set_buffer({k});
    }
};

TEST_F(Moves, RefusedMovesSoundTheErrorAndChangeNothing) {
    const std::uint16_t a = kind(0), b = kind(1);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> move;
    };
    const std::vector<Case> cases = {
        {"Right, empty buffer", [&] { set_stack(1, {a}); }, [] { put_on_stack(); }},
        {"Right onto a full stack",
         [&] {
             // Seven objects fill the stack. The kinds alternate so that it is full without being
             // a uniform, completed stack.
             set_stack(1, {a, b, a, b, a, b, a});
             set_buffer({b});
         },
         [] { put_on_stack(); }},
        {"Left from an empty stack", [&] { set_buffer({a}); }, [] { take_from_stack(); }},
        {"Left into a full buffer",
         [&] {
             set_stack(1, {a});
             // Five objects are the buffer's whole capacity.
             set_buffer({a, b, a, b, b});
         },
         [] { take_from_stack(); }},
        {"Space, empty line", [&] { set_buffer({a}); }, [] { move_line_to_buffer(); }},
        {"Space into a full buffer",
         [&] {
             set_line({a});
             set_buffer({a, b, a, b, b});
         },
         [] { move_line_to_buffer(); }},
    };
    for (const Case& c : cases) {
        // The cases share one board, so what the previous one arranged is removed first. Stack 1
        // is the one under the cursor, on which the moves act.
        set_line({});
        set_buffer({});
        set_stack(1, {});
        c.arrange();
        // A score other than zero lets a wrong deduction show as well as a wrong gain.
        round_state().score = 40;
        const Cells before = board_cells();
        host.speaker_log.clear();
        c.move();
        EXPECT_EQ(board_cells(), before) << c.what;
        EXPECT_EQ(round_state().score, 40) << c.what;
        // The whole tone list is compared: one error tone and no move sound besides it.
        EXPECT_EQ(tones(), std::vector<double>{tone_frequency(300)}) << c.what;
    }
}

TEST_F(Moves, SpaceMovesTheOldestObjectIntoTheBuffersLineSide) {
    const std::uint16_t a = kind(0), b = kind(1), c = kind(2);
    // set_line packs objects against the buffer end, so these lie in cells 4 to 6 and the oldest,
    // in cell 6, is next to leave. Afterwards c and b have each moved up one cell.
    set_line({c, b, a});  // a is the oldest
    set_buffer({b});
    EXPECT_EQ(move_line_to_buffer(), 1);
    EXPECT_EQ(line(), Cells({EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, c, b}));
    EXPECT_EQ(round_state().line_count, 2);
    EXPECT_EQ(buffer(), Cells({EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, a, b}));
    EXPECT_EQ(round_state().buffer_count, 2);
    EXPECT_TRUE(heard(60));
    // Drawn: line at (1, 8), buffer at (9, 8).
    EXPECT_EQ(cached(7, 8), b);
    // Column 9 plus cell 3 gives 12: the newcomer lies on the line's side of b, which stays in
    // cell 4.
    EXPECT_EQ(cached(12, 8), a);
}

TEST_F(Moves, AStackKeepsTheMarkerOfTheKindThatBeganIt) {
    const std::uint16_t a = kind(0), b = kind(1);
    const std::uint16_t marker_a = round_state().kind_marker[0];
    const int v = round_state().move_value;
    ASSERT_EQ(v, 1);
    // put_on_stack takes from the far end, cell 4, so a goes first and b moves into its place.
    set_buffer({b, a});
    EXPECT_EQ(put_on_stack(), 0);
    // Cell 0 holds the newest object. The free cells behind it show the marker of the first kind,
    // and keep it when b lands on top.
    EXPECT_EQ(stack(1), Cells({a, marker_a, marker_a, marker_a, marker_a, marker_a, marker_a}));
    EXPECT_EQ(round_state().score, v) << "one object is a uniform stack";
    EXPECT_EQ(buffer(), Cells({EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, b}));
    // Another kind on top: no points either way.
    put_on_stack();
    EXPECT_EQ(stack(1), Cells({b, a, marker_a, marker_a, marker_a, marker_a, marker_a}));
    EXPECT_EQ(round_state().score, v);
    take_from_stack();
    // Taking b off a mixed stack costs nothing; only a removal from a uniform stack takes
    // move_value back.
    EXPECT_EQ(round_state().score, v);
    EXPECT_EQ(buffer(), Cells({EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, b}));
    // The last object of the first kind gives its point back.
    take_from_stack();
    EXPECT_EQ(round_state().score, 0);
    EXPECT_EQ(buffer(), Cells({EMPTY_CELL, EMPTY_CELL, EMPTY_CELL, b, a}));
    // With its last object gone the stack loses its markers too, so the next object can set a new
    // kind.
    EXPECT_EQ(stack(1), Cells(7, EMPTY_CELL));
    EXPECT_EQ(round_state().stack_count[1], 0);
    // Drawn: stack 1 is grid row 8, its open end at column 15.
    EXPECT_EQ(cached(15, 8), EMPTY_CELL);
    EXPECT_EQ(cached(13, 8), a);
}

TEST_F(Moves, ScoreIsSixteenBitsAndWrapsOnARemoval) {
    const std::uint16_t a = kind(0);
    set_stack(1, {a});
    round_state().score = 0;
    // Removing the single object deducts the move value of 1 from 0, which in sixteen unsigned
    // bits gives 65535.
    take_from_stack();
    EXPECT_EQ(round_state().score, 65535);
}

TEST_F(Moves, TabTurnsTheOccupiedCellsAndSwitchesTheIndicator) {
    const std::uint16_t a = kind(0), b = kind(1), c = kind(2);
    set_buffer({a, b, c});
    reverse_buffer();
    // Only the occupied cells 2 to 4 are turned; the empty cells stay on the line's side.
    EXPECT_EQ(buffer(), Cells({EMPTY_CELL, EMPTY_CELL, c, b, a}));
    EXPECT_EQ(cached(9, 6), 184) << "variant 0 after the set-up's variant 1";
    EXPECT_EQ(round_state().direction_flag, 1);
    // With no object or just one there is nothing to turn, yet the move is not refused: the
    // indicator still switches and the 200 Hz tone sounds.
    for (std::initializer_list<std::uint16_t> few : {std::initializer_list<std::uint16_t>{}, {a}}) {
        set_buffer(few);
        const Cells before = buffer();
        const std::uint16_t shown = cached(9, 6);
        host.speaker_log.clear();
        reverse_buffer();
        EXPECT_EQ(buffer(), before);
        EXPECT_NE(cached(9, 6), shown);
        EXPECT_EQ(tones(), std::vector<double>{tone_frequency(200)});
    }
}

TEST(MoveValue, SixteenBitProductsAndIntegerDivision) {
    // The last row has fewer objects than stacks and expects a negative value, so the result has
    // to stay signed.
    for (auto [level, objects, stacks, value] :
         {std::tuple{0, 4, 3, 1}, {0, 8, 3, 6}, {8, 8, 7, 24}, {4, 6, 4, 11}, {0, 4, 7, -18}}) {
        // This test has no fixture, so it resets the global settings and tables itself before each
        // row and restores the settings at the end.
        game_settings() = {};
        tuning_tables() = {};
        game_settings().level = static_cast<std::int16_t>(level);
        game_settings().n_objects = static_cast<std::int16_t>(objects);
        game_settings().n_stacks = static_cast<std::int16_t>(stacks);
        EXPECT_EQ(compute_move_value(), value) << level << " " << objects << " " << stacks;
    }
    game_settings() = {};
}

TEST_F(Moves, CompletionWithEveryStackInUseGivesTheReducedBonus) {
    const std::uint16_t a = kind(0), b = kind(1), c = kind(2);
    // With stack 1 under the cursor, objects on stacks 0 and 2 put all three stacks in use. Those
    // two others halve the bonus of 50.
    set_stack(0, {b});
    set_stack(2, {c, b});
    one_move_from_completion();
    ASSERT_EQ(round_state().cursor, 1);
    EXPECT_EQ(put_on_stack(), 1);
    EXPECT_EQ(round_state().completion_bonus, 25) << "50 - 25 x 2 / 2";
    // The completing move earns its own move_value of 1 as well as the bonus, 26 in all.
    EXPECT_EQ(round_state().score, 1 + 25);
    EXPECT_EQ(round_state().stacks_done, 1);
    EXPECT_EQ(round_state().board_cleared, 0);
    EXPECT_EQ(round_state().busy, 1);
    EXPECT_EQ(cached(19, 2), TILE_DIGIT_0 + 5);
    EXPECT_EQ(cached(9, 2), TILE_DIGIT_0 + 1);
    (void)a;
}

TEST_F(Moves, TheCompletedStackLeavesAlongTheExitPathToItsTune) {
    const std::uint16_t a = kind(0);
    // This object keeps the board from being cleared, so busy ends with the stack's own animation
    // and no parade lengthens the measured time.
    set_stack(0, {kind(1)});
    one_move_from_completion();
    put_on_stack();
    EXPECT_EQ(tune_index(shared_tune()), 0);
    const int length = tune_length(shared_tune());
    EXPECT_EQ(length, 124) << "stack tune 0 first";
    // The objects go out one a step: a row of them walks the path.
    std::set<int> seen_on_path;
    const std::uint32_t from = host.ticks();
    while (round_state().busy && host.ticks() < from + 400) {
        poll_key();
        const Board& b = board();
        // Records the path positions at which the kind is seen. At the end the set must hold each
        // position, so an object that skips a tile fails the test.
        for (int i = 0; i < b.exit_path_count; ++i)
            if (b.exit_tiles[b.exit_path[i]] == a) seen_on_path.insert(i);
        // Arrows and F10 are held while it runs, Esc is not.
        host.push_key(KEY_DOWN);
        EXPECT_EQ(poll_key(), 0);
    }
    const int took = static_cast<int>(host.ticks() - from);
    EXPECT_EQ(seen_on_path.size(), static_cast<std::size_t>(board().exit_path_count));
    // The busy period follows the tune, not the walk: 124 ticks allow 122 to 128.
    EXPECT_GE(took, length - 2);
    EXPECT_LE(took, length + 4);
    EXPECT_EQ(stack(1), Cells(7, EMPTY_CELL));
    EXPECT_EQ(round_state().stack_count[1], 0);
    EXPECT_TRUE(exit_path_clear());
    EXPECT_EQ(round_state().cursor, 1);
    EXPECT_EQ(stack(0)[0], kind(1)) << "the other stack stays";
    // The result of the first poll is ignored. The 0 from the next shows that no Down pressed
    // during the animation was kept for later; only then is a fresh key tried.
    host.push_key(KEY_DOWN);
    poll_key();
    EXPECT_EQ(poll_key(), 0);
    host.push_key(KEY_DOWN);
    EXPECT_EQ(poll_key(), KEY_DOWN) << "keys pass again once it has finished";
}

TEST_F(Moves, EscStillPassesWhileAnAnimationHoldsTheKeys) {
    one_move_from_completion();
    put_on_stack();
    poll_key();
    host.push_key(KEY_F10);
    EXPECT_EQ(poll_key(), 0);
    host.push_key(KEY_ESC);
    EXPECT_EQ(poll_key(), KEY_ESC);
}

TEST_F(Moves, SpaceEndsTheStackClearingAtOnce) {
    set_stack(2, {kind(1)});
    one_move_from_completion();
    put_on_stack();
    // 30 ticks is well inside the 124-tick tune, so Space arrives with objects still on their way.
    poll_until(now() + 30);
    ASSERT_EQ(round_state().busy, 1);
    host.push_key(KEY_SPACE);
    poll_key();
    EXPECT_EQ(round_state().busy, 0);
    EXPECT_EQ(stack(1), Cells(7, EMPTY_CELL));
    EXPECT_TRUE(exit_path_clear());
    // Ending the animation early must also take the tune off and silence the speaker, or the last
    // note would go on sounding.
    EXPECT_EQ(tune_index(shared_tune()), -1);
    EXPECT_EQ(host.speaker_frequency, 0);
    EXPECT_EQ(stack(2)[0], kind(1));
}

TEST_F(Moves, CompletingTheOnlyStackClearsTheBoardWithAParade) {
    one_move_from_completion();
    put_on_stack();
    EXPECT_EQ(round_state().score, 1 + 1 * 50) << "move_value + (4 - 3) x 50";
    EXPECT_EQ(round_state().board_cleared, 1);
    // Let the stack leave, then watch the parade: every kind passes both
    // far stacks, in the route's order, and the busy period lasts the tune.
    while (idle_chain().records[idle_chain().count - 1] == &stack_clear_record()) poll_key();
    // The parade's record takes the last place in the idle chain once the stack's record has gone;
    // the loop above waits for that change.
    ASSERT_EQ(idle_chain().records[idle_chain().count - 1], &board_clear_record());
    EXPECT_EQ(tune_length(shared_tune()), 372);
    EXPECT_EQ(round_state().busy, 1);
    std::set<std::uint16_t> on_first, on_last;
    const std::uint32_t from = host.ticks();
    while (round_state().busy && host.ticks() < from + 600) {
        poll_key();
        for (auto c : stack(0))
            if (c != EMPTY_CELL) on_first.insert(c);
        for (auto c : stack(2))
            if (c != EMPTY_CELL) on_last.insert(c);
    }
    const int took = static_cast<int>(host.ticks() - from);
    const std::set<std::uint16_t> kinds(round_state().kind_code, round_state().kind_code + 4);
    EXPECT_EQ(on_first, kinds);
    EXPECT_EQ(on_last, kinds);
    // The busy period lasts the tune's 372 ticks, longer than the steps alone need.
    EXPECT_GE(took, 370);
    EXPECT_LE(took, 378);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(stack(s), Cells(7, EMPTY_CELL));
    EXPECT_TRUE(exit_path_clear());
    EXPECT_EQ(round_state().score, 51) << "no points for the parade";
}

TEST_F(Moves, WithSoundOffTheParadeEndsAtItsLastStep) {
    game_settings().sound = 0;
    one_move_from_completion();
    put_on_stack();
    while (idle_chain().records[idle_chain().count - 1] == &stack_clear_record()) poll_key();
    const int took = poll_while_busy();
    // Cursor 1 of 3 stacks: P = 9, route 2 x 9 + 14 + 6 - 3 = 35 cells,
    // 35 + 4 - 1 steps of 5 ticks.
    EXPECT_EQ(board_clear().route_length, 35);
    // The fourth kind enters three steps after the first, hence 38 steps. At 5 ticks each they
    // take 190, and the bounds allow 184 to 192.
    EXPECT_GE(took, 38 * 5 - 6);
    EXPECT_LE(took, 38 * 5 + 2);
    EXPECT_EQ(tune_index(shared_tune()), -1) << "the silent tune leaves with it";
    EXPECT_TRUE(tones().empty());
    for (int s = 0; s < 3; ++s) EXPECT_EQ(stack(s), Cells(7, EMPTY_CELL));
}

TEST_F(Moves, WithSoundOffTheStackClearingEndsAtItsLastStep) {
    game_settings().sound = 0;
    // Keeps a parade from following, so poll_while_busy measures the stack's animation alone.
    set_stack(0, {kind(1)});
    one_move_from_completion();
    put_on_stack();
    const int length = tune_length(shared_tune());
    const int steps = board().exit_path_count + 7;
    const int took = poll_while_busy();
    // The tune's length sets the pace even when silent. With 9 path tiles there are 16 steps of
    // 124 / 16 = 7 ticks, 112 in all, so the end comes before tick 124.
    EXPECT_GE(took, steps * (length / steps) - 2);
    EXPECT_LT(took, length) << "before the silent tune's end";
    EXPECT_EQ(tune_index(shared_tune()), -1) << "so the next completion finds the tune record free";
    EXPECT_EQ(stack(1), Cells(7, EMPTY_CELL));
    EXPECT_TRUE(exit_path_clear());
    // The next completion plays the next tune of the cycle, listed once.
    one_move_from_completion();
    put_on_stack();
    // A tune left over from the first completion would make this 2.
    EXPECT_EQ(tune_list().count, 1);
    EXPECT_EQ(stack_tune_cycle(), 2);
}

TEST_F(Moves, SpaceDuringTheLastStacksClearingStartsTheParadeAtOnce) {
    one_move_from_completion();
    put_on_stack();
    poll_until(now() + 20);
    // A single poll must both finish the stack's animation and start the parade, so busy does not
    // drop in between.
    host.push_key(KEY_SPACE);
    poll_key();
    EXPECT_EQ(stack(1), Cells(7, EMPTY_CELL));
    EXPECT_EQ(round_state().busy, 1);
    EXPECT_EQ(idle_chain().records[idle_chain().count - 1], &board_clear_record());
    EXPECT_FALSE(board_clear_record().finished) << "the same Space does not end the parade";
    poll_until(now() + 30);
    EXPECT_EQ(round_state().busy, 1);
    // At the 5 ticks a step seen with sound off, 30 ticks give about six steps, so more than 4
    // proves that the parade is moving.
    EXPECT_GT(board_clear().step, 4);
    // Space again ends the parade: the board is empty.
    host.push_key(KEY_SPACE);
    poll_key();
    EXPECT_EQ(round_state().busy, 0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(stack(s), Cells(7, EMPTY_CELL));
    EXPECT_TRUE(exit_path_clear());
}

TEST_F(Moves, ParadeRouteRunsRoundTheStacks) {
    game_settings().n_stacks = 4;
    game_settings().n_objects = 5;
    game_settings().stack_height = 4;
    // The round is started again so that the board takes on the new number of stacks and the new
    // height.
    start_round();
    set_line({});
    round_state().cursor = 2;
    draw_stacks_and_cursor();
    // Starts the parade without a completion; the poll after it runs step 0.
    start_board_clear();
    poll_key();
    const BoardClearState& bc = board_clear();
    const int P = board().exit_path_count;
    ASSERT_EQ(bc.route_length, 2 * P + 2 * 4 + 2 * 4 - 3);
    auto at = [](int s, int c) { return &stack_cell(s, c); };
    // The route is compared by cell address, since order matters and some cells occur twice. It
    // comes in along the exit path backwards, crosses the deepest cells to stack 0, runs along
    // that to cell 0, crosses to stack 3, follows it down and leaves by way of the cursor's stack.
    // That makes P + 2 + 4 + 2 + 4 + 1 + P cells.
    std::vector<std::uint16_t*> expected;
    for (int i = P - 1; i >= 0; --i) expected.push_back(&exit_path_cell(i));
    expected.push_back(at(2, 3));
    expected.push_back(at(1, 3));
    for (int c = 3; c >= 0; --c) expected.push_back(at(0, c));
    expected.push_back(at(1, 0));
    expected.push_back(at(2, 0));
    for (int c = 0; c < 4; ++c) expected.push_back(at(3, c));
    expected.push_back(at(2, 3));
    for (int i = 0; i < P; ++i) expected.push_back(&exit_path_cell(i));
    EXPECT_EQ(std::vector<std::uint16_t*>(bc.route, bc.route + bc.route_length), expected);
    // Step 0 put the first kind at the route's start.
    EXPECT_EQ(*bc.route[0], kind(0));
}

}  // namespace
