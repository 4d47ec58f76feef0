// Tests of the display-mode switch on a real (virtual) display.
#include <allegro.h>
#include <gtest/gtest.h>
#include "shell/archive.h"
#include "shell/display.h"
#include "shell/settings.h"
#include "stand_in_gfx.h"

TEST(Display, ToggleTwiceReturnsToTheFirstModeRestoringThePaletteEachTime)
{
   PALETTE pal;
   for (int i = 0; i < 256; i++) {
      pal[i].r = i % 64;
      pal[i].g = 63 - i % 64;
      pal[i].b = (i / 4) % 64;
   }
   StandInGfx gfx;
   gfx.put(GFX_GAME_PAL, pal);

   windowed = 1;
   for (int expected : {0, 1}) {
      set_palette(black_palette);
      EXPECT_TRUE(toggle_display_mode());
      EXPECT_EQ(windowed, expected);
      EXPECT_EQ(gfx_driver->windowed != 0, expected != 0) << gfx_driver->name;
      EXPECT_EQ(SCREEN_W, 640);
      PALETTE now;
      get_palette(now);
      for (int i = 0; i < 256; i++)
         ASSERT_TRUE(now[i].r == pal[i].r && now[i].g == pal[i].g && now[i].b == pal[i].b) << i;
   }
}
