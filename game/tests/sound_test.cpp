// Tones, effects and tunes, heard through the headless speaker log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "flow/game_run.h"
#include "platform/headless.h"
#include "platform/keyboard.h"
#include "sound/speaker.h"
#include "sound/tunes.h"
#include "state/settings.h"
#include "timing/idle_handlers.h"
#include "timing/keys.h"
#include "timing/timing.h"

namespace {

// One stretch of sound: a frequency held from one virtual time to the next change.
struct Heard {
    // Above zero in the stretches heard() builds, because silence is not recorded as a stretch.
    double hz;
    std::uint64_t from_us, to_us;
    // Both ends start out equal and the end moves on only when the frequency changes, so a tone
    // still sounding at the end of the log reports a length of 0 from us() and ticks().
    std::uint32_t from_tick, to_tick;
    std::uint64_t us() const { return to_us - from_us; }
    int ticks() const { return static_cast<int>(to_tick - from_tick); }
};

// Gives each test a reset game, a headless platform whose clock and speaker log it can read, and
// helpers that turn the log into stretches of sound. Settings or tune state changed by one test
// are meant to be gone before the next.
class Sound : public ::testing::Test {
protected:
    HeadlessPlatform hp;
    // The handler record that plays tunes. A test must add it with add_idle_handler before
    // poll_key can play anything; tests that only look at the tune list leave it out.
    IdleHandler& player = tune_player_record();

    void SetUp() override {
        reset_game_run();
        hp.install();
        delay_calibration() = 1000;  // no calibration run inside a measured effect
    }
    // The platform is replaced by an empty one here, while hp still exists, since the fixture
    // destroys hp right after this.
    void TearDown() override {
        reset_game_run();
        set_platform({});
    }

    // The tones heard so far; repeated reports of one state are one stretch.
    std::vector<Heard> heard() const {
        // For a log of 440 Hz at 0 ms, 440 Hz at 10 ms and 0 Hz at 20 ms the result is one stretch
        // from 0 to 20 ms: the second event repeats the state and is skipped, the third closes the
        // stretch.
        std::vector<Heard> out;
        double now = 0;
        for (const SpeakerEvent& e : hp.speaker_log) {
            if (e.frequency_hz == now) continue;
            // A positive frequency in now means a stretch was pushed for it, so back() has an
            // element. A change straight from 440 to 220 Hz closes one stretch and opens the next
            // at the same event.
            if (now > 0) {
                out.back().to_us = e.time_us;
                out.back().to_tick = e.tick;
            }
            if (e.frequency_hz > 0) out.push_back({e.frequency_hz, e.time_us, e.time_us, e.tick, e.tick});
            now = e.frequency_hz;
        }
        return out;
    }
    // Looks at the raw events, so a tone of no length counts too, while events of 0 Hz do not.
    bool anything_heard() const {
        return std::any_of(hp.speaker_log.begin(), hp.speaker_log.end(),
                           [](const SpeakerEvent& e) { return e.frequency_hz > 0; });
    }

