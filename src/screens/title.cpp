// title.cpp -- the title screen: the main menu page and the options page.
#include "screens/title.h"
#include <algorithm>
#include <allegro.h>
#include "actors/actor.h"
#include "play/play.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/preferences.h"
#include "shell/product.h"
#include "shell/random.h"
#include "shell/settings.h"
#include "shell/state.h"
#include "sound/sample_bank.h"

int menu_page = 0;
int menu_selection = 0;

static const int MAIN_PAGE = 0, OPTIONS_PAGE = 1;
static const int ROW_PLAY = 0, ROW_OPTIONS = 1, ROW_QUIT = 2;                  // main page
static const int ROW_SOUND = 0, ROW_MUSIC = 1, ROW_DISPLAY = 2, ROW_BACK = 3;  // options page

static const int ROW_X = 70;
static const int FIRST_ROW_Y = 150;
static const int ROW_SPACING = 20;
static const int VOLUME_STEP = 25;
static const int MAX_VOLUME = 250;
static const int FIGURES_X = 118;  // the first volume figure; each next one 5 pixels right
static const int FIGURE_SPACING = 5;

void reset_menu()
{
   menu_page = MAIN_PAGE;
   menu_selection = ROW_PLAY;
}

static int last_row()
{
   return menu_page == MAIN_PAGE ? ROW_QUIT : ROW_BACK;
}

static void menu_effect(int index)
{
   play_effect(index, 0, 0);
}

// The arrow keys' held state decides the direction, not the buffered key: with both held the
// value goes down and up again.
static int adjusted_volume(int volume)
{
   if (volume > 0 && key_held(KEY_LEFT))
      volume = std::max(0, volume - VOLUME_STEP);
   if (volume <= MAX_VOLUME - 1 && key_held(KEY_RIGHT))
      volume = std::min(MAX_VOLUME, volume + VOLUME_STEP);
   return volume;
}

static void change_volume()
{
   if (menu_selection == ROW_SOUND) {
      int r = random_draw() % 100;
      sound_volume = adjusted_volume(sound_volume);
      menu_effect(r < 50 ? SFX_FROG_CALL_A : r < 75 ? SFX_MARKED : SFX_DEATH);
   } else if (menu_selection == ROW_MUSIC) {
      music_volume = adjusted_volume(music_volume);
      set_music_volume(music_volume);
   }
}

static void navigate(int k)
{
   if (k == KEY_UP && menu_selection > 0) {
      menu_selection--;
      menu_effect(SFX_MENU);
   } else if (k == KEY_DOWN && menu_selection < last_row()) {
      menu_selection++;
      menu_effect(SFX_MENU);
   } else if ((k == KEY_ESC || k == MENU_BACK) && menu_page == MAIN_PAGE) {
      menu_effect(SFX_MENU);
      if (menu_selection == ROW_QUIT)
         set_game_state(QUIT);
      else
         menu_selection = ROW_QUIT;
   }
}

// The level is built while the screen is black; its first picture fades in.
static void start_game()
{
   fade_out(FADE_SPEED);
   new_game();
   start_level();
   set_game_state(PLAY);
   set_input_place(IN_PLAY);
}

static void activate()
{
   menu_effect(SFX_MENU);
   if (menu_page == MAIN_PAGE) {
      if (menu_selection == ROW_PLAY) {
         start_game();
      } else if (menu_selection == ROW_OPTIONS) {
         menu_page = OPTIONS_PAGE;
         menu_selection = ROW_SOUND;
      } else if (menu_selection == ROW_QUIT) {
         set_game_state(QUIT);
      }
   } else if (menu_page == OPTIONS_PAGE) {
      if (menu_selection == ROW_DISPLAY) {
         toggle_display_mode();
      } else if (menu_selection == ROW_BACK) {
         menu_page = MAIN_PAGE;
         menu_selection = ROW_OPTIONS;
      }
   }
}

void title_logic()
{
   int k = next_press();
   navigate(k);
   if (k == KEY_SPACE || k == KEY_ENTER)
      activate();
   if (k == MENU_BACK && menu_page == OPTIONS_PAGE) {
      menu_selection = ROW_BACK;
      activate();
   }
   if ((k == KEY_LEFT || k == KEY_RIGHT) && menu_page == OPTIONS_PAGE)
      change_volume();
}

static void draw_row(const char *text, int row)
{
   textout_ex(back_buffer, gfx_font(GFX_FONT_MENU), text, ROW_X, FIRST_ROW_Y + ROW_SPACING * row,
              -1, -1);
}

