// display.cpp -- the back buffer on the screen, the display mode and screenshots.
#include "shell/display.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "shell/archive.h"
#include "shell/desktop_window.h"
#include "shell/files.h"
#include "shell/log.h"
#include "shell/settings.h"
#include "shell/product.h"

BITMAP *back_buffer = nullptr;
int screenshot_number = 0;
int display_scale = DEFAULT_SCALE;
int desktop_fullscreen = 0;

static void (*display_lost)() = nullptr;
static bool covering_monitor = false;  // the screen is a desktop full screen now

static const int LAST_SCREENSHOT = 999;  // the counter passing this ends the search; 999 unused
static const int DESKTOP_MARGIN_X = 64;  // room beside a window for a panel or a dock...
static const int DESKTOP_MARGIN_Y = 96;  // ...and above and below it for a title bar and a panel

// The picture the screen shows, kept so that only what changed is put on the screen again: in a
// large window the library's conversion of every pixel to the display's colours costs more than
// all the rest of a tick, and from one frame to the next most of the picture stays the same.
// Forgotten whenever the screen changes otherwise: a new display mode, a cleared screen.
static BITMAP *shown = nullptr;  // the picture last presented, or null
// The same at the screen's scale. The library's stretch onto the screen converts each row it
// writes to the display's colours whole, from the screen's left edge to its right, bars included;
// its blit converts only the rectangle blitted. So pictures are stretched here and blitted over.
static BITMAP *enlarged = nullptr;

static void forget_shown_picture()
{
   if (shown)
      destroy_bitmap(shown);
   if (enlarged)
      destroy_bitmap(enlarged);
   shown = enlarged = nullptr;
}

static bool screen_shows_a_picture_like(BITMAP *bmp)
{
   return shown && shown->w == bmp->w && shown->h == bmp->h;
}

static PicturePlace centred_place(int width, int height, int screen_width, int screen_height)
{
   const int scale = std::max(1, std::min(screen_width / width, screen_height / height));
   return {(screen_width - width * scale) / 2, (screen_height - height * scale) / 2, width * scale,
           height * scale};
}

PicturePlace desktop_picture_place(int screen_width, int screen_height)
{
   return centred_place(BUFFER_WIDTH, BUFFER_HEIGHT, screen_width, screen_height);
}

static PicturePlace place_of(BITMAP *bmp)
{
   if (covering_monitor)
      return centred_place(bmp->w, bmp->h, SCREEN_W, SCREEN_H);
   return {0, 0, SCREEN_W, SCREEN_H};
}

// Puts the columns [left, left + w) of the rows [top, top + h) of bmp on the screen at its place.
static void put_part(BITMAP *bmp, const PicturePlace &place, int left, int top, int w, int h)
{
   const int sx = place.width / bmp->w, sy = place.height / bmp->h;
   stretch_blit(bmp, enlarged, left, top, w, h, sx * left, sy * top, sx * w, sy * h);
   blit(enlarged, screen, sx * left, sy * top, place.x + sx * left, place.y + sy * top, sx * w,
        sy * h);
}

static void present_whole(BITMAP *bmp)
{
   const PicturePlace place = place_of(bmp);
   forget_shown_picture();
   // Only whole multiples of the picture can be put on the screen in parts that meet exactly.
   if (place.width % bmp->w == 0 && place.height % bmp->h == 0) {
      shown = create_bitmap(bmp->w, bmp->h);
      enlarged = create_bitmap(place.width, place.height);
   }
   if (!shown || !enlarged) {
      forget_shown_picture();
      stretch_blit(bmp, screen, 0, 0, bmp->w, bmp->h, place.x, place.y, place.width, place.height);
      return;
   }
   blit(bmp, shown, 0, 0, 0, 0, bmp->w, bmp->h);
   put_part(bmp, place, 0, 0, bmp->w, bmp->h);
}

// The columns [left, right) of row y in which bmp differs from what is shown; false if none.
static bool row_changed(BITMAP *bmp, int y, int &left, int &right)
{
   const unsigned char *now = bmp->line[y], *before = shown->line[y];
   if (std::memcmp(now, before, bmp->w) == 0)
      return false;
   left = 0;
   while (now[left] == before[left])
      left++;
   right = bmp->w;
   while (now[right - 1] == before[right - 1])
      right--;
   return true;
}

// Each run of changed rows goes to the screen as one rectangle, as wide as its changes.
static void present_changes(BITMAP *bmp)
{
   const PicturePlace place = place_of(bmp);
   int y = 0;
   while (y < bmp->h) {
      int left, right;
      if (!row_changed(bmp, y, left, right)) {
         y++;
         continue;
      }
      const int top = y;
      for (int l, r; ++y < bmp->h && row_changed(bmp, y, l, r);) {
         left = std::min(left, l);
         right = std::max(right, r);
      }
      const int w = right - left, h = y - top;
      put_part(bmp, place, left, top, w, h);
      blit(bmp, shown, left, top, left, top, w, h);
   }
}

void present_frame(BITMAP *bmp)
{
   if (!screen)
      return;  // drawn without a display (a replay checked, or drawn into a GIF)
   acquire_bitmap(screen);
   if (screen_shows_a_picture_like(bmp))
      present_changes(bmp);
   else
      present_whole(bmp);
   release_bitmap(screen);
}

void clear_screen()
{
   clear_bitmap(screen);
   forget_shown_picture();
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
      display_scale = desktop_room(width, height) ? scale_to_fit(width, height) : DEFAULT_SCALE;
   return display_scale;
}

static bool open_mode(int card, int width, int height)
{
   if (set_gfx_mode(card, width, height, 0, 0) != 0)
      return false;
   set_display_switch_mode(SWITCH_BACKGROUND);
   return true;
}

// A window of the monitor's size, made to cover it: no mode is changed, nothing is grabbed, and a
// crash leaves the desktop as it was.
static bool open_640x480_fullscreen()
{
   return open_mode(GFX_AUTODETECT_FULLSCREEN, BUFFER_WIDTH * FULLSCREEN_SCALE,
                    BUFFER_HEIGHT * FULLSCREEN_SCALE);
}

static bool open_desktop_fullscreen()
{
   MonitorArea monitor;
   if (!monitor_of_the_game(monitor)) {
      log_message("  no X display for a desktop full screen: 640x480 instead");
      return open_640x480_fullscreen();
   }
   allow_window_of_monitor_size();
   if (!open_mode(GFX_AUTODETECT_WINDOWED, monitor.width, monitor.height))
      return false;
   cover_monitor(monitor);
   covering_monitor = true;
   // The bars, once: frames put only the picture on the screen.
   clear_screen();
   const PicturePlace place = desktop_picture_place(monitor.width, monitor.height);
   log_message("  desktop full screen on the monitor at %dx%d+%d+%d, the picture x%d",
               monitor.width, monitor.height, monitor.x, monitor.y, place.width / BUFFER_WIDTH);
   return true;
}

bool open_display(int windowed_mode)
{
   forget_shown_picture();
   covering_monitor = false;
   if (!windowed_mode && desktop_fullscreen)
      return open_desktop_fullscreen();
   if (!windowed_mode)
      return open_640x480_fullscreen();
   const int scale = window_scale();
   return open_mode(GFX_AUTODETECT_WINDOWED, BUFFER_WIDTH * scale, BUFFER_HEIGHT * scale);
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
