// game_data.h -- what the benchmarks that play share: the game's real archives, palette, light
// table and back buffer, and a run of Google Benchmark in the temporary folder, where the game
// writes its log.
#pragma once
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include "play/play.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/settings.h"

// Loads the built archives and makes what start-up makes from them, with the library already
// started and 8-bit colour set; then runs the benchmarks. The exit code of the program.
inline int run_benchmarks_on_game_data(int argc, char **argv)
{
   std::filesystem::current_path(MIREFEN_BINARY_DIR);
   std::string problem;
   if (!load_archives(problem))
      return 1;
   derive_game_palette(game_palette());
   create_light_table(&light_table, game_palette(), 0, 0, 0, nullptr);
   back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   sound_volume = music_volume = 0;  // no sound here: effects stay silent and draw nothing
   high_score = 500;
   std::filesystem::current_path(std::filesystem::temp_directory_path());  // the game's log
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   benchmark::Shutdown();
   end_game();
   return 0;
}
