// The main menu: arrow navigation by screen position, the option handlers
// and their limits, the highlight commands, the points preview and the
// time-out; and the sparkles on the black parts of the screen.
#include <set>
#include <tuple>

#include "flow_fixture.h"
#include "platform/keyboard.h"
#include "rules/moves.h"

namespace {

// Runs the menu without a player, either by calling an option's handler with a key or by scripting
// keys and letting run_menu read them until it returns. Effects are read from the shared settings,
// the round and menu state, the count of error beeps and the cached tiles of the grid. Beeps add
// up over a test, so each expected count includes the earlier ones. The second half calls the
// sparkle handler over and over while it moves the virtual clock, and looks at the star list and
// the pixels of page 0.
class Menu : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        draw_menu();
    }
    // The tiles the grid shows in the option's four cells.
    std::vector<std::uint16_t> shown(int option) const {
        const MenuOption& o = menu_options()[option];
        std::vector<std::uint16_t> out;
        // For Level, Stacks, Objects and Sound the fourth cell holds the value. Digit tiles are
        // 200 plus the digit, so 203 is 3; Sound shows 211 for on and 212 for off.
        for (int i = 0; i < 4; ++i) out.push_back(cached(o.col1 + i, o.row1));
        return out;
    }
    // Goes straight to the handler, so neither the highlight nor the time-out of run_menu plays a
    // part.
    void press(int option, int key) { menu_options()[option].handler(menu_options()[option], key); }
};

TEST_F(Menu, ArrowsFindTheNearestOptionAndWrapRound) {
    const std::vector<std::tuple<int, int, int>> moves = {
        {OPTION_PLAY, KEY_UP, OPTION_SOUND},      {OPTION_SOUND, KEY_DOWN, OPTION_PLAY},
        {OPTION_LEVEL, KEY_RIGHT, OPTION_STACKS}, {OPTION_STACKS, KEY_LEFT, OPTION_LEVEL},
        {OPTION_PLAY, KEY_DOWN, OPTION_SCORES},   {OPTION_SCORES, KEY_RIGHT, OPTION_OBJECTS},
        {OPTION_SAVE, KEY_RIGHT, OPTION_SOUND},   {OPTION_PLAY, KEY_LEFT, OPTION_SCORES},
        {OPTION_SAVE, KEY_DOWN, OPTION_OBJECTS},  {OPTION_OBJECTS, KEY_UP, OPTION_SAVE},
    };
    for (const auto& [from, arrow, to] : moves) EXPECT_EQ(nearest_option(from, arrow), to) << from << " " << arrow;
}

TEST_F(Menu, DrawingHighlightsPlayAndMovingSwapsTheHighlight) {
    EXPECT_EQ(menu_state().current, OPTION_PLAY);
    // A label's highlighted tiles are numbered 28 below its normal ones: Play is 213 or 241,
    // Scores 220 or 248.
    EXPECT_EQ(shown(OPTION_PLAY), (std::vector<std::uint16_t>{213, 214, 215, 216}));
    EXPECT_EQ(shown(OPTION_SCORES), (std::vector<std::uint16_t>{248, 249, 250, 251}));
    EXPECT_EQ(shown(OPTION_LEVEL), (std::vector<std::uint16_t>{259, 260, 261, 201}));
    EXPECT_EQ(shown(OPTION_SOUND), (std::vector<std::uint16_t>{266, 267, 268, 211}));
    EXPECT_EQ(shown(OPTION_STACKS)[3], 203);
    EXPECT_EQ(shown(OPTION_OBJECTS)[3], 204);
    EXPECT_EQ(menu_state().highlight, MENU_DRAW_NORMAL);

    // The keys must be queued before run_menu, which returns only on a choice, Esc or the
    // time-out.
    type_keys({KEY_DOWN, KEY_ESC});
    EXPECT_EQ(run_menu(), MENU_LEAVE);
    // run_menu draws the menu afresh, then Down moves to Scores.
    EXPECT_EQ(menu_state().current, OPTION_SCORES);
    EXPECT_EQ(shown(OPTION_PLAY), (std::vector<std::uint16_t>{241, 242, 243, 244}));
    EXPECT_EQ(shown(OPTION_SCORES), (std::vector<std::uint16_t>{220, 221, 222, 223}));
}

TEST_F(Menu, PointsPreviewShowsOneMovesValueAndTheBonus) {
    // From 4 kinds to 5 with 3 stacks. The handler also puts the preview into the round's score
    // and bonus fields, which is where the next lines find it.
    press(OPTION_OBJECTS, '+');
    EXPECT_EQ(+game_settings().n_objects, 5);
    EXPECT_EQ(round_state().score, static_cast<std::uint16_t>(compute_move_value()));
    // Whole-number division: 12 / 5 gives 2.
    EXPECT_EQ(round_state().score, 3 * 2 * 2 / 5);
    EXPECT_EQ(round_state().completion_bonus, 2 * 50) << "two kinds more than stacks, nothing on the board";
}

