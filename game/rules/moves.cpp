#include "rules/moves.h"

#include "screen/board.h"
#include "sound/speaker.h"
#include "sound/tunes.h"
#include "state/round_state.h"

namespace {

int line_length() { return game_settings().line_length; }
int buffer_size() { return game_settings().buffer_size; }
int stack_height() { return game_settings().stack_height; }

// Products of the scoring are 16-bit, as the score file's figures were.
std::int16_t mul16(int a, int b) { return static_cast<std::int16_t>(a * b); }

// The end of an animation that the player cut short, or whose tune ended.
void end_busy() { round_state().busy = 0; }

// The animation's cells emptied and drawn; the exit path is reset with the
// cursor column.
void clear_animation_cells(void (*clear)()) {
    clear();
    refresh_stacks();
    draw_stacks_and_cursor();
}

// Whether the animation is still waiting for its step timer.
template <typename State>
bool step_pending(const State& state) {
    return state.waiting || (!timer_expired(state.timer) && state.step_ticks != 0);
}

void build_parade_route(BoardClearState& bc) {
    const int P = board().exit_path_count;
    const int H = stack_height();
    const int N = game_settings().n_stacks;
    const int c = round_state().cursor;
    int k = 0;
    auto add = [&](std::uint16_t& cell) {
        if (k < MAX_ROUTE) bc.route[k++] = &cell;
    };
    for (int i = P - 1; i >= 0; --i) add(exit_path_cell(i));
    for (int s = c; s >= 1; --s) add(stack_cell(s, H - 1));
    for (int i = H - 1; i >= 0; --i) add(stack_cell(0, i));
    for (int s = 1; s <= N - 2; ++s) add(stack_cell(s, 0));
    for (int i = 0; i < H; ++i) add(stack_cell(N - 1, i));
    for (int s = N - 2; s >= c; --s) add(stack_cell(s, H - 1));
    for (int i = 0; i < P; ++i) add(exit_path_cell(i));
    bc.route_length = k;
}

}  // namespace

int move_line_to_buffer() {
    RoundState& r = round_state();
    const int L = line_length();
    const int B = buffer_size();
    if (r.line_count == 0 || r.buffer_count >= B) {
        sound_error();
        return 0;
    }
    sound_line_to_buffer();
    ++r.buffer_count;
    r.buffer[B - r.buffer_count] = r.line[L - 1];
    const int n = r.line_count;
    for (int i = L - 2; i >= L - n; --i) r.line[i + 1] = r.line[i];
    r.line[L - n] = EMPTY_CELL;
    r.line_count = static_cast<std::int16_t>(n - 1);
    refresh_buffer();
    refresh_line();
    return 1;
}

int move_stack_to_buffer() {
    RoundState& r = round_state();
    const int B = buffer_size();
    const int c = r.cursor;
    if (r.buffer_count >= B || r.stack_count[c] == 0) {
        sound_error();
        return 0;
    }
    sound_stack_to_buffer();
    const int n = r.buffer_count;
    for (int i = B - n; i <= B - 1; ++i) r.buffer[i - 1] = r.buffer[i];
    r.buffer[B - 1] = stack_cell(c, 0);
    r.buffer_count = static_cast<std::int16_t>(n + 1);
    const int h = --r.stack_count[c];
    if (h == 0) {
        for (int i = 0; i < stack_height(); ++i) stack_cell(c, i) = EMPTY_CELL;
    } else {
        for (int i = 0; i < h; ++i) stack_cell(c, i) = stack_cell(c, i + 1);
        stack_cell(c, h) = r.stack_marker[c];
    }
    refresh_buffer();
    refresh_stacks();
    return 1;
}

