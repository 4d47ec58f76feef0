// play_render_test.cpp -- the play screen drawn from a stand-in archive of solid colours: the map
// under the actors in depth order, the HUD and its numbers, the banner, the game-over sprite and
// the pause band, each above the last.
#include <gtest/gtest.h>
#include <allegro.h>
#include <algorithm>
#include <string>
#include <vector>
#include "actors/actor.h"
#include "map/map.h"
#include "play/game.h"
#include "play/play.h"
#include "play_gfx.h"
#include "scratch_dir.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace {

const int JUNK = 7;  // in the back buffer before every picture
const int FIRST = 180, SECOND = 181;

// Where the HUD's numbers end on the right, and their rows.
const int SECONDS_RIGHT = 278, NUMBERS_RIGHT = 316;
const int TOP_ROW = 78, SCORE_ROW = 104, BEST_ROW = 133;

bool is_tile(int colour)
{
   return colour >= TILE_COLOUR && colour <= TILE_COLOUR + 12;
}

class Render : public testing::Test {
protected:
   ScratchDir dir;  // the map writes to "log.txt"
   StandInPlayGfx gfx;
   StandInBuffer buffer{JUNK};
   int saved_high_score = 0;

   void SetUp() override
   {
      saved_high_score = high_score;
      new_game();
      high_score = 0;
      timer_ticks = 0;
      current_map = new CMap(15, 15, gfx_bitmap(GFX_TILES));
      // The picture sets the drawing mode it needs.
      solid_mode();
      color_map = nullptr;
   }
   void TearDown() override
   {
      end_game();
      solid_mode();
      high_score = saved_high_score;
   }

   int at(int x, int y) { return getpixel(back_buffer, x, y); }
   // A landing effect: its sprite's top-left corner at its position, and no shadow.
   CActor *add_sprite(double x, double y, int colour)
   {
      CActor *a = spawn_actor(0, 0, LANDING_EFFECT, 0);
      a->x = x;
      a->y = y;
      a->set_sprite(gfx.spare_bitmap(20, 20, colour));
      actors.push_back(a);
      return a;
   }
   void render_again()
   {
      clear_to_color(back_buffer, JUNK);
      play_render();
   }
   // A number of the text font: each digit a solid glyph block, the last ending just left of
   // right, nothing of it beside or above.
   void expect_blocks(int value, int right, int top)
   {
      const std::string digits = std::to_string(value);
      const int left = right - GLYPH_W * static_cast<int>(digits.size());
      SCOPED_TRACE(testing::Message() << "number " << value << " ending at " << right);
      for (size_t i = 0; i < digits.size(); i++)
         for (int x = 0; x < GLYPH_W; x++)
            for (int y = 0; y < GLYPH_H; y++)
               ASSERT_EQ(at(left + GLYPH_W * static_cast<int>(i) + x, top + y),
                         DIGIT_COLOUR + digits[i] - '0');
      EXPECT_EQ(at(right, top), HUD_COLOUR);
      EXPECT_EQ(at(left - 1, top), HUD_COLOUR);
      EXPECT_EQ(at(left, top - 1), HUD_COLOUR);
   }
   // The best score's pixels in the small font and the given colour, as the library draws text
   // that ends just left of x = 316; everything else around it in the panel's colour.
   void expect_best(int colour)
   {
      const std::string text = std::to_string(high_score);
      BITMAP *expected = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
      clear_to_color(expected, HUD_COLOUR);
      textout_ex(expected, font, text.c_str(), NUMBERS_RIGHT - text_length(font, text.c_str()),
                 BEST_ROW, colour, -1);
      for (int x = 220; x < BUFFER_WIDTH; x++)
         for (int y = BEST_ROW - 3; y < BEST_ROW + 12; y++)
            ASSERT_EQ(at(x, y), getpixel(expected, x, y)) << x << "," << y;
      destroy_bitmap(expected);
   }
};

