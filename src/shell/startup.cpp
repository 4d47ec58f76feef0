// startup.cpp -- bringing the program up, running it, and taking it down again in order.
#include "shell/startup.h"
#include <allegro.h>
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
#include "shell/preferences.h"
#include "shell/product.h"
#include "shell/quit_request.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

int init_ok = 0;

static const int FIRST_SPLASH_TICKS = 400;   // 8 s from the moment the first splash is shown
static const int SECOND_SPLASH_TICKS = 200;  // 4 s after the second splash has faded in

// Tells the user in two lines: the product name, then the reason. Without a system driver (no
// display) the library prints the text as it is, with no line break of its own, so the two
// messages of a failed start would run together: there each message ends its line.
static void report(const char *fmt)
{
   const bool printed = !system_driver || !system_driver->message;
   std::string text = printed ? std::string(fmt) + "\n" : fmt;
   allegro_message(text.c_str(), GAME_NAME);
}

// Logs the failure and reports it.
static bool fail(const char *fmt)
{
   log_message("  *** failed");
   report(fmt);
   return false;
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
// time is up or the game is asked to quit.
static void wait_splash(int ticks)
{
   while (!key_held(KEY_SPACE) && !key_held(KEY_ESC) && timer_ticks < ticks && !quit_requested) {
      poll_input();
      idle_turn();
   }
}

static void run_splashes()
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
      return fail("%s:\nFailed to init allegro.");
   listen_for_quit_requests();

   log_message(" setting up timers");
   if (install_timer() != 0)
      return fail("%s:\nFailed to install timer.");
   std::srand(std::time(NULL));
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
      return fail("%s:\nFailed to allocate memory for buffers.");

   set_window_title(GAME_NAME);

   log_message(" loading game config");
   if (!load_settings()) {
      log_message("  *** failed, resetting to defaults");
      use_default_settings();
   }

   log_message(" entering gfx mode");
   if (!open_display(windowed))
      return fail("%s:\nFailed to enter gfx mode.");
   show_please_wait();
   return true;
}

// The archives, then the slow part (decoding the sounds, the light table) behind the first splash.
static bool load_game_data()
{
   log_message(" loading data");
   if (!load_archives())
      return fail("%s:\nFailed to load data.");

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

bool init_game()
{
   truncate_log();
   log_message("%s v%s log file\n---------------------------------------------\n", GAME_NAME,
               GAME_VERSION);
   if (!user_folder().empty())
      log_message("Files kept in %s", user_folder().c_str());
   load_preferences(preferences_file());
   if (!start_library() || !open_screen() || !load_game_data())
      return false;

   log_message(" installing keyboard");
   if (install_keyboard() != 0)
      return fail("%s:\nFailed to install keyboard.");

   reset_menu();
   log_message(" init OK!");
   init_ok = 1;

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

   if (init_ok) {
      log_message(" saving game data");
      save_settings();
   }

   log_message(" exiting allegro");
   allegro_exit();
}

// Neither display mode could be opened again after a switch: nothing is left to show the game
// on, so it ends here, in order, as a failed start does.
static void end_without_display()
{
   exit_game();
   std::exit(EXIT_FAILED_START);
}

// Nothing has been written yet: the reason goes to the terminal, and into a message box when
// there is a display to show one on.
static void report_unusable_folder(const std::string &problem)
{
   std::fprintf(stderr, "mirefen: %s\n", problem.c_str());
   if (allegro_init() == 0 && system_driver && system_driver->message)
      allegro_message("%s:\n%s", GAME_NAME, problem.c_str());
}

int run_game(int argc, const char *const *argv)
{
   const int options = read_command_line(argc, argv, stdout, stderr);
   if (options != PLAY_THE_GAME)
      return options == DONE ? EXIT_DONE : EXIT_MISUSED;
   std::string problem;
   if (!settle_file_places(problem)) {
      report_unusable_folder(problem);
      return EXIT_NO_FOLDER;
   }
   set_display_lost_handler(end_without_display);
   if (!init_game()) {
      report("%s:\nFailed to init game.");
      exit_game();
      return EXIT_FAILED_START;
   }
   flush_keys();
   set_game_state(GOTO_TITLE);
   main_loop();
   // A player who closed the window or logged out is not kept waiting by the card.
   if (!quit_requested)
      thanks_screen();
   exit_game();
   return EXIT_DONE;
}
