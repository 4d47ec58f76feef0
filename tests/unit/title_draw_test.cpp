// title_draw_test.cpp -- the title picture, the version, the rows of each page, the volume figures
// and the bobbing marker, drawn into the back buffer from a stand-in graphics archive.
#include <gtest/gtest.h>
#include <climits>
#include <allegro.h>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>
#include "screens/title.h"
#include "stand_in_gfx.h"
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/preferences.h"
#include "shell/state.h"
#include "shell/settings.h"

namespace {

const int PICTURE = 7;   // the whole title picture
const int MARKER = 250;  // the marker: one column of three pixels

// A figure's frame f of strip k is one opaque column at its left edge, coloured so that the
// drawn column tells strip and frame apart.
int figure_colour(int strip, int frame)
{
   return 20 + 4 * strip + frame;
}

class TitleDraw : public testing::Test {
protected:
   StandInGfx gfx;
   StandInBuffer buffer{99};

   void SetUp() override
   {
      gfx.bitmap(GFX_TITLE, 320, 240, PICTURE);
      gfx.bitmap(GFX_MARKER, 1, 3, MARKER);
      for (int k = 0; k < 3; k++) {
         BITMAP *strip = gfx.bitmap(GFX_FROG_0 + k, 64, 32);
         for (int f = 0; f < 4; f++)
            vline(strip, 16 * f, 0, 31, figure_colour(k, f));
      }
      gfx.put(GFX_FONT_MENU, font);
      gfx.put(GFX_FONT_SMALL, font);
      menu_page = 0;
      menu_selection = 0;
      timer_ticks = 0;
      windowed = 1;
      sound_volume = music_volume = 0;
   }
   int at(int x, int y) { return getpixel(back_buffer, x, y); }
   // Pixels of the figures' colours in the rectangle.
   int figures_in(int left, int top, int right, int bottom)
   {
      int figures = 0;
      for (int x = left; x <= right; x++)
         for (int y = top; y <= bottom; y++)
            figures += at(x, y) >= figure_colour(0, 0) && at(x, y) <= figure_colour(2, 3);
      return figures;
   }
   // Pixels other than the picture's in the rectangle.
   int drawn_in(int left, int top, int right, int bottom)
   {
      int drawn = 0;
      for (int x = left; x <= right; x++)
         for (int y = top; y <= bottom; y++)
            drawn += at(x, y) != PICTURE;
      return drawn;
   }
};

TEST_F(TitleDraw, MarkerBobsAroundFiftyBesideTheSelectedRow)
{
   // The clock runs on through the whole program: after 16384 ticks (five and a half minutes) the
   // angle no longer fits the fixed-point conversion, which the sanitizer build reports.
   for (int ticks : {1, 8, 22, 40, 20001}) {
      for (int row = 0; row < 3; row++) {
         timer_ticks = ticks;
         menu_selection = row;
         title_draw();
         // Three copies, 40 and 80 units of 256 to the turn behind each other, 4 pixels each way.
         std::vector<int> expected;
         for (int phase : {0, 40, 80}) {
            const double swing = 4 * std::cos(2 * std::acos(-1.0) * (4 * ticks + phase) / 256);
            ASSERT_GT(std::fabs(swing - std::floor(swing) - 0.5), 0.05)
               << "a case too close to call";
            expected.push_back(50 + static_cast<int>(std::lround(swing)));
         }
         const int y = 154 + 20 * row;
         std::vector<int> found;
         for (int x = 0; x < 320; x++)
            if (at(x, y) == MARKER && at(x, y + 2) == MARKER)
               found.push_back(x);
         std::sort(expected.begin(), expected.end());
         expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
         EXPECT_EQ(found, expected) << "ticks " << ticks << " row " << row;
         EXPECT_NE(at(expected[0], y - 1), MARKER);
         EXPECT_NE(at(expected[0], y + 3), MARKER);
      }
   }
}

TEST_F(TitleDraw, EachStepOf25ShowsOneFigureFiveBesideTheLast)
{
   menu_page = 1;
   timer_ticks = 21;    // frame of figure i: (21 / 8 + 7i) mod 4
   sound_volume = 110;  // 4 figures
   music_volume = 50;   // 2 figures, their strips starting two further on
   title_draw();
   for (int i = 0; i < 4; i++) {
      const int colour = figure_colour(i % 3, (2 + 7 * i) % 4);
      EXPECT_EQ(at(118 + 5 * i, 138), colour) << "sound figure " << i;
      EXPECT_EQ(at(118 + 5 * i, 157), colour) << "sound figure " << i;
      EXPECT_EQ(at(119 + 5 * i, 140), PICTURE) << "only the figure's opaque column is drawn";
   }
   EXPECT_EQ(figures_in(138, 138, 138, 157), 0) << "no fifth sound figure";
   EXPECT_EQ(figures_in(0, 0, 319, 137), 0) << "nothing above the sound figures";
   for (int i = 0; i < 2; i++) {
      const int colour = figure_colour((i + 2) % 3, (2 + 7 * i) % 4);
      EXPECT_EQ(at(118 + 5 * i, 158), colour) << "music figure " << i;
      EXPECT_EQ(at(118 + 5 * i, 189), colour) << "music figure " << i;
   }
   EXPECT_EQ(figures_in(128, 170, 128, 189), 0) << "no third music figure";
   EXPECT_EQ(figures_in(0, 190, 319, 239), 0) << "nothing below the music figures";
}

// A huge volume from a hand-edited settings file fills the row to the right edge, no more, and
// is drawn as quickly as any other.
TEST_F(TitleDraw, HugeVolumeFillsTheRowToTheEdge)
{
   menu_page = 1;
   sound_volume = 2000;  // 80 figures, half of them past the edge
   title_draw();
   BITMAP *expected = create_bitmap(320, 240);
   blit(back_buffer, expected, 0, 0, 0, 0, 320, 240);
   sound_volume = INT_MAX;
   title_draw();
   int differing = 0;
   for (int y = 0; y < 240; y++)
      for (int x = 0; x < 320; x++)
         differing += getpixel(expected, x, y) != at(x, y);
   EXPECT_EQ(differing, 0);
   EXPECT_NE(figures_in(318, 138, 318, 138), 0) << "the last figure stands at the edge";
   destroy_bitmap(expected);
}

TEST_F(TitleDraw, NoFiguresBelowOneStepOrOnTheMainPage)
{
   struct Case {
      int page, volume;
   } cases[] = {{1, 24}, {1, 0}, {1, -50}, {0, 250}};
   for (const Case &c : cases) {
      menu_page = c.page;
      sound_volume = music_volume = c.volume;
      title_draw();
      EXPECT_EQ(figures_in(0, 0, 319, 239), 0) << "page " << c.page << " volume " << c.volume;
   }
}

TEST_F(TitleDraw, PictureVersionAndTheRowsOfEachPage)
{
   // Each row's text starts at x = 70 at its y; a page shows only its own rows.
   struct Case {
      int page, windowed, rows;
      int text_right;  // the last column the display row's text may reach, on the options page
   } cases[] = {{0, 1, 3, 0}, {1, 1, 4, 70 + 8 * 8 - 1}, {1, 0, 4, 70 + 8 * 10 - 1}, {2, 1, 0, 0}};
   for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "page " << c.page << " windowed " << c.windowed);
      menu_page = c.page;
      windowed = c.windowed;
      menu_selection = 3;  // the marker out of the way, below the rows' left edge
      title_draw();
      EXPECT_EQ(at(0, 0), PICTURE);
      EXPECT_EQ(at(319, 239), PICTURE);
      // The version in colour 0 at (304, 2), cut off by the right edge.
      BITMAP *version = create_bitmap(320, 240);
      clear_to_color(version, PICTURE);
      textout_ex(version, font, "v1.0", 304, 2, 0, -1);
      for (int x = 0; x < 320; x++)
         for (int y = 0; y < 12; y++)
            ASSERT_EQ(at(x, y), getpixel(version, x, y)) << x << "," << y;
      destroy_bitmap(version);
      EXPECT_GT(drawn_in(304, 2, 319, 9), 0) << "the version";
      for (int row = 0; row < 4; row++) {
         const int y = 150 + 20 * row;
         EXPECT_EQ(drawn_in(70, y, 117, y + 7) > 0, row < c.rows) << "row " << row;
         EXPECT_EQ(drawn_in(60, y, 69, y + 7), 0) << "row " << row;
      }
      if (c.page == 1) {
         EXPECT_GT(drawn_in(c.text_right - 7, 190, c.text_right, 197), 0);
         EXPECT_EQ(drawn_in(c.text_right + 1, 190, 200, 197), 0);
      }
   }
}