TEST_F(Menu, OptionLimits) {
    // There must be at least one kind more than stacks, and both handlers keep to it: 4 kinds
    // allow 3 stacks, and 5 stacks need 6 kinds.
    press(OPTION_STACKS, '+');
    EXPECT_EQ(+game_settings().n_stacks, 3) << "with 4 kinds the stacks stay at 3";
    EXPECT_EQ(error_beeps(), 1);
    // Four presses go from 4 to 8 and the fifth beeps. '=' counts as '+', and '_' further down as
    // '-'.
    for (int i = 0; i < 5; ++i) press(OPTION_OBJECTS, '=');
    EXPECT_EQ(+game_settings().n_objects, 8);
    EXPECT_EQ(error_beeps(), 2) << "8 kinds at most";
    press(OPTION_STACKS, '+');
    press(OPTION_STACKS, '+');
    EXPECT_EQ(+game_settings().n_stacks, 5);
    EXPECT_EQ(shown(OPTION_STACKS)[3], 205);
    // Stack rows in the preview begin two above the middle, so the fifth stack, index 4, is at
    // PREVIEW_ROWS / 2 - 2 + 4; the product is the index of that row's first cell.
    EXPECT_EQ(board().preview_tiles[(PREVIEW_ROWS / 2 - 2 + 4) * PREVIEW_COLUMNS], EMPTY_CELL)
        << "the preview shows the fifth stack";
    for (int i = 0; i < 3; ++i) press(OPTION_OBJECTS, '-');
    EXPECT_EQ(+game_settings().n_objects, 6) << "with 5 stacks the kinds stay at 6 or more";
    EXPECT_EQ(error_beeps(), 3);
    // 5 goes to 4 and 3; the third press beeps because 3 is the least.
    press(OPTION_STACKS, '_');
    press(OPTION_STACKS, '_');
    press(OPTION_STACKS, '-');
    EXPECT_EQ(+game_settings().n_stacks, 3);
    EXPECT_EQ(error_beeps(), 4);
    press(OPTION_SAVE, 'x');
    EXPECT_EQ(error_beeps(), 5) << "keys an option does not know beep";
}

TEST_F(Menu, LevelShowsOneMoreAndStopsAt8) {
    // The level starts at 0, so eight presses reach 8 without a beep. On the way down the ninth
    // press is the one too many.
    for (int i = 0; i < 8; ++i) press(OPTION_LEVEL, '+');
    EXPECT_EQ(+game_settings().level, 8);
    EXPECT_EQ(shown(OPTION_LEVEL)[3], 209) << "level 8 shows the digit 9";
    EXPECT_EQ(error_beeps(), 0);
    press(OPTION_LEVEL, '+');
    EXPECT_EQ(+game_settings().level, 8);
    EXPECT_EQ(error_beeps(), 1);
    for (int i = 0; i < 9; ++i) press(OPTION_LEVEL, '-');
    EXPECT_EQ(+game_settings().level, 0);
    EXPECT_EQ(error_beeps(), 2);
}

TEST_F(Menu, TheLevelReachedInARoundIsPutBackButAChosenLevelStays) {
    // draw_menu sets the level back to level_at_start.
    round_state().level_at_start = 2;
    game_settings().level = 6;  // risen during the round
    draw_menu();
    EXPECT_EQ(+game_settings().level, 2);
    // The handler has to change level_at_start along with the level, or the next draw would return
    // it to 2.
    press(OPTION_LEVEL, '+');
    draw_menu();  // as after a look at the scores
    EXPECT_EQ(+game_settings().level, 3);
}

TEST_F(Menu, SoundTogglesAndAnyNonzeroValueCountsAsOn) {
    press(OPTION_SOUND, KEY_ENTER);
    EXPECT_EQ(+game_settings().sound, 0);
    EXPECT_EQ(shown(OPTION_SOUND)[3], 212);
    press(OPTION_SOUND, KEY_SPACE);
    EXPECT_EQ(+game_settings().sound, 1);
    // Switching has to ask whether the value is nonzero; flipping the lowest bit would turn 2 into
    // 3 and leave the sound on.
    game_settings().sound = 2;  // from a settings file
    press(OPTION_SOUND, KEY_ENTER);
    EXPECT_EQ(+game_settings().sound, 0);
}

TEST_F(Menu, SaveWritesTheSettingsFile) {
    press(OPTION_LEVEL, '+');
    press(OPTION_SAVE, KEY_ENTER);
    // The file holds the level itself, 1, not the 2 shown on the menu. The 14 characters are the
    // first line, its CR LF and the start of the second.
    EXPECT_EQ(read("param.srt").substr(0, 14), "1   ; Level\r\n1");
}