    // Polls until the record leaves the tune list; returns the tick it left at.
    std::uint32_t poll_until_ended(const TuneRecord& tune, std::uint32_t limit_ticks = 2000) {
        while (tune_index(tune) >= 0 && hp.peek_ticks() < limit_ticks) poll_key();
        // Also reached when the clock gets to limit_ticks, so a tune that hangs fails the caller's
        // length check instead of looping forever. The limit is a tick on the clock, not a
        // duration, which is why callers add it to their starting tick.
        return hp.peek_ticks();
    }
};

// ---- tones ------------------------------------------------------------------

TEST_F(Sound, ToneFrequencyIsWhatTheTimerDivisorGives) {
    struct Case {
        unsigned asked;
        double given;
    };
    // The divisor is 1193180 / asked, cut to a whole number and then to its low 16 bits. 440 gives
    // 2711.77, so 2711, and sounds a little high; 18 gives 66287 - 65536 = 751 and comes out near
    // 1589 Hz, far from what was asked.
    const Case cases[] = {
        {440, 1193180.0 / 2711},  // 440.12 Hz
        {300, 1193180.0 / 3977}, {1100, 1193180.0 / 1084},
        {60, 1193180.0 / 19886}, {18, 1193180.0 / 751},  // 66287 does not fit in 16 bits: 0x102EF -> 0x02EF
        {10, 1193180.0 / 53782},                         // 119318 -> 0xD216
        {9960, 1193180.0 / 119},
    };
    for (const Case& c : cases) {
        // With the log emptied for each case, the single event expected below can only come from
        // this tone, and index 0 is its entry.
        hp.speaker_log.clear();
        tone(c.asked, 0);
        ASSERT_EQ(hp.speaker_log.size(), 1u) << c.asked;
        EXPECT_NEAR(hp.speaker_log[0].frequency_hz, c.given, 1e-6) << c.asked;
    }
}

TEST_F(Sound, ToneWithTicksWaitsThenSilencesWithoutPolling) {
    // Returns 1 as soon as it is called, so a run of the idle handlers during the tone would show
    // in its finished field.
    IdleHandler counter{[](void*, int) { return 1; }, nullptr, 0, 0, 0};
    add_idle_handler(&counter);
    // The key has to be still waiting at the end: the tone waits on the clock alone and takes
    // nothing from the keyboard.
    hp.push_key('x');
    tone(440, 3);
    const auto h = heard();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].ticks(), 3);
    EXPECT_EQ(hp.speaker_frequency, 0);
    EXPECT_EQ(counter.finished, 0) << "no idle handler runs during a tone";
    EXPECT_EQ(hp.keys_waiting(), 1u);
}

TEST_F(Sound, ToneZeroWithTicksIsARestOfThatLength) {
    tone(440, 0);
    const std::uint32_t before = hp.peek_ticks();
    // Starts while 440 Hz is sounding, so the rest has to silence the speaker as well as wait. The
    // wait may begin part-way through a tick, hence the one tick of room in the upper limit.
    tone(0, 4);
    EXPECT_EQ(hp.speaker_frequency, 0);
    EXPECT_GE(hp.peek_ticks() - before, 4u);
    EXPECT_LE(hp.peek_ticks() - before, 5u);
}

TEST_F(Sound, ToneWithoutTicksKeepsSoundingUntilTheNextChange) {
    tone(440, 0);
    // Five seconds pass without the tone ending: a length of 0 ticks sets no end at all.
    hp.advance_us(5'000'000);
    EXPECT_NEAR(hp.speaker_frequency, 440, 0.2);
    tone(0, 0);
    EXPECT_EQ(hp.speaker_frequency, 0);
    tone(220, 0);
    speaker_off();
    EXPECT_EQ(hp.speaker_frequency, 0);
    // tone(0, 0) ended the 440 Hz stretch and speaker_off() the 220 Hz one, so both ways of
    // silencing close a stretch in the log.
    EXPECT_EQ(heard().size(), 2u);
}

// ---- effects ----------------------------------------------------------------

struct EffectCase {
    const char* name;
    void (*effect)();
    std::vector<double> hz;  // nominal frequencies, in order
    int ticks;               // each tone's length in ticks, or 0 when timed in ms
    std::vector<int> ms;     // each tone's length in ms when ticks is 0
    // Whether a key waiting before the effect is gone after it, with sound on and then with sound
    // off. The two differ for effects that flush only when they really play.
    bool flushes_with_sound;
    bool flushes_without_sound;
};

