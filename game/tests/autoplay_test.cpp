// The computer player's answers, its pacing, and a whole demonstration round.
#include "round_fixture.h"

namespace {

using Cells = std::vector<std::uint16_t>;

// Each test begins in a started round whose line has been emptied, then arranges line, buffer,
// stacks and cursor by hand and checks the one key the computer player returns.
class Autoplay : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        start_round();
        set_line({});
    }
    // One answer with the pacing timer out of the way.
    int answer() {
        // With timer_started cleared the next call acts at once, as the first call of a round
        // does. Without this, a second answer in the same test would be 0 until the timer ran out.
        autoplay().timer_started = false;
        return autoplay_next_key(0);
    }
};

TEST_F(Autoplay, GivesNoKeyAndLeavesTheTimerWhenThereIsNothingToDo) {
    autoplay().timer = TickTimer{};
    EXPECT_EQ(autoplay_next_key(0), 0) << "line and buffer empty";
    set_line({kind(0)});
    round_state().busy = 1;
    // The 7 passed in comes back unchanged, which tells handing the caller's key through apart
    // from answering with no key, 0.
    EXPECT_EQ(autoplay_next_key(7), 7) << "busy";
    EXPECT_FALSE(autoplay().timer_started);
    EXPECT_EQ(autoplay().delay, AUTOPLAY_START_DELAY);
}

TEST_F(Autoplay, PacesItselfWithItsTimer) {
    set_line({kind(0)});
    EXPECT_EQ(autoplay_next_key(0), KEY_SPACE);
    EXPECT_TRUE(autoplay().timer_started);
    EXPECT_EQ(autoplay().timer.duration, AUTOPLAY_START_DELAY);
    EXPECT_EQ(autoplay_next_key(0), 0) << "the timer has not run out";
    // Once let through, the timer starts anew even when no key is given.
    set_line({});
    // No stack suits either buffered kind and none is empty, the line has nothing to feed and the
    // buffer is not full, so the call passes the timer yet finds no move.
    set_buffer({kind(1), kind(2)});
    set_stack(0, {kind(3)});
    set_stack(1, {kind(3)});
    set_stack(2, {kind(3)});
    const std::uint32_t from = autoplay().timer.start;
    // Nothing in the body moves time on, so the loop relies on the clock advancing while
    // timer_expired is polled.
    while (!timer_expired(autoplay().timer)) {
    }
    EXPECT_EQ(autoplay_next_key(0), 0);
    EXPECT_GT(autoplay().timer.start, from);
}

TEST_F(Autoplay, DelayFollowsTheLine) {
    // Level 0: 30 x arrival_factor[7 - line_count] / 15, at least 4.
    const std::uint16_t a = kind(0);
    // Pairs of objects on the line and expected delay. Three objects use factor index 4, and 30 x
    // 3 / 15 gives 6; two use index 5, and 30 x 4 / 15 gives 8. Five and seven fall to the least
    // delay of 4.
    for (auto [on_line, delay] : {std::pair{3, 6}, {1, 12}, {7, 4}, {5, 4}, {2, 8}}) {
        set_line({});
        // Cells are filled from index 6 downwards, so three objects occupy cells 6, 5 and 4. The
        // array is written directly, which is why line_count is set by hand afterwards.
        for (int i = 0; i < on_line; ++i) round_state().line[6 - i] = a;
        round_state().line_count = static_cast<std::int16_t>(on_line);
        // The key is ignored here; the call is made because it recomputes the delay.
        answer();
        EXPECT_EQ(autoplay().delay, delay) << on_line << " on the line";
    }
    game_settings().level = 8;
    // The last pass of the loop left two cells filled, so this also shows that the delay goes by
    // line_count and not by the cells: index 6, factor 6, 42 / 15 = 2, raised to 4.
    round_state().line_count = 1;
    answer();
    EXPECT_EQ(autoplay().delay, 4) << "7 x 6 / 15 is below the least delay";
    game_settings().level = 0;
    round_state().line_count = 0;
    // An object in the buffer gives the player something to do; with line and buffer both empty
    // the call would leave the delay as it was.
    set_buffer({a});
    answer();
    EXPECT_EQ(autoplay().delay, 30 * 8 / 15);
}