TEST_F(Render, ActorsByDepthKeyWithEqualKeysInListOrder)
{
   struct Case {
      double first_y, second_y;
      int on_top;
   } cases[] = {
      {-0.5, 0.7, SECOND}, {0.7, -0.5, SECOND},  // both have key 0
      {0.2, 0.9, SECOND},  {3.0, 1.9, FIRST},   {1.9, 3.0, SECOND},
      {0.5, -16, FIRST},  // entering from the top: key -16, before every greater key
   };
   for (const Case &c : cases) {
      for (CActor *a : actors)
         delete a;
      actors.clear();
      add_sprite(50, c.first_y, FIRST);
      add_sprite(55, c.second_y, SECOND);
      render_again();
      // A pixel both cover.
      const int y = std::max({0, static_cast<int>(c.first_y), static_cast<int>(c.second_y)});
      EXPECT_EQ(at(60, y), c.on_top) << "first at " << c.first_y << ", second at " << c.second_y;
   }

   // A crowd on one row, each a column to the right of the one before: the left column of each
   // shows that it covers all that came before it in the list.
   for (CActor *a : actors)
      delete a;
   actors.clear();
   const int crowd = 40;
   for (int i = 0; i < crowd; i++)
      add_sprite(50 + i, i % 2 ? 0.9 : -0.5, FIRST + i);
   render_again();
   for (int i = 0; i < crowd; i++)
      EXPECT_EQ(at(50 + i, 2), FIRST + i) << "actor " << i;
}

TEST_F(Render, BufferClearedThenTheMapUnderEveryActor)
{
   add_sprite(100, -16, FIRST);  // drawn first of all: rows 0 to 3 show
   CActor *frog = spawn_actor(60, 150, FROG, 1);
   actors.push_back(frog);
   frog->y = 0;  // away, to see the ground under its shadow first
   play_render();
   BITMAP *ground = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   blit(back_buffer, ground, 0, 0, 0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
   frog->y = 150;
   render_again();

   for (int x = 100; x < 120; x++)
      for (int y = 0; y < 4; y++)
         ASSERT_EQ(at(x, y), FIRST) << x << "," << y;
   EXPECT_TRUE(is_tile(at(100, 4)));
   EXPECT_EQ(at(60, 126), FROG_COLOUR + 1) << "the frog's cell over the map";
   // The shadow darkens the ground under the frog's see-through rows.
   EXPECT_EQ(at(66, 154), light_table.data[150][getpixel(ground, 66, 154)]);
   EXPECT_TRUE(is_tile(getpixel(ground, 66, 154)));
   destroy_bitmap(ground);

   // Nothing of the old junk; below the panel, beside the map, nothing at all.
   for (int x = 0; x < BUFFER_WIDTH; x++) {
      for (int y = 0; y < BUFFER_HEIGHT; y++) {
         ASSERT_NE(at(x, y), JUNK) << x << "," << y;
         if (x >= 240 && y >= HUD_H) {
            ASSERT_EQ(at(x, y), 0) << x << "," << y;
         }
      }
   }
}

// The map's picture is kept between frames: a tile marked by a landing must show in the very next
// one, drawn as the whole map would be (the tile below overhangs it), and a new game's map anew.
// (Left of x = 16 the banner's first part, at rest, still shows; from x = 200 the HUD.)
TEST_F(Render, TilesMarkedBetweenPicturesShowInTheNext)
{
   play_render();
   BITMAP *whole = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   const int x = 16 * 5 + 3, y = 16 * 7 + 4;  // in cell (5, 7), above the overhang of the one below
   ASSERT_LT(at(x, y), TILE_COLOUR + MARKED_BASE);
   for (int round = 0; round < 2; round++) {
      current_map->mark_at(x, y);
      render_again();
      clear_bitmap(whole);
      current_map->draw(whole);
      for (int px = 16; px < 200; px++)
         for (int py = 0; py < 240; py++)
            ASSERT_EQ(at(px, py), getpixel(whole, px, py)) << px << "," << py << " round " << round;
      EXPECT_GE(at(x, y), TILE_COLOUR + MARKED_BASE);
   }

   end_game();
   current_map = new CMap(15, 15, gfx_bitmap(GFX_TILES));
   render_again();
   clear_bitmap(whole);
   current_map->draw(whole);
   for (int px = 16; px < 200; px++)
      for (int py = 0; py < 240; py++)
         ASSERT_EQ(at(px, py), getpixel(whole, px, py)) << px << "," << py << " new map";
   destroy_bitmap(whole);
}

TEST_F(Render, HudNumbersEndAtTheirRightEdgesOverThePanel)
{
   play_seconds = 7;
   score = 1200;
   high_score = 34567;
   play_render();
   EXPECT_EQ(at(200, 0), HUD_COLOUR);
   EXPECT_EQ(at(319, HUD_H - 1), HUD_COLOUR);
   EXPECT_TRUE(is_tile(at(199, 0)));
   expect_blocks(7, SECONDS_RIGHT, TOP_ROW);
   expect_blocks(0, NUMBERS_RIGHT, TOP_ROW);  // the panel counter: always 0
   expect_blocks(1200, NUMBERS_RIGHT, SCORE_ROW);
   expect_best(1);

   play_seconds = 999;
   score = 0;
   render_again();
   expect_blocks(999, SECONDS_RIGHT, TOP_ROW);
   expect_blocks(0, NUMBERS_RIGHT, SCORE_ROW);
}

TEST_F(Render, OnlyABeatenBestBlinksEverySixteenTicks)
{
   high_score = 4200;
   struct Case {
      int beaten, ticks, colour;
   } cases[] = {
      {0, 0, 1},   {0, 16, 1},  {0, 48, 1}, {1, 0, 1},   {1, 15, 1},
      {1, 16, 70}, {1, 31, 70}, {1, 32, 1}, {1, 48, 70}, {1, 1000 * 32 + 17, 70},
   };
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "beaten " << c.beaten << " ticks " << c.ticks);
      new_high_score = c.beaten;
      timer_ticks = c.ticks;
      render_again();
      expect_best(c.colour);
   }
}

