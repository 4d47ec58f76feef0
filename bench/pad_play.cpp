// pad_play.cpp -- how much of one processor core the game takes while it is played with a pad,
// resting while idle: the whole program (mirefen --rest --pad) run in this process on the built
// archives, and a second thread that plays it with SDL's virtual pad (skips the splashes, starts
// a game, walks about with the d-pad), then ends it with SIGTERM. Needs a display:
//    python3 tests/support/with_display.py build/bench/pad_play [seconds=60]
#include <allegro.h>
#include <sys/resource.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include "shell/startup.h"
#include "virtual_pad.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool logged(const char *line)
{
   std::ifstream in("log.txt");
   std::stringstream log;
   log << in.rdbuf();
   return log.str().find(line) != std::string::npos;
}

void wait_for(const char *line)
{
   while (!logged(line))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

double processor_seconds()
{
   rusage use;
   getrusage(RUSAGE_SELF, &use);
   return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
          (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

void press(VirtualPad &pad, SDL_GameControllerButton button, double seconds)
{
   pad.button(button, true);
   std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
   pad.button(button, false);
}

// The player: the share of a core the whole program used while it walked, in percent.
double play(double seconds)
{
   wait_for(" init OK!");
   VirtualPad pad;
   press(pad, SDL_CONTROLLER_BUTTON_A, 0.3);  // both splashes pass
   wait_for("Switching state to TITLE");
   std::this_thread::sleep_for(std::chrono::milliseconds(500));
   press(pad, SDL_CONTROLLER_BUTTON_A, 0.2);
   wait_for("Switching state to PLAY");
   const SDL_GameControllerButton walk[] = {
      SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
      SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP};
   const double used_before = processor_seconds();
   const Clock::time_point start = Clock::now();
   for (int step = 0; Clock::now() - start < std::chrono::duration<double>(seconds); step++) {
      press(pad, walk[step % 4], 0.4);
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
   }
   const double played = std::chrono::duration<double>(Clock::now() - start).count();
   const double share = 100.0 * (processor_seconds() - used_before) / played;
   std::raise(SIGTERM);
   return share;
}

}  // namespace

int main(int argc, char **argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
   const fs::path scratch = fs::temp_directory_path() / "mirefen-pad-play";
   fs::remove_all(scratch);
   fs::create_directories(scratch / "data");
   for (const char *archive : {"gfx.dat", "sfx.dat"})
      fs::copy_file(fs::path(MIREFEN_BINARY_DIR) / "data" / archive, scratch / "data" / archive);
   fs::current_path(scratch);
   double share = 0;
   std::thread player([&] { share = play(seconds); });
   const char *args[] = {"mirefen", "--rest", "--pad"};
   const int code = run_game(3, args);
   player.join();
   std::printf("a game played with a pad for %.0f s, --rest: %.1f %% of one core\n", seconds,
               share);
   return code;
}