TEST_F(Autoplay, AnswersOfTheTableOfCases) {
    const std::uint16_t a = kind(0), b = kind(1), c = kind(2), d = kind(3);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int cursor;
        int key;
    };
    const std::vector<Case> cases = {
        {"empty buffer, objects on the line: Space", [&] { set_line({a}); }, 1, KEY_SPACE},
        {"near's kind on stack 0: walk up",
         [&] {
             set_stack(0, {a, a});
             // Buffer lists run from the far end to the near end, so near is a here. Its stack 0
             // lies above cursor 1, and near is served although b could start an empty stack.
             set_buffer({b, a});
         },
         1, KEY_UP},
        {"near's kind on stack 2: walk down",
         [&] {
             // All three stacks are occupied, so an empty stack cannot compete with the matching
             // one below the cursor.
             set_stack(2, {a});
             set_stack(0, {b});
             set_stack(1, {c});
             set_buffer({a});
         },
         1, KEY_DOWN},
        {"on near's stack: Right",
         [&] {
             set_stack(1, {a});
             set_buffer({a});
         },
         1, KEY_RIGHT},
        {"a mixed stack is no target: the first empty one is",
         [&] {
             // Stack 0 holds a but also b, which rules it out. Stack 1 is the first empty one and
             // the cursor is already there, hence Right without a walk.
             set_stack(0, {a, b});
             set_buffer({a});
         },
         1, KEY_RIGHT},
        {"new stack with the kind the buffer holds more of",
         [&] {
             // Every stack is empty, and b occurs twice against once for a. As near is a, Tab has
             // to bring b forward before anything is put down.
             set_buffer({b, b, a});
         },
         1, KEY_TAB},
        {"no place for near, one for far: Tab",
         [&] {
             set_stack(0, {b});
             set_stack(1, {c});
             set_stack(2, {d, b});
             set_buffer({c, a});
             // The line could still feed the buffer, but bringing the placeable c to the near end
             // goes before Space.
             set_line({a});
         },
         1, KEY_TAB},
        {"next joins its kind at the far end",
         [&] {
             set_stack(0, {b});
             set_stack(1, {c});
             set_stack(2, {c, b});
             set_buffer({d, a});
             // Neither a nor d has a stack. The next object equals near, so the buffer is turned
             // first to let the two a's lie together.
             set_line({a});
         },
         1, KEY_TAB},
        {"feed: next differs from near",
         [&] {
             set_stack(0, {b});
             set_stack(1, {c});
             set_stack(2, {c, b});
             set_buffer({d, a});
             // Same stacks and buffer as the case before; only the next object changes to d, which
             // does not match near, so no turn is needed and it is fed at once.
             set_line({d});
         },
         1, KEY_SPACE},
        {"full buffer, no place: park on the least filled stack",
         [&] {
             set_stack(0, {b, b});
             set_stack(1, {c, c});
             set_stack(2, {b});
             // Five objects fill the buffer, so Space is no way out. The stack heights are 2, 2
             // and 1, which makes stack 2 the parking place, one step below cursor 1.
             set_buffer({d, d, d, d, a});
             set_line({a});
         },
         1, KEY_DOWN},
        {"parking on the selected stack: Right",
         [&] {
             set_stack(0, {b, b});
             set_stack(1, {c, c});
             set_stack(2, {b});
             set_buffer({d, d, d, d, a});
             set_line({a});
         },
         2, KEY_RIGHT},
        {"everything full: no key",
         [&] {
             // Seven objects fill a stack. The kinds alternate so that no stack counts as a single
             // kind either.
             for (int s = 0; s < 3; ++s) set_stack(s, {b, c, b, c, b, c, b});
             set_buffer({d, d, d, d, a});
             set_line({a});
         },
         0, 0},
        {"line and buffer empty, buffer not full: no key",
         [&] {
             set_stack(0, {b});
             set_stack(1, {c});
             set_stack(2, {c, b});
             set_buffer({d});
         },
         1, 0},
    };
    for (const Case& k : cases) {
        set_line({});
        set_buffer({});
        for (int s = 0; s < 3; ++s) set_stack(s, {});
        // All cases share one fixture, and a Right that parks raises a park count. Left standing,
        // it could make a later case answer with a take-back.
        reset_park_counts();
        k.arrange();
        round_state().cursor = static_cast<std::int16_t>(k.cursor);
        EXPECT_EQ(answer(), k.key) << k.what;
    }
}

