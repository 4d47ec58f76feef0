// play_gfx.h -- a stand-in graphics archive for the play screen: every object that play draws,
// each in a solid colour of its own so that a picture tells them apart, a font whose digits are
// blocks of their own colours, a grey game palette and the light table made from it.
#pragma once
#include <allegro.h>
#include <cstring>
#include "shell/archive.h"
#include "stand_in_gfx.h"

// Colours of the stand-in objects. Shading any of them, at light level 60 or 150, gives a colour
// below 150, so a darkened pixel is never taken for an object.
const int TILE_COLOUR = 120;  // tile type t is TILE_COLOUR + t
const int PLAYER_COLOUR = 160;
const int FROG_COLOUR = 161;  // variant v is FROG_COLOUR + v
const int MARK_COLOUR = 164;
const int BOUNCER_COLOUR = 165;
const int LANDING_COLOUR = 166;
const int HUD_COLOUR = 170;
const int BANNER_LEFT_COLOUR = 171;
const int BANNER_BOTTOM_COLOUR = 172;
const int GAME_OVER_COLOUR = 173;
const int DIGIT_COLOUR = 200;  // digit d of the text font is DIGIT_COLOUR + d
const int LETTER_COLOUR = 210;

// Sizes of the objects whose size the play screen leaves open.
const int HUD_W = 120, HUD_H = 160;
const int BANNER_LEFT_W = 230, BANNER_LEFT_H = 20;
const int BANNER_BOTTOM_W = 320, BANNER_BOTTOM_H = 40;
const int GAME_OVER_W = 280, GAME_OVER_H = 30;
const int GLYPH_W = 5, GLYPH_H = 7;  // every glyph of the text font
const int OPAQUE_ROWS = 20;          // walker cells are see-through below, where shadows fall

// The text font (object 11): a colour font for ' ' to 'Z' whose glyphs are solid blocks; a digit
// d in DIGIT_COLOUR + d, a space transparent, every other character LETTER_COLOUR. The small
// font (object 10) is the library's own, drawn in the colour it is given.
class StandInPlayGfx : public StandInGfx {
public:
   StandInPlayGfx()
   {
      std::memcpy(&saved_light_, &light_table, sizeof light_table);
      for (int i = 0; i < 256; i++)
         palette_[i].r = palette_[i].g = palette_[i].b = i / 4;
      put(GFX_GAME_PAL, palette_);
      create_light_table(&light_table, palette_, 0, 0, 0, nullptr);

      BITMAP *tiles = bitmap(GFX_TILES, 13 * 16, 24);
      for (int t = 0; t < 13; t++)
         rectfill(tiles, 16 * t, 0, 16 * t + 15, 23, TILE_COLOUR + t);
      walker_sheet(GFX_PLAYER, 22, PLAYER_COLOUR);
      for (int v = 0; v < 3; v++)
         walker_sheet(GFX_FROG_0 + v, 16, FROG_COLOUR + v);
      walker_sheet(GFX_MARK_ANIM, 8, MARK_COLOUR);
      bitmap(GFX_BOUNCER, 12, 12, BOUNCER_COLOUR);
      bitmap(GFX_LANDING, 10, 10, LANDING_COLOUR);
      bitmap(GFX_HUD, HUD_W, HUD_H, HUD_COLOUR);
      bitmap(GFX_BANNER_LEFT, BANNER_LEFT_W, BANNER_LEFT_H, BANNER_LEFT_COLOUR);
      bitmap(GFX_BANNER_BOTTOM, BANNER_BOTTOM_W, BANNER_BOTTOM_H, BANNER_BOTTOM_COLOUR);
      bitmap(GFX_GAME_OVER, GAME_OVER_W, GAME_OVER_H, GAME_OVER_COLOUR);

      text_font_ = block_font();
      put(GFX_FONT_TEXT, text_font_);
      put(GFX_FONT_SMALL, font);
   }
   ~StandInPlayGfx()
   {
      destroy_font(text_font_);
      std::memcpy(&light_table, &saved_light_, sizeof light_table);
   }
   StandInPlayGfx(const StandInPlayGfx &) = delete;
   StandInPlayGfx &operator=(const StandInPlayGfx &) = delete;

private:
   PALETTE palette_;
   COLOR_MAP saved_light_;
   FONT *text_font_ = nullptr;

   // A row of 16 x 32 cells, opaque in their top rows only.
   void walker_sheet(int index, int cells, int colour)
   {
      BITMAP *sheet = bitmap(index, 16 * cells, 32);
      rectfill(sheet, 0, 0, sheet->w - 1, OPAQUE_ROWS - 1, colour);
   }

   // The library grabs a font from a grid of glyphs framed in colour 255, from ' ' on.
   static FONT *block_font()
   {
      const int count = 'Z' - ' ' + 1;
      BITMAP *grid = create_bitmap(count * (GLYPH_W + 1) + 1, GLYPH_H + 2);
      clear_to_color(grid, 255);
      for (int i = 0; i < count; i++) {
         const char c = static_cast<char>(' ' + i);
         const int colour = c == ' '               ? 0
                            : c >= '0' && c <= '9' ? DIGIT_COLOUR + c - '0'
                                                   : LETTER_COLOUR;
         const int left = 1 + i * (GLYPH_W + 1);
         rectfill(grid, left, 1, left + GLYPH_W - 1, GLYPH_H, colour);
      }
      FONT *grabbed = grab_font_from_bitmap(grid);
      destroy_bitmap(grid);
      return grabbed;
   }
};
