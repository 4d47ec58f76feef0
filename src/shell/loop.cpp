// loop.cpp -- the main loop: pending ticks become logic steps, then one drawn frame.
#include "shell/loop.h"
#include <allegro.h>
#include "play/play.h"
#include "screens/title.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/log.h"
#include "shell/quit_request.h"
#include "shell/replay.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

// What one pass of the loop keeps between passes.
static int running = 1;
static int fade_in_pending = 0;
static int first_frame = 1;

static void enter_title()
{
   set_game_state(TITLE);
   fade_in_pending = 1;
   set_input_place(IN_MENU);
   flush_keys();
   play_music(SFX_MUSIC_TITLE);
}

// F1 saves a screenshot; the time spent saving and holding the key is dropped, so nothing
// catches up afterwards and animations resume where they were.
static void screenshot_key()
{
   if (!key_held(KEY_F1))
      return;
   int saved_logic = logic_ticks;
   int saved_timer = timer_ticks;
   take_screenshot(back_buffer);
   wait_keys_up({KEY_F1});
   logic_ticks = saved_logic;
   timer_ticks = saved_timer;
}

static void logic_step()
{
   poll_input();
   switch (game_state) {
   case GOTO_TITLE:
      enter_title();
      break;
   case TITLE:
      title_logic();
      break;
   case PLAY:
      play_update();
      break;
   case QUIT:
      running = 0;
      break;
   default:
      break;
   }
   screenshot_key();
   // Even when the step itself set logic_ticks (a pause, a level start) the step counts, which
   // leaves -1: the next step then waits for two further ticks.
   logic_ticks--;
}

static void draw_frame()
{
   switch (game_state) {
   case TITLE:
      title_draw();
      break;
   case PLAY:
      play_render();
      break;
   default:
      break;  // the last picture is presented again
   }
   first_frame = 0;
   present_frame(back_buffer);
   if (fade_in_pending) {
      fade_in(game_palette(), FADE_SPEED);
      fade_in_pending = 0;
   }
}

// Asked from outside (a signal, the close button, Ctrl+Alt+End): a running game is put away, and
// the next step meets QUIT and ends the loop, as choosing QUIT does.
static void quit_on_request()
{
   log_message("\nAsked to quit from outside.");
   if (game_state == PLAY) {
      finish_game(ENDED_FROM_OUTSIDE);
      stop_music();
   }
   set_game_state(QUIT);
}

int loop_pass()
{
   if (quit_requested && game_state != QUIT)
      quit_on_request();
   if (logic_ticks > 0) {
      do
         logic_step();
      while (logic_ticks > 0);
      draw_frame();
   } else if (first_frame) {
      draw_frame();
   } else {
      idle_turn();
   }
   return running;
}

// --- Watching a recorded game ---

static const int FAST_FORWARD = 4;  // ticks a timer tick while the watcher holds RIGHT
static const int MARK_RIGHT = 316, MARK_Y = 226;  // the mark's place, below the HUD's numbers

static bool watched_game_on(size_t ticks)
{
   return game_state == PLAY && ticks_played_back() < ticks;
}

// Under the HUD, outside the field, so that the game's own picture stays as it was.
static void draw_replay_mark(bool paused, bool fast)
{
   const char *mark = paused ? "REPLAY - PAUSED" : fast ? "REPLAY x4" : "REPLAY";
   textout_right_ex(back_buffer, gfx_font(GFX_FONT_SMALL), mark, MARK_RIGHT, MARK_Y, 1, 0);
}

static void draw_watched_frame(bool paused, bool fast)
{
   play_render();
   draw_replay_mark(paused, fast);
   present_frame(back_buffer);
}

// One timer tick's worth of the recording: one tick of play, or FAST_FORWARD of them. A paused
// game sets logic_ticks to 0 in its tick, as it did when it was played, which keeps its pace.
static void watch_step(int speed, size_t ticks)
{
   for (int i = 0; i < speed && watched_game_on(ticks); i++)
      play_update();
   screenshot_key();
   logic_ticks--;
}

void watch_loop(size_t ticks)
{
   bool paused = false, fast = false, ended = false;
   logic_ticks = 0;
   timer_ticks = 0;
   draw_watched_frame(paused, fast);
   while (watched_game_on(ticks) && !ended && !quit_requested) {
      poll_input();
      bool changed = false;
      for (int press = next_watcher_press(); press; press = next_watcher_press()) {
         ended = ended || press == KEY_ESC;
         if (press == KEY_SPACE) {
            paused = !paused;
            changed = true;
         }
      }
      changed = changed || fast != watcher_key_held(KEY_RIGHT);
      fast = watcher_key_held(KEY_RIGHT);
      if (paused)
         logic_ticks = 0;  // nothing piles up while it stands still
      if (logic_ticks > 0) {
         do
            watch_step(fast ? FAST_FORWARD : 1, ticks);
         while (logic_ticks > 0 && watched_game_on(ticks));
         changed = true;
      }
      if (changed && game_state == PLAY)
         draw_watched_frame(paused, fast);
      else
         idle_turn();
   }
   // Left by the recorded player, the game has faded out already.
   if (game_state == PLAY) {
      end_game();
      stop_music();
      fade_out(FADE_SPEED);
   }
}

void main_loop()
{
   running = 1;
   fade_in_pending = 0;
   first_frame = 1;
   timer_ticks = 0;
   while (loop_pass())
      ;
}