// The table both effect tests walk through. In the game over entry, n is a tenth of the frequency
// and the divisions drop the remainder: 200 Hz lasts 90 / 20 = 4 ms in the falling part, and 230
// Hz lasts 30 / 23 + 5 = 6 ms in the rising part. The falling part has 14 tones and the rising
// part 10, so hz and ms must stay the same length.
const std::vector<EffectCase>& effect_cases() {
    static const std::vector<EffectCase> cases = {
        {"error", sound_error, {300}, 2, {}, true, true},
        {"line_to_buffer", sound_line_to_buffer, {60}, 2, {}, true, false},
        {"tab", sound_tab, {200}, 2, {}, true, false},
        {"arrival", sound_arrival, {1100}, 1, {}, false, false},
        {"buffer_to_stack",
         sound_buffer_to_stack,
         {300, 400, 500, 600, 700, 800, 900, 1000, 1100},
         0,
         std::vector<int>(9, 8),
         false,
         false},
        {"stack_to_buffer",
         sound_stack_to_buffer,
         {1200, 1100, 1000, 900, 800, 700, 600, 500, 400, 300},
         0,
         std::vector<int>(10, 8),
         false,
         false},
        {"game_over",
         sound_game_over,
         {300, 280, 260, 240, 220, 200, 180, 160,  140,  120,  100,  80,
          60,  40,  30,  230, 430, 630, 830, 1030, 1230, 1430, 1630, 1830},
         0,
         {3,  3, 3, 3, 4, 4, 5, 5, 6, 7, 9, 11, 15, 22,  // 90 / n
          15, 6, 5, 5, 5, 5, 5, 5, 5, 5},                // 30 / n + 5
         true,
         true},
    };
    return cases;
}

TEST_F(Sound, EffectsPlayTheirTonesForTheirLengths) {
    for (const EffectCase& c : effect_cases()) {
        SCOPED_TRACE(c.name);
        hp.speaker_log.clear();
        // One waiting key shows whether the effect flushes the keyboard: afterwards the count is 0
        // or 1.
        hp.push_key('k');
        c.effect();
        const auto h = heard();
        ASSERT_EQ(h.size(), c.hz.size());
        for (std::size_t i = 0; i < h.size(); ++i) {
            // The tolerance of 0.3 % leaves room for the cut divisor. The error is below one part
            // in the divisor, and the smallest divisor here is 652, for 1830 Hz, which makes it
            // under 0.16 %.
            EXPECT_NEAR(h[i].hz, c.hz[i], c.hz[i] * 0.003) << "tone " << i;
            if (c.ticks > 0)
                EXPECT_EQ(h[i].ticks(), c.ticks) << "tone " << i;
            else
                EXPECT_NEAR(static_cast<double>(h[i].us()), c.ms[i] * 1000.0, 500.0) << "tone " << i;
        }
        EXPECT_EQ(hp.speaker_frequency, 0) << "the speaker is silent afterwards";
        EXPECT_EQ(hp.keys_waiting(), c.flushes_with_sound ? 0u : 1u);
        // Removes the key an effect without a flush has left, or the next case would count two.
        hp.flush();
    }
}

TEST_F(Sound, EffectsAreSilentWithSoundOffButKeepTheirFlushes) {
    game_settings().sound = 0;
    for (const EffectCase& c : effect_cases()) {
        SCOPED_TRACE(c.name);
        hp.speaker_log.clear();
        hp.push_key('k');
        c.effect();
        // Events of 0 Hz are allowed: an effect may still turn the speaker off when sound is off.
        EXPECT_FALSE(anything_heard());
        EXPECT_EQ(hp.keys_waiting(), c.flushes_without_sound ? 0u : 1u);
        hp.flush();
    }
}

TEST_F(Sound, AnySoundValueButZeroIsOn) {
    game_settings().sound = 200;
    sound_arrival();
    EXPECT_EQ(heard().size(), 1u);
}

// ---- the tunes' data --------------------------------------------------------

struct TuneCase {
    const char* name;
    const TuneStyle* style;
    // notes leaves out the end marker, length is one play in ticks with the tempo applied, and
    // lowest and highest are pitches after transposition, so they are indexes into PITCH_TABLE.
    int notes, tempo_mode, tempo, transpose, length, lowest, highest;
};

