// render.cpp -- one picture of a game: the map, the actors by depth with their shadows, the HUD,
// the bonus banner and the overlays.
#include <algorithm>
#include <allegro.h>
#include <vector>
#include "play/danger.h"
#include "play/game.h"
#include "play/pause.h"
#include "play/play.h"
#include "play/render.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/input.h"
#include "shell/preferences.h"
#include "shell/settings.h"
#include "shell/state.h"

static const int HUD_X = 200;
static const int NUMBERS_RIGHT = 316;  // where the HUD's numbers end on the right...
static const int TIME_RIGHT = 278;     // ...but the clock's, which stands beside another
static const int TOP_ROW_Y = 78, SCORE_Y = 104, BEST_Y = 133;
static const int BEST_COLOUR = 1;
static const int BLINK_COLOUR = 70;    // a beaten high score alternates between the two...
static const int BLINK_BIT = 16;       // ...every 16 ticks
static const int BANNER_LEFT_X = 260;  // the banner's first part slides in from the left...
static const int BANNER_LEFT_Y = 90;   // ...twice as fast as the second rises

// The map's picture and the HUD panel as a run-length sprite, kept for the length of a game: the
// map is drawn again only when a landing has marked some of its tiles, and runs of pixels draw
// far quicker than pixels tested one by one. The picture is the same as drawing them anew.
static BITMAP *map_picture = nullptr;
static const CMap *pictured_map = nullptr;  // the map the picture shows...
static int pictured_revision = 0;           // ...as it was at this revision
static RLE_SPRITE *hud_sprite = nullptr;

static bool picture_is_current(const CMap &map)
{
   return pictured_map == &map && pictured_revision == map.revision;
}

// Onto the cleared buffer, as the map draws itself into it.
static void draw_map()
{
   if (!map_picture)
      map_picture = create_bitmap(FIELD_SIZE, FIELD_SIZE);
   if (!map_picture) {
      current_map->draw(back_buffer);
      return;
   }
   if (!picture_is_current(*current_map)) {
      clear_bitmap(map_picture);
      current_map->draw(map_picture);
      pictured_map = current_map;
      pictured_revision = current_map->revision;
   }
   blit(map_picture, back_buffer, 0, 0, 0, 0, FIELD_SIZE, FIELD_SIZE);
}

static void draw_hud_panel()
{
   if (!hud_sprite)
      hud_sprite = get_rle_sprite(gfx_bitmap(GFX_HUD));
   if (hud_sprite)
      draw_rle_sprite(back_buffer, hud_sprite, HUD_X, 0);
   else
      draw_sprite(back_buffer, gfx_bitmap(GFX_HUD), HUD_X, 0);
}

// The panel's help plaque, in the panel's own coordinates: its box with the rim, and where its
// lines stand. The art writes the keyboard's keys there; a pad player reads the pad's controls.
static const int HELP_X = 44, HELP_Y = 147, HELP_W = 74, HELP_H = 33;
static const int HELP_LEFT = 48, HELP_RIGHT = 114;  // the control on the left, what it does right
static const int HELP_TOP = 151, HELP_LINE = 9;
static const char *const PAD_HELP[][2] = {
   {"D-PAD/STICK", "WALK"},
   {"START", "PAUSE"},
   {"BACK", "PHOTO"},
};

// Over the keys the art wrote, in the plaque's own dark and the small font's gold and pale, as the
// art writes them. The plaque is painted over, not darkened, whatever mode the actors left.
static void draw_pad_help()
{
   const int plaque = getpixel(gfx_bitmap(GFX_HUD), HELP_X + 1, HELP_Y + 1);
   const int control = bestfit_color(game_palette(), 63, 57, 27);
   const int deed = bestfit_color(game_palette(), 55, 56, 56);
   FONT *small = gfx_font(GFX_FONT_SMALL);
   solid_mode();
   rectfill(back_buffer, HUD_X + HELP_X + 1, HELP_Y + 1, HUD_X + HELP_X + HELP_W - 2,
            HELP_Y + HELP_H - 2, plaque);
   int y = HELP_TOP;
   for (const auto &line : PAD_HELP) {
      textout_ex(back_buffer, small, line[0], HUD_X + HELP_LEFT, y, control, -1);
      textout_right_ex(back_buffer, small, line[1], HUD_X + HELP_RIGHT, y, deed, -1);
      y += HELP_LINE;
   }
}

void forget_game_pictures()
{
   if (map_picture)
      destroy_bitmap(map_picture);
   map_picture = nullptr;
   pictured_map = nullptr;
   if (hud_sprite)
      destroy_rle_sprite(hud_sprite);
   hud_sprite = nullptr;
}

// Stable, so that actors on the same row keep their order in the list.
static std::vector<CActor *> actors_by_depth()
{
   std::vector<CActor *> sorted(actors.begin(), actors.end());
   std::stable_sort(sorted.begin(), sorted.end(), [](const CActor *a, const CActor *b) {
      return static_cast<int>(a->y) < static_cast<int>(b->y);
   });
   return sorted;
}

// Shadows are drawn as primitives, which darken what lies under them in this mode. The player's
// cue on marked ground, when shown, takes its place in the order.
static void draw_actors(const std::vector<CActor *> &sorted)
{
   drawing_mode(DRAW_MODE_TRANS, NULL, 0, 0);
   color_map = &light_table;
   const bool danger = danger_shown();
   for (CActor *actor : sorted) {
      if (danger && actor == player)
         draw_player_in_danger(back_buffer);
      else
         actor->draw(back_buffer);
   }
}

static void draw_hud()
{
   draw_hud_panel();
   if (pad_help && pad_in_use())
      draw_pad_help();
   FONT *numbers = gfx_font(GFX_FONT_TEXT);
   FONT *small = gfx_font(GFX_FONT_SMALL);
   textprintf_right_ex(back_buffer, numbers, TIME_RIGHT, TOP_ROW_Y, -1, -1, "%d", play_seconds);
   textprintf_right_ex(back_buffer, numbers, NUMBERS_RIGHT, TOP_ROW_Y, -1, -1, "%d", panel_counter);
   textprintf_right_ex(back_buffer, numbers, NUMBERS_RIGHT, SCORE_Y, -1, -1, "%d", score);
   textprintf_right_ex(back_buffer, small, NUMBERS_RIGHT, BEST_Y, BEST_COLOUR, -1, "%d",
                       high_score);
   if (new_high_score && (timer_ticks & BLINK_BIT))
      textprintf_right_ex(back_buffer, small, NUMBERS_RIGHT, BEST_Y, BLINK_COLOUR, -1, "%d",
                          high_score);
}

// Both parts every frame; at rest they lie outside the picture.
static void draw_banner()
{
   draw_sprite(back_buffer, gfx_bitmap(GFX_BANNER_LEFT), BANNER_LEFT_X - 2 * banner_pos,
               BANNER_LEFT_Y);
   draw_sprite(back_buffer, gfx_bitmap(GFX_BANNER_BOTTOM), 0, banner_pos);
}

void play_render()
{
   const std::vector<CActor *> sorted = actors_by_depth();
   clear_bitmap(back_buffer);
   draw_map();
   draw_actors(sorted);
   draw_hud();
   solid_mode();
   draw_banner();
   if (game_over_ticks != 0)
      draw_game_over();
   if (pause_ticks != 0)
      draw_pause_overlay();
}
