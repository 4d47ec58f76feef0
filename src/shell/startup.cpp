// startup.cpp -- bringing the program up, running it, and taking it down again in order.
#include "shell/startup.h"
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include "screens/thanks.h"
#include "screens/title.h"
#include "shell/archive.h"
#include "shell/command_line.h"
#include "shell/display.h"
#include "shell/files.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/loop.h"
#include "shell/message_box.h"
#include "shell/pad.h"
#include "shell/playback.h"
#include "shell/preferences.h"
#include "shell/product.h"
#include "shell/quit_request.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

int init_ok = 0;

// Watching a replay: no splash screens, and nothing of the settings is saved.
static bool watching = false;

static const int FIRST_SPLASH_TICKS = 400;   // 8 s from the moment the first splash is shown
static const int SECOND_SPLASH_TICKS = 200;  // 4 s after the second splash has faded in

// Tells the user in two lines: the product name, then the reason; in a message box, or without
// a display on the terminal's error stream, each message on lines of its own.
static void report(const char *fmt)
{
   if (system_driver && system_driver->message)
      allegro_message(fmt, GAME_NAME);
   else
      std::fprintf(stderr, (std::string(fmt) + "\n").c_str(), GAME_NAME);
}

// What went wrong in the player's words, on the terminal: one line for each thing wrong.
static void say(const std::string &problems)
{
   size_t start = 0;
   while (start < problems.size()) {
      size_t end = problems.find('\n', start);
      if (end == std::string::npos)
         end = problems.size();
      std::fprintf(stderr, "mirefen: %s\n", problems.substr(start, end - start).c_str());
      start = end + 1;
   }
}

// Logs the failure, says what went wrong and reports it.
static bool fail(const char *fmt, const std::string &problem)
{
   log_message("  *** failed");
   say(problem);
   report(fmt);
   return false;
}

static std::string no_display()
{
   const char *display = std::getenv("DISPLAY");
   if (!display || !*display)
      return "no display to open a window on: DISPLAY is not set";
   return std::string("cannot open the display '") + display + "'";
}

static void show_please_wait()
{
   clear_bitmap(back_buffer);
   textout_centre_ex(back_buffer, font, "please wait...", BUFFER_WIDTH / 2, 200, 1, -1);
   present_frame(back_buffer);
}

static void show_picture(int index)
{
   copy_to_back_buffer(gfx_bitmap(index));
   present_frame(back_buffer);
}

// Spins (the keyboard handler and timer run on their own threads) until SPACE or ESC is held, the
// time is up or the game is asked to quit. The devices are read before each look: a pad's state
// from before the fade would end the second splash for a press made on the first.
static void wait_splash(int ticks)
{
   for (;;) {
      poll_input();
      if (key_held(KEY_SPACE) || key_held(KEY_ESC) || timer_ticks >= ticks || quit_requested)
         return;
      idle_turn();
   }
}

void run_splashes()
{
   set_input_place(IN_SPLASH);
   wait_splash(FIRST_SPLASH_TICKS);
   fade_out(FADE_SPEED);
   if (quit_requested)
      return;
   show_picture(GFX_SPLASH_SECOND);
   fade_in(gfx_palette(GFX_SPLASH_PAL), FADE_SPEED);
   timer_ticks = 0;
   wait_splash(SECOND_SPLASH_TICKS);
   fade_out(FADE_SPEED);
}

static bool start_library()
{
   log_message("\nInit game:");
   log_message(" initializing allegro");
   if (allegro_init() != 0)
      return fail("%s:\nFailed to init allegro.", no_display());
   listen_for_quit_requests();

   log_message(" setting up timers");
   if (install_timer() != 0)
      return fail("%s:\nFailed to install timer.", "cannot start the timer");
   seed_random(static_cast<unsigned>(std::time(NULL)));
   logic_ticks = 0;
   install_int(tick_callback, TICK_MS);
   timer_ticks = 0;

   log_message(" setting color depth (8)");
   set_color_depth(8);

   // Sound is welcome but not needed: the game runs on silently.
   log_message(" installing sound");
   reserve_voices(64, 0);
   if (install_sound(DIGI_AUTODETECT, MIDI_NONE, NULL) != 0)
      log_message("  *** failed");
   return true;
}

