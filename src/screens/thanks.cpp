// thanks.cpp -- the closing card: the title picture darkened, a thank-you and the credits.
#include "screens/thanks.h"
#include <allegro.h>
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/quit_request.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

static const int THANKS_TICKS = 250;  // 5 s
static const int DARKENING = 52;      // light level of the picture behind the text

static void darken_title()
{
   copy_to_back_buffer(gfx_bitmap(GFX_TITLE));
   drawing_mode(DRAW_MODE_TRANS, NULL, 0, 0);
   color_map = &light_table;
   rectfill(back_buffer, 0, 0, BUFFER_WIDTH - 1, BUFFER_HEIGHT - 1, DARKENING);
   solid_mode();
}

static void write_line(const char *text, int y)
{
   textout_centre_ex(back_buffer, gfx_font(GFX_FONT_TEXT), text, BUFFER_WIDTH / 2, y, -1, -1);
}

void thanks_draw()
{
   darken_title();
   write_line("Thanks for playing", 100);
   write_line("Code and GFX by the Mirefen team", 130);
   write_line("Music and SFX by the Mirefen team", 150);
}

void thanks_screen()
{
   stop_music();
   thanks_draw();
   present_frame(back_buffer);

   logic_ticks = 0;
   set_input_place(IN_THANKS);
   // ESC may still be held from leaving the menu: only a new press ends the card early.
   wait_keys_up({KEY_ESC});
   while (logic_ticks < THANKS_TICKS && !key_held(KEY_ESC) && !quit_requested) {
      poll_input();
      idle_turn();
   }
}
