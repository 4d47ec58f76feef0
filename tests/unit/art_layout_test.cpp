// art_layout_test.cpp -- the pictures of the built graphics archive where the game draws them:
// ground tiles that leave the tile above alone, the bonus banner and game-over sprite centred on
// the map, clear of the HUD, the game-over letters each one shape, the HUD clear of the map, and
// the pause texts on the map.
#include <allegro.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "cielab.h"
#include "gfx_data.h"
#include "play/game.h"
#include "play/pause.h"
#include "shell/archive.h"
#include "shell/display.h"

namespace {

const int MAP_W = 240;  // the map fills the left 240 columns; the HUD stands right of it
const int TILE_W = 16, OVERHANG = 8;

class ArtLayout : public testing::Test {
protected:
   DATAFILE *data = nullptr;
   BITMAP *screen_ = nullptr;

   void SetUp() override
   {
      packfile_password(MIREFEN_ARCHIVE_PASSWORD);
      data = load_datafile((std::string(MIREFEN_BINARY_DIR) + "/data/gfx.dat").c_str());
      packfile_password(nullptr);
      ASSERT_NE(data, nullptr);
      screen_ = create_bitmap(320, 240);
   }
   void TearDown() override
   {
      destroy_bitmap(screen_);
      if (data)
         unload_datafile(data);
   }

   BITMAP *picture(int index) { return (BITMAP *)data[index].dat; }

   // Both parts of the bonus banner at a banner position, as play rendering draws them.
   void draw_banner(int pos)
   {
      clear_bitmap(screen_);
      draw_sprite(screen_, picture(GFX_BANNER_LEFT), 260 - 2 * pos, 90);
      draw_sprite(screen_, picture(GFX_BANNER_BOTTOM), 0, pos);
   }

   // The columns that opaque pixels reach on the screen, after drawing as the game does; first
   // > last when nothing shows.
   void opaque_columns(int *first, int *last)
   {
      *first = screen_->w;
      *last = -1;
      for (int y = 0; y < screen_->h; y++)
         for (int x = 0; x < screen_->w; x++)
            if (getpixel(screen_, x, y) != 0) {
               *first = std::min(*first, x);
               *last = std::max(*last, x);
            }
   }
};

// A ground tile's upper rows stand over the tile above: a row opaque from edge to edge would draw
// a line across every tile above one of this type.
TEST_F(ArtLayout, GroundTilesLeaveGapsInEveryOverhangRow)
{
   BITMAP *tiles = picture(GFX_TILES);
   for (int type = 0; type <= 7; type++)
      for (int row = 0; row < OVERHANG; row++) {
         int opaque = 0;
         for (int x = 0; x < TILE_W; x++)
            opaque += getpixel(tiles, TILE_W * type + x, row) != 0;
         EXPECT_LT(opaque, TILE_W) << "tile type " << type << ", row " << row;
      }
}

// Fully shown (banner position 95) the two parts stand centred on the map and left of the HUD;
// at rest (240) nothing of them is on the screen.
TEST_F(ArtLayout, BonusBannerCentresOnTheMapWhenShownAndHidesAtRest)
{
   int first, last;
   draw_banner(95);
   opaque_columns(&first, &last);
   EXPECT_LT(last, MAP_W) << "banner covers the HUD";
   EXPECT_NEAR((first + last) / 2.0, MAP_W / 2.0, 2.0) << first << ".." << last;
   draw_banner(240);
   opaque_columns(&first, &last);
   EXPECT_GT(first, last) << "banner at rest reaches column " << first;
}

// The ribbon's tails end inside its picture: the last row is empty, so no part of it stops with a
// flat cut in the middle of the screen when the banner is up.
TEST_F(ArtLayout, BannerRibbonEndsInsideItsPicture)
{
   BITMAP *ribbon = picture(GFX_BANNER_BOTTOM);
   int opaque = 0;
   for (int x = 0; x < ribbon->w; x++)
      opaque += getpixel(ribbon, x, ribbon->h - 1) != 0;
   EXPECT_EQ(opaque, 0) << "opaque pixels in the ribbon picture's last row";
}

TEST_F(ArtLayout, GameOverSpriteCentresOnTheMap)
{
   clear_bitmap(screen_);
   draw_sprite(screen_, picture(GFX_GAME_OVER), 40, 100);
   int first, last;
   opaque_columns(&first, &last);
   EXPECT_LT(last, MAP_W);
   EXPECT_NEAR((first + last) / 2.0, MAP_W / 2.0, 2.0) << first << ".." << last;
}

// The letters of "GAME OVER" stand bright on a dark plate in a dark outline. A letter whose
// strokes meet only at their corners breaks up into blocks with the dark showing between them,
// and reads as pieces: every letter is one shape, edge to edge (its drips hang from it).
TEST_F(ArtLayout, GameOverLettersAreEachOneShape)
{
   const double LETTER_LIGHTNESS = 32.0;  // the plate, its rim and the outlines are darker
   const int LETTERS = 8;
   BITMAP *bmp = picture(GFX_GAME_OVER);
   const RGB *pal = static_cast<const RGB *>(data[GFX_GAME_PAL].dat);
   auto letter = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < bmp->w && y < bmp->h && getpixel(bmp, x, y) != 0 &&
             lab_of(pal[getpixel(bmp, x, y)]).l > LETTER_LIGHTNESS;
   };
   std::vector<bool> seen(bmp->w * bmp->h, false);
   int shapes = 0;
   for (int y = 0; y < bmp->h; y++)
      for (int x = 0; x < bmp->w; x++) {
         if (!letter(x, y) || seen[y * bmp->w + x])
            continue;
         shapes++;
         std::vector<std::pair<int, int>> todo = {{x, y}};
         seen[y * bmp->w + x] = true;
         while (!todo.empty()) {
            auto [px, py] = todo.back();
            todo.pop_back();
            for (auto [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}})
               if (letter(nx, ny) && !seen[ny * bmp->w + nx]) {
                  seen[ny * bmp->w + nx] = true;
                  todo.push_back({nx, ny});
               }
         }
      }
   EXPECT_EQ(shapes, LETTERS) << "pieces of the letters, side by side or one above the other";
}

