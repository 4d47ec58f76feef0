// play.cpp -- cost of one tick of a real game (play_update and play_render) on the states a game
// reaches after 1, 10 and 60 minutes and after a day of play with the real archives, as a share of
// the 20 ms tick. The player walks at random and dies early, as a careless player would; the game
// then runs on behind its game-over sprite, with frogs and bouncers still coming, which is the most
// crowded a game gets. "actors" is the size of the actor list at that moment. Each tick first reads
// the devices as the main loop does (the key buffer; with pads on SDL's events too, no pad
// connected: "pads" 1).
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include "play/game.h"
#include "play/level.h"
#include "play/play.h"
#include "play/spawn.h"
#include "game_data.h"
#include "shell/input.h"
#include "shell/pad.h"
#include "restless_keys.h"

namespace {

const double TICK_SECONDS = 0.020;
const int TICKS_PER_MINUTE = 50 * 60;
const int LONGEST_PLAYED = 60;   // minutes; a longer game is shortened
const int SETTLING_MINUTES = 2;  // a shortened game plays on this long among its frogs

void start_game()
{
   end_game();
   std::srand(7);
   new_game();
   build_level(map_has_pockets);
}

void play_ticks(RestlessKeys &keys, int ticks)
{
   for (int t = 0; t < ticks; t++) {
      keys.step();
      play_update();
   }
}

// The frogs a game holds after the given minutes: the game's frog spawning alone, run for as many
// ticks, with nothing else of the game around it.
int frogs_after(int minutes)
{
   start_game();
   for (int t = 0; t < minutes * TICKS_PER_MINUTE; t++)
      create_frog();
   return frog_count;
}

// A game played for the given minutes, from the same seed each time. A game longer than an hour is
// shortened: its frogs are hurried in, each as soon as its chance comes up rather than after its
// wait, until there are as many as the whole time brings, and it then plays on among them.
void play_for(int minutes)
{
   const int crowd = minutes > LONGEST_PLAYED ? frogs_after(minutes) : 0;
   start_game();
   RestlessKeys keys(11);
   if (crowd == 0) {
      play_ticks(keys, minutes * TICKS_PER_MINUTE);
      return;
   }
   while (frog_count < crowd) {
      frog_timer = 0;
      play_ticks(keys, 1);
   }
   play_ticks(keys, SETTLING_MINUTES * TICKS_PER_MINUTE);
}

// Processor time as a share of the tick: processor rather than wall time, so that other
// programs on a busy machine count less.
double tick_share(std::clock_t spent, benchmark::State &state)
{
   return 100.0 * spent / CLOCKS_PER_SEC / state.iterations() / TICK_SECONDS;
}

// The parts of a tick are timed apart as well; "tick_%" is their sum.
void BM_PlayTick(benchmark::State &state)
{
   play_for(static_cast<int>(state.range(0)));
   pads_wanted = static_cast<int>(state.range(1));
   if (pads_wanted)
      start_pads();
   RestlessKeys keys(12);
   std::clock_t reading = 0, updating = 0, drawing = 0;
   for (auto _ : state) {
      keys.step();
      const std::clock_t start = std::clock();
      poll_input();
      const std::clock_t read = std::clock();
      play_update();
      const std::clock_t updated = std::clock();
      play_render();
      reading += read - start;
      updating += updated - read;
      drawing += std::clock() - updated;
   }
   stop_pads();
   state.counters["input_%"] = tick_share(reading, state);
   state.counters["update_%"] = tick_share(updating, state);
   state.counters["render_%"] = tick_share(drawing, state);
   state.counters["tick_%"] = tick_share(reading + updating + drawing, state);
   state.counters["actors"] = static_cast<double>(actors.size());
}
BENCHMARK(BM_PlayTick)
   ->ArgNames({"minutes", "pads"})
   ->Args({1, 0})
   ->Args({10, 0})
   ->Args({60, 0})
   ->Args({60, 1})
   ->Args({24 * 60, 0})
   ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   set_color_depth(8);
   return run_benchmarks_on_game_data(argc, argv);
}
