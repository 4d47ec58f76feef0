// update.h -- the steps of one play tick, apart, for the tick itself, its tests and the benchmark.
#pragma once
#include <vector>
#include "actors/actor.h"
#include "map/map.h"

// Updates every actor once, in list order. A bouncer that lands is recorded in `landed` and
// updated again at once; a finished actor is deleted and leaves the list (and `landed`), and the
// walk goes on with the entry that followed it.
void update_pass(ActorList &list, CMap *map, std::vector<CActor *> &landed);

// The rest of the tick, in its order after the update pass.
void add_landing_effects(const std::vector<CActor *> &landed);
void count_marked_ticks();
void hand_out_bonus();
void move_banner();
void advance_clock();

// The wait for a new game's first bonus.
void start_bonus_timer();