TEST_F(Menu, PlayStartsThePlayersRoundAndEscLeaves) {
    type_keys({KEY_ENTER});
    // Left over from a computer's round; choosing Play must clear it.
    demo_mode() = 1;
    EXPECT_EQ(run_menu(), MENU_PLAYER);
    EXPECT_EQ(demo_mode(), 0);
    type_keys({KEY_ESC});
    EXPECT_EQ(run_menu(), MENU_LEAVE);
}

TEST_F(Menu, ScoresShowsTheTableAndComesBackWithPlayHighlighted) {
    type_keys({KEY_DOWN, KEY_ENTER});
    // The later ticks let 'q' meet the score screen and the last Enter the menu. Were Scores still
    // highlighted, that Enter would open the table again.
    type_keys({'q'}, 40);  // leaves the score screen
    type_keys({KEY_ENTER}, 60);
    EXPECT_EQ(run_menu(), MENU_PLAYER) << "Enter after the score screen is on Play again";
    EXPECT_EQ(shown(OPTION_PLAY), (std::vector<std::uint16_t>{213, 214, 215, 216}));
}

TEST_F(Menu, CountersShowEveryDigitOverTheMenuPicture) {
    // A round left a score of 31 and a bonus of 50 in the cache; the menu
    // picture then covers the cells (here: colour 0) and the preview shows
    // 1 point a move and a bonus of 50.
    round_state().score = 31;
    draw_score();
    round_state().completion_bonus = 50;
    draw_bonus();
    // Only the pixels are wiped; the cache still holds 31 and 50. The last digit of the score, 1,
    // and the whole bonus are the same as before, so a draw that skipped unchanged cells would
    // leave them missing.
    host.display.clear_page(0);
    draw_menu();
    // Takes the middle pixel of a 26 by 20 cell in row 2. The tiles here are plain, coloured by
    // tile number % 15 + 1, which is never the 0 of the wiped page.
    auto colour_at = [&](int col) { return host.display.pixel(0, col * 26 + 13, 2 * 20 + 10); };
    for (int col = 11; col < 15; ++col) EXPECT_EQ(colour_at(col), TILE_DIGIT_BLANK % 15 + 1) << "score cell " << col;
    EXPECT_EQ(colour_at(15), (TILE_DIGIT_0 + 1) % 15 + 1) << "the 1 of the score";
    EXPECT_EQ(colour_at(17), TILE_DIGIT_BLANK % 15 + 1);
    EXPECT_EQ(colour_at(18), (TILE_DIGIT_0 + 5) % 15 + 1);
    EXPECT_EQ(colour_at(19), TILE_DIGIT_0 % 15 + 1) << "the 0 of the bonus";
}

TEST_F(Menu, TwentySecondsWithoutAKeyShowTheTitleAndStartTheComputersRound) {
    // The first pass lets the title run its full time; in the second a key arrives 20 ticks after
    // the time-out and cuts it short. Both end in the computer's round.
    for (bool key_in_title : {false, true}) {
        const std::uint32_t start = now();
        if (key_in_title) type_keys({'+'}, MENU_TIMEOUT_TICKS + 20);
        press(OPTION_LEVEL, '+');  // a changed setting does not matter
        const int result = run_menu();
        const int page_seen = display().visible_page;
        EXPECT_EQ(result, MENU_COMPUTER);
        EXPECT_EQ(page_seen, 0) << "the menu's page is shown again";
        const std::uint32_t took = now() - start;
        EXPECT_GE(took, static_cast<std::uint32_t>(MENU_TIMEOUT_TICKS));
        if (key_in_title)
            EXPECT_LT(took, static_cast<std::uint32_t>(MENU_TIMEOUT_TICKS + 30)) << "the key shortens the title";
        else
            EXPECT_GE(took, static_cast<std::uint32_t>(MENU_TIMEOUT_TICKS + MENU_TITLE_TICKS));
    }
}

// Sparkles.

class Sparkles : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // With the chain empty, stars move only when a test calls the handler. The black page
        // gives them corners to start on, and the fixed seed makes the run repeatable.
        idle_chain() = {};
        display().clear_page(0);
        seed_random(5);
    }
    void run_for(int ticks) {
        const std::uint32_t end = now() + static_cast<std::uint32_t>(ticks);
        while (now() < end) {
            sparkle_handler(sparkle_state(), 0);
            // 3 ms is about an eighteenth of a tick, so no tick passes without a call.
            host.advance_us(3000);
        }
    }
    int lit_pixels() {
        int n = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) n += display().pixel(0, x, y) != 0;
        return n;
    }
};

