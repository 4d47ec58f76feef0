// level.cpp -- opening a game (its variables, the player, the map, the first frog) and closing it.
#include <allegro.h>
#include <cstdlib>
#include "play/game.h"
#include "play/level.h"
#include "play/play.h"
#include "play/render.h"
#include "sfx_data.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

static const int PLAYER_START = 100;  // the player starts at (100, 100)
static const int FROG_INSET = 30;     // the first frog starts at least 30 pixels inside the map
static const int FIRST_FROG_TIMER = 150;
static const int FIRST_BOUNCER_TIMER = 300;
static const int FIRST_BONUS = 300;  // the first bonus in 300..499 ticks
static const int FIRST_BONUS_RANGE = 200;

static int check_pockets(CMap &map)
{
   return map.has_pockets();
}
int (*map_has_pockets)(CMap &map) = check_pockets;

void new_game()
{
   log_message("\nStarting new game.");
   score = 0;
   new_high_score = 0;
   play_seconds = 0;
   panel_counter = 0;
   frog_timer = FIRST_FROG_TIMER;
   bouncer_timer = FIRST_BOUNCER_TIMER;
   marked_ticks = 0;
   bonus_timer = FIRST_BONUS + std::rand() % FIRST_BONUS_RANGE;
   banner_target = BANNER_AT_REST;
   banner_pos = BANNER_AT_REST;
   game_over_ticks = 0;
   pause_ticks = 0;
}

// The player is the first actor of the list, and the ear of every effect while the game runs.
static void create_player()
{
   log_message("  creating player");
   player = new CActor(PLAYER, 1);
   actors.push_back(player);
   player->x = PLAYER_START;
   player->y = PLAYER_START;
   player->set_sprite(gfx_bitmap(GFX_PLAYER));
   set_listener(&player->x, &player->y);
}

// As often as it takes: a map with pockets is thrown away and generated anew.
static void create_map()
{
   for (;;) {
      log_message("  creating map");
      current_map = new CMap(FIELD_CELLS, FIELD_CELLS, gfx_bitmap(GFX_TILES));
      if (!map_has_pockets(*current_map))
         return;
      log_message("    * map has pockets, must be recreated");
      delete current_map;
      current_map = nullptr;
   }
}

// The first frog starts inside the map; x is drawn before y.
static void create_first_frog()
{
   log_message("  creating frogs");
   frog_count = 0;
   CActor *frog = spawn_actor(0, 0, FROG, 0);
   frog->x = FROG_INSET + std::rand() % (FIELD_SIZE - 2 * FROG_INSET);
   frog->y = FROG_INSET + std::rand() % (FIELD_SIZE - 2 * FROG_INSET);
   actors.push_back(frog);
   frog_count = 1;
}

void build_level()
{
   log_message("\nStarting level (%d).", 1);  // a game has one level
   create_player();
   second_ticks = 0;
   create_map();
   create_first_frog();
   log_message("  starting game play");
}

void start_level()
{
   build_level();

   // The first picture already shows the state after one tick.
   play_update();
   play_render();
   present_frame(back_buffer);
   fade_in(game_palette(), FADE_SPEED);
   player_effect(SFX_LEVEL_START);
   if (music_volume > 0)
      play_music(SFX_MUSIC_GAME);
   logic_ticks = 0;  // what piled up during set-up and the fade is dropped, not caught up
}

void end_game()
{
   clear_listener();
   forget_game_pictures();
   for (CActor *actor : actors)
      delete actor;
   actors.clear();
   player = nullptr;
   delete current_map;  // through its virtual destructor; null when no game ran
   current_map = nullptr;
}
