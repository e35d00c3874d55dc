/*
 * Shows the score table, takes the name for a new entry and decides whether a finished round earns
 * a place. record_result puts the entry into the shared score_table(), sorts it and calls
 * show_scores, which has enter_name write the name straight into the entry's slot. The new_entry
 * mark is what finds that slot again after sorting. Only when the name is done is the table
 * written, kept in memory or put back as it was.
 */
#include "flow/scores.h"

#include <cstdio>
#include <string>

#include "files/score_table.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "rules/play_loop.h"
#include "screen/image_library.h"
#include "screen/tile_grid.h"
#include "sound/speaker.h"
#include "state/round_state.h"
#include "state/settings.h"
#include "timing/keys.h"
#include "timing/timing.h"

namespace {

constexpr int GROUP_Y = 57;
constexpr int OBJECTS_X = 376;
constexpr int STACKS_X = 510;
constexpr int DATE_X = 230;
constexpr int STACKS_DONE_X = 380;  // right edge
constexpr int SCORE_X = 500;        // right edge
constexpr int NAME_WAIT_AFTER_ENTER = 10;
constexpr char CURSOR = '_';
// The letters Up and Down step through where no keyboard is at hand (a game
// controller): Up from the cursor starts at A, Down at Z.
constexpr char CHOOSABLE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Leaves out the terminating zero: 37 bytes, 36 characters.
constexpr int CHOOSABLE_COUNT = static_cast<int>(sizeof CHOOSABLE) - 1;
constexpr int FIRST_DOWN_CHOICE = 25;  // Z

int char_width(char c) {
    const char text[2] = {c, 0};
    return textwidth(text);
}

// In demo mode the letters come from DEMO_NAME at a fixed pace. At its end the index stays on the
// terminating zero, so further calls keep returning 0.
int next_name_key(int& demo_at) {
    if (demo_mode()) {
        wait_ticks(DEMO_NAME_TICKS);
        const char c = DEMO_NAME[demo_at];
        if (c) ++demo_at;
        return static_cast<unsigned char>(c);
    }
    return wait_key_or_ticks(SCORE_WAIT_TICKS);
}

}  // namespace

// Multiplying before dividing keeps rounding from adding up: row 9 lies exactly SCORE_ROWS_SPAN
// below row 0.
int score_row_y(int i) { return SCORE_FIRST_ROW_Y + i * SCORE_ROWS_SPAN / 9; }

void score_date_text(const ScoreRecord& record, char (&text)[16]) {
    // Two digits of the year: 1995 gives 95, and 2005 gives 105 % 100 = 5, printed with a leading
    // space.
    const int year = (static_cast<int>(record.year) - 1900) % 100;
    std::snprintf(text, sizeof text, "%2d.%2d.%2d", record.month, record.day, year);
}

Ending show_scores(int count, int entry) {
    show_library_picture("tarvik.dat", "hs.pcx", 0, 0, 0);
    draw_text(OBJECTS_X, GROUP_Y, SCORE_COLOUR, "%d", game_settings().n_objects);
    draw_text(STACKS_X, GROUP_Y, SCORE_COLOUR, "%d", game_settings().n_stacks);
    int entry_row = -1;
    for (int i = 0; i < count && i < SCORE_TABLE_SIZE; ++i) {
        const ScoreRecord& r = score_table().slots[i];
        const int y = score_row_y(i);
        const int colour = r.new_entry ? NEW_SCORE_COLOUR : SCORE_COLOUR;
        if (r.new_entry && entry_row < 0) entry_row = i;
        draw_text(SCORE_NAME_X, y, colour, "%-8s", r.name);
        char date[16];
        score_date_text(r, date);
        draw_text(DATE_X, y, colour, "%s", date);
        // Numbers are placed by their right edge. The setting is global to text drawing, so it
        // must go back to left before the next row's name.
        settextjustify(RIGHT_TEXT, TOP_TEXT);
        draw_text(STACKS_DONE_X, y, colour, "%-2d", r.stacks);
        draw_text(SCORE_X, y, colour, "%7lu", static_cast<unsigned long>(r.score));
        settextjustify(LEFT_TEXT, TOP_TEXT);
    }
    if (entry) {
        if (entry_row >= 0)
            if (Ending end = enter_name(SCORE_NAME_X, score_row_y(entry_row), score_table().slots[entry_row].name))
                return end;
    } else {
        // Keys already waiting would otherwise close the screen at once.
        flush_keys();
        wait_key_or_ticks(SCORE_WAIT_TICKS);
    }
    flush_keys();
    return std::nullopt;
}