int move_buffer_to_stack() {
    RoundState& r = round_state();
    const int B = buffer_size();
    const int H = stack_height();
    const int c = r.cursor;
    if (r.buffer_count == 0 || r.stack_count[c] >= H) {
        sound_error();
        return 0;
    }
    sound_buffer_to_stack();
    const std::uint16_t obj = r.buffer[B - 1];
    const int h = r.stack_count[c];
    if (h == 0) {
        // The free cells show which kind began the stack.
        const int kind = find_kind(obj);
        const std::uint16_t marker = kind >= 0 ? r.kind_marker[kind] : EMPTY_CELL;
        for (int i = 1; i < H; ++i) stack_cell(c, i) = marker;
        r.stack_marker[c] = marker;
    } else {
        for (int i = h - 1; i >= 0; --i) stack_cell(c, i + 1) = stack_cell(c, i);
    }
    stack_cell(c, 0) = obj;
    ++r.stack_count[c];
    const int n = r.buffer_count;
    for (int i = B - 2; i >= B - n; --i) r.buffer[i + 1] = r.buffer[i];
    r.buffer[B - n] = EMPTY_CELL;
    r.buffer_count = static_cast<std::int16_t>(n - 1);
    refresh_buffer();
    refresh_stacks();
    return 1;
}

void reverse_buffer() {
    RoundState& r = round_state();
    draw_direction_indicator(r.direction_flag);
    r.direction_flag = static_cast<std::uint8_t>(1 - r.direction_flag);
    sound_tab();
    refresh_direction_indicator();
    const int B = buffer_size();
    for (int i = B - r.buffer_count, j = B - 1; i < j; ++i, --j) {
        const std::uint16_t t = r.buffer[i];
        r.buffer[i] = r.buffer[j];
        r.buffer[j] = t;
    }
    refresh_buffer();
}

int check_stack(int n) {
    RoundState& r = round_state();
    const GameSettings& s = game_settings();
    int occupied = 0;
    for (int k = 0; k < s.n_stacks; ++k)
        if (stack_cell(k, 0) != EMPTY_CELL) ++occupied;
    // The bonus falls from the full base when one stack is in use to about
    // half of it when all are.
    const int base = tuning_entry(tuning_tables().stack_bonus, s.level);
    const int half = base / 2;
    const int k = occupied > 0 ? occupied - 1 : 0;
    const int reduction = mul16(half, k) / (s.n_stacks - 1);
    r.completion_bonus = mul16(s.n_objects - s.n_stacks, base - reduction);
    draw_bonus();
    const std::uint16_t first = stack_cell(r.cursor, 0);
    if (first == EMPTY_CELL) return 0;
    for (int i = 1; i < n; ++i)
        if (stack_cell(r.cursor, i) != first) return 0;
    r.board_cleared = n == s.stack_height && occupied <= 1 ? 1 : 0;
    return 1;
}

std::int16_t compute_move_value() {
    const GameSettings& s = game_settings();
    const std::int16_t product =
        mul16(mul16(tuning_entry(tuning_tables().move_points, s.level), s.n_objects - s.n_stacks),
              tuning_entry(tuning_tables().stacks_factor, s.n_stacks - MIN_STACKS));
    return static_cast<std::int16_t>(product / 5);
}

void take_from_stack() {
    RoundState& r = round_state();
    if (r.buffer_count >= buffer_size() || r.stack_count[r.cursor] == 0) {
        sound_error();
        return;
    }
    if (check_stack(r.stack_count[r.cursor])) {
        r.score = static_cast<std::uint16_t>(r.score - r.move_value);
        draw_score();
    }
    move_stack_to_buffer();
}

int put_on_stack() {
    RoundState& r = round_state();
    if (!move_buffer_to_stack()) return 0;
    if (check_stack(r.stack_count[r.cursor])) {
        r.score = static_cast<std::uint16_t>(r.score + r.move_value);
        draw_score();
    }
    if (!check_stack(stack_height())) return 0;
    start_stack_clear();
    ++r.stacks_done;
    r.score = static_cast<std::uint16_t>(r.score + r.completion_bonus);
    draw_score();
    draw_bonus();
    draw_stacks_done();
    return 1;
}