const std::vector<TuneCase>& tune_cases() {
    static const std::vector<TuneCase> cases = {
        {"stack 0", &STACK_TUNES[0], 29, -1, 2, 15, 124, 35, 54},
        {"stack 1", &STACK_TUNES[1], 19, -1, 2, 15, 96, 47, 57},
        {"stack 2", &STACK_TUNES[2], 19, 1, 1, 15, 116, 50, 62},
        {"stack 3", &STACK_TUNES[3], 27, 1, 1, 15, 167, 43, 59},
        {"stack 4", &STACK_TUNES[4], 26, -1, 2, 15, 126, 45, 57},
        {"stack 5", &STACK_TUNES[5], 21, 1, 1, 15, 98, 40, 55},
        {"stack 6", &STACK_TUNES[6], 21, 1, 1, 10, 120, 38, 50},
        {"board clear", &BOARD_CLEAR_TUNE, 79, 1, 1, 10, 372, 38, 55},
        {"game over", &GAME_OVER_TUNE, 47, 1, 1, 10, 384, 41, 52},
    };
    return cases;
}

// Copies the style and leaves repeats, stop_key and position at the record's own defaults. Only
// the pointer to the notes is copied, so the record reads the same note array as the style.
TuneRecord record_of(const TuneStyle& style) {
    TuneRecord r;
    r.notes = style.notes;
    r.tempo_mode = style.tempo_mode;
    r.tempo = style.tempo;
    r.transpose = style.transpose;
    return r;
}

TEST(TuneData, EveryTuneHasItsCountLengthTempoAndRange) {
    for (const TuneCase& c : tune_cases()) {
        SCOPED_TRACE(c.name);
        const TuneStyle& s = *c.style;
        EXPECT_EQ(s.tempo_mode, c.tempo_mode);
        EXPECT_EQ(s.tempo, c.tempo);
        EXPECT_EQ(s.transpose, c.transpose);
        int count = 0, ticks = 0, lowest = 999, highest = -1;
        // A length of 0 marks the end, whatever the pitch. The limit of 200 in the loop stops the
        // walk if a tune has lost its marker.
        for (const Note* n = s.notes; n->length != 0; ++n, ++count) {
            ASSERT_LT(count, 200) << "no end marker";
            EXPECT_NE(n->pitch, 0) << "note " << count << " is a rest";
            EXPECT_GE(n->length, 3) << "note " << count;
            EXPECT_LE(n->length, 24) << "note " << count;
            // With no rests, a repeated pitch would merge into one long note.
            if (count > 0) {
                EXPECT_NE(n->pitch, n[-1].pitch) << "note " << count;
            }
            // A positive mode multiplies and any other mode divides, note by note with the
            // remainder dropped. At tempo 2 two notes of 5 give 2 + 2 = 4 ticks, not 5, so the
            // total cannot be had by dividing the sum of the lengths.
            ticks += s.tempo_mode > 0 ? s.tempo * n->length : n->length / s.tempo;
            lowest = std::min(lowest, n->pitch + s.transpose);
            highest = std::max(highest, n->pitch + s.transpose);
        }
        EXPECT_EQ(count, c.notes);
        EXPECT_EQ(ticks, c.length);
        // The loop above worked out the length by itself, so this checks tune_length against both
        // the table and the notes.
        EXPECT_EQ(tune_length(record_of(s)), c.length);
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }
}

TEST(TuneData, GameOverTuneFallsToItsLowestNote) {
    const Note* n = GAME_OVER_TUNE.notes;
    int count = 0, lowest = 999;
    while (n[count].length != 0) lowest = std::min<int>(lowest, n[count++].pitch);
    // Raw pitches are enough here, since one transposition moves them all by the same amount and
    // keeps their order.
    EXPECT_EQ(n[count - 1].pitch, lowest);
    EXPECT_GT(n[0].pitch, n[count - 1].pitch);
    EXPECT_GT(n[count - 1].length, 20) << "it ends on a long note";
}

