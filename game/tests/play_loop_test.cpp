// The play loop driven by keys at virtual ticks: arrivals, level rises, the
// keys that leave, the busy period, and handing the round to the computer.
#include <algorithm>

#include "round_fixture.h"

namespace {

using Cells = std::vector<std::uint16_t>;

// Queues keys for chosen virtual ticks, runs play_round until one of them or a full line ends it,
// and then checks the return code, the round state and the logged sounds. The set-up keeps the
// object that start_round puts on the line but clears the speaker log, so arrivals() reports only
// later objects. Ticks are counted from start, and a test that starts the round again has to read
// start again too.
class PlayLoop : public RoundTest {
protected:
    std::uint32_t start = 0;

    void SetUp() override {
        RoundTest::SetUp();
        start_round();
        host.speaker_log.clear();
        start = now();
    }
    // Ticks at which an object arrived: the arrival sound is 1100 Hz for a
    // tick (the Right move's sweep passes 1100 Hz for 8 ms only).
    std::vector<std::uint32_t> arrivals() const {
        std::vector<std::uint32_t> out;
        const auto& log = host.speaker_log;
        // A tone's length is known only from the entry after it, so the loop stops one short and a
        // tone that is last in the log is not counted.
        for (std::size_t i = 0; i + 1 < log.size(); ++i)
            if (log[i].frequency_hz == tone_frequency(1100) && log[i + 1].time_us - log[i].time_us > 30000)
                out.push_back(log[i].tick);
        return out;
    }
    int play_until(std::uint32_t tick) {
        // The queued Esc bounds the run; play_round returns ROUND_LEAVE when it gets that far.
        host.push_key(KEY_ESC, tick);
        return play_round();
    }
};

TEST_F(PlayLoop, TheSecondObjectArrivesAfterTheLevelsBaseInterval) {
    EXPECT_EQ(play_until(start + 45), ROUND_LEAVE);
    const auto at = arrivals();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], start + 30);
    // The object from start_round plus the one arrival.
    EXPECT_EQ(round_state().line_count, 2);
}

TEST_F(PlayLoop, ProgressBarFillsFromTheBufferEnd) {
    host.push_key(KEY_ESC, start + 17);
    play_round();
    // 17 or so of 30 ticks with 7 cells: 3 cells lit from the right.
    const Cells lit = {148, 148, 148, 148, 151, 151, 152};
    EXPECT_EQ(Cells(board().progress_tiles, board().progress_tiles + 7), lit);
    // The bar is drawn in rows 7 and 9, on both sides of the line's row 8. Cell i is at column 1 +
    // i, so column 7 shows the lit end cell and column 3 the unlit cell 2.
    EXPECT_EQ(cached(7, 7), 152);
    EXPECT_EQ(cached(7, 9), 152);
    EXPECT_EQ(cached(3, 9), 148);
}

TEST_F(PlayLoop, AnEmptiedLineIsRefilledAtOnce) {
    host.push_key(KEY_SPACE, start + 10);
    // Leaving at tick 20, before the 30-tick interval is over, means that an arrival can only come
    // from the line being empty.
    EXPECT_EQ(play_until(start + 20), ROUND_LEAVE);
    const auto at = arrivals();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_LE(at[0], start + 13) << "right after the Space move's 2-tick sound";
    EXPECT_EQ(round_state().line_count, 1);
    EXPECT_EQ(round_state().buffer_count, 1);
}

TEST_F(PlayLoop, AnArrivalOnAFullLineEndsTheRound) {
    const std::uint16_t a = kind(0);
    set_line({a, a, a, a, a, a, a});
    set_buffer({a, a});
    // Only a backstop: the round should end by itself at about tick 240, before this Esc is due.
    host.push_key(KEY_ESC, start + 300);
    EXPECT_EQ(play_round(), ROUND_OVER);
    // 30 x arrival_factor[7] = 240 ticks.
    EXPECT_GE(now(), start + 240);
    EXPECT_LE(now(), start + 242);
    // The object that finds no room makes no arrival sound.
    EXPECT_TRUE(arrivals().empty());
}

TEST_F(PlayLoop, F10GoesBackToTheMenuAndEscLeaves) {
    host.push_key(KEY_F10, start + 5);
    EXPECT_EQ(play_round(), ROUND_TO_MENU);
    EXPECT_EQ(host.speaker_frequency, 0);
    host.push_key(KEY_ESC, now() + 5);
    EXPECT_EQ(play_round(), ROUND_LEAVE);
}

TEST_F(PlayLoop, ArrowsMoveTheCursorRoundTheStacks) {
    for (int k = 0; k < 2; ++k) host.push_key(KEY_UP, start + 2);
    host.push_key(KEY_DOWN, start + 4);
    host.push_key(KEY_DOWN, start + 4);
    host.push_key(KEY_DOWN, start + 4);
    play_until(start + 6);
    // 1 -> 0 -> 2 -> 0 -> 1 -> 2.
    EXPECT_EQ(round_state().cursor, 2);
    EXPECT_EQ(board().cursor_marker, 2);
    EXPECT_EQ(cached(14, 9), 130);
}

