// screen_preview.cpp -- mirefen_screen_preview: renders what players see with the game's own
// drawing code and the built archives: both splash pictures, both title pages, the thanks card, a
// seeded game with its banner, game-over and pause overlays, its help for a pad player, the
// poisoned ground with everything that moves on it, and a crowded field ten minutes into a game.
// Each screen is written as a 320x240 BMP in the palette it is shown with and doubled, as the
// display shows it. Usage: mirefen_screen_preview BUILD_DIR OUT_DIR   (BUILD_DIR holds
// data/gfx.dat and sfx.dat)
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "play/game.h"
#include "play/level.h"
#include "play/play.h"
#include "restless_keys.h"
#include "screens/thanks.h"
#include "screens/title.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/pad.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "virtual_pad.h"

namespace fs = std::filesystem;

static fs::path out_dir;

static void save(const char *name, RGB *palette = game_palette())
{
   const std::string base = (out_dir / name).string();
   save_bitmap((base + ".bmp").c_str(), back_buffer, palette);
   BITMAP *doubled = create_bitmap(2 * BUFFER_WIDTH, 2 * BUFFER_HEIGHT);
   stretch_blit(back_buffer, doubled, 0, 0, BUFFER_WIDTH, BUFFER_HEIGHT, 0, 0, doubled->w,
                doubled->h);
   save_bitmap((base + "_x2.bmp").c_str(), doubled, palette);
   destroy_bitmap(doubled);
   std::printf("%s.bmp, %s_x2.bmp\n", base.c_str(), base.c_str());
}

// The two splash pictures as start-up shows them, the second in its own palette.
static void splash_screens()
{
   copy_to_back_buffer(gfx_bitmap(GFX_SPLASH_FIRST));
   save("splash_first");
   copy_to_back_buffer(gfx_bitmap(GFX_SPLASH_SECOND));
   save("splash_second", gfx_palette(GFX_SPLASH_PAL));
}

static void title_screens()
{
   timer_ticks = 40;  // the marker and the figures mid-swing
   reset_menu();
   title_draw();
   save("title_main");
   menu_page = 1;
   menu_selection = 1;
   sound_volume = 200;
   music_volume = 100;
   title_draw();
   save("title_options");
   volume_bars = 1;
   title_draw();
   save("title_options_bars");
   volume_bars = 0;
   reset_menu();
}

// A game from a fixed seed, played by a restless player for the given ticks; one kept alive has
// its time on marked ground taken back before every tick, so that it never dies of it.
static void seeded_game(unsigned seed, int ticks, bool kept_alive = false)
{
   end_game();
   std::srand(seed);
   high_score = 500;
   new_game();
   build_level(map_has_pockets);
   RestlessKeys keys(seed);
   for (int t = 0; t < ticks; t++) {
      keys.step();
      if (kept_alive)
         marked_ticks = 0;
      play_update();
   }
   RestlessKeys::release();
}

// The game as the installed game shows it to a pad player: the help names the pad's controls.
static void pad_help_screen()
{
   start_pads();
   {
      VirtualPad pad;
      pump_pads();  // connected
      pad.button(SDL_CONTROLLER_BUTTON_A, true);
      poll_input();
      pad.button(SDL_CONTROLLER_BUTTON_A, false);
   }
   pad_help = 1;
   play_render();
   save("play_pad_help");
   pad_help = 0;
   stop_pads();
}

static void play_screens()
{
   // The first seed from 1 on whose restless player is still alive after 40 seconds.
   for (unsigned seed = 1; seed == 1 || player->get_death_timer() != 0; seed++)
      seeded_game(seed, 40 * 50);
   play_render();
   save("play");
   pad_help_screen();

   banner_pos = 95;  // a bonus fully shown, over a beaten best that blinks
   new_high_score = 1;
   timer_ticks = 16;
   play_render();
   save("play_bonus");
   banner_pos = 240;

   pause_ticks = 7;
   play_render();
   save("play_paused");
   pause_ticks = 0;

   player->kill();
   for (int t = 0; t < 120 + 140; t++)
      play_update();
   play_render();
   save("play_game_over");
   end_game();
}

static CActor *add_actor(int x, int y, int kind, int frame)
{
   CActor *actor = spawn_actor(x, y, kind, 0);
   actor->frame = frame;
   actors.push_back(actor);
   return actor;
}

// A wide strip of marked ground with what shows on it: a bouncer low over the ooze with its
// shadow, one high above it, the splash of one that has just landed and the mark animation at
// every frame, so each can be judged against the ooze it must stand out from.
static void ooze_screen()
{
   seeded_game(1, 0);
   for (int y = 5 * CELL_SIZE; y < 11 * CELL_SIZE; y += CELL_SIZE)
      for (int x = CELL_SIZE; x < 14 * CELL_SIZE; x += CELL_SIZE)
         current_map->mark_at(x, y);
   add_actor(60, 110, BOUNCER, 0)->height = 6;
   add_actor(170, 150, BOUNCER, 0)->height = 70;
   add_actor(130, 168, BOUNCER, 0)->height = 0;
   add_actor(130 - 32, 168 - 8, LANDING_EFFECT, 0)->set_sprite(gfx_bitmap(GFX_LANDING));
   for (int frame = 0; frame < 8; frame++)
      add_actor(24 + 26 * frame, 100 + 60 * (frame % 2), MARK_ANIMATION, frame);
   play_render();
   save("play_ooze");

   // The player well into its time on the ooze, its cue shown with the glow lit.
   player->x = 150;
   player->y = 120;
   player->facing = FACE_DOWN;
   marked_ticks = 35;
   danger_cue = 1;
   timer_ticks = 0;
   play_render();
   save("play_danger");
   danger_cue = 0;
   end_game();
}

// Ten minutes into a game: the ooze over most of the field and the frogs of ten minutes on it,
// where the actors have the most to stand out from. The player is kept alive to be seen among them,
// and a bonus banner that happens to be up is put away.
static void crowded_screen()
{
   seeded_game(1, 10 * 60 * 50, true);
   banner_pos = 240;
   play_render();
   save("play_crowded");
   end_game();
}

int main(int argc, char **argv)
{
   if (argc != 3) {
      std::fprintf(stderr, "usage: %s BUILD_DIR OUT_DIR\n", argv[0]);
      return 2;
   }
   out_dir = fs::absolute(argv[2]);
   fs::create_directories(out_dir);
   if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
      return 1;
   set_color_depth(8);
   fs::current_path(argv[1]);
   std::string problem;
   if (!load_archives(problem)) {
      std::fprintf(stderr, "%s", problem.c_str());
      return 1;
   }
   fs::current_path(out_dir);  // the game's log goes here
   derive_game_palette(game_palette());
   create_light_table(&light_table, game_palette(), 0, 0, 0, nullptr);
   back_buffer = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   sound_volume = music_volume = 0;  // no sound here: effects stay silent and draw nothing
   windowed = 1;
   high_score = 500;

   splash_screens();
   title_screens();
   thanks_draw();
   save("thanks");
   play_screens();
   ooze_screen();
   crowded_screen();
   return 0;
}