TEST(TuneData, TuneLengthAppliesTheTempo) {
    // The marker carries pitch 9 to show that the length alone ends the tune.
    const Note notes[] = {{1, 3}, {2, 5}, {3, 24}, {9, 0}};
    TuneRecord r;
    r.notes = notes;
    struct Case {
        int mode, tempo, length;
    };
    // The lengths 3, 5 and 24 add up to 32, and to 96 at three times. Mode 0 divides like mode -1,
    // so tempo 4 gives 0 + 1 + 6 and the shortest note vanishes. Tempo 0 counts as 1, which avoids
    // a division by zero and gives 32 again.
    const Case cases[] = {{1, 1, 32}, {1, 3, 96}, {-1, 2, 1 + 2 + 12}, {0, 4, 0 + 1 + 6}, {-1, 0, 32}};
    for (const Case& c : cases) {
        r.tempo_mode = static_cast<std::int8_t>(c.mode);
        r.tempo = static_cast<std::uint8_t>(c.tempo);
        EXPECT_EQ(tune_length(r), c.length) << c.mode << " " << c.tempo;
    }
    r.notes = nullptr;
    EXPECT_EQ(tune_length(r), 0);
}

// ---- loading tunes ----------------------------------------------------------

TEST_F(Sound, StackTunesComeInTurnWithTheirTempoAndTransposition) {
    struct Style {
        int tempo_mode, tempo, transpose;
    };
    const Style styles[STACK_TUNE_COUNT] = {
        {-1, 2, 15}, {-1, 2, 15}, {1, 1, 15}, {1, 1, 15}, {-1, 2, 15}, {1, 1, 15}, {1, 1, 10},
    };
    // Fifteen loads: twice through the seven tunes and once more, so the step from the last tune
    // back to the first is taken twice.
    for (std::size_t n = 0; n < 2 * STACK_TUNE_COUNT + 1; ++n) {
        const std::size_t i = n % STACK_TUNE_COUNT;
        SCOPED_TRACE(n);
        // Values the loader must overwrite; the checks below would otherwise pass on what the
        // previous round left.
        shared_tune().repeats = 5;
        shared_tune().stop_key = 0;
        load_stack_tune();
        EXPECT_EQ(shared_tune().notes, STACK_TUNES[i].notes);
        EXPECT_EQ(shared_tune().tempo_mode, styles[i].tempo_mode);
        EXPECT_EQ(shared_tune().tempo, styles[i].tempo);
        EXPECT_EQ(shared_tune().transpose, styles[i].transpose);
        EXPECT_EQ(shared_tune().repeats, 1);
        EXPECT_EQ(shared_tune().stop_key, 32);
        // The cycle holds the tune to load next, not the one just loaded: after tune 6 it is (6 +
        // 1) % 7 = 0.
        EXPECT_EQ(stack_tune_cycle(), (i + 1) % STACK_TUNE_COUNT);
    }
    const std::set<const Note*> distinct = {STACK_TUNES[0].notes, STACK_TUNES[1].notes, STACK_TUNES[2].notes,
                                            STACK_TUNES[3].notes, STACK_TUNES[4].notes, STACK_TUNES[5].notes,
                                            STACK_TUNES[6].notes};
    EXPECT_EQ(distinct.size(), 7u);
}

TEST_F(Sound, BoardClearAndGameOverLoadTheirTunes) {
    load_board_clear_tune();
    EXPECT_EQ(shared_tune().notes, BOARD_CLEAR_TUNE.notes);
    EXPECT_EQ(tune_length(shared_tune()), 372);
    // Even with sound off the game over effect has to load its tune, because the loading is
    // separate from the tones.
    game_settings().sound = 0;
    sound_game_over();
    EXPECT_EQ(shared_tune().notes, GAME_OVER_TUNE.notes);
    EXPECT_EQ(shared_tune().tempo_mode, 1);
    EXPECT_EQ(shared_tune().tempo, 1);
    EXPECT_EQ(shared_tune().transpose, 10);
    EXPECT_EQ(shared_tune().repeats, 1);
    EXPECT_EQ(shared_tune().stop_key, 32);
    EXPECT_EQ(stack_tune_cycle(), 0) << "the stack tune cycle is left alone";
}

// ---- the tune player --------------------------------------------------------

