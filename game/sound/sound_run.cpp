/*
 * Keeps the one SoundRun and hands out its parts; a reset rebuilds it at the same address, so
 * references taken earlier stay good.
 */
#include "sound/sound_run.h"

#include <memory>

#include "sound/speaker.h"

namespace {
constinit SoundRun run;
}  // namespace

SoundRun& sound_run() { return run; }

void reset_sound_run() {
    std::destroy_at(&run);
    std::construct_at(&run);
}

TuneList& tune_list() { return run.tunes; }
TuneRecord& shared_tune() { return run.shared_tune; }
int& stack_tune_cycle() { return run.stack_tune_cycle; }
IdleHandler& tune_player_record() { return run.tune_player_record; }
