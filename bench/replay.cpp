// replay.cpp -- what replays cost. Recording: the work a tick does for its replay (its keys kept,
// a checkpoint every 50 ticks), in a game an hour old with its crowd, as a share of the 20 ms tick,
// beside the same tick's reading of its keys alone (every game does that). Checking: an hour-long
// game played back without a display, in ticks a second, and the size of its file. GIFs: ten seconds drawn into a GIF, the
// end of a three-minute game (a golden replay) and the start of the hour-long one, in seconds.
// Times are processor time, so that other programs on a busy machine count less.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include "game_data.h"
#include "play/game.h"
#include "play/play.h"
#include "play/recording.h"
#include "restless_keys.h"
#include "shell/command_line.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/playback.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace {

namespace fs = std::filesystem;

const double TICK_SECONDS = 0.020;
const int HOUR_TICKS = 50 * 3600;

double seconds(std::clock_t spent)
{
   return static_cast<double>(spent) / CLOCKS_PER_SEC;
}

// Where the game keeps the replays it records here: a folder of its own, gone at the end.
struct Scratch {
   fs::path path, old = fs::current_path();
   Scratch()
   {
      char name[] = "/tmp/mirefen-bench-XXXXXX";
      path = mkdtemp(name);
      fs::current_path(path);
   }
   ~Scratch()
   {
      fs::current_path(old);
      fs::remove_all(path);
   }
};

// A restless player's game (who dies early; the game runs on behind its game-over sprite, the
// most crowded a game gets), started as the title starts one, with effects on so that they draw
// their numbers, and recorded, for an hour.
void play_recorded_hour(RestlessKeys &keys)
{
   end_game();
   seed_random(7);
   sound_volume = 200;
   record_replays = 1;
   new_game();
   start_level();
   set_game_state(PLAY);
   while (game_ticks < HOUR_TICKS) {
      keys.step();
      play_update();
   }
}

// The hour's game, kept by the game and read back from its file.
const Replay &an_hour()
{
   static Replay hour;
   if (!hour.input.empty())
      return hour;
   Scratch scratch;
   RestlessKeys keys(11);
   play_recorded_hour(keys);
   RestlessKeys::release();
   finish_game(ENDED_FROM_OUTSIDE);
   record_replays = 0;
   std::string problem;
   if (!read_replay(replay_path("last"), hour, problem))
      std::fprintf(stderr, "bench: the hour's replay: %s\n", problem.c_str());
   return hour;
}

// The part of a tick that is the replay's, at the hour's crowd: "recording" 1 keeps every tick's
// keys and a checkpoint every 50 ticks; 0 is the reading of the keys that every tick does.
void BM_RecordTick(benchmark::State &state)
{
   Scratch scratch;
   RestlessKeys keys(11);
   play_recorded_hour(keys);
   if (!state.range(0))
      finish_recording(ENDED_FROM_OUTSIDE);
   std::clock_t spent = 0;
   for (auto _ : state) {
      keys.step();
      const std::clock_t start = std::clock();
      begin_input_tick();
      end_input_tick();
      game_ticks++;
      checkpoint_tick();
      spent += std::clock() - start;
   }
   state.counters["tick_%"] = 100.0 * seconds(spent) / state.iterations() / TICK_SECONDS;
   state.counters["actors"] = static_cast<double>(actors.size());
   RestlessKeys::release();
   finish_game(ENDED_FROM_OUTSIDE);
   record_replays = 0;
}
// A fixed count, a few hours of ticks: the recording grows with every one.
BENCHMARK(BM_RecordTick)->ArgName("recording")->Arg(0)->Arg(1)->Iterations(5 * HOUR_TICKS);

void BM_CheckAnHour(benchmark::State &state)
{
   const Replay &hour = an_hour();
   FILE *out = std::fopen("/dev/null", "w");
   std::clock_t spent = 0;
   bool same = true;
   for (auto _ : state) {
      const std::clock_t start = std::clock();
      same = check_replay(hour, "hour", out) && same;
      spent += std::clock() - start;
   }
   std::fclose(out);
   if (!same)
      state.SkipWithError("the hour did not play back the same");
   const double ticks = static_cast<double>(ticks_in(hour.input));
   state.counters["ticks_per_s"] = ticks * state.iterations() / seconds(spent);
   state.counters["ticks"] = ticks;
   state.counters["file_bytes"] = static_cast<double>(encode_replay(hour).size());
}
BENCHMARK(BM_CheckAnHour)->Iterations(1)->Unit(benchmark::kSecond);

// Ten seconds into a GIF at scale 1: "game" 0 is the end of the golden three-minute game, 1 the
// start of the hour-long one.
void BM_GifOfTenSeconds(benchmark::State &state)
{
   Replay three_minutes;
   std::string problem;
   if (!read_replay(std::string(MIREFEN_SOURCE_DIR) + "/tests/data/replays/long_game.mfr",
                    three_minutes, problem)) {
      state.SkipWithError(problem.c_str());
      return;
   }
   const Replay &replay = state.range(0) ? an_hour() : three_minutes;
   Scratch scratch;
   ReplayChoice choice;
   choice.gif = "ten_seconds.gif";
   if (state.range(0)) {
      choice.from = 0;
      choice.to = GIF_SECONDS;
   }
   std::clock_t spent = 0;
   for (auto _ : state) {
      const std::clock_t start = std::clock();
      if (!draw_replay_gif(replay, choice, problem))
         state.SkipWithError(problem.c_str());
      spent += std::clock() - start;
   }
   state.counters["seconds"] = seconds(spent) / state.iterations();
   state.counters["bytes"] = static_cast<double>(fs::file_size(choice.gif));
}
BENCHMARK(BM_GifOfTenSeconds)
   ->ArgName("hour")
   ->Arg(0)
   ->Arg(1)
   ->Iterations(3)
   ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char **argv)
{
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   set_color_depth(8);
   logging = 0;  // the hour's log would be thousands of lines written one by one
   return run_benchmarks_on_game_data(argc, argv);
}