// Edits the name in place, drawing each change as it happens; x is always where the cursor stands.
// The buffer must hold SCORE_NAME_LENGTH characters and a terminating zero.
Ending enter_name(int x, int y, char* name) {
    int length = 0;
    int demo_at = 0;
    int choice = -1;  // the letter Up and Down show at the cursor, -1 for the cursor itself
    // What stands at the cursor: the letter being chosen, or the cursor.
    const auto at_cursor = [&]() { return choice < 0 ? CURSOR : CHOOSABLE[choice]; };
    // Does not check the length itself: callers must know there is room. The zero written after
    // each character keeps the name complete at every step.
    const auto append = [&](char c) {
        draw_char(x, y, c, NEW_SCORE_COLOUR);
        name[length++] = c;
        name[length] = 0;
        x += char_width(c);
    };
    flush_keys();
    draw_char(x, y, CURSOR, NEW_SCORE_COLOUR);
    for (;;) {
        const int key = next_name_key(demo_at);
        // When the wait runs out, the name stands as typed so far; unlike with Enter, a letter
        // still being chosen is not taken.
        if (key == KEY_NONE) {
            name[length] = 0;
            return std::nullopt;
        }
        if (key == KEY_ENTER) {
            // The name as shown: a letter being chosen counts.
            erase_char(x, y, at_cursor());
            // No length check is needed, because choosing can begin only while there is room for
            // one more.
            if (choice >= 0) append(CHOOSABLE[choice]);
            name[length] = 0;
            wait_key_or_ticks(NAME_WAIT_AFTER_ENTER);
            return std::nullopt;
        }
        if (key == KEY_ESC) return ProgramEnd{0};
        if (key == KEY_UP || key == KEY_DOWN) {
            if (length >= SCORE_NAME_LENGTH) {
                sound_error();
                continue;
            }
            erase_char(x, y, at_cursor());
            // Up from the cursor gives (-1 + 1) % 36 = 0. Down adds 35 rather than subtracting 1,
            // so from 0 it wraps to 35, the digit 9, without going negative.
            if (key == KEY_UP)
                choice = (choice + 1) % CHOOSABLE_COUNT;
            else
                choice = choice < 0 ? FIRST_DOWN_CHOICE : (choice + CHOOSABLE_COUNT - 1) % CHOOSABLE_COUNT;
            draw_char(x, y, at_cursor(), NEW_SCORE_COLOUR);
            continue;
        }
        if (key == KEY_RIGHT && choice >= 0) {
            erase_char(x, y, CHOOSABLE[choice]);
            append(CHOOSABLE[choice]);
            choice = -1;
            draw_char(x, y, CURSOR, NEW_SCORE_COLOUR);
            continue;
        }
        if (key == KEY_BACKSPACE || key == KEY_LEFT) {
            if (choice >= 0) {
                // The letter being chosen goes first.
                erase_char(x, y, CHOOSABLE[choice]);
                choice = -1;
            } else if (length > 0) {
                erase_char(x, y, CURSOR);
                // The width is that of the character being removed, so it must be read before the
                // length drops.
                x -= char_width(name[length - 1]);
                erase_char(x, y, name[length - 1]);
                name[--length] = 0;
            } else {
                sound_error();
            }
            draw_char(x, y, CURSOR, NEW_SCORE_COLOUR);
            continue;
        }
        // An extended key has no character: it would end the name early.
        if (length < SCORE_NAME_LENGTH && (key & 0xFF) != 0) {
            // A typed character takes the place of a letter being chosen.
            erase_char(x, y, at_cursor());
            choice = -1;
            append(static_cast<char>(key & 0xFF));
            draw_char(x, y, CURSOR, NEW_SCORE_COLOUR);
        } else {
            sound_error();
        }
    }
}

Ending record_result() {
    std::string path;
    const bool have_path = score_file_path(path);
    int n = load_scores();
    // Taken before the marks are cleared and the entry is added, so that the table can be put back
    // exactly as loaded.
    const ScoreTable kept = score_table();
    // show_scores takes the first marked row for the new entry, so an old mark could send the name
    // to the wrong slot.
    for (int i = 0; i < n; ++i) score_table().slots[i].new_entry = 0;

    const RoundState& r = round_state();
    if (r.stacks_done == 0) return std::nullopt;
    std::int32_t position = -1;
    if (n == SCORE_TABLE_SIZE) {
        // In a full table the new score must beat the last one; an equal score does not get in.
        // The entry then takes over the slot and position of the one it displaces, while an added
        // entry has position -1.
        if (score_table().slots[n - 1].score >= r.score) return std::nullopt;
        n = SCORE_TABLE_SIZE - 1;
        position = score_table().slots[n].position;
    }

    cleardevice();
    ScoreRecord& entry = score_table().slots[n];
    entry = ScoreRecord{};
    entry.position = position;
    entry.score = r.score;
    entry.settings = game_settings();
    entry.stacks = static_cast<std::uint8_t>(r.stacks_done & 0xFF);
    const DateTime today = platform().clock ? platform().clock->now() : DateTime{};
    entry.year = static_cast<std::uint16_t>(today.year);
    entry.day = static_cast<std::uint8_t>(today.day);
    entry.month = static_cast<std::uint8_t>(today.month);
    entry.new_entry = 1;
    ++n;
    // Every field but the name must be set by now: sorting may move the entry, and the reference
    // would then name another record.
    sort_scores(n);

    // Esc in the name entry drops the new score before the program ends.
    if (Ending end = show_scores(n, 1)) {
        score_table() = kept;
        return end;
    }

    if (demo_mode() || !have_path) {
        score_table() = kept;
        return std::nullopt;
    }
    // A path that was found but is empty means no file: the table stays in memory, with its count
    // beside it.
    if (path.empty()) {
        score_table().memory_count = n;
        return std::nullopt;
    }
    write_scores(path, n);
    return std::nullopt;
}