// The back buffer, the settings (they choose the display mode) and the display.
static bool open_screen()
{
   log_message(" allocating memory buffers");
   back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   if (!back_buffer)
      return fail("%s:\nFailed to allocate memory for buffers.", "out of memory");

   set_window_title(GAME_NAME);

   log_message(" loading game config");
   if (!load_settings()) {
      log_message("  *** failed, resetting to defaults");
      use_default_settings();
   }

   log_message(" entering gfx mode");
   if (!open_display(windowed))
      return fail("%s:\nFailed to enter gfx mode.",
                  std::string("cannot open the game's ") + (windowed ? "window" : "full screen") +
                     (*allegro_error ? std::string(": ") + allegro_error : ""));
   show_please_wait();
   return true;
}

// The archives, then the slow part (decoding the sounds, the light table) behind the first splash.
static bool load_game_data()
{
   log_message(" loading data");
   std::string problem;
   if (!load_archives(problem))
      return fail("%s:\nFailed to load data.", problem);

   clear_screen();
   set_palette(game_palette());
   show_picture(GFX_SPLASH_FIRST);
   timer_ticks = 0;  // the first splash's time includes the loading below

   log_message(" setting up sounds");
   load_sample_bank(sfx_data);

   derive_game_palette(game_palette());
   set_palette(game_palette());
   create_light_table(&light_table, game_palette(), 0, 0, 0, NULL);
   return true;
}

static bool start_keyboard()
{
   log_message(" installing keyboard");
   if (install_keyboard() != 0)
      return fail("%s:\nFailed to install keyboard.", "cannot read the keyboard");
   if (pads_wanted)
      start_pads();
   return true;
}

bool init_game()
{
   truncate_log();
   log_message("%s v%s log file\n---------------------------------------------\n", GAME_NAME,
               GAME_VERSION);
   if (!user_folder().empty())
      log_message("Files kept in %s", user_folder().c_str());
   load_preferences(preferences_file());
   for (bool (*step)() : {start_library, open_screen, load_game_data, start_keyboard}) {
      if (!step())
         return false;
      if (quit_requested)
         return true;  // not a failure: the player asked to go, and the rest is not needed
   }
   reset_menu();
   log_message(" init OK!");
   init_ok = 1;

   if (!watching)
      run_splashes();
   return true;
}

void exit_game()
{
   log_message("\nExit game:");

   log_message(" destroying bitmaps");
   if (back_buffer) {
      destroy_bitmap(back_buffer);
      back_buffer = nullptr;
   }

   log_message(" unloading graphics");
   if (gfx_data) {
      unload_datafile(gfx_data);
      gfx_data = nullptr;
   }

   log_message(" unloading sounds");
   unload_sample_bank();

   if (init_ok && !watching) {
      log_message(" saving game data");
      save_settings();
   }
   quit_request_answered();

   stop_pads();
   log_message(" exiting allegro");
   allegro_exit();
}

// Shutdown, with the signals held back again: a request that comes while the game is ending
// changes nothing, and the library's own handlers, which it may put back as it exits, never run.
static void end_in_order()
{
   hold_quit_requests();
   exit_game();
}

// Neither display mode could be opened again after a switch: nothing is left to show the game
// on, so it ends here, in order, as a failed start does.
static void end_without_display()
{
   end_in_order();
   std::exit(EXIT_FAILED_START);
}

// Nothing has been written yet: the reason goes to the terminal, and into a message box when
// there is a display to show one on.
static void report_unusable_folder(const std::string &problem)
{
   say(problem);
   show_message_box(std::string(GAME_NAME) + ":\n" + problem + "\n");
}

// The game asked to quit from outside before it was fully up: it ends as it would from the
// title, without the settings, which are saved only once start-up is complete.
static int end_start_up_early()
{
   log_message("\nAsked to quit from outside.");
   end_in_order();
   return EXIT_DONE;
}

// --- A replay watched, checked or drawn ---