TEST_F(Render, BothBannerPartsEveryFrameOverTheHud)
{
   score = 8888;
   high_score = 8888;
   for (int pos : {240, 232, 167, 95}) {
      SCOPED_TRACE(testing::Message() << "banner at " << pos);
      banner_pos = pos;
      render_again();
      // The first part, 230 wide, at (260 - 2 x pos, 90): at rest only its last 10 columns show.
      const int left = 260 - 2 * pos, right = left + BANNER_LEFT_W - 1;
      EXPECT_EQ(at(std::max(left, 0), 90), BANNER_LEFT_COLOUR);
      EXPECT_EQ(at(std::min(right, 319), 90), BANNER_LEFT_COLOUR);
      if (left > 0) {
         EXPECT_NE(at(left - 1, 90), BANNER_LEFT_COLOUR);
      }
      if (right < 319) {
         EXPECT_NE(at(right + 1, 90), BANNER_LEFT_COLOUR);
      }
      EXPECT_NE(at(std::max(left, 0), 89), BANNER_LEFT_COLOUR);
      // The second part, from (0, pos) down.
      int bottom_rows = 0;
      for (int y = 0; y < BUFFER_HEIGHT; y++)
         bottom_rows += at(0, y) == BANNER_BOTTOM_COLOUR && at(319, y) == BANNER_BOTTOM_COLOUR;
      EXPECT_EQ(bottom_rows, std::min(BANNER_BOTTOM_H, 240 - pos));
      if (pos < 240) {
         EXPECT_NE(at(0, pos - 1), BANNER_BOTTOM_COLOUR);
      }
   }
   // Fully shown, it covers the score and the best.
   EXPECT_EQ(at(NUMBERS_RIGHT - 1, SCORE_ROW), BANNER_BOTTOM_COLOUR);
   EXPECT_EQ(at(NUMBERS_RIGHT - 4, BEST_ROW + 1), BANNER_BOTTOM_COLOUR);
}

