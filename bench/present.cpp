// present.cpp -- cost of putting frames on a real (virtual) display with present_frame, the window
// at 2, 3 and 4 times the buffer's size, as a share of the 20 ms tick. Needs a display:
//   python3 tests/support/with_display.py build/bench/present
// BM_PresentGame presents the frames of a real game after a minute of play, one a tick;
// BM_PresentNewPicture a picture that changes everywhere every time, the worst case (the first
// frame of a screen). "cpu_%" is the processor time of the whole program (the library's own
// threads included), "wall_%" the time the main thread waited; the X server's own work is in
// neither.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include "play/level.h"
#include "play/play.h"
#include "game_data.h"
#include "restless_keys.h"
#include "shell/archive.h"
#include "shell/display.h"

namespace {

const double TICK_MS = 20.0;
const int TICKS_PER_MINUTE = 50 * 60;

double clock_ms(clockid_t clock)
{
   timespec t;
   clock_gettime(clock, &t);
   return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Times present_frame alone, after `prepare` has drawn the next picture into the back buffer.
template <typename Prepare>
void time_presents(benchmark::State &state, Prepare prepare)
{
   display_scale = static_cast<int>(state.range(0));
   if (!open_display(1)) {
      state.SkipWithError("the window cannot be opened");
      return;
   }
   set_palette(game_palette());
   double cpu = 0, wall = 0;
   for (auto _ : state) {
      prepare();
      const double cpu_start = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
      const double wall_start = clock_ms(CLOCK_MONOTONIC);
      present_frame(back_buffer);
      cpu += clock_ms(CLOCK_PROCESS_CPUTIME_ID) - cpu_start;
      wall += clock_ms(CLOCK_MONOTONIC) - wall_start;
   }
   const double frames = static_cast<double>(state.iterations());
   state.counters["cpu_%"] = 100.0 * cpu / frames / TICK_MS;
   state.counters["wall_%"] = 100.0 * wall / frames / TICK_MS;
}

void BM_PresentGame(benchmark::State &state)
{
   end_game();
   std::srand(7);
   new_game();
   build_level(map_has_pockets);
   RestlessKeys keys(11);
   for (int t = 0; t < TICKS_PER_MINUTE; t++) {
      keys.step();
      play_update();
   }
   time_presents(state, [&keys] {
      keys.step();
      play_update();
      play_render();
   });
}
BENCHMARK(BM_PresentGame)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PresentNewPicture(benchmark::State &state)
{
   int shift = 0;
   time_presents(state, [&shift] {
      shift++;
      for (int y = 0; y < BUFFER_HEIGHT; y++)
         for (int x = 0; x < BUFFER_WIDTH; x++)
            back_buffer->line[y][x] = (x * 7 + y * 13 + shift) & 0xFF;
   });
}
BENCHMARK(BM_PresentNewPicture)
   ->Arg(2)
   ->Arg(3)
   ->Arg(4)
   ->Unit(benchmark::kMicrosecond)
   ->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
   if (allegro_init() != 0) {
      std::fprintf(stderr, "present: no display\n");
      return 1;
   }
   set_color_depth(8);
   return run_benchmarks_on_game_data(argc, argv);
}