// With the bars chosen each volume is a row of ten segments, one a step of 25, lit up to the value
// in the row's one colour, and no figures are drawn.
TEST_F(TitleDraw, VolumeBarsLightOneSegmentAStepInOneColourARow)
{
   static PALETTE pal;  // as long as the stand-in archive that holds it
   for (int i = 0; i < 256; i++)
      pal[i] = {static_cast<unsigned char>(i % 64), static_cast<unsigned char>((i / 4) % 64),
                static_cast<unsigned char>((i * 7) % 64), 0};
   gfx.put(GFX_GAME_PAL, pal);
   volume_bars = 1;
   menu_page = 1;
   struct Case {
      int volume, lit;
   } cases[] = {{0, 0}, {24, 0}, {25, 1}, {125, 5}, {249, 9}, {250, 10}, {100000, 10}};
   const int count = static_cast<int>(std::size(cases));
   for (int i = 0; i < count; i++) {
      // Each row its own volume, so that a row showing the other's shows the wrong value.
      const Case &sound = cases[i], &music = cases[count - 1 - i];
      sound_volume = sound.volume;
      music_volume = music.volume;
      title_draw();
      for (int row : {0, 1}) {
         const Case &c = row == 0 ? sound : music;
         const int middle_y = 150 + 20 * row + 8 + 4;
         std::vector<int> colours;
         for (int segment = 0; segment < 10; segment++)
            colours.push_back(at(118 + 8 * segment + 3, middle_y));
         const int lit = colours[0];
         const int lit_count =
            c.lit ? static_cast<int>(std::count(colours.begin(), colours.end(), lit)) : 0;
         EXPECT_EQ(lit_count, c.lit) << "volume " << c.volume << ", row " << row;
      }
      if (sound.lit && music.lit) {
         EXPECT_NE(at(118 + 3, 150 + 12), at(118 + 3, 170 + 12)) << "one colour a row";
      }
      EXPECT_EQ(figures_in(0, 0, 319, 239), 0);
   }
   volume_bars = 0;
}

}  // namespace
