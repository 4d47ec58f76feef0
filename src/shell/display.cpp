// display.cpp -- the back buffer on the screen, the display mode and screenshots.
#include "shell/display.h"
#include <cstdio>
#include <string>
#include "shell/archive.h"
#include "shell/files.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/product.h"

BITMAP *back_buffer = nullptr;
int screenshot_number = 0;
int display_scale = DEFAULT_SCALE;

static void (*display_lost)() = nullptr;

static const int LAST_SCREENSHOT = 999;  // the counter passing this ends the search; 999 unused
static const int DESKTOP_MARGIN_X = 64;  // room beside a window for a panel or a dock...
static const int DESKTOP_MARGIN_Y = 96;  // ...and above and below it for a title bar and a panel

void present_frame(BITMAP *bmp)
{
   acquire_bitmap(screen);
   stretch_blit(bmp, screen, 0, 0, bmp->w, bmp->h, 0, 0, SCREEN_W, SCREEN_H);
   release_bitmap(screen);
}

void copy_to_back_buffer(BITMAP *picture)
{
   blit(picture, back_buffer, 0, 0, 0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
}

int scale_to_fit(int desktop_width, int desktop_height)
{
   int scale = MAX_SCALE;
   while (scale > MIN_SCALE && (BUFFER_WIDTH * scale > desktop_width - DESKTOP_MARGIN_X ||
                                BUFFER_HEIGHT * scale > desktop_height - DESKTOP_MARGIN_Y))
      scale--;
   return scale;
}

static int window_scale()
{
   int width, height;
   if (display_scale == AUTO_SCALE)
      display_scale =
         get_desktop_resolution(&width, &height) == 0 ? scale_to_fit(width, height) : DEFAULT_SCALE;
   return display_scale;
}

bool open_display(int windowed_mode)
{
   const int card = windowed_mode ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT_FULLSCREEN;
   const int scale = windowed_mode ? window_scale() : FULLSCREEN_SCALE;
   if (set_gfx_mode(card, BUFFER_WIDTH * scale, BUFFER_HEIGHT * scale, 0, 0) != 0)
      return false;
   set_display_switch_mode(SWITCH_BACKGROUND);
   return true;
}

bool toggle_display_mode()
{
   int previous = windowed;
   windowed = previous ? 0 : 1;
   if (open_display(windowed)) {
      set_palette(game_palette());
      return true;
   }
   log_message("  *** failed");
   allegro_message("%s:\nFailed to enter gfx mode.", GAME_NAME);
   // Fall back to the mode that worked, and keep it as the setting: a saved mode that cannot be
   // opened would make every later start fail.
   windowed = previous;
   if (!open_display(previous)) {
      log_message("  *** failed");
      if (display_lost)
         display_lost();
      return false;
   }
   set_palette(game_palette());
   return false;
}

void set_display_lost_handler(void (*handler)())
{
   display_lost = handler;
}

void take_screenshot(BITMAP *bmp)
{
   std::string path;
   bool exists;
   do {
      char name[32];
      int n = screenshot_number++;
      std::snprintf(name, sizeof name, "mirefen_%03d.bmp", n);
      path = own_file(name);
      exists = ::exists(path.c_str());
      if (screenshot_number > LAST_SCREENSHOT)
         return;
   } while (exists);

   PALETTE pal;
   get_palette(pal);
   BITMAP *sub = create_sub_bitmap(bmp, 0, 0, bmp->w, bmp->h);
   if (!sub)
      return;
   save_bitmap(path.c_str(), sub, pal);
   destroy_bitmap(sub);
}
