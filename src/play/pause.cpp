// pause.cpp -- the pause and the game-over screen: their steps in a tick and their overlays.
#include <algorithm>
#include <allegro.h>
#include "play/game.h"
#include "play/pause.h"
#include "play/play.h"
#include "sfx_data.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/replay.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

static const int PAUSE_TICKS_MAX = 100;
static const int GAME_OVER_TICKS_MAX = 999;
static const int GAME_OVER_GUARD = 32;  // ticks before SPACE or ESC may leave the game-over screen
static const int GAME_OVER_X = 40;
static const int GAME_OVER_TOP = 100;  // the sprite rises a pixel a tick from the bottom to here
static const int BAND_LIGHT = 60;      // light level of the pause band
static const int BAND_GROWTH = 4;      // rows the band opens by on each side per paused tick
static const int BAND_HALF_HEIGHT = 30;
static const int BAND_MIDDLE = 120;
static const int PAUSED_TEXT_Y = 100, HELP_TEXT_Y = 120;

// Both ways back to the title: the game is gone, the music stops, the screen fades to black and
// the main loop fades the title in.
static void leave_game(int ending)
{
   finish_game(ending);
   set_game_state(GOTO_TITLE);
   stop_music();
   fade_out(FADE_SPEED);
}

void pause_entry()
{
   if (!key_held(KEY_ESC) || pause_ticks != 0)
      return;
   log_message("    game paused");
   pause_ticks = 1;
   set_music_volume(music_volume / 4);
   set_input_place(IN_PAUSE);
   wait_keys_up({KEY_ESC});
   // No key pressed before or during the entry may count as the key that ends the pause.
   flush_keys();
}

// Paused ticks come at every second timer tick: the count set to 0 here drops to -1 after the
// step, so nothing piles up while the game stands still.
bool paused_tick()
{
   if (pause_ticks < PAUSE_TICKS_MAX)
      pause_ticks++;
   logic_ticks = 0;
   if (key_held(KEY_ESC)) {
      log_message("    game quit from pause");
      wait_keys_up({KEY_ESC});
      leave_game(ENDED_FROM_PAUSE);
      return false;
   }
   if (!press_waiting())
      return false;
   // The press stays waiting: play never reads presses, and the next pause entry forgets it.
   log_message("    game resumed");
   set_music_volume(music_volume);
   pause_ticks = 0;
   set_input_place(game_over_ticks ? IN_GAME_OVER : IN_PLAY);
   return true;
}

bool game_over_step()
{
   if (player->is_dead() && game_over_ticks == 0) {
      player_effect(SFX_GAME_OVER);
      game_over_ticks = 1;
      log_message("    game over");
      set_input_place(IN_GAME_OVER);
   }
   if (game_over_ticks != 0 && game_over_ticks < GAME_OVER_TICKS_MAX)
      game_over_ticks++;
   if (game_over_ticks <= GAME_OVER_GUARD || (!key_held(KEY_SPACE) && !key_held(KEY_ESC)))
      return true;
   log_message("    player left game over screen");
   leave_game(ENDED_AT_GAME_OVER);
   wait_keys_up({KEY_SPACE, KEY_ESC});
   return false;
}

void draw_game_over()
{
   const int y = std::max(GAME_OVER_TOP, BUFFER_HEIGHT - game_over_ticks);
   draw_sprite(back_buffer, gfx_bitmap(GFX_GAME_OVER), GAME_OVER_X, y);
}

void draw_pause_overlay()
{
   color_map = &light_table;
   drawing_mode(DRAW_MODE_TRANS, NULL, 0, 0);
   const int h = std::min(BAND_HALF_HEIGHT, BAND_GROWTH * pause_ticks);
   rectfill(back_buffer, 0, BAND_MIDDLE - h, BUFFER_WIDTH - 1, BAND_MIDDLE + h, BAND_LIGHT);
   solid_mode();
   FONT *text = gfx_font(GFX_FONT_TEXT);
   textout_centre_ex(back_buffer, text, "GAME PAUSED", BUFFER_WIDTH / 2, PAUSED_TEXT_Y, -1, -1);
   textout_centre_ex(back_buffer, text, "ESC TO QUIT - ANY KEY TO CONTINUE", BUFFER_WIDTH / 2,
                     HELP_TEXT_Y, -1, -1);
}