// Every tune, played through the key poll: its notes in order, each for its
// length, and it leaves the list exactly its length after the first note.
TEST_F(Sound, EveryTunePlaysItsNotesForItsLength) {
    add_idle_handler(&player);
    for (const TuneCase& c : tune_cases()) {
        SCOPED_TRACE(c.name);
        hp.speaker_log.clear();
        shared_tune() = record_of(*c.style);
        ASSERT_EQ(start_tune(shared_tune()), 0);
        EXPECT_TRUE(hp.speaker_log.empty()) << "the first note waits for the next poll";
        // The first poll takes the first note, so the length is measured from here and not from
        // start_tune, which only puts the record in the list.
        poll_key();
        const std::uint32_t first = hp.peek_ticks();
        const std::uint32_t ended = poll_until_ended(shared_tune(), first + 1000);
        EXPECT_EQ(ended - first, static_cast<std::uint32_t>(c.length));
        EXPECT_EQ(hp.speaker_frequency, 0);

        const auto h = heard();
        // One stretch for each note is a fair count only because no tune repeats a pitch in a row;
        // heard() would merge two such notes.
        ASSERT_EQ(h.size(), static_cast<std::size_t>(c.notes));
        const TuneStyle& st = *c.style;
        for (std::size_t i = 0; i < h.size(); ++i) {
            const Note n = st.notes[i];
            const auto pitch = static_cast<std::size_t>(n.pitch + st.transpose);
            EXPECT_NEAR(h[i].hz, PITCH_TABLE[pitch], 0.01 * PITCH_TABLE[pitch]) << "note " << i;
            // The same rule as in tune_length, applied to one note: no note may borrow time from
            // its neighbour, even if the total comes out right.
            EXPECT_EQ(h[i].ticks(), st.tempo_mode > 0 ? st.tempo * n.length : n.length / st.tempo) << "note " << i;
        }
    }
}

TEST_F(Sound, WithSoundOffTunesStayTheirFullLengthInSilence) {
    add_idle_handler(&player);
    game_settings().sound = 0;
    for (const TuneCase& c : tune_cases()) {
        SCOPED_TRACE(c.name);
        shared_tune() = record_of(*c.style);
        start_tune(shared_tune());
        poll_key();
        const std::uint32_t first = hp.peek_ticks();
        EXPECT_EQ(poll_until_ended(shared_tune(), first + 1000) - first, static_cast<std::uint32_t>(c.length));
    }
    // The log is not cleared between tunes, so this one check covers the whole loop.
    EXPECT_FALSE(anything_heard());
}

TEST_F(Sound, GameOverTunePlaysInFullWithNoStackTuneBefore) {
    add_idle_handler(&player);
    sound_game_over();
    // Drops the effect's own tones, which would otherwise be counted among the 47 notes.
    hp.speaker_log.clear();
    start_tune(shared_tune());
    poll_key();
    const std::uint32_t first = hp.peek_ticks();
    EXPECT_EQ(poll_until_ended(shared_tune()) - first, 384u);
    EXPECT_EQ(heard().size(), 47u);
}

TEST_F(Sound, SpaceStopsATuneAtTheNextPollAndSilencesTheSpeaker) {
    add_idle_handler(&player);
    load_board_clear_tune();
    start_tune(shared_tune());
    // The key arrives at tick 20, well inside the tune's 372 ticks, so the tune cannot have ended
    // by itself.
    hp.push_key(KEY_SPACE, 20);
    while (hp.keys_waiting() > 0 && hp.peek_ticks() < 100) {
        poll_key();
        // As long as Space is unread the tune must still be listed. Once a poll has read it the
        // loop ends, and the checks below see the state that very poll left.
        if (hp.keys_waiting() > 0) {
            ASSERT_GE(tune_index(shared_tune()), 0);
        }
    }
    EXPECT_EQ(tune_index(shared_tune()), -1) << "stopped in the poll that read Space";
    EXPECT_EQ(hp.speaker_frequency, 0);
    EXPECT_EQ(hp.peek_ticks(), 20u);
}

TEST_F(Sound, OtherKeysDoNotStopATune) {
    add_idle_handler(&player);
    load_stack_tune();
    start_tune(shared_tune());
    // Three keys arrive while a tune of 124 ticks is playing, and polling goes on past the last of
    // them, so a missing entry could only mean that a key stopped it.
    hp.push_key('x', 5);
    hp.push_key(KEY_ESC, 6);
    hp.push_key(KEY_RIGHT, 7);
    while (hp.peek_ticks() < 10) poll_key();
    EXPECT_EQ(tune_index(shared_tune()), 0);
}