static void draw_rows()
{
   if (menu_page == MAIN_PAGE) {
      draw_row("PLAY", ROW_PLAY);
      draw_row("OPTIONS", ROW_OPTIONS);
      draw_row("QUIT", ROW_QUIT);
   } else if (menu_page == OPTIONS_PAGE) {
      draw_row("SOUND:", ROW_SOUND);
      draw_row("MUSIC:", ROW_MUSIC);
      draw_row(windowed ? "WINDOWED" : "FULLSCREEN", ROW_DISPLAY);
      draw_row("BACK", ROW_BACK);
   }
}

// One small hopping frog per step of 25, each a frame behind its left neighbour, cycling
// through the three frog colours. A volume from a hand-edited settings file may be huge: the
// figures past the right edge are not drawn, which leaves the same picture.
static void draw_volume_figures(BITMAP *scratch, int volume, int y, int strip_offset)
{
   const int visible = (BUFFER_WIDTH - FIGURES_X) / FIGURE_SPACING + 1;
   int figures = std::min(volume / VOLUME_STEP, visible);
   for (int i = 0; i < figures; i++) {
      int frame = (timer_ticks / 8 + 7 * i) % WALK_FRAMES;
      BITMAP *strip = gfx_bitmap(GFX_FROG_0 + (i + strip_offset) % FROG_VARIANTS);
      blit(strip, scratch, ACTOR_CELL_W * frame, 0, 0, 0, ACTOR_CELL_W, ACTOR_CELL_H);
      draw_sprite(back_buffer, scratch, FIGURES_X + FIGURE_SPACING * i, y);
   }
}

// The choice beside the figures: one segment a step, lit up to the volume, in one colour a row, so
// that the value reads at a glance. A huge volume from a hand-edited file fills every segment.
static const int SEGMENTS = MAX_VOLUME / VOLUME_STEP;
static const int SEGMENT_W = 7, SEGMENT_H = 8, SEGMENT_GAP = 1;
static const int BAR_DROP = 8;  // the menu font's capitals start this far below a row's y

static void draw_volume_bar(int volume, int row, int r, int g, int b)
{
   const int lit_colour = bestfit_color(game_palette(), r, g, b);
   const int shine = bestfit_color(game_palette(), std::min(63, r + 12), std::min(63, g + 12),
                                   std::min(63, b + 12));
   const int unlit = bestfit_color(game_palette(), 12, 12, 16);
   const int lit = std::min(volume / VOLUME_STEP, SEGMENTS);
   const int y = FIRST_ROW_Y + ROW_SPACING * row + BAR_DROP;
   for (int i = 0; i < SEGMENTS; i++) {
      const int x = FIGURES_X + (SEGMENT_W + SEGMENT_GAP) * i;
      rectfill(back_buffer, x - 1, y - 1, x + SEGMENT_W, y + SEGMENT_H, 0);
      if (i < lit) {
         rectfill(back_buffer, x, y, x + SEGMENT_W - 1, y + SEGMENT_H - 1, lit_colour);
         hline(back_buffer, x, y, x + SEGMENT_W - 1, shine);
      } else {
         rect(back_buffer, x, y, x + SEGMENT_W - 1, y + SEGMENT_H - 1, unlit);
      }
   }
}

static void draw_volumes()
{
   if (volume_bars) {
      draw_volume_bar(sound_volume, ROW_SOUND, 16, 46, 18);  // the green of the frogs
      draw_volume_bar(music_volume, ROW_MUSIC, 59, 42, 10);  // and their gold
      return;
   }
   BITMAP *scratch = create_bitmap(ACTOR_CELL_W, ACTOR_CELL_H);
   if (!scratch)
      return;
   draw_volume_figures(scratch, sound_volume, 138, 0);
   draw_volume_figures(scratch, music_volume, 158, 2);
   destroy_bitmap(scratch);
}

static void draw_marker()
{
   BITMAP *marker = gfx_bitmap(GFX_MARKER);
   int y = FIRST_ROW_Y + 4 + ROW_SPACING * menu_selection;
   for (int phase = 0; phase <= 80; phase += 40) {
      // One swing every 64 ticks; the angle is kept within the turn (256 units) because the
      // clock runs on for the whole program and would overflow the fixed-point conversion.
      const int angle = (4 * (timer_ticks % 64) + phase) % 256;
      int x = 50 + fixtoi(4 * fixcos(itofix(angle)));
      draw_sprite(back_buffer, marker, x, y);
   }
}

void title_draw()
{
   copy_to_back_buffer(gfx_bitmap(GFX_TITLE));
   textprintf_ex(back_buffer, gfx_font(GFX_FONT_SMALL), 304, 2, 0, -1, "v%s", GAME_VERSION);
   draw_rows();
   if (menu_page == OPTIONS_PAGE)
      draw_volumes();
   draw_marker();
}
