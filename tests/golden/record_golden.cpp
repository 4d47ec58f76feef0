// record_golden.cpp -- records the golden replays afresh (scripts/golden_replays.sh runs it under a
// virtual display): ordinary games played through the real main loop by scripted players, one
// logic step a pass, each kept by the game's own recording and copied to the folder given.
// Usage: record_golden OUT_FOLDER
//   short_death.mfr   walks onto marked ground, dies, leaves the game-over screen
//   long_game.mfr     keeps off marked ground as long as it can among many frogs and bouncers,
//                     and three minutes in leaves the game-over screen (or, still alive, quits
//                     from the pause)
//   pauses_options.mfr  turns the volumes down on the options page first, pauses and plays on
//                     three times, walks onto marked ground, pauses on the game-over screen and
//                     quits from the pause
//   silent.mfr        effects at 0, walks about at random until it is ended from outside
#include <allegro.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include "live_system.h"
#include "marsh_bot.h"
#include "play/game.h"
#include "play/play.h"
#include "scratch_dir.h"
#include "screens/title.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/quit_request.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

namespace fs = std::filesystem;

namespace {

const int ARROWS[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};  // MOVE_UP, _DOWN, _LEFT, _RIGHT
const int LONG_GAME_TICKS = 9000;                              // three minutes
const int SILENT_TICKS = 2500;

// One logic step and its frame, as the main loop makes them when a tick is due.
void pass()
{
   logic_ticks = 1;
   loop_pass();
}

void hold_arrows(int bits)
{
   for (int i = 0; i < 4; i++)
      key[ARROWS[i]] = (bits >> i) & 1;
}

// A press in the key buffer, as the keyboard makes it.
void press(int scancode)
{
   simulate_keypress(scancode << 8);
   pass();
}

// The key held for the next step, then let go. A tick that waits for it to be let go (the pause's
// entry, quitting, leaving the game-over screen) has read it by the time it is let go here.
void tap(int scancode)
{
   key[scancode] = 1;
   std::thread let_go([scancode] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      key[scancode] = 0;
   });
   pass();
   let_go.join();
}

// On the title's main page, first row.
void to_title()
{
   hold_arrows(0);
   while (game_state != TITLE)
      pass();
}

// The options page: the effects volume down `sound_steps` steps and the music's `music_steps`,
// then back and to PLAY. A volume follows the arrow held with its press.
void turn_down_volumes(int sound_steps, int music_steps)
{
   press(KEY_DOWN);
   press(KEY_SPACE);  // OPTIONS
   for (int row = 0; row < 2; row++) {
      for (int i = 0; i < (row == 0 ? sound_steps : music_steps); i++) {
         key[KEY_LEFT] = 1;
         press(KEY_LEFT);
         key[KEY_LEFT] = 0;
         pass();
      }
      press(KEY_DOWN);
   }
   press(KEY_DOWN);   // BACK
   press(KEY_SPACE);  // the main page, OPTIONS
   press(KEY_UP);     // PLAY
}

void start_game()
{
   press(KEY_SPACE);
   if (game_state != PLAY)
      std::fprintf(stderr, "record_golden: the game did not start\n");
}

// Steps with the bot's arrows until `done` holds or the game is over.
void play_until(MarshBot &bot, const std::function<bool()> &done)
{
   while (game_state == PLAY && !done()) {
      hold_arrows(bot.choose());
      pass();
   }
   hold_arrows(0);
}

bool game_over_shown()
{
   return game_over_ticks > 40;
}

void leave_game_over()
{
   while (game_state == PLAY)
      tap(KEY_SPACE);
}

// A pause of `ticks` paused ticks, ended by a press of a key that is not the game's.
void pause_for(int ticks)
{
   tap(KEY_ESC);
   for (int i = 0; i < ticks; i++)
      pass();
   press(KEY_A);
}

void short_death()
{
   to_title();
   start_game();
   MarshBot bot(11, MarshBot::SEEK_MARKED);
   play_until(bot, game_over_shown);
   leave_game_over();
}

void long_game()
{
   to_title();
   start_game();
   MarshBot bot(22, MarshBot::AVOID_MARKED);
   play_until(bot, [] { return game_ticks >= LONG_GAME_TICKS; });
   if (game_over_ticks) {
      leave_game_over();
      return;
   }
   tap(KEY_ESC);
   tap(KEY_ESC);
}

void pauses_options()
{
   to_title();
   turn_down_volumes(2, 1);
   start_game();
   MarshBot walker(33, MarshBot::WANDER);
   for (int at : {150, 400, 700}) {
      play_until(walker, [at] { return game_ticks >= at; });
      pause_for(20);
   }
   MarshBot seeker(34, MarshBot::SEEK_MARKED);
   play_until(seeker, [] { return game_over_ticks > 10; });
   tap(KEY_ESC);  // before the game-over screen may be left: a pause
   pass();
   tap(KEY_ESC);  // and quitting from it
}

// Last: the request from outside ends the loop for good.
void silent()
{
   to_title();
   turn_down_volumes(8, 0);
   start_game();
   MarshBot bot(44, MarshBot::WANDER);
   play_until(bot, [] { return game_ticks >= SILENT_TICKS; });
   quit_requested = 1;
   pass();
}

}  // namespace

int main(int argc, char **argv)
{
   if (argc != 2) {
      std::fprintf(stderr, "usage: record_golden OUT_FOLDER\n");
      return 2;
   }
   const fs::path out = fs::absolute(argv[1]);
   fs::create_directories(out);
   if (!start_live_system())
      return 1;
   fs::current_path(MIREFEN_BINARY_DIR);
   std::string problem;
   if (!load_archives(problem)) {
      std::fprintf(stderr, "record_golden: %s\n", problem.c_str());
      return 1;
   }
   ScratchDir dir;  // the log and the replays go here
   derive_game_palette(game_palette());
   create_light_table(&light_table, game_palette(), 0, 0, 0, nullptr);
   load_sample_bank(sfx_data);
   back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   record_replays = 1;

   const struct {
      const char *name;
      unsigned seed;
      void (*play)();
   } games[] = {{"short_death", 1001, short_death},
                {"long_game", 1002, long_game},
                {"pauses_options", 1003, pauses_options},
                {"silent", 1004, silent}};
   for (const auto &game : games) {
      seed_random(game.seed);
      sound_volume = 200;
      music_volume = 100;
      high_score = 500;
      reset_menu();
      flush_keys();
      set_game_state(GOTO_TITLE);
      game.play();
      Replay replay;
      if (!read_replay(replay_path("last"), replay, problem)) {
         std::fprintf(stderr, "record_golden: %s: %s\n", game.name, problem.c_str());
         return 1;
      }
      const fs::path file = out / (std::string(game.name) + REPLAY_ENDING);
      fs::copy_file(replay_path("last"), file, fs::copy_options::overwrite_existing);
      std::printf("%s: %zu ticks, score %d, ending %d, %ju bytes\n", file.c_str(),
                  ticks_in(replay.input), replay.final_score, replay.ending,
                  static_cast<uintmax_t>(fs::file_size(file)));
   }
   return 0;
}