TEST_F(Sound, TheSameRecordTwiceGivesTwoEntriesAndStopRemovesTheFirst) {
    TuneRecord other = record_of(STACK_TUNES[1]);
    shared_tune() = record_of(STACK_TUNES[0]);
    EXPECT_EQ(start_tune(shared_tune()), 0);
    EXPECT_EQ(start_tune(other), 1);
    EXPECT_EQ(start_tune(shared_tune()), 2);
    EXPECT_EQ(tune_index(shared_tune()), 0);
    // Removes one entry, the first that matches. The later ones move down: other goes from 1 to 0
    // and the second shared entry from 2 to 1.
    stop_tune(shared_tune());
    ASSERT_EQ(tune_list().count, 2);
    // The list holds pointers to the callers' records, not copies.
    EXPECT_EQ(tune_list().entries[0], &other);
    EXPECT_EQ(tune_index(shared_tune()), 1);
    stop_tune(shared_tune());
    EXPECT_EQ(tune_index(shared_tune()), -1);
    stop_tune(shared_tune());  // not in the list: nothing to remove
    EXPECT_EQ(tune_list().count, 1);
}

TEST_F(Sound, TheListHoldsTenTunes) {
    // One record more than the list can hold. They have no notes, which start_tune accepts; the
    // last one is refused with -1 and the list stays as it was.
    TuneRecord records[MAX_TUNES + 1];
    for (int i = 0; i < MAX_TUNES; ++i) EXPECT_EQ(start_tune(records[i]), i);
    EXPECT_EQ(start_tune(records[MAX_TUNES]), -1);
    EXPECT_EQ(tune_index(records[MAX_TUNES]), -1);
    EXPECT_EQ(tune_list().count, MAX_TUNES);
}

TEST_F(Sound, OnlyTheLastTuneToTakeANoteSounds) {
    add_idle_handler(&player);
    hp.read_step_us = 0;  // time moves only when the test moves it
    auto to_tick = [&](std::uint32_t t) {
        // Rounded up, because a tick is not a whole number of microseconds: tick 4 begins at about
        // 219701.97, and 219701 would still be in tick 3.
        hp.time_us = static_cast<std::uint64_t>(std::ceil(t * MICROSECONDS_PER_TICK));
    };
    auto pitch_of = [](const TuneRecord& r, int i) { return PITCH_TABLE[r.notes[i].pitch + r.transpose]; };
    TuneRecord low = record_of(STACK_TUNES[6]);  // first notes 4 ticks each
    TuneRecord high = record_of(STACK_TUNES[2]);
    start_tune(low);
    start_tune(high);
    poll_key();
    // Both tunes take a note in this poll, in list order, so the one started last sets the speaker
    // last and is heard.
    EXPECT_NEAR(hp.speaker_frequency, pitch_of(high, 0), 2);
    to_tick(4);  // both first notes have run out: both take their second
    poll_key();
    // The position is the number of notes taken, so it already points past the note now playing.
    EXPECT_EQ(low.position, 2);
    EXPECT_EQ(high.position, 2);
    EXPECT_NEAR(hp.speaker_frequency, pitch_of(high, 1), 2);
    to_tick(6);  // neither note is over: the tone holds
    poll_key();
    EXPECT_NEAR(hp.speaker_frequency, pitch_of(high, 1), 2);
    // Stopping a tune silences the speaker even though the low tune's second note is still
    // running. That note does not come back; the low tune is heard again from its next one.
    stop_tune(high);
    EXPECT_EQ(hp.speaker_frequency, 0);
    to_tick(8);  // the low tune's third note sounds on its own
    poll_key();
    EXPECT_EQ(low.position, 3);
    EXPECT_NEAR(hp.speaker_frequency, pitch_of(low, 2), 2);
}

