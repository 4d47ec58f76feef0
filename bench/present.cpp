// present.cpp -- cost of putting frames on a real (virtual) display with present_frame, the window
// at 2, 3 and 4 times the buffer's size and the desktop full screen on a 1920x1080 monitor (x4
// inside bars), as a share of the 20 ms tick. Needs a display of that size:
//   python3 tests/support/with_display.py --xvfb-screen=1920x1080x24 build/bench/present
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
const int DESKTOP_WIDTH = 1920, DESKTOP_HEIGHT = 1080;

enum Screen { WINDOW, DESKTOP_FULL_SCREEN };

double clock_ms(clockid_t clock)
{
   timespec t;
   clock_gettime(clock, &t);
   return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The window at the benchmark's argument as its scale, or the desktop full screen; false, with
// the benchmark skipped, when it cannot be had.
bool open_screen(benchmark::State &state, Screen kind)
{
   desktop_fullscreen = kind == DESKTOP_FULL_SCREEN;
   if (kind == WINDOW)
      display_scale = static_cast<int>(state.range(0));
   if (!open_display(kind == WINDOW)) {
      state.SkipWithError("the display mode cannot be opened");
      return false;
   }
   if (kind == DESKTOP_FULL_SCREEN && (SCREEN_W != DESKTOP_WIDTH || SCREEN_H != DESKTOP_HEIGHT)) {
      state.SkipWithError("the desktop full screen needs a 1920x1080 display (--xvfb-screen)");
      return false;
   }
   return true;
}

// Times present_frame alone, after `prepare` has drawn the next picture into the back buffer.
template <typename Prepare>
void time_presents(benchmark::State &state, Screen kind, Prepare prepare)
{
   if (!open_screen(state, kind))
      return;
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

void BM_PresentGame(benchmark::State &state, Screen kind)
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
   time_presents(state, kind, [&keys] {
      keys.step();
      play_update();
      play_render();
   });
}
BENCHMARK_CAPTURE(BM_PresentGame, window, WINDOW)
   ->Arg(2)
   ->Arg(3)
   ->Arg(4)
   ->Unit(benchmark::kMicrosecond)
   ->UseRealTime();
BENCHMARK_CAPTURE(BM_PresentGame, desktop_1920x1080, DESKTOP_FULL_SCREEN)
   ->Unit(benchmark::kMicrosecond)
   ->UseRealTime();

void BM_PresentNewPicture(benchmark::State &state, Screen kind)
{
   int shift = 0;
   time_presents(state, kind, [&shift] {
      shift++;
      for (int y = 0; y < BUFFER_HEIGHT; y++)
         for (int x = 0; x < BUFFER_WIDTH; x++)
            back_buffer->line[y][x] = (x * 7 + y * 13 + shift) & 0xFF;
   });
}
BENCHMARK_CAPTURE(BM_PresentNewPicture, window, WINDOW)
   ->Arg(2)
   ->Arg(3)
   ->Arg(4)
   ->Unit(benchmark::kMicrosecond)
   ->UseRealTime();
BENCHMARK_CAPTURE(BM_PresentNewPicture, desktop_1920x1080, DESKTOP_FULL_SCREEN)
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
   // When the window gains or loses the keyboard, the library lets go of every key held (the
   // players' keys are held here); it does that through its keyboard driver, which must be there.
   install_keyboard();
   return run_benchmarks_on_game_data(argc, argv);
}