TEST_F(Autoplay, ParksOnTheLeastFilledStackAndTakesItBackLater) {
    const std::uint16_t a = kind(0), b = kind(1), c = kind(2), d = kind(3);
    set_stack(0, {b, c, b});
    set_stack(1, {c, b});
    set_stack(2, {b, c, b, c});
    set_buffer({d, d, d, d, a});
    set_line({a});
    round_state().cursor = 0;
    // The heights are 3, 2 and 4.
    EXPECT_EQ(lowest_stack(), 1);
    EXPECT_EQ(answer(), KEY_DOWN);
    round_state().cursor = 1;
    EXPECT_EQ(answer(), KEY_RIGHT);
    // The count rises when the key is answered, before the object has moved; put_on_stack then
    // carries out the move that the key stands for.
    EXPECT_EQ(autoplay().park_count[1], 1);
    put_on_stack();
    // Two buffer cells free again: back to stack 1, always with Down.
    set_buffer({d, d, d});
    round_state().cursor = 2;
    // From stack 2, Down reaches stack 1 by way of stack 0, so the walk relies on the cursor
    // wrapping round.
    EXPECT_EQ(answer(), KEY_DOWN);
    round_state().cursor = 0;
    EXPECT_EQ(answer(), KEY_DOWN);
    round_state().cursor = 1;
    EXPECT_EQ(answer(), KEY_LEFT);
    // Like parking, the take-back is booked when Left is answered.
    EXPECT_EQ(autoplay().park_count[1], 0);
    // With one free buffer cell the take-back waits.
    autoplay().park_count[1] = 1;
    // Four of the five cells are taken. The count set by hand makes a parked object available, so
    // only the lack of room holds Left back.
    set_buffer({d, d, d, d});
    set_line({});
    EXPECT_NE(answer(), KEY_LEFT);
}

TEST_F(Autoplay, HelpersPreferTheLowestIndex) {
    const std::uint16_t a = kind(0), b = kind(1);
    set_stack(0, {b, a});
    set_stack(1, {a, a});
    set_stack(2, {a});
    // Stack 0 is mixed, and stacks 1 and 2 both hold nothing but a; the lower index wins over the
    // shorter stack.
    EXPECT_EQ(target_stack(a), 1);
    EXPECT_EQ(target_stack(b), -1);
    set_stack(0, {});
    // Once emptied, stack 0 serves a kind that had no place before, when the answer was -1.
    EXPECT_EQ(target_stack(b), 0);
    EXPECT_EQ(lowest_stack(), 0);
    set_buffer({a, b, a, a});
    EXPECT_EQ(count_in_buffer(a), 3);
    EXPECT_EQ(count_in_buffer(EMPTY_CELL), 0) << "only occupied cells count";
}

class DemonstrationRound : public RoundTest {};

TEST_F(DemonstrationRound, TheComputerPlaysARoundToItsEndAndCompletesStacks) {
    // The date is set before setup_round and set again to the same value for the second run, as
    // the replay depends on both rounds starting alike.
    host.date_time = DateTime{1994, 6, 15, 10, 30, 15};
    setup_round(1);
    const std::uint32_t started = now();
    demo_mode() = 1;
    // A guard against a round without end: Esc, repeated as sounds flush keys.
    for (std::uint32_t i = 0; i < 40; ++i) host.push_key(KEY_ESC, 18u * 60 * 60 + 50u * i);
    EXPECT_EQ(play_round(), ROUND_OVER);
    EXPECT_GE(round_state().stacks_done, 3);
    // Completed stacks alone must not account for the score: with three stacks it has to exceed
    // 75.
    EXPECT_GT(round_state().score, round_state().stacks_done * 25);
    EXPECT_EQ(round_state().line_count, 7) << "ended by an arrival on a full line";
    EXPECT_EQ(demo_mode(), 1) << "cleared by the program flow after the result";
    // Replaying from the same seed plays the same round.
    const RoundState first = round_state();
    const std::uint32_t ticks = now() - started;
    TearDown();
    // Setting up again also leaves a live fixture for the TearDown that the test framework runs at
    // the end.
    SetUp();
    host.date_time = DateTime{1994, 6, 15, 10, 30, 15};
    setup_round(1);
    const std::uint32_t again = now();
    demo_mode() = 1;
    EXPECT_EQ(play_round(), ROUND_OVER);
    EXPECT_EQ(round_state().score, first.score);
    EXPECT_EQ(round_state().stacks_done, first.stacks_done);
    // Durations are compared, not clock readings, so the two rounds need not start at the same
    // tick.
    EXPECT_EQ(now() - again, ticks);
    std::printf("demonstration round: %d stacks, score %u, %u ticks, level %d\n", first.stacks_done, first.score, ticks,
                game_settings().level + 1);
}

}  // namespace