TEST_F(Sound, RepeatsPlayTheTuneAgainAndBelowOneCountsAsOne) {
    add_idle_handler(&player);
    const int one = 116;  // stack tune 2
    struct Case {
        std::int16_t repeats;
        int plays;
    };
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.repeats);
        shared_tune() = record_of(STACK_TUNES[2]);
        shared_tune().repeats = c.repeats;
        start_tune(shared_tune());
        // start_tune itself raises a count below one in the record, before any note is played.
        EXPECT_GE(shared_tune().repeats, 1);
        poll_key();
        const std::uint32_t first = hp.peek_ticks();
        // Repeats follow each other without a gap, so three plays take exactly 3 * 116 = 348
        // ticks.
        EXPECT_EQ(poll_until_ended(shared_tune(), first + 2000) - first, static_cast<std::uint32_t>(c.plays * one));
    }
    shared_tune().repeats = TUNE_ENDLESS;
    start_tune(shared_tune());
    const std::uint32_t from = hp.peek_ticks();
    while (hp.peek_ticks() < from + 5 * one) poll_key();
    EXPECT_EQ(tune_index(shared_tune()), 0) << "endless tunes play on";
}

TEST_F(Sound, ShutdownEmptiesTheListAndSilencesTheSpeaker) {
    add_idle_handler(&player);
    load_stack_tune();
    start_tune(shared_tune());
    TuneRecord other = record_of(BOARD_CLEAR_TUNE);
    start_tune(other);
    poll_key();
    // Makes sure a note is sounding, or the silence checked after the shutdown would prove
    // nothing.
    EXPECT_GT(hp.speaker_frequency, 0);
    EXPECT_EQ(run_idle_handlers(SHUTDOWN_KEY), -1);
    EXPECT_EQ(tune_list().count, 0);
    EXPECT_EQ(hp.speaker_frequency, 0);
    // Called directly on the list that is now empty, the player still answers the shutdown key
    // with 1.
    EXPECT_EQ(tune_player(tune_list(), SHUTDOWN_KEY), 1);
}

TEST_F(Sound, MalformedRecordsPlayWithoutHarm) {
    add_idle_handler(&player);
    // A playable note, a pitch of 90 and a rest, 14 ticks in all. With a transposition of 50 the
    // second note asks for pitch 140.
    const Note notes[] = {{1, 5}, {90, 5}, {0, 4}, {2, 0}};
    TuneRecord none;        // no notes at all
    TuneRecord past_table;  // transposed beyond the table's top
    past_table.notes = notes;
    past_table.transpose = 50;
    TuneRecord no_tempo;  // tempo 0 plays as 1
    no_tempo.notes = notes;
    no_tempo.tempo = 0;
    no_tempo.tempo_mode = -1;
    TuneRecord endless_empty;  // repeats an empty tune forever: takes no notes
    const Note empty[] = {{7, 0}};
    endless_empty.notes = empty;
    endless_empty.repeats = TUNE_ENDLESS;
    // Started in this order, the endless tune is fourth; it is at index 0 below only because the
    // other three have left the list.
    for (TuneRecord* r : {&none, &past_table, &no_tempo, &endless_empty}) start_tune(*r);
    while (hp.peek_ticks() < 40) {
        poll_key();
        // Moves the clock by a millisecond each round, so the loop gets to tick 40 and gives the
        // 14-tick tunes ample time to end.
        hp.advance_us(1000);
    }
    EXPECT_EQ(tune_index(none), -1);
    EXPECT_EQ(tune_index(past_table), -1);
    EXPECT_EQ(tune_index(no_tempo), -1);
    EXPECT_EQ(tune_index(endless_empty), 0);
    // An endless tune without notes stays listed but must not loop inside a single poll looking
    // for one.
    EXPECT_EQ(endless_empty.position, 0);
    // Past the table's top is silence, not a read past its end.
    for (const Heard& h : heard())
        EXPECT_TRUE(std::any_of(PITCH_TABLE.begin(), PITCH_TABLE.end(), [&](std::uint16_t f) {
            return std::abs(h.hz - f) < 0.01 * f;
        })) << h.hz;
}

}  // namespace