TEST_F(Sparkles, StarsStartOnBlackCellCornersAndNeverPass15) {
    std::set<std::pair<int, int>> places;
    const std::uint32_t end = now() + 600;
    int most = 0;
    while (now() < end) {
        sparkle_handler(sparkle_state(), 0);
        host.advance_us(3000);
        most = std::max(most, sparkle_state().count);
        for (int i = 0; i < sparkle_state().count; ++i)
            places.insert({sparkle_state().sparkles[i].x, sparkle_state().sparkles[i].y});
    }
    // Equality shows both that the limit is reached in the 600 ticks and that it is not passed.
    EXPECT_EQ(most, MAX_SPARKLES);
    EXPECT_GT(places.size(), 30u);
    for (const auto& [x, y] : places) {
        EXPECT_EQ(x % CELL_WIDTH, 0);
        EXPECT_EQ(y % CELL_HEIGHT, 0);
        EXPECT_LT(x / CELL_WIDTH, 23) << "never in grid columns 23 and 24";
        EXPECT_LT(y / CELL_HEIGHT, 16) << "never in grid rows 16 and 17";
    }
    // Stars also light pixels beside their corner, so the two bottom rows are checked pixel by
    // pixel.
    for (int y = 16 * CELL_HEIGHT; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) ASSERT_EQ(display().pixel(0, x, y), 0);
}

TEST_F(Sparkles, FramesAreDrawnFromTheirPixelTables) {
    sparkle_handler(sparkle_state(), 0);
    ASSERT_EQ(sparkle_state().count, 1);
    // A copy, so the place and first duration stay known after the handler changes the list.
    const Sparkle s = sparkle_state().sparkles[0];
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(display().pixel(0, s.x + 4, s.y + 2), 0xd);
    EXPECT_EQ(display().pixel(0, s.x + 3, s.y + 3), 0xa);
    EXPECT_EQ(display().pixel(0, s.x + 4, s.y + 4), 0xe);
    // Frame 1 leaves this pixel dark and frame 2 lights it, which makes it the sign of the change
    // checked at the end.
    EXPECT_EQ(display().pixel(0, s.x + 1, s.y + 4), 0);
    EXPECT_GE(s.timer.duration, 10);
    EXPECT_LE(s.timer.duration, 44);
    // Through frames 2 to 4 and gone: 5 + 3 + 2 ticks after frame 1.
    idle_chain() = {};
    // Goes just past the end of frame 1; the extra millisecond covers the fraction lost in the
    // cast. For 10 ticks this is about 550 ms.
    host.advance_us(static_cast<std::uint64_t>(s.timer.duration * MICROSECONDS_PER_TICK) + 1000);
    sparkle_state().count = 1;  // only this one
    sparkle_handler(sparkle_state(), 0);
    EXPECT_EQ(sparkle_state().sparkles[0].frame, 2);
    EXPECT_EQ(display().pixel(0, s.x + 1, s.y + 4), 0xd);
}

TEST_F(Sparkles, NoBlackCornersNoStarsAndAPictureOverAStarIsLeftAlone) {
    fill_box(1, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);
    run_for(100);
    EXPECT_EQ(sparkle_state().count, 0);

    display().clear_page(0);
    run_for(30);
    ASSERT_GT(sparkle_state().count, 0);
    fill_box(3, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1);  // a new screen
    // A star lives at most 44 + 5 + 3 + 2 = 54 ticks, so 80 see them all out. Ending stars must
    // not put black over the new picture.
    run_for(80);
    EXPECT_EQ(sparkle_state().count, 0);
    for (int y = 0; y < SCREEN_HEIGHT; y += 3)
        for (int x = 0; x < SCREEN_WIDTH; x += 3) ASSERT_EQ(display().pixel(0, x, y), 3);
}

TEST_F(Sparkles, ShutdownTakesTheStarsOffTheScreen) {
    run_for(40);
    // Makes sure there is something to remove; otherwise the zero at the end would prove nothing.
    ASSERT_GT(lit_pixels(), 0);
    EXPECT_EQ(sparkle_handler(sparkle_state(), SHUTDOWN_KEY), 1);
    EXPECT_EQ(sparkle_state().count, 0);
    EXPECT_EQ(lit_pixels(), 0);
}

TEST_F(Sparkles, Key255EndsThemThroughTheChain) {
    add_idle_handler(&sparkle_record());
    // poll_key runs the idle chain, and 50 polls 20 ms apart make one second, about 18 ticks, for
    // stars to appear.
    for (int i = 0; i < 50; ++i) {
        poll_key();
        host.advance_us(20000);
    }
    ASSERT_GT(sparkle_state().count, 0);
    host.push_key(SPARKLE_STOP_KEY, now());
    poll_key();
    EXPECT_EQ(sparkle_state().count, 0);
    // The first poll hands the key to the handler and clears the stars; the chain is checked after
    // one more poll.
    poll_key();
    EXPECT_EQ(idle_chain().count, 0) << "the handler is dropped for good";
}

}  // namespace
