// The sound layer's part of the run: the tunes playing, the shared tune
// record, the stack tune next in turn and the tune player's record, in one
// object reset with the rest of the run (see flow/game_run.h). The list
// points at the shared record and the player's record at the list, so the
// part is reset in place and never copied.
#pragma once

#include "sound/tunes.h"
#include "timing/idle_handlers.h"

struct SoundRun {
    TuneList tunes{};
    TuneRecord shared_tune{};
    int stack_tune_cycle = 0;
    IdleHandler tune_player_record = idle_record<tune_player>(tunes);

    constexpr SoundRun() = default;
    SoundRun(const SoundRun&) = delete;
    SoundRun& operator=(const SoundRun&) = delete;
};

SoundRun& sound_run();
void reset_sound_run();