// The library without a display, with what drawing a game needs: the graphics archive (the sounds
// stay undecoded, and effects silent), the game palette and its light table, the back buffer.
static bool start_without_display(std::string &problem)
{
   if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) {
      problem = "cannot start the library";
      return false;
   }
   set_color_depth(8);
   if (!load_archives(problem))
      return false;
   derive_game_palette(game_palette());
   create_light_table(&light_table, game_palette(), 0, 0, 0, NULL);
   back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   if (!back_buffer)
      problem = "out of memory";
   return back_buffer != nullptr;
}

static void stop_without_display()
{
   if (back_buffer)
      destroy_bitmap(back_buffer);
   back_buffer = nullptr;
   for (DATAFILE **archive : {&gfx_data, &sfx_data}) {
      if (*archive)
         unload_datafile(*archive);
      *archive = nullptr;
   }
   allegro_exit();
}

// Checked or drawn into a GIF: nothing of the game's own files is written, not even the log, and
// a signal ends the run at once.
static int replay_without_display(const Replay &replay, const std::string &path)
{
   logging = 0;
   let_quit_requests_through();
   load_preferences(preferences_file());  // how the pictures look: the danger cue
   std::string problem;
   int code = EXIT_DONE;
   if (!start_without_display(problem)) {
      say(problem);
      code = EXIT_FAILED_START;
   } else if (replay_choice.check) {
      code = check_replay(replay, path, stdout) ? EXIT_DONE : EXIT_REPLAY_PARTED;
   } else if (!draw_replay_gif(replay, replay_choice, problem)) {
      say(problem);
      code = EXIT_REPLAY_PARTED;
   }
   stop_without_display();
   return code;
}

// Start-up of a run in the window, up to the moment it has its keys. False when the run is over
// already (start-up failed, or the game was asked to quit meanwhile), with its exit code.
static bool bring_up(int &code)
{
   set_display_lost_handler(end_without_display);
   if (!init_game()) {
      report("%s:\nFailed to init game.");
      end_in_order();
      code = EXIT_FAILED_START;
      return false;
   }
   if (!init_ok) {
      code = end_start_up_early();
      return false;
   }
   flush_keys();
   return true;
}

// In the window, as a run of the game that starts straight with the recorded game and ends with
// it: no splash screens, no title, no thanks card, and the settings file left as it was.
static int watch(const Replay &replay)
{
   watching = true;
   int code;
   if (!bring_up(code))
      return code;
   log_message("\nWatching %s", replay_path(replay_choice.name).c_str());
   watch_replay(replay);
   end_in_order();
   return EXIT_DONE;
}

static int run_replay()
{
   std::string problem;
   const bool displayed = !replay_choice.check && replay_choice.gif.empty();
   if (!(displayed ? settle_file_places(problem) : find_file_places(problem))) {
      report_unusable_folder(problem);
      return EXIT_NO_FOLDER;
   }
   const std::string path = replay_path(replay_choice.name);
   Replay replay;
   if (!read_replay(path, replay, problem)) {
      say(path + ": " + problem);
      if (displayed)  // started from the menu, the player has no terminal to read
         show_message_box(std::string(GAME_NAME) + ":\n" + path + ": " + problem + "\n");
      return EXIT_BAD_REPLAY;
   }
   return displayed ? watch(replay) : replay_without_display(replay, path);
}

int run_game(int argc, const char *const *argv)
{
   hold_quit_requests();
   join_starting_terminal();
   watching = false;
   const int options = read_command_line(argc, argv, stdout, stderr);
   if (options != PLAY_THE_GAME)
      return options == DONE ? EXIT_DONE : EXIT_MISUSED;
   if (!replay_choice.name.empty())
      return run_replay();
   std::string problem;
   if (!settle_file_places(problem)) {
      report_unusable_folder(problem);
      return EXIT_NO_FOLDER;
   }
   int code;
   if (!bring_up(code))
      return code;
   set_game_state(GOTO_TITLE);
   main_loop();
   // A player who closed the window or logged out is not kept waiting by the card.
   if (!quit_requested)
      thanks_screen();
   end_in_order();
   return EXIT_DONE;
}
