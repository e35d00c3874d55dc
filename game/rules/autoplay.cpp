#include "rules/autoplay.h"

#include "platform/keyboard.h"
#include "state/round_state.h"

namespace {

int toward(int stack) { return round_state().cursor < stack ? KEY_DOWN : KEY_UP; }

bool stack_full(int s) { return round_state().stack_count[s] >= game_settings().stack_height; }

int first_parked() {
    for (int s = 0; s < game_settings().n_stacks; ++s)
        if (autoplay().park_count[s] > 0) return s;
    return -1;
}

}  // namespace

void reset_park_counts() {
    for (auto& count : autoplay().park_count) count = 0;
}

int target_stack(std::uint16_t kind) {
    const RoundState& r = round_state();
    const int n = game_settings().n_stacks;
    for (int s = 0; s < n; ++s) {
        if (r.stack_count[s] <= 0) continue;
        bool only_kind = true;
        for (int c = 0; c < r.stack_count[s]; ++c)
            if (stack_cell(s, c) != kind) only_kind = false;
        if (only_kind) return s;
    }
    for (int s = 0; s < n; ++s)
        if (stack_cell(s, 0) == EMPTY_CELL) return s;
    return -1;
}

int lowest_stack() {
    int bound = MAX_STACK_HEIGHT + 1;
    int answer = 0;
    for (int s = 0; s < game_settings().n_stacks; ++s) {
        if (round_state().stack_count[s] < bound) {
            bound = round_state().stack_count[s];
            answer = s;
        }
    }
    return answer;
}

int count_in_buffer(std::uint16_t kind) {
    const int B = game_settings().buffer_size;
    int count = 0;
    for (int i = B - round_state().buffer_count; i < B; ++i)
        if (round_state().buffer[i] == kind) ++count;
    return count;
}

int autoplay_next_key(int idle) {
    const RoundState& r = round_state();
    const GameSettings& g = game_settings();
    if (r.busy) return idle;
    if (r.line_count == 0 && r.buffer_count == 0) return idle;
    if (autoplay().timer_started && !timer_expired(autoplay().timer)) return 0;

    start_timer(autoplay().timer, autoplay().delay);
    autoplay().timer_started = true;
    // The next answer comes sooner as the line fills.
    const int delay =
        static_cast<std::int16_t>(tuning_entry(tuning_tables().arrival_base, g.level) *
                                  tuning_entry(tuning_tables().arrival_factor, MAX_LINE_LENGTH - r.line_count)) /
        15;
    autoplay().delay = static_cast<std::int16_t>(delay < AUTOPLAY_MIN_DELAY ? AUTOPLAY_MIN_DELAY : delay);

    const int B = g.buffer_size;
    const std::uint16_t near = r.buffer[B - 1];
    const std::uint16_t far = r.buffer[B - r.buffer_count < B ? B - r.buffer_count : B - 1];
    const std::uint16_t next = r.line[g.line_length - 1];

    // Deliver the object at the stack side.
    if (r.buffer_count > 0) {
        const int t = target_stack(near);
        if (t >= 0) {
            // A new stack starts with the kind the buffer holds more of.
            if (r.stack_count[t] == 0 && count_in_buffer(near) < count_in_buffer(far)) return KEY_TAB;
            return r.cursor == t ? KEY_RIGHT : toward(t);
        }
    }
    // Take back a parked object once two buffer cells are free.
    const int parked = first_parked();
    if (parked >= 0 && r.buffer_count < B - 1) {
        if (r.cursor != parked) return KEY_DOWN;
        --autoplay().park_count[parked];
        return KEY_LEFT;
    }
    // The other end has somewhere to go.
    if (r.buffer_count > 0 && target_stack(far) >= 0) return KEY_TAB;
    // Feed the buffer; turn it first so that the next object joins its kind.
    if (r.line_count > 0 && r.buffer_count < B) {
        if (r.buffer_count > 1 && next != far && next == near) return KEY_TAB;
        return KEY_SPACE;
    }
    if (r.line_count == 0 || r.buffer_count < B) return idle;
    // The buffer is full and more is coming: park an object.
    int s = -1;
    for (int k = 0; k < g.n_stacks; ++k) {
        if (autoplay().park_count[k] != 0 && !stack_full(k)) {
            s = k;
            break;
        }
    }
    if (s < 0) s = lowest_stack();
    if (r.cursor != s) return toward(s);
    ++autoplay().park_count[s];
    return stack_full(s) ? idle : KEY_RIGHT;
}