void start_stack_clear() {
    stack_clear() = StackClearState{};
    load_stack_tune();
    add_idle_handler(&stack_clear_record());
    start_tune(shared_tune());
    round_state().busy = 1;
}

void start_board_clear() {
    board_clear() = BoardClearState{};
    board_clear().fresh = 1;
    draw_bonus();
    load_board_clear_tune();
    add_idle_handler(&board_clear_record());
    start_tune(shared_tune());
    round_state().busy = 1;
}

int stack_clear_handler(StackClearState& st, int key) {
    RoundState& r = round_state();
    // Space, the tune's end or the shutdown: the stack leaves at once.
    if (key != 0 || tune_index(shared_tune()) < 0) {
        st.step = 0;
        stop_tune(shared_tune());
        end_busy();
        clear_animation_cells(clear_selected_stack);
        st.waiting = 0;
        if (r.board_cleared && key != SHUTDOWN_KEY) {
            r.board_cleared = 0;
            start_board_clear();
        }
        return 1;
    }
    if (step_pending(st)) return 0;
    const int P = board().exit_path_count;
    const int H = stack_height();
    if (st.step == 0) {
        st.kind = stack_cell(r.cursor, 0);
        st.step_ticks = tune_length(shared_tune()) / (P + H);
    }
    if (st.step == P + H) {
        st.step = 0;
        clear_animation_cells(clear_selected_stack);
        if (game_settings().sound) {
            st.waiting = 1;
            return 0;
        }
        st.waiting = 0;
        // Silent, the tune may still be counting its last notes: take it out
        // so the next animation does not find the shared record listed twice.
        stop_tune(shared_tune());
        if (r.board_cleared) {
            r.board_cleared = 0;
            start_board_clear();
        } else {
            end_busy();
        }
        return 1;
    }
    const int s = st.step;
    if (s < H) {
        if (s < P) exit_path_cell(s) = st.kind;
        stack_cell(r.cursor, s) = EMPTY_CELL;
        refresh_stacks();
    } else {
        exit_path_cell(s - H) = EMPTY_CELL;
        if (s < P) exit_path_cell(s) = st.kind;
    }
    refresh_exit_path();
    ++st.step;
    start_timer(st.timer, st.step_ticks);
    return 0;
}

int board_clear_handler(BoardClearState& bc, int key) {
    // Started from inside the stack clearing, it is first called in the same
    // poll: the Space that cut that short must not end the parade too.
    if (bc.fresh) {
        bc.fresh = 0;
        if (key != SHUTDOWN_KEY) key = 0;
    }
    if (key != 0 || tune_index(shared_tune()) < 0) {
        bc.step = 0;
        stop_tune(shared_tune());
        end_busy();
        clear_animation_cells(clear_stacks);
        bc.waiting = 0;
        return 1;
    }
    if (step_pending(bc)) return 0;
    if (bc.step == 0) {
        build_parade_route(bc);
        bc.step_ticks = BOARD_CLEAR_STEP_TICKS;
    }
    const int L = bc.route_length;
    const int n = game_settings().n_objects;
    if (bc.step == L + n - 1) {
        bc.step = 0;
        clear_animation_cells(clear_stacks);
        if (game_settings().sound) {
            bc.waiting = 1;
            return 0;
        }
        bc.waiting = 0;
        stop_tune(shared_tune());
        end_busy();
        return 1;
    }
    const int s = bc.step;
    if (s < n) {
        // The kinds enter one a step, the first kind leading.
        for (int i = 0; i <= s && i < L; ++i) *bc.route[i] = round_state().kind_code[s - i];
    } else {
        const int j = s - n;
        for (int i = n - 1; i >= 0; --i)
            if (j + i + 1 < L) *bc.route[j + i + 1] = *bc.route[j + i];
        *bc.route[j] = EMPTY_CELL;
    }
    refresh_stacks();
    refresh_exit_path();
    ++bc.step;
    start_timer(bc.timer, bc.step_ticks);
    return 0;
}
