// level.cpp -- opening a game (its variables, the player, the map, the first frog) and closing it.
#include <allegro.h>
#include "play/game.h"
#include "play/level.h"
#include "play/play.h"
#include "play/recording.h"
#include "play/render.h"
#include "play/spawn.h"
#include "play/update.h"
#include "sfx_data.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

static const int PLAYER_START = 100;  // the player starts at (100, 100)

int map_has_pockets(CMap &map)
{
   return map.has_pockets();
}

void new_game()
{
   start_recording();  // before the game's first draw
   log_message("\nStarting new game.");
   score = 0;
   new_high_score = 0;
   play_seconds = 0;
   panel_counter = 0;
   start_spawn_timers();
   marked_ticks = 0;
   start_bonus_timer();
   banner_target = BANNER_AT_REST;
   banner_pos = BANNER_AT_REST;
   game_over_ticks = 0;
   pause_ticks = 0;
   game_ticks = 0;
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

// As often as it takes: a rejected map is thrown away and generated anew.
static void create_map(MapRejection rejects)
{
   for (;;) {
      log_message("  creating map");
      current_map = new CMap(FIELD_CELLS, FIELD_CELLS, gfx_bitmap(GFX_TILES));
      if (!rejects(*current_map))
         return;
      log_message("    * map has pockets, must be recreated");
      delete current_map;
      current_map = nullptr;
   }
}

void build_level(MapRejection rejects)
{
   log_message("\nStarting level (%d).", 1);  // a game has one level
   create_player();
   second_ticks = 0;
   create_map(rejects);
   create_first_frog();
   log_message("  starting game play");
}

void start_level()
{
   start_level_rejecting(map_has_pockets);
}

void start_level_rejecting(MapRejection rejects)
{
   build_level(rejects);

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

void finish_game(int ending)
{
   finish_recording(ending);
   end_game();
}
