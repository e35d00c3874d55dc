// The round's set-up, its random generator and kinds, arrivals, and the
// board drawn from it: blocks, exit path, counters and key hints.
#include <algorithm>
#include <set>
#include <tuple>

#include "round_fixture.h"

namespace {

using Cells = std::vector<std::uint16_t>;

// The two checks separate what the generator stores from what it returns: the seed keeps all 32
// bits of the product plus one, while the caller gets just 15 of them.
TEST(RandomGenerator, StepsTheSeedAndGivesBits16To30) {
    seed_random(1);
    // 1 x 22695477 + 1 = 22695478 = 0x015A4E36: bits 16..30 are 0x015A.
    EXPECT_EQ(game_rand(), 0x015A);
    EXPECT_EQ(random_seed(), 22695478u);
    seed_random(0xFFFFFFFFu);
    // The product wraps modulo 2^32, which unsigned arithmetic allows: 0xFFFFFFFF acts as -1, so
    // the next seed is 1 - 0x015A4E35 = 0xFEA5B1CC. Its upper half is 0xFEA5, and the mask drops
    // bit 31, leaving 0x7EA5. A small seed such as 1 would not show that the top bit is cut.
    const std::uint32_t next = 0xFFFFFFFFu * 22695477u + 1u;
    EXPECT_EQ(game_rand(), static_cast<int>((next >> 16) & 0x7FFF));
}

TEST(RandomGenerator, PermutationsHoldEveryIndexOnceAndAreCutTo20) {
    seed_random(99);
    for (int n : {1, 2, 8, 12, 20}) {
        int out[20] = {};
        random_permutation(n, out);
        // A set drops duplicates, so a size of n means that no index came twice; the loop after it
        // holds the entries below n.
        EXPECT_EQ(std::set<int>(out, out + n).size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) EXPECT_LT(out[i], n);
    }
    int out[25];
    // No index can be -7, so an entry that still holds it was not written.
    for (int& v : out) v = -7;
    random_permutation(25, out);
    EXPECT_EQ(std::set<int>(out, out + 20).size(), 20u);
    EXPECT_EQ(out[20], -7) << "nothing is written past 20 entries";
}

TEST(RandomGenerator, PermutationTakesEachPickFromThePool) {
    // The pool after each pick shifts down, so the same draws can be replayed.
    seed_random(1234);
    int out[5];
    random_permutation(5, out);
    seed_random(1234);
    std::vector<int> pool = {0, 1, 2, 3, 4};
    // Four draws settle five entries: after them the pool holds a single index, which must be the
    // last entry whatever a draw would give.
    for (int i = 0; i < 4; ++i) {
        // The remainder is a position in the shrunken pool, not an index itself. From {0, 1, 2, 3,
        // 4} a remainder of 2 picks 2 and leaves {0, 1, 3, 4}; a second remainder of 2 then picks
        // 3.
        const auto picked = pool.begin() + game_rand() % static_cast<int>(pool.size());
        EXPECT_EQ(out[i], *picked);
        pool.erase(picked);
    }
    EXPECT_EQ(out[4], pool[0]);
}

class RoundSetup : public RoundTest {};

// A kind code is 9 + 8 x row + column, with columns 0..7, so row 11 spans 97..104, row 10 spans
// 89..96 and rows 0..9 end at 88. The marker is the column plus one: code 100 gives (100 - 9) % 8
// = 3 and marker 4. Since no two kinds of a round share a column, their markers differ too.
TEST_F(RoundSetup, KindsComeFromRows11And10FirstWithTheirOwnColumns) {
    for (int objects : {4, 8}) {
        for (int second = 0; second < 40; ++second) {
            // The count has to be in the settings before the round starts, because set-up picks
            // the kinds. The changing second gives each round another seed.
            game_settings().n_objects = static_cast<std::int16_t>(objects);
            start_round(second);
            const RoundState& r = round_state();
            EXPECT_GE(r.kind_code[0], 97);
            EXPECT_LE(r.kind_code[0], 104);
            EXPECT_GE(r.kind_code[1], 89);
            EXPECT_LE(r.kind_code[1], 96);
            std::set<int> columns;
            for (int i = 0; i < objects; ++i) {
                columns.insert((r.kind_code[i] - 9) % 8);
                EXPECT_EQ(r.kind_marker[i], (r.kind_code[i] - 9) % 8 + 1);
                if (i >= 2) {
                    EXPECT_LT(r.kind_code[i], 89) << "other kinds come from rows 0..9";
                }
                EXPECT_EQ(find_kind(r.kind_code[i]), i);
            }
            // With 8 objects this means that all eight columns are in use.
            EXPECT_EQ(columns.size(), static_cast<std::size_t>(objects));
        }
    }
    EXPECT_EQ(find_kind(EMPTY_CELL), -1);
}

TEST_F(RoundSetup, SeedIsTheTimeOfDayInSecondsLow16Bits) {
    host.date_time = DateTime{1994, 6, 15, 23, 59, 58};
    setup_round(1);
    // The first draws after seeding are the two permutations.
    const std::uint32_t seed = (23u * 3600 + 59 * 60 + 58) & 0xFFFF;
    // 23:59:58 is 86398 seconds, which the 16-bit cut turns into 86398 - 65536 = 20862. The column
    // permutation must be replayed first, straight after seeding, or its draws would no longer
    // match those of the set-up.
    seed_random(seed);
    int columns[8], rows[12];
    random_permutation(8, columns);
    random_permutation(12, rows);
    EXPECT_EQ(round_state().kind_marker[0], columns[0] + 1);
    EXPECT_EQ(round_state().kind_marker[3], columns[3] + 1);
}

TEST_F(RoundSetup, CursorStartsOnTheMiddleStack) {
    // The cursor is the stack count halved and rounded down, counted from 0: 5 stacks give 2, the
    // exact middle, and 4 stacks also give 2, the later of the two middle ones.
    for (auto [stacks, cursor] : {std::pair{3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}) {
        game_settings().n_stacks = static_cast<std::int16_t>(stacks);
        game_settings().n_objects = 8;
        start_round();
        EXPECT_EQ(round_state().cursor, cursor) << stacks << " stacks";
    }
}

TEST_F(RoundSetup, FullSetUpStartsWithOneObjectInTheRightmostLineCell) {
    // These leftovers of an earlier round go in first, so that the zeros checked below can come
    // only from the set-up and not from the fixture's reset.
    round_state().score = 500;
    round_state().stacks_done = 4;
    round_state().level_step = 3;
    round_state().direction_flag = 1;
    game_settings().level = 2;
    start_round();
    const RoundState& r = round_state();
    EXPECT_EQ(r.line_count, 1);
    // Line length is 7 here, so cell 6 is the rightmost. A find_kind result of 0 or more means
    // that the cell holds one of the round's kinds, as an empty cell gives -1.
    EXPECT_GE(find_kind(r.line[6]), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(r.line[i], EMPTY_CELL);
    EXPECT_EQ(r.buffer_count, 0);
    EXPECT_EQ(buffer(), Cells(5, EMPTY_CELL));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(stack(s), Cells(7, EMPTY_CELL));
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.stacks_done, 0);
    EXPECT_EQ(r.level_step, 0);
    EXPECT_EQ(r.direction_flag, 0);
    EXPECT_EQ(r.level_at_start, 2);
    EXPECT_EQ(r.completion_bonus, 70) << "stack_bonus of level 2 until the first move";
    EXPECT_TRUE(heard(1100)) << "the arrival sound";
    // The board as drawn: the object in line cell 6 at grid (7, 8).
    EXPECT_EQ(cached(7, 8), r.line[6]);
    // Line cell i is drawn in grid column i + 1, so column 1 is cell 0, still empty after a single
    // arrival.
    EXPECT_EQ(cached(1, 8), EMPTY_CELL);
}

TEST_F(RoundSetup, PartialSetUpOnlyRebuildsTheEmptyBoard) {
    start_round();
    // The kinds are copied out because the second set-up works on the same shared round state;
    // comparing that state with itself would prove nothing.
    const auto kinds = std::vector<std::uint16_t>(round_state().kind_code, round_state().kind_code + 4);
    game_settings().n_stacks = 5;
    setup_round(0);
    EXPECT_EQ(round_state().line_count, 0) << "no arrival";
    EXPECT_EQ(round_state().cursor, 2);
    EXPECT_EQ(std::vector<std::uint16_t>(round_state().kind_code, round_state().kind_code + 4), kinds);
    // The preview window at (G, 4) = (15, 4) shows the five empty stacks
    // in grid rows 6..10 between their borders.
    EXPECT_EQ(cached(15, 5), TILE_BORDER_ABOVE);
    for (int row = 6; row <= 10; ++row) EXPECT_EQ(cached(15, row), EMPTY_CELL);
    // Column 21 is the last stack column: G + stack height - 1 = 15 + 7 - 1.
    EXPECT_EQ(cached(21, 10), EMPTY_CELL);
    EXPECT_EQ(cached(15, 11), TILE_BORDER_BELOW);
    EXPECT_EQ(cached(15, 4), TILE_BLANK);
}

TEST_F(RoundSetup, ArrivalsFillTheLineFromTheRightUntilFull) {
    start_round();
    // Counting starts at 2 because start_round already brought one object. The nth arrival lands
    // in cell 7 - n: the second in cell 5, the seventh in cell 0.
    for (int n = 2; n <= 7; ++n) {
        EXPECT_EQ(new_arrival(), 1);
        EXPECT_EQ(round_state().line_count, n);
        EXPECT_GE(find_kind(round_state().line[7 - n]), 0);
    }
    const Cells full = line();
    // On a full line the call reports 0 and changes neither the cells nor the count.
    EXPECT_EQ(new_arrival(), 0);
    EXPECT_EQ(line(), full);
    EXPECT_EQ(round_state().line_count, 7);
}

TEST_F(RoundSetup, ArrivalDrawsOnceOrThreeTimesAsTheLevelSays) {
    // Replay the draws: at level 0 an open kind is drawn again up to twice.
    start_round();
    const std::uint16_t open = kind(0);
    // Kinds 0 and 1 each get a stack of their own, which makes them the open kinds of the replay;
    // the other two kinds of the round stay closed.
    set_stack(0, {open});
    set_stack(1, {kind(1)});
    set_line({});
    for (int level : {0, 8}) {
        game_settings().level = static_cast<std::int16_t>(level);
        for (int trial = 0; trial < 50; ++trial) {
            // Emptying the line for each trial keeps it from filling up and puts every arrival in
            // cell 6, where the check looks.
            set_line({});
            const std::uint32_t seed = random_seed();
            new_arrival();
            std::uint32_t replay = seed;
            auto draw = [&] {
                replay = replay * 22695477u + 1u;
                return static_cast<int>((replay >> 16) & 0x7FFF);
            };
            // The first draw sets where the count starts. From 3 the loop runs once, so the first
            // kind stands; from 1 an open kind is drawn a second time, and that one stands. At
            // level 0 no draw is below 0, so it is always 3; at level 8 draws of 0..39 out of 100
            // give 1.
            int tries = draw() % 100 < 5 * level ? 1 : 3;
            std::uint16_t k;
            bool found;
            do {
                k = round_state().kind_code[draw() % 4];
                found = k == open || k == kind(1);
                ++tries;
            } while (tries < 3 && found);
            EXPECT_EQ(round_state().line[6], k);
            // Equal seeds show that the same number of draws was made. The kind alone could match
            // by chance, as there are only four.
            EXPECT_EQ(random_seed(), replay);
        }
    }
}

// --- The board on the screen grid ---

class BoardLayout : public RoundTest {};

TEST_F(BoardLayout, StacksBordersAndCursorColumnFollowTheStackCount) {
    game_settings().n_stacks = 7;
    game_settings().n_objects = 8;
    start_round();
    // G = 7 + 5 + 3 = 15; stacks in rows 5..11, borders 4 and 12.
    for (int col = 15; col <= 21; ++col) {
        EXPECT_EQ(cached(col, 4), TILE_BORDER_ABOVE);
        EXPECT_EQ(cached(col, 12), TILE_BORDER_BELOW);
        for (int row = 5; row <= 11; ++row) EXPECT_EQ(cached(col, row), EMPTY_CELL);
    }
    // Cursor column K = 14, rows 4..12, all nine cells used; cursor 3 = half.
    const Cells column = {109, 114, 125, 125, 122, 125, 125, 129, 133};
    int cursor_row = 4;
    for (const auto tile : column) {
        EXPECT_EQ(cached(14, cursor_row), tile) << "row " << cursor_row;
        ++cursor_row;
    }

    // The seven-stack board is still in the grid, with empty stack cells in rows 6 and 10. Both
    // must now turn into borders, so this also checks that a smaller board replaces a larger one.
    game_settings().n_stacks = 3;
    start_round();
    for (int row = 7; row <= 9; ++row) EXPECT_EQ(cached(15, row), EMPTY_CELL);
    EXPECT_EQ(cached(15, 6), TILE_BORDER_ABOVE);
    EXPECT_EQ(cached(15, 10), TILE_BORDER_BELOW);
    // Line frame: cap, line, end piece, progress rows, buffer, indicators.
    EXPECT_EQ(cached(0, 7), 153);
    EXPECT_EQ(cached(0, 8), 155);
    EXPECT_EQ(cached(0, 9), 157);
    EXPECT_EQ(cached(8, 8), TILE_LINE_END);
    EXPECT_EQ(cached(1, 7), TILE_PROGRESS_OFF);
    EXPECT_EQ(cached(7, 9), TILE_PROGRESS_END_OFF);
    // The columns follow from the lengths: line in 1..7, its end piece in 8, buffer in 9..13,
    // cursor column in 14, stacks from 15.
    EXPECT_EQ(cached(9, 8), EMPTY_CELL);
    EXPECT_EQ(cached(9, 6), 179);
    EXPECT_EQ(cached(13, 7), 193);
    EXPECT_EQ(cached(9, 9), 159);
    EXPECT_EQ(cached(13, 10), 173);
}

TEST_F(BoardLayout, CursorColumnTilesForEachCursor) {
    game_settings().n_stacks = 5;
    game_settings().n_objects = 8;
    start_round();
    // half = 2: stacks at indices 2..6, index 4 is the line's row.
    const std::vector<std::pair<int, Cells>> cases = {
        {0, {199, 109, 113, 117, 121, 125, 129, 133, 199}}, {1, {199, 109, 114, 118, 121, 125, 129, 133, 199}},
        {2, {199, 109, 114, 125, 122, 125, 129, 133, 199}}, {3, {199, 109, 114, 125, 123, 126, 129, 133, 199}},
        {4, {199, 109, 114, 125, 123, 117, 130, 133, 199}},
    };
    // The selected stack is at index cursor + 2. Index 4 shows 121 while the cursor is above the
    // line's row, 122 on it and 123 below it. The outer indices 0 and 8 hold 199, since five
    // stacks and their two borders fill just indices 1..7.
    for (const auto& [cursor, tiles] : cases) {
        round_state().cursor = static_cast<std::int16_t>(cursor);
        // Writing the cursor changes only the state; the tiles and the grid follow when this draws
        // them.
        draw_stacks_and_cursor();
        EXPECT_EQ(Cells(board().cursor_tiles, board().cursor_tiles + 9), tiles) << "cursor " << cursor;
        int row = 4;
        for (const auto tile : tiles) EXPECT_EQ(cached(14, row++), tile);
    }
}

TEST_F(BoardLayout, ExitPathOfThreeStacksWithTheCursorOnTheLast) {
    start_round();
    round_state().cursor = 2;
    draw_stacks_and_cursor();
    const Board& b = board();
    // Left cell of block row 7, right cells of rows 7 down to 0, index 0.
    const std::vector<int> path = {14, 15, 13, 11, 9, 7, 5, 3, 1, 0};
    EXPECT_EQ(b.exit_path_count, 10);
    // Path entries index exit_tiles, where row r has its left cell at 2r and its right cell at 2r
    // + 1. So 14 and 15 are the two cells of row 7, the odd numbers climb the right column to 1,
    // and 0 is the top left cell.
    EXPECT_EQ(std::vector<int>(b.exit_path, b.exit_path + b.exit_path_count), path);
    // Left column rows 0..10: the path's end, blanks down to row 3, the
    // wall's top corner above the first stack, the wall beside it, its end
    // above the selected row, the row, the open corner below the last stack.
    const Cells left = {EMPTY_CELL,
                        TILE_BLANK,
                        TILE_BLANK,
                        TILE_BLANK,
                        TILE_WALL_TOP_CORNER,
                        TILE_WALL,
                        TILE_WALL_END_ABOVE,
                        EMPTY_CELL,
                        TILE_WALL_BOTTOM_CORNER_OPEN,
                        TILE_BLANK,
                        TILE_BLANK};
    for (std::size_t r = 0; r < 11; ++r) {
        EXPECT_EQ(b.exit_tiles[2 * r], left[r]) << r;
        // The right column is open from row 0 down to the selected row 7, where the path climbs,
        // and blank below it.
        EXPECT_EQ(b.exit_tiles[2 * r + 1], r < 8 ? EMPTY_CELL : TILE_BLANK) << r;
    }
    // The block sits at (G + H, 2) = (22, 2): the selected row is grid row 9.
    EXPECT_EQ(cached(22, 9), EMPTY_CELL);
    // Block row r is grid row r + 2, so this is the left cell of block row 8, just under the last
    // stack.
    EXPECT_EQ(cached(22, 10), 132);
    EXPECT_EQ(cached(23, 10), TILE_BLANK);
}

TEST_F(BoardLayout, ExitPathEndPiecesAtTheFirstAndLastStack) {
    game_settings().n_stacks = 4;
    game_settings().n_objects = 6;
    start_round();
    // Each call copies the left column as it stands at that moment, so it has to follow the draw
    // whose result is wanted.
    auto left_column = [] {
        Cells out;
        for (int r = 0; r < 11; ++r) out.push_back(board().exit_tiles[2 * r]);
        return out;
    };
    round_state().cursor = 0;
    draw_stacks_and_cursor();
    Cells left = left_column();
    // Four stacks take block rows 4..7, so rows 3 and 8 are the cells just above the first and
    // just below the last. Each changes its tile when the stack next to it is selected: row 3 from
    // 110 to 131, row 8 from 136 to 132.
    EXPECT_EQ(left[3], 131);
    EXPECT_EQ(std::count(left.begin(), left.end(), 116), 0);
    EXPECT_EQ(left[8], 136);
    round_state().cursor = 3;
    draw_stacks_and_cursor();
    left = left_column();
    EXPECT_EQ(left[3], 110);
    EXPECT_EQ(left[8], 132);
    EXPECT_EQ(std::count(left.begin(), left.end(), 136), 0);
    EXPECT_EQ(board().exit_path_count, 10);
}

TEST_F(BoardLayout, CountersShowRightAlignedDigitsCutToTheirWidth) {
    start_round();
    const int D = TILE_DIGIT_0, X = TILE_DIGIT_BLANK;
    // Leading zeros become blanks, but a value of 0 still shows one digit. 65535 is the largest
    // 16-bit score, so five cells are always enough.
    const std::vector<std::tuple<unsigned, Cells>> scores = {
        {123, {X, X, D + 1, D + 2, D + 3}},
        {0, {X, X, X, X, D}},
        {65535, {D + 6, D + 5, D + 5, D + 3, D + 5}},
    };
    for (const auto& [value, tiles] : scores) {
        round_state().score = static_cast<std::uint16_t>(value);
        draw_score();
        int column = 11;
        for (const auto tile : tiles) EXPECT_EQ(cached(column++, 2), tile) << value;
    }
    round_state().completion_bonus = 1234;
    draw_bonus();
    // Three cells keep the lowest three digits, so 1234 shows as 234.
    EXPECT_EQ(Cells({cached(17, 2), cached(18, 2), cached(19, 2)}), Cells({D + 2, D + 3, D + 4}));
    round_state().stacks_done = 7;
    draw_stacks_done();
    EXPECT_EQ(Cells({cached(7, 2), cached(8, 2), cached(9, 2)}), Cells({X, X, D + 7}));
}

TEST_F(BoardLayout, CountersShowEveryDigitOverTheNewBoardPicture) {
    // The menu left a bonus of 50 in the cache; the board picture then
    // covered the cells (here: colour 0).
    grid_cache().cells[2][17] = TILE_DIGIT_BLANK;
    // The cache now holds the very tiles that the new round's bonus of 50 needs, while the page
    // does not show them. A draw that skips cells whose cached tile is unchanged would leave them
    // blank, so the checks below read pixels and not the cache.
    grid_cache().cells[2][18] = TILE_DIGIT_0 + 5;
    grid_cache().cells[2][19] = TILE_DIGIT_0;
    host.display.clear_page(0);
    start_round();
    // Test sprite k is the solid colour k % 15 + 1.
    auto colour_at = [&](int col) { return host.display.pixel(0, col * 26 + 13, 2 * 20 + 10); };
    EXPECT_EQ(colour_at(18), (TILE_DIGIT_0 + 5) % 15 + 1);
    EXPECT_EQ(colour_at(19), TILE_DIGIT_0 % 15 + 1) << "the 0 of 50 is drawn, not left to the picture";
    EXPECT_EQ(colour_at(15), TILE_DIGIT_0 % 15 + 1) << "score 0";
}

TEST_F(BoardLayout, KeyHintsShowOverTheNewBoardPicture) {
    // The round before left every hint normal in the cache; the next
    // round's board picture then covered the cells (here: colour 0).
    start_round();
    // Clearing the page leaves the cache as it was, so the two disagree until the next round draws
    // its hints.
    host.display.clear_page(0);
    start_round();
    const std::vector<std::tuple<int, int, int>> hints = {{12, 15, 139}, {16, 15, 140}, {14, 16, 145}, {14, 14, 143},
                                                          {11, 12, 141}, {5, 12, 105},  {6, 12, 106}};
    for (const auto& [col, row, tile] : hints)
        EXPECT_EQ(host.display.pixel(0, col * 26 + 13, row * 20 + 10), tile % 15 + 1) << "hint " << tile;
}

TEST_F(BoardLayout, KeyHintsLightForTwoTicks) {
    start_round();
    EXPECT_EQ(cached(12, 15), 139);
    EXPECT_EQ(cached(5, 12), 105);
    EXPECT_EQ(cached(6, 12), 106);
    show_key_hint(KEY_LEFT);
    EXPECT_EQ(cached(12, 15), 137);
    // Right within the two ticks: Right lit, Left normal at once.
    show_key_hint(KEY_RIGHT);
    EXPECT_EQ(cached(16, 15), 138);
    EXPECT_EQ(cached(12, 15), 139);
    const std::uint32_t lit_at = now();
    // Key 0 lights nothing; the call only gives an expired hint the chance to go back to normal.
    show_key_hint(0);
    EXPECT_EQ(cached(16, 15), 138) << "still within its two ticks";
    // Reading host.ticks() moves the virtual clock on, which is what ends the wait. The limit on
    // polls stops the loop if the clock should stand still, and the assertion after it then
    // reports that.
    for (int polls = 0; polls < 100000 && host.ticks() < lit_at + 3; ++polls) show_key_hint(0);
    ASSERT_GE(host.ticks(), lit_at + 3) << "the virtual clock must advance as it is read";
    EXPECT_EQ(cached(16, 15), 140);
    // The same key twice shows it normal; keys not in the table do nothing.
    show_key_hint(KEY_SPACE);
    EXPECT_EQ(cached(5, 12), 107);
    EXPECT_EQ(cached(6, 12), 108);
    show_key_hint(KEY_SPACE);
    EXPECT_EQ(cached(5, 12), 105);
    show_key_hint(KEY_F10);
    // Space stays the remembered key even though its second press has already put its hint back to
    // normal.
    EXPECT_EQ(board().lit_key, KEY_SPACE);
    show_key_hint(KEY_UP);
    EXPECT_EQ(cached(14, 14), 144);
    show_key_hint(KEY_DOWN);
    EXPECT_EQ(cached(14, 16), 146);
    show_key_hint(KEY_TAB);
    EXPECT_EQ(cached(11, 12), 142);
    // Lighting Tab also returned the Down hint to normal, as just one key is lit at a time.
    EXPECT_EQ(cached(14, 16), 145);
}

TEST_F(BoardLayout, LevelBoxShowsTheLevelPlusOne) {
    start_round();
    draw_level();
    // The box is filled in colour 6 and the digit drawn over it in 14.
    EXPECT_EQ(host.display.pixel(0, 37, 43), 6);
    // The search accepts a single pixel of colour 14 anywhere in the area, so it does not depend
    // on the exact shape of the digit.
    bool digit = false;
    for (int y = 44; y < 60; ++y)
        for (int x = 50; x < 60; ++x)
            if (host.display.pixel(0, x, y) == 14) digit = true;
    EXPECT_TRUE(digit);
}

}  // namespace