// The HUD panel is drawn over the map's right edge, after the actors: anything of it left of the
// map's last column would cover the field and whatever walks there.
TEST_F(ArtLayout, HudPanelKeepsOffTheMap)
{
   clear_bitmap(screen_);
   draw_sprite(screen_, picture(GFX_HUD), 200, 0);
   int first, last;
   opaque_columns(&first, &last);
   EXPECT_GE(first, MAP_W);
}

// A pad player reads the pad's controls over the help plaque: the game paints the inside of the
// box at (44, 147), 74 x 33 in the panel, in the colour of its corner and writes there. The
// plaque must be there: one colour at every corner of its inside, its rim another all round.
TEST_F(ArtLayout, HelpPlaqueIsWhereThePadsHelpIsWritten)
{
   const int left = 44, top = 147, right = 44 + 74 - 1, bottom = 147 + 33 - 1;
   BITMAP *hud = picture(GFX_HUD);
   const int plaque = getpixel(hud, left + 1, top + 1);
   for (auto [x, y] :
        {std::pair{right - 1, top + 1}, {left + 1, bottom - 1}, {right - 1, bottom - 1}})
      EXPECT_EQ(getpixel(hud, x, y), plaque) << x << "," << y;
   for (int x = left; x <= right; x++)
      for (int y : {top, bottom})
         EXPECT_NE(getpixel(hud, x, y), plaque) << x << "," << y;
   for (int y = top; y <= bottom; y++)
      for (int x : {left, right})
         EXPECT_NE(getpixel(hud, x, y), plaque) << x << "," << y;
}

// The pause overlay as the game draws it, with the built text font: both lines centred on the
// map's middle stay on the map, clear of the HUD's frame.
TEST_F(ArtLayout, PauseTextsStayOnTheMap)
{
   DATAFILE *saved_data = gfx_data;
   BITMAP *saved_buffer = back_buffer;
   gfx_data = data;
   back_buffer = screen_;
   create_light_table(&light_table, (RGB *)data[GFX_GAME_PAL].dat, 0, 0, 0, nullptr);
   clear_bitmap(screen_);
   pause_ticks = 7;  // the band fully open
   draw_pause_overlay();
   pause_ticks = 0;
   solid_mode();
   const int band = getpixel(screen_, 0, 120);  // the darkened empty buffer beside the words
   int first = screen_->w, last = -1;
   for (int y = 0; y < screen_->h; y++)
      for (int x = 0; x < screen_->w; x++)
         if (getpixel(screen_, x, y) != band && getpixel(screen_, x, y) != 0) {
            first = std::min(first, x);
            last = std::max(last, x);
         }
   gfx_data = saved_data;
   back_buffer = saved_buffer;
   EXPECT_LT(last, MAP_W - 4) << "the pause texts run from column " << first << " to " << last;
}

}  // namespace