TEST(LevelTimer, RisesAfterTheTablesUnitsOf546TicksAndStopsAt8) {
    HeadlessPlatform host;
    host.install();
    game_settings() = {};
    tuning_tables() = {};
    round_state() = {};
    round_state().last_level_up = host.ticks();
    std::vector<int> gaps;
    for (int rise = 0; rise < 10; ++rise) {
        const std::uint32_t from = round_state().last_level_up;
        // The body is empty because the check itself lets virtual time pass. When it reports a
        // rise it has already moved last_level_up on, which the gap below relies on.
        while (!level_timer_due()) {
        }
        gaps.push_back(static_cast<int>(round_state().last_level_up - from));
        raise_level();
    }
    // Due once elapsed passes the limit: 10 units then 8, 6, 5, 4, 3, 2, 2, 2.
    const std::vector<int> units = {10, 8, 6, 5, 4, 3, 2, 2, 2, 2};
    // The first gap, for example, is 10 x 546 + 1 = 5461 ticks, as the elapsed time must exceed
    // the limit and not just reach it.
    for (std::size_t i = 0; i < units.size(); ++i) EXPECT_EQ(gaps[i], units[i] * 546 + 1) << i;
    EXPECT_EQ(round_state().level_step, 8);
    EXPECT_EQ(game_settings().level, 8);
    game_settings() = {};
    // Done while host still exists, so that the installed platform does not outlast it.
    set_platform({});
}

TEST_F(PlayLoop, ALevelRiseRecomputesTheMoveValue) {
    game_settings().n_objects = 8;
    start_round();
    // One unit makes the rise due after 547 ticks, shortly before the Esc at 560.
    tuning_tables().level_interval[0] = 1;
    start = now();
    play_until(start + 560);
    EXPECT_EQ(game_settings().level, 1);
    EXPECT_EQ(round_state().move_value, 8) << "4 x 5 x 2 / 5 at level 1";
    EXPECT_EQ(round_state().level_at_start, 0);
}

TEST_F(PlayLoop, WhileBusyOnlySpaceAndEscReachTheRound) {
    const std::uint16_t a = kind(0);
    set_stack(1, {a, a, a, a, a, a});
    // Keeps the board from being cleared when the Right move completes stack 1.
    set_stack(0, {kind(1)});
    set_buffer({a});
    set_line({kind(2)});
    host.push_key(KEY_RIGHT, start + 2);
    // These fall inside the animation. If they got through, F10 would return ROUND_TO_MENU and Tab
    // would change direction_flag.
    for (int key : {KEY_UP, KEY_F10, KEY_LEFT, KEY_TAB, KEY_DOWN}) host.push_key(key, start + 10);
    host.push_key(KEY_ESC, start + 60);
    EXPECT_EQ(play_round(), ROUND_LEAVE);
    EXPECT_EQ(round_state().busy, 1) << "Esc leaves in the middle of the animation";
    EXPECT_EQ(round_state().cursor, 1);
    // The 30-tick interval would have run out well before the Esc at tick 60 if the timer counted
    // during the animation.
    EXPECT_EQ(round_state().line_count, 1) << "no arrivals while busy";
    EXPECT_EQ(round_state().buffer_count, 0);
    EXPECT_EQ(round_state().direction_flag, 0);
    EXPECT_TRUE(arrivals().empty());
}

TEST_F(PlayLoop, TheArrivalTimerStartsOverAfterACompletion) {
    const std::uint16_t a = kind(0);
    set_stack(1, {a, a, a, a, a, a});
    set_stack(0, {kind(1)});
    set_buffer({a});
    host.push_key(KEY_RIGHT, start + 20);
    host.push_key(KEY_SPACE, start + 40);  // cuts the animation short
    // Esc comes 35 ticks after the cut, enough for one full interval of 30 but not for two.
    EXPECT_EQ(play_until(start + 40 + 35), ROUND_LEAVE);
    const auto at = arrivals();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GE(at[0], start + 40 + 30) << "30 ticks from the end of the animation";
    EXPECT_LE(at[0], start + 40 + 31);
}

TEST_F(PlayLoop, HHandsTheRoundToTheComputerAndAnArrowTakesItBack) {
    // A count other than zero shows that handing over clears what an earlier demonstration left.
    autoplay().park_count[0] = 3;
    host.push_key('h', start + 2);
    host.push_key(KEY_ESC, start + 12);
    play_round();
    EXPECT_EQ(demo_mode(), 0) << "Esc too ends demonstration mode";
    EXPECT_EQ(autoplay().park_count[0], 0);
    // The computer answered Space: its key went through the hints.
    EXPECT_EQ(round_state().buffer_count, 1);

    demo_mode() = 1;
    host.push_key(KEY_UP, now() + 1);
    host.push_key(KEY_ESC, now() + 3);
    const int cursor = round_state().cursor;
    play_round();
    EXPECT_EQ(demo_mode(), 0);
    // Up from stack 0 wraps to stack 2, the last of three. The key that ends the demonstration is
    // not used up by doing so.
    EXPECT_EQ(round_state().cursor, cursor == 0 ? 2 : cursor - 1) << "the arrow acts in the same pass";

    demo_mode() = 1;
    host.push_key('H', now() + 1);
    host.push_key(KEY_ESC, now() + 3);
    play_round();
    EXPECT_EQ(demo_mode(), 0) << "H only ends demonstration mode";
}

TEST_F(PlayLoop, TheComputersMovesLightTheKeyHints) {
    // Its first answer comes at once: Up, towards the stack of near's kind.
    set_stack(0, {kind(0)});
    set_buffer({kind(0)});
    demo_mode() = 1;
    host.push_key(KEY_ESC, start + 1);
    play_round();
    EXPECT_EQ(round_state().cursor, 0);
    EXPECT_EQ(board().lit_key, KEY_UP);
    EXPECT_EQ(cached(14, 14), 144);
}

}  // namespace
