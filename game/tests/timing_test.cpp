// Tick timers, waits, the delay calibration, the key poll and the idle
// handler chain, on the headless clock.
#include <vector>

#include "platform/keyboard.h"
#include "platform_fixture.h"
#include "timing/keys.h"

namespace {

class TimingTest : public HeadlessTest {};

// Handlers record what they were given in their context; `finish_after`
// calls return 1.
struct Recorder {
    // Keys in call order, one entry per call, so the size doubles as the number of calls.
    std::vector<int> keys;
    // The call number at which `record` reports being finished; -1 never equals a size, so by
    // default a recorder runs on.
    int finish_after = -1;
};
// Shared by the tests of this program, which is why IdleChainTest resets them before each one.
Recorder recorders[4];
// The key is stored before the count is compared, so a `finish_after` of 1 finishes on the first
// call.
int record(Recorder& r, int key) {
    r.keys.push_back(key);
    return static_cast<int>(r.keys.size()) == r.finish_after ? 1 : 0;
}
int count_call(int& calls, int) {
    ++calls;
    return 0;
}
// Adds `late` to the chain at its first call, then records as recorder 0.
struct Adder {
    IdleHandler* late = nullptr;
    bool added = false;
};
// `added` is set before the append and stays set, so later runs do not put the same record into
// the chain again.
int add_late(Adder& adder, int key) {
    if (!adder.added) {
        adder.added = true;
        add_idle_handler(adder.late);
    }
    return record(recorders[0], key);
}

class IdleChainTest : public HeadlessTest {
protected:
    // The recorders outlive the fixture object; without this reset, keys and `finish_after` from
    // an earlier test would leak into the next.
    void SetUp() override {
        HeadlessTest::SetUp();
        for (auto& r : recorders) r = Recorder{};
    }
    // Each record writes to its own recorder, with filter 0 and no swallowing until a test changes
    // them.
    IdleHandler a = idle_record<record>(recorders[0]), b = idle_record<record>(recorders[1]),
                c = idle_record<record>(recorders[2]);
};

TEST_F(TimingTest, TimersExpireAfterTheirDurationAndAtOnceWhenNotPositive) {
    // With these durations timer_expired answers 1 whatever the tick count is.
    for (int duration : {0, -1, -300}) {
        TickTimer timer;
        start_timer(timer, duration);
        EXPECT_EQ(timer_expired(timer), 1) << duration;
    }
    TickTimer timer;
    start_timer(timer, 5);
    const std::uint32_t start = timer.start;
    EXPECT_EQ(timer_expired(timer), 0);
    // Half a tick short of the end: start + 4 has been reached, start + 5 has not.
    host->time_us = static_cast<std::uint64_t>((start + 4.5) * MICROSECONDS_PER_TICK);
    EXPECT_EQ(timer_expired(timer), 0);
    // The cast drops the fraction of a microsecond, so one is added to be sure the fifth tick has
    // been reached.
    host->time_us = static_cast<std::uint64_t>((start + 5) * MICROSECONDS_PER_TICK) + 1;
    EXPECT_EQ(timer_expired(timer), 1);
}

TEST_F(TimingTest, TimersCompareUnsignedAcrossTheWrap) {
    TickTimer timer{0xFFFFFFF0u, 100};
    host->time_us = 0;  // the count reads small: start + duration wrapped to 84
    EXPECT_EQ(timer_expired(timer), 0);
    // 90 is well past the wrapped end of 84, so a fraction lost in the cast cannot change the
    // answer.
    host->time_us = static_cast<std::uint64_t>(90 * MICROSECONDS_PER_TICK);
    EXPECT_EQ(timer_expired(timer), 1);
}

TEST_F(TimingTest, WaitTicksWaitsWithoutRunningIdleHandlers) {
    int calls = 0;
    IdleHandler handler = idle_record<count_call>(calls);
    add_idle_handler(&handler);
    // A poll would take this key and call the handler, so an untouched queue and zero calls
    // together show that wait_ticks never polls.
    host->push_key('x');
    const std::uint32_t before = host->peek_ticks();
    wait_ticks(10);
    EXPECT_GE(host->peek_ticks() - before, 10u);
    EXPECT_LE(host->peek_ticks() - before, 11u);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(host->keys_waiting(), 1u) << "keys stay queued";
}

TEST_F(TimingTest, WaitKeyOrTicksFlushesEarlierKeysAndReturnsALaterOne) {
    host->push_key('a');
    std::uint32_t before = host->peek_ticks();
    // The flush at the start of the wait drops 'a', so the full 20 ticks pass and the result is 0.
    EXPECT_EQ(wait_key_or_ticks(20), 0);
    EXPECT_GE(host->peek_ticks() - before, 20u);

    before = host->peek_ticks();
    // Due only 7 ticks from now, so the flush at the start of the wait leaves it alone.
    host->push_key(KEY_F10, before + 7);
    EXPECT_EQ(wait_key_or_ticks(82), KEY_F10);
    EXPECT_GE(host->peek_ticks() - before, 7u);
    // Far below the 82 ticks asked for: the key ended the wait, not the timer.
    EXPECT_LT(host->peek_ticks() - before, 9u);
}

TEST_F(TimingTest, CalibrationCountsAboutOneRunAMillisecond) {
    // With a count of 0 this calibrates, and since n is not positive it does not sleep afterwards.
    busy_delay(0);
    // 18 ticks at 18.2 a second last about 989 ms, and each pass of the calibration loop reads the
    // clock once.
    EXPECT_NEAR(delay_calibration(), 989, 3) << "18 ticks at 1 ms a clock read";
    const std::uint64_t before = host->time_us;
    busy_delay(90);
    // Exactly 90 ms: the count is already set, so no second calibration adds its 18 ticks.
    EXPECT_EQ(host->time_us - before, 90000u);
}

TEST_F(TimingTest, PollKeyDeliversKeysInOrder) {
    host->push_key(KEY_LEFT);
    host->push_text("Ab");
    host->push_key(KEY_ESC);
    // An extended key: scan code 0x4B times 256.
    EXPECT_EQ(poll_key(), 0x4B00);
    EXPECT_EQ(poll_key(), 'A');
    EXPECT_EQ(poll_key(), 'b');
    EXPECT_EQ(poll_key(), 27);
    // The queue is empty by now, and with no handlers the 0 comes straight back.
    EXPECT_EQ(poll_key(), 0);
    host->push_key('z');
    flush_keys();
    EXPECT_EQ(poll_key(), 0);
}

TEST_F(IdleChainTest, AnEmptyChainReturnsTheKey) {
    EXPECT_EQ(run_idle_handlers(KEY_UP), KEY_UP);
    EXPECT_EQ(run_idle_handlers(0), 0);
}

TEST_F(IdleChainTest, KeyFiltersDecideWhatEachHandlerIsGiven) {
    a.key_filter = 255;  // the sparkles
    b.key_filter = 0;    // the tune player
    c.key_filter = 32;   // an animation
    add_idle_handler(&a);
    add_idle_handler(&b);
    add_idle_handler(&c);
    // Read the expected lists by column: for key 255, `a` gets 255 by its filter, `b` gets it
    // because filter 0 takes every key, and `c` gets 0. A handler whose filter does not match is
    // still called, so all three lists have four entries.
    for (int key : {0, int{'x'}, 255, 32}) run_idle_handlers(key);
    EXPECT_EQ(recorders[0].keys, (std::vector<int>{0, 0, 255, 0}));
    EXPECT_EQ(recorders[1].keys, (std::vector<int>{0, 'x', 255, 32}));
    EXPECT_EQ(recorders[2].keys, (std::vector<int>{0, 0, 0, 32}));
}

TEST_F(IdleChainTest, ALastHandlerThatSwallowsKeysLetsOnlyEscThrough) {
    b.key_filter = 32;
    b.swallow_keys = 1;
    add_idle_handler(&a);
    add_idle_handler(&b);
    host->push_key('x');
    host->push_key(32);
    host->push_key(27);
    // 'x' is swallowed although `b` itself was handed 0 for it: swallowing goes by the poll's key,
    // not by the filter.
    EXPECT_EQ(poll_key(), 0);
    EXPECT_EQ(poll_key(), 0);
    EXPECT_EQ(poll_key(), 27);
    EXPECT_EQ(recorders[1].keys, (std::vector<int>{0, 32, 0}));
    // Swallowing changes only what the poll returns; `a`, earlier in the chain and unfiltered,
    // still sees each key.
    EXPECT_EQ(recorders[0].keys, (std::vector<int>{'x', 32, 27}));

    // Not the last record: keys pass.
    add_idle_handler(&c);
    // `b` still has its flag set, but `c` is the last record now and only the last one is asked.
    EXPECT_EQ(run_idle_handlers('q'), 'q');
}

TEST_F(IdleChainTest, AFinishedHandlerStaysUntilTheNextPoll) {
    recorders[0].finish_after = 1;
    add_idle_handler(&a);
    add_idle_handler(&b);
    run_idle_handlers(0);
    // The first run only marks `a`; its slot is freed at the start of the second, before any
    // handler is called, so `a` is called once and `b` twice.
    EXPECT_EQ(idle_chain().count, 2);
    EXPECT_EQ(a.finished, 1);
    run_idle_handlers(0);
    EXPECT_EQ(idle_chain().count, 1);
    EXPECT_EQ(idle_chain().records[0], &b);
    EXPECT_EQ(recorders[0].keys.size(), 1u);
    EXPECT_EQ(recorders[1].keys.size(), 2u);
}

TEST_F(IdleChainTest, WhenThePurgeEmptiesTheChainTheKeyPassesUnchanged) {
    a.swallow_keys = 1;
    recorders[0].finish_after = 1;
    add_idle_handler(&a);
    // `a` finishes in this very run but is still the last record when the swallow flag is read,
    // hence 0. The next run drops it first and finds no record left to swallow 'k'.
    EXPECT_EQ(run_idle_handlers('k'), 0) << "swallowed while it runs";
    EXPECT_EQ(run_idle_handlers('k'), 'k');
    EXPECT_EQ(idle_chain().count, 0);
}

TEST_F(IdleChainTest, AHandlerAddedDuringARunIsCalledInThatRun) {
    Adder state{&c};
    IdleHandler adder = idle_record<add_late>(state);
    add_idle_handler(&adder);
    // The adder sits at index 0 and appends `c` at index 1 while the loop is there, so the loop
    // goes on to `c` with the same key.
    run_idle_handlers('m');
    EXPECT_EQ(idle_chain().count, 2);
    EXPECT_EQ(recorders[2].keys, (std::vector<int>{'m'}));
}

TEST_F(IdleChainTest, TheChainHoldsTenAndRemovalClosesTheGap) {
    IdleHandler records[11];
    for (int i = 0; i < 10; ++i) {
        records[i] = idle_record<record>(recorders[0]);
        EXPECT_EQ(add_idle_handler(&records[i]), i);
    }
    records[10] = idle_record<record>(recorders[1]);
    // Set beforehand so that a refused add which cleared the flag would show up.
    records[10].finished = 1;
    EXPECT_EQ(add_idle_handler(&records[10]), -1);
    EXPECT_EQ(records[10].finished, 1) << "a refused record is not touched";
    // None of the ten finishes, so the chain is still full for the removal below; the refused
    // record is not called.
    run_idle_handlers(0);
    EXPECT_TRUE(recorders[1].keys.empty());

    // Entries 4 to 9 each move down one place, keeping their order, and index 9 becomes free for
    // the record refused before.
    remove_idle_handler(&records[3]);
    EXPECT_EQ(idle_chain().count, 9);
    EXPECT_EQ(idle_chain().records[3], &records[4]);
    EXPECT_EQ(idle_chain().records[8], &records[9]);
    remove_idle_handler(&records[10]);  // not in the chain
    EXPECT_EQ(idle_chain().count, 9);
    EXPECT_EQ(add_idle_handler(&records[10]), 9);
    // An accepted add clears the flag; otherwise the next run would drop the record before calling
    // it.
    EXPECT_EQ(records[10].finished, 0);
}

TEST_F(IdleChainTest, ShutdownGivesEveryHandlerMinusOneAndEmptiesTheChain) {
    // In an ordinary run this filter would turn -1 into 0, and the flag on `c` would make the
    // result 0; the shutdown path applies neither.
    a.key_filter = 255;
    c.swallow_keys = 1;
    add_idle_handler(&a);
    add_idle_handler(&b);
    add_idle_handler(&c);
    EXPECT_EQ(run_idle_handlers(SHUTDOWN_KEY), -1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(recorders[i].keys, (std::vector<int>{-1})) << i;
    EXPECT_EQ(idle_chain().count, 0);
    EXPECT_EQ(run_idle_handlers('a'), 'a');
}

}  // namespace