TEST_F(Render, GameOverSpriteRisesToOneHundredOverHudAndBanner)
{
   banner_pos = 95;
   score = 5;
   struct Case {
      int ticks, top;  // top -1: not drawn
   } cases[] = {{0, -1}, {2, 238}, {139, 101}, {140, 100}, {141, 100}, {999, 100}};
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "game_over_ticks " << c.ticks);
      game_over_ticks = c.ticks;
      render_again();
      int rows = 0, top = -1;
      for (int y = BUFFER_HEIGHT - 1; y >= 0; y--)
         if (at(40, y) == GAME_OVER_COLOUR && at(319, y) == GAME_OVER_COLOUR &&
             at(39, y) != GAME_OVER_COLOUR) {
            rows++;
            top = y;
         }
      EXPECT_EQ(top, c.top);
      EXPECT_EQ(rows, c.top < 0 ? 0 : std::min(GAME_OVER_H, 240 - c.top));
   }
   EXPECT_EQ(at(NUMBERS_RIGHT - 1, SCORE_ROW), GAME_OVER_COLOUR);
   EXPECT_EQ(at(100, 110), GAME_OVER_COLOUR);
}

// The band darkens every row it covers, over everything else, to light level 60; only its two
// lines of text stand in solid colour over it.
TEST_F(Render, PauseBandOpensFourRowsEachWayPerTickUpToThirtyAboveAll)
{
   banner_pos = 95;
   game_over_ticks = 140;
   score = 12345;
   render_again();
   BITMAP *unpaused = create_bitmap(BUFFER_WIDTH, BUFFER_HEIGHT);
   blit(back_buffer, unpaused, 0, 0, 0, 0, BUFFER_WIDTH, BUFFER_HEIGHT);

   // The two lines of text, of 11 and 33 glyphs, centred on x = 160.
   const int paused_left = 160 - 11 * GLYPH_W / 2, paused_right = paused_left + 11 * GLYPH_W - 1;
   const int help_left = 160 - 33 * GLYPH_W / 2, help_right = help_left + 33 * GLYPH_W - 1;
   struct Case {
      int ticks, half;
   } cases[] = {{1, 4}, {2, 8}, {7, 28}, {8, 30}, {100, 30}};
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "pause_ticks " << c.ticks);
      pause_ticks = c.ticks;
      render_again();
      for (int y = 0; y < BUFFER_HEIGHT; y++) {
         const bool text_row = (y >= 100 && y < 100 + GLYPH_H) || (y >= 120 && y < 120 + GLYPH_H);
         for (int x = 0; x < BUFFER_WIDTH; x++) {
            if (text_row && x >= help_left && x <= help_right)
               continue;
            const int under = getpixel(unpaused, x, y);
            const bool banded = y >= 120 - c.half && y <= 120 + c.half;
            ASSERT_EQ(at(x, y), banded ? light_table.data[60][under] : under) << x << "," << y;
         }
      }
      EXPECT_EQ(at(paused_left, 100), LETTER_COLOUR);
      EXPECT_EQ(at(paused_right, 100 + GLYPH_H - 1), LETTER_COLOUR);
      EXPECT_NE(at(paused_left - 1, 100), LETTER_COLOUR);
      EXPECT_EQ(at(help_left, 120), LETTER_COLOUR);
      EXPECT_EQ(at(help_right, 120), LETTER_COLOUR);
      EXPECT_NE(at(help_right + 1, 120), LETTER_COLOUR);
      EXPECT_NE(at(help_left, 120 + GLYPH_H), LETTER_COLOUR);
   }
   destroy_bitmap(unpaused);
}

TEST_F(Render, SolidModeAndTheLightTableAfterEveryPicture)
{
   for (int paused : {0, 5}) {
      pause_ticks = paused;
      drawing_mode(DRAW_MODE_XOR, nullptr, 0, 0);
      render_again();
      EXPECT_EQ(color_map, &light_table) << "paused " << paused;
      rectfill(back_buffer, 0, 0, 3, 3, 60);
      EXPECT_EQ(at(2, 2), 60) << "paused " << paused;
   }
}

}  // namespace
