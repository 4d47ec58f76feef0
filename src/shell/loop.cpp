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
      end_game();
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

void main_loop()
{
   running = 1;
   fade_in_pending = 0;
   first_frame = 1;
   timer_ticks = 0;
   while (loop_pass())
      ;
}
